// A window's background photograph, decoded where and when it is drawn: every paint shows
// the pixels the whole picture shows (two bytes a pixel, as drawn before), and what is kept
// between paints is what is painted again, not the picture.
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "ui/picture.h"

namespace {

const char* const kResource = ":/assets/background.jpg";
const QSize kShown(746, 550);  // the main window's client area

// Paints the region on a black canvas, as a window paints what changed.
QImage painted(ui::Picture& picture, const QRegion& region) {
    QImage canvas(kShown, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setClipRegion(region);
    picture.draw(painter, region);
    return canvas;
}

// The pixels of the region that differ from the whole picture's.
int differing(const QImage& canvas, const QImage& whole, const QRegion& region) {
    int count = 0;
    for (const QRect& rect : region)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                count += canvas.pixel(x, y) != whole.pixel(x, y);
    return count;
}

// The whole picture as the window drew it when it kept it: decoded once, two bytes a pixel.
QImage wholePicture() {
    QImage drawn(kShown, QImage::Format_RGB32);
    QPainter(&drawn).drawImage(
        0, 0,
        QImage(kResource).copy(QRect(QPoint(0, 0), kShown)).convertToFormat(QImage::Format_RGB16));
    return drawn;
}

}  // namespace

class PictureTest : public QObject {
    Q_OBJECT

private slots:
    void paintsAsTheWholePicture() {
        const QImage whole = wholePicture();
        ui::Picture picture(kResource, kShown);
        const QRegion all(QRect(QPoint(0, 0), kShown));
        QCOMPARE(differing(painted(picture, all), whole, all), 0);
        QCoreApplication::processEvents();  // that paint is over
        const std::size_t afterWhole = picture.keptPixels();
        QCOMPARE(afterWhole, std::size_t(0));

        // Partial paints as the window makes them: a label, a box's rounded corners, a
        // pixel, and a region some of which is kept and some not.
        const QRegion clock(QRect(56, 0, 273, 41));
        QRegion corners;
        for (const QPoint at : {QPoint(0, 427), QPoint(30, 427), QPoint(0, 457), QPoint(30, 457)})
            corners += QRect(at, QSize(3, 3));
        const QRegion pixel(QRect(745, 549, 1, 1));
        const QRegion mixed = clock.united(QRect(300, 20, 100, 100));
        for (const QRegion& region : {clock, corners, pixel, mixed}) {
            QCOMPARE(differing(painted(picture, region), whole, region), 0);
            // Painted again, from what was kept: the same, and nothing more kept.
            const std::size_t kept = picture.keptPixels();
            QCOMPARE(differing(painted(picture, region), whole, region), 0);
            QCOMPARE(picture.keptPixels(), kept);
        }
        // Kept: what was painted, not the picture.
        QVERIFY2(picture.keptPixels() < std::size_t(kShown.width() * kShown.height() / 10),
                 qPrintable(QString::number(picture.keptPixels())));
    }

    // Within a paint of the whole window, the boxes that paint their corners take them from
    // that paint's decode, and keep them.
    void cornersPaintedWithTheWholeWindowAreKept() {
        const QImage whole = wholePicture();
        ui::Picture picture(kResource, kShown);
        QImage canvas(kShown, QImage::Format_RGB32);
        QPainter painter(&canvas);
        picture.draw(painter, QRect(QPoint(0, 0), kShown));
        const QRegion corners = QRegion(QRect(10, 500, 3, 3)) + QRect(40, 500, 3, 3);
        picture.draw(painter, corners);
        painter.end();
        QCOMPARE(picture.keptPixels(), std::size_t(18));
        QCoreApplication::processEvents();
        QCOMPARE(differing(painted(picture, corners), whole, corners), 0);
        QCOMPARE(picture.keptPixels(), std::size_t(18));
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
