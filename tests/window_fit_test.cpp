// A window larger than the screen's free area shows in a scroll area and fits the screen;
// one that fits shows as it is. Either way every control keeps its place on the window's
// surface. Run as built and at twice the scale (QT_SCALE_FACTOR=2), where the main window
// no longer fits the offscreen screen.
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

#include "graph/graph_opener.h"
#include "graph/graph_window.h"
#include "tests/support/main_window_bench.h"
#include "ui/control.h"

using testing::MainWindowBench;

namespace {

void checkFits(ui::Form& form) {
    QWidget* window = form.window();
    QWidget* surface = form.surface();
    const QRect available = window->screen()->availableGeometry();
    const QSize content = surface->size();
    const int menu = window->findChild<QMenuBar*>() ? window->findChild<QMenuBar*>()->height() : 0;
    const bool larger =
        content.width() > available.width() || content.height() + menu > available.height();
    auto* scroll = qobject_cast<QScrollArea*>(surface->parentWidget()->parentWidget());
    QCOMPARE(scroll != nullptr, larger);
    QVERIFY2(window->width() <= available.width() && window->height() <= available.height(),
             qPrintable(QStringLiteral("%1: %2x%3 on a screen of %4x%5")
                            .arg(QString::fromStdString(form.name()))
                            .arg(window->width())
                            .arg(window->height())
                            .arg(available.width())
                            .arg(available.height())));
    if (scroll) {
        // The far corner of the surface can be scrolled into view.
        QCoreApplication::sendPostedEvents();  // the scroll area lays itself out
        scroll->ensureVisible(content.width() - 1, content.height() - 1, 1, 1);
        const QPoint corner =
            surface->mapTo(scroll->viewport(), QPoint(content.width() - 1, content.height() - 1));
        QVERIFY(scroll->viewport()->rect().contains(corner));
    }
    // The layout is as written, whatever holds the surface.
    for (const ui::Control* control : form.controls()) {
        if (!control->widget()) continue;
        QCOMPARE(control->widget()->parentWidget(), surface);
        const QRect at = control->widget()->geometry();
        QCOMPARE(at.x(), qRound(control->left() / ui::kTwipsPerPixel));
        QCOMPARE(at.y(), qRound(control->top() / ui::kTwipsPerPixel));
    }
}

}  // namespace

class WindowFitTest : public QObject {
    Q_OBJECT

private slots:
    void windowsFitTheScreen() {
        MainWindowBench bench;
        checkFits(bench.window());
        // Whatever holds the surface, the keyboard starts where it should.
        QCOMPARE(bench.window().window()->focusWidget(),
                 bench.window().findControl("List2")->widget());
        bench.click("график(3)");
        bench.advance(1000);
        checkFits(bench.window().graph().graphWindow().get());
    }
};

QTEST_MAIN(WindowFitTest)
#include "window_fit_test.moc"
