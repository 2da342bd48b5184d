// A window's background photograph, decoded where and when it is drawn: every paint shows
// the pixels the whole picture shows (two bytes a pixel, as drawn before), and what is kept
// between paints is what is painted again, not the picture.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "ui/picture.h"

namespace {

const char* const kResource = ":/assets/background.jpg";
const QSize kShown(746, 550);  // the main window's client area

// Paints the region on a black canvas, as a window paints what changed.
QImage painted(ui::Picture& picture, const QRegion& region, bool keep = true) {
    QImage canvas(kShown, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    QPainter painter(&canvas);
    painter.setClipRegion(region);
    picture.draw(painter, region, keep);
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
    // A window's paint is clipped to what its controls leave uncovered: many spans a row.
    // Qt would blend a large image over such a clip on threads of a pool that then stay.
    // First of the cases, before anything here has started them (they would be reused).
    void paintsOnThisThreadOnly() {
        const auto threads = [] { return QDir("/proc/self/task").count(); };
        const auto before = threads();
        QRegion window(QRect(QPoint(0, 0), kShown));
        for (int y = 10; y < kShown.height(); y += 40)
            for (int x = 10; x < kShown.width(); x += 60) window -= QRect(x, y, 40, 25);
        const QRegion part = window.intersected(QRect(0, 0, 300, 300));
        ui::Picture picture(kResource, kShown);
        const QImage first = painted(picture, window);
        QCoreApplication::processEvents();
        const QImage second = painted(picture, part);
        QCOMPARE(threads(), before);

        const QImage whole = wholePicture();
        QCOMPARE(differing(first, whole, window), 0);
        QCOMPARE(differing(second, whole, part), 0);
    }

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

    void partsAskedForAheadAreKeptFromTheWholePaint_data() {
        QTest::addColumn<bool>("keep");
        QTest::newRow("a paint that keeps") << true;
        QTest::newRow("a paint that keeps nothing of its own") << false;
    }
    // What the window says it paints again (a clock, a label at the window's edge) is kept
    // from the whole window's paint, within the picture only, and its repaints come from there.
    void partsAskedForAheadAreKeptFromTheWholePaint() {
        QFETCH(bool, keep);
        const QImage whole = wholePicture();
        ui::Picture picture(kResource, kShown);
        const QRegion clock(QRect(56, 0, 273, 41));
        const QRect edge(740, 540, 20, 20);  // 6 × 10 of it on the picture
        picture.keepAhead(clock + edge);
        QCOMPARE(picture.keptPixels(), std::size_t(0));  // nothing decoded for it yet
        QCOMPARE(differing(painted(picture, QRect(QPoint(0, 0), kShown), keep), whole,
                           QRect(QPoint(0, 0), kShown)),
                 0);
        QCoreApplication::processEvents();  // that paint is over
        const std::size_t ahead = std::size_t(273 * 41 + 6 * 10);
        QCOMPARE(picture.keptPixels(), ahead);
        for (const QRegion& region :
             {clock, QRegion(edge).intersected(QRect(QPoint(0, 0), kShown))}) {
            QCOMPARE(differing(painted(picture, region), whole, region), 0);
            QCOMPARE(picture.keptPixels(), ahead);
        }
    }
};

QTEST_MAIN(PictureTest)
#include "picture_test.moc"
