// The windows' fonts and icons as Qt's, and the platform Qt runs on: what the runtime's Qt
// code shares beyond the inline conversions.
#include "qt_support.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QMap>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <cstring>
#include <utility>

#include "faces.h"

namespace ui {
namespace {

// An icon of a resource folder's sizes, each made when asked for and not kept: the window
// system takes them once as a window is shown, and Qt's own engine would keep every size.
// A size is a PNG or, as the build keeps them, raw pixels (SIDE.argb) that need no decoding.
// The size chosen is Qt's: the smallest at least as large as asked, else the largest,
// scaled smoothly to fit.
class ResourceIconEngine : public QIconEngine {
public:
    explicit ResourceIconEngine(QMap<int, QString> files) : m_files(std::move(files)) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = chosen(size).key();
        return QSize(side, side).boundedTo(size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const auto file = chosen(size);
        QPixmap pixmap = file.value().endsWith(QLatin1String(".argb"))
                             ? rawPixmap(file.value(), file.key())
                             : QPixmap(file.value());
        const QSize actual = actualSize(size, mode, state);
        if (!pixmap.isNull() && pixmap.size() != actual)
            pixmap = pixmap.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        QList<QSize> sizes;
        for (const int side : m_files.keys()) sizes.append(QSize(side, side));
        return sizes;
    }

    QIconEngine* clone() const override { return new ResourceIconEngine(m_files); }
    QString key() const override { return QStringLiteral("randgen-resource"); }

private:
    // SIDE × SIDE premultiplied ARGB pixels, as the build writes them: copied, since a
    // resource's data need not be aligned as an image's must.
    static QPixmap rawPixmap(const QString& path, int side) {
        const QResource pixels(path);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        if (pixels.compressionAlgorithm() != QResource::NoCompression ||
            pixels.size() != image.sizeInBytes())
            return {};
        std::memcpy(image.bits(), pixels.data(), static_cast<std::size_t>(pixels.size()));
        return QPixmap::fromImage(std::move(image));
    }

    QMap<int, QString>::const_iterator chosen(const QSize& size) const {
        const auto at = m_files.lowerBound(std::max(size.width(), size.height()));
        return at == m_files.cend() ? std::prev(m_files.cend()) : at;
    }

    QMap<int, QString> m_files;  // by side
};

}  // namespace

QIcon iconFrom(const std::string& resource) {
    // One shared icon per resource: every window asks for the same one.
    static QHash<QString, QIcon> icons;
    const QString path = toQString(resource);
    if (const auto found = icons.constFind(path); found != icons.cend()) return *found;
    const QDir folder(path);
    QIcon icon;
    QMap<int, QString> files;
    if (folder.exists()) {
        for (const QString& file : folder.entryList(QDir::Files)) {
            const int side = QFileInfo(file).completeBaseName().toInt();
            if (side > 0) files.insert(side, folder.filePath(file));
        }
    }
    icon = files.isEmpty() ? QIcon(path) : QIcon(new ResourceIconEngine(std::move(files)));
    // Pixmaps go with the application that made them, not at the program's exit after it.
    if (icons.isEmpty()) qAddPostRoutine([] { icons.clear(); });
    icons.insert(path, icon);
    return icon;
}

QFont toQFont(const Font& font) {
    QFont qfont;
    qfont.setFamilies(drawnFaces(font.face));
    qfont.setStyleHint(font.face.find("Courier") != std::string::npos ? QFont::TypeWriter
                                                                      : QFont::SansSerif);
    // Points at 96 dots per inch, the same scale as the twips.
    qfont.setPixelSize(qRound(font.points * 96.0 / 72.0));
    qfont.setBold(font.bold);
    if (font.stretch != 100) qfont.setStretch(font.stretch);
    return qfont;
}

bool onWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace ui
