// A window's background photograph, decoded where and when it is drawn.
#include "picture.h"

#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <optional>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ui {
namespace {

// Two bytes a pixel, as Qt itself turns 32-bit pixels into 16-bit ones (truncated, not
// dithered), and on this thread: Qt would convert a large image on threads of its own.
QImage toRgb16(const QImage& decoded) {
    const QImage source =
        decoded.format() == QImage::Format_RGB32 || decoded.format() == QImage::Format_ARGB32
            ? decoded
            : decoded.convertToFormat(QImage::Format_RGB32);
    QImage result(source.size(), QImage::Format_RGB16);
    for (int y = 0; y < source.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        auto* out = reinterpret_cast<std::uint16_t*>(result.scanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb c = in[x];
            out[x] = static_cast<std::uint16_t>(((c >> 8) & 0xf800) | ((c >> 5) & 0x07e0) |
                                                ((c >> 3) & 0x001f));
        }
    }
    return result;
}

// A 16-bit pixel widened as Qt widens it to draw it: each channel's top bits repeated below.
QRgb toRgb32(std::uint16_t c) {
    const unsigned red = (c >> 11) & 0x1f, green = (c >> 5) & 0x3f, blue = c & 0x1f;
    return qRgb(int((red << 3) | (red >> 2)), int((green << 2) | (green >> 4)),
                int((blue << 3) | (blue >> 2)));
}

qint64 pixels(const QRect& rect) {
    return qint64(rect.width()) * rect.height();
}

// Draws the image's pixels over a rectangle that lies within the painter's clip, in bands of
// a few rows: Qt blends more than 95 spans at once on threads of a pool, which then stay,
// with memory of their own.
void drawOver(QPainter& painter, const QImage& image, const QPoint& origin, const QRect& rect) {
    constexpr int kBand = 64;
    for (int y = rect.top(); y <= rect.bottom(); y += kBand) {
        const QRect part(rect.left(), y, rect.width(), std::min(kBand, rect.bottom() + 1 - y));
        painter.drawImage(part.topLeft(), image, part.translated(-origin));
    }
}

void drawOver(QPainter& painter, const QImage& image, const QPoint& origin, const QRegion& region) {
    for (const QRect& rect : region) drawOver(painter, image, origin, rect);
}

}  // namespace

Picture::Picture(QString resource, QSize shown) : m_resource(std::move(resource)) {
    const QImageReader reader(m_resource);
    m_bounds = QRect(QPoint(0, 0), reader.size()).intersected(QRect(QPoint(0, 0), shown));
    m_columns = (m_bounds.width() + kBucket - 1) / kBucket;
    m_buckets.resize(std::size_t(m_columns) *
                     std::size_t((m_bounds.height() + kBucket - 1) / kBucket));
}

QImage Picture::decode(const QRect& area) const {
    QImageReader reader(m_resource);
    reader.setClipRect(area.intersected(m_bounds));
    return toRgb16(reader.read());
}

void Picture::draw(QPainter& painter, const QRegion& dirty, bool keep) {
    const QRegion wanted = dirty.intersected(m_bounds);
    if (wanted.isEmpty() || drawKept(painter, wanted)) return;
    const QRegion missing = wanted.subtracted(m_kept);

    const QRect area = missing.boundingRect();
    if (!m_whole.isNull()) {
        // In the paint of the whole window: taken from its decode, and kept.
        if (keep)
            for (const QRect& rect : missing) add(m_whole, QPoint(0, 0), rect);
        drawOver(painter, m_whole, QPoint(0, 0), missing);
        return;
    }
    const QImage decoded = decode(area);
    drawOver(painter, decoded, area.topLeft(), missing);
    // A paint of a quarter of the picture or more is the whole window's (shown, exposed):
    // nothing of it is kept but what is painted again within the same paint.
    if (pixels(area) * 4 < pixels(m_bounds)) {
        if (keep)
            for (const QRect& rect : missing) add(decoded, area.topLeft(), rect);
        return;
    }
    m_whole = area == m_bounds ? decoded : decode(m_bounds);
    // Asked for by the window, whatever this paint keeps of its own.
    for (const QRect& rect : m_ahead.intersected(m_bounds).subtracted(m_kept))
        add(m_whole, QPoint(0, 0), rect);
    m_ahead = QRegion();
    QMetaObject::invokeMethod(
        &m_context, [this] { dropWhole(); }, Qt::QueuedConnection);
}

void Picture::keepAhead(const QRegion& region) {
    m_ahead += region.subtracted(m_kept);
}

// Rectangle by rectangle, without building regions: a box paints its rounded corners, a
// dozen rows of a few pixels, at every change of its text.
bool Picture::drawKept(QPainter& painter, const QRegion& wanted) {
    ++m_draw;
    qint64 drawn = 0;
    const QRect bound = wanted.boundingRect();
    for (int row = bound.top() / kBucket; row <= bound.bottom() / kBucket; ++row) {
        for (int column = bound.left() / kBucket; column <= bound.right() / kBucket; ++column) {
            for (const std::uint32_t index : m_buckets[std::size_t(row * m_columns + column)]) {
                const Patch& patch = m_patches[index];
                if (m_drawnIn[index] == m_draw || !bound.intersects(patch.rect)) continue;
                m_drawnIn[index] = m_draw;
                std::optional<QImage> view;
                for (const QRect& rect : wanted) {
                    const QRect part = rect & patch.rect;
                    if (part.isEmpty()) continue;
                    if (!view)
                        view.emplace(reinterpret_cast<const uchar*>(m_pixels.data() + patch.offset),
                                     patch.rect.width(), patch.rect.height(),
                                     patch.rect.width() * 4, QImage::Format_RGB32);
                    drawOver(painter, *view, patch.rect.topLeft(), part);
                    drawn += pixels(part);
                }
            }
        }
    }
    // Patches never overlap: what they drew is all of it or not.
    qint64 all = 0;
    for (const QRect& rect : wanted) all += pixels(rect);
    return drawn == all;
}

void Picture::add(const QImage& source, const QPoint& origin, const QRect& rect) {
    const std::size_t offset = m_pixels.size();
    m_pixels.resize(offset + std::size_t(pixels(rect)));
    for (int y = 0; y < rect.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(
                              source.constScanLine(rect.y() - origin.y() + y)) +
                          (rect.x() - origin.x());
        std::transform(row, row + rect.width(),
                       m_pixels.begin() + std::ptrdiff_t(offset) + std::ptrdiff_t(y) * rect.width(),
                       toRgb32);
    }
    const auto index = static_cast<std::uint32_t>(m_patches.size());
    m_patches.push_back({rect, offset});
    m_drawnIn.push_back(0);
    for (int row = rect.top() / kBucket; row <= rect.bottom() / kBucket; ++row)
        for (int column = rect.left() / kBucket; column <= rect.right() / kBucket; ++column)
            m_buckets[std::size_t(row * m_columns + column)].push_back(index);
    m_kept += rect;
}

// The paint of the whole window is done: its decode, megabytes, goes back to the system,
// not to the allocator for later (it is needed again only for another such paint).
void Picture::dropWhole() {
    m_whole = QImage();
    m_pixels.shrink_to_fit();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

}  // namespace ui
