// A window's background photograph, drawn unscaled from the top-left corner, kept small. A
// paint of the whole window decodes the picture from its resource for that paint only;
// what the window paints again and again afterwards (a label over the photograph, the
// rounded corners of its boxes) is kept as it is first painted. Its colours are 16-bit, as
// the window has always drawn them. Used inside ui/ only.
#pragma once

#include <QImage>
#include <QObject>
#include <QRect>
#include <QRegion>
#include <QString>
#include <cstdint>
#include <vector>

class QPainter;

namespace ui {

class Picture {
public:
    // The part of the resource's picture that the window shows, from its top-left corner.
    Picture(QString resource, QSize shown);

    // Paints the picture where dirty asks (the painter's clip is dirty or within it). keep:
    // whether what was not kept is kept now, for the next paint.
    void draw(QPainter& painter, const QRegion& dirty, bool keep = true);

    // What the window will paint again and again (a clock's label): kept from the next
    // decode of the whole picture, so that its first repaint decodes nothing.
    void keepAhead(const QRegion& region);

    // Where the picture shows.
    const QRect& bounds() const { return m_bounds; }

    // How many pixels are kept between paints, for a test that watches the memory.
    std::size_t keptPixels() const { return m_pixels.size(); }

    // The picture's pixels in the area, as drawn.
    QImage decode(const QRect& area) const;

private:
    struct Patch {
        QRect rect;
        std::size_t offset;  // into m_pixels
    };
    static constexpr int kBucket = 32;  // the side of the squares that index the patches

    // Draws what is kept of wanted; true when that was all of it.
    bool drawKept(QPainter& painter, const QRegion& wanted);
    void add(const QImage& source, const QPoint& origin, const QRect& rect);
    void dropWhole();

    QString m_resource;
    QRect m_bounds;
    std::vector<Patch> m_patches;
    std::vector<std::vector<std::uint32_t>> m_buckets;  // patches by the squares they touch
    int m_columns = 0;
    QRegion m_kept;
    QRegion m_ahead;  // to be kept at the next whole decode
    // Kept widened to the window's own four bytes a pixel: drawn again every second (the
    // clock), they are copied, not converted.
    std::vector<QRgb> m_pixels;
    // The whole picture, decoded for a paint of the whole window, until that paint is done:
    // the boxes that paint their corners in it take them from here.
    QImage m_whole;
    QObject m_context;                     // for the queued end of that paint
    std::vector<std::uint32_t> m_drawnIn;  // the last draw each patch was drawn in
    std::uint32_t m_draw = 0;
};

}  // namespace ui
