// A bare Qt window with the main window's client size, style, menu bar and timers, as the
// yardstick for the program: its handlers only hand over between timers and time the 5 ms ticks.
// With --paint, the least that Qt's widgets must do to show the flicker: each panel's cell
// shows a new digit at each handover, a picture made once and copied.
#include <array>
#include <iostream>
#include <memory>
#include <vector>

#include <QApplication>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "bench/quit_on_terminate.h"
#include "bench/tick_lateness.h"

namespace {

// The main window's client area: 11190 × 8250 twips.
constexpr int kClientWidth = 746;
constexpr int kClientHeight = 550;
constexpr int kFlickerMs = 100;
constexpr int kSettlePollMs = 12;
constexpr int kClockMs = 1000;
// The mixed panel's letter step hands over to its digit step about one tick in four.
constexpr int kLetterTicksPerDigit = 4;

// A cell of the --paint window: its ten digits drawn once each, one copied at each paint.
class FloorCell : public QWidget {
public:
    static constexpr int kSide = 33;  // 495 twips

    explicit FloorCell(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(kSide, kSide);
    }

    void step() {
        m_digit = (m_digit + 1) % 10;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        static std::array<QPixmap, 10> digits;
        QPixmap& digit = digits[m_digit];
        if (digit.isNull()) {
            digit = QPixmap(size());
            digit.fill(Qt::white);
            QPainter painter(&digit);
            painter.setPen(Qt::darkGreen);
            painter.drawText(digit.rect(), Qt::AlignCenter, QString::number(m_digit));
        }
        QPainter(this).drawPixmap(0, 0, digit);
    }

private:
    int m_digit = 0;
};

std::unique_ptr<QTimer> preciseTimer(int intervalMs) {
    auto timer = std::make_unique<QTimer>();
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    return timer;
}

// A digits, symbols or binary panel: two flicker timers handing over to each other and a
// settle poll that runs all the time. CELL, if any, changes at each handover; the flicker
// starts after DELAY ms, so that panels started together change at moments of their own,
// as the program's panels do.
class FlickerPanel {
public:
    FlickerPanel(FloorCell* cell, int delayMs)
        : m_first(preciseTimer(kFlickerMs)),
          m_second(preciseTimer(kFlickerMs)),
          m_poll(preciseTimer(kSettlePollMs)),
          m_cell(cell) {
        QObject::connect(m_first.get(), &QTimer::timeout, [this] {
            if (m_cell) m_cell->step();
            m_first->stop();
            m_second->start();
        });
        QObject::connect(m_second.get(), &QTimer::timeout, [this] {
            if (m_cell) m_cell->step();
            m_second->stop();
            m_first->start();
        });
        QObject::connect(m_poll.get(), &QTimer::timeout, [] {});
        if (delayMs > 0)
            QTimer::singleShot(delayMs, Qt::PreciseTimer, m_first.get(),
                               [this] { m_first->start(); });
        else
            m_first->start();
        m_poll->start();
    }

private:
    std::unique_ptr<QTimer> m_first;
    std::unique_ptr<QTimer> m_second;
    std::unique_ptr<QTimer> m_poll;
    FloorCell* m_cell;
};

// The mixed panel: a 5 ms letter step that hands over to a 5 ms digit step, which always
// hands back.
class MixedPanel {
public:
    explicit MixedPanel(bench::LatenessTally& tally)
        : m_letter(preciseTimer(bench::kFastIntervalMs)),
          m_digit(preciseTimer(bench::kFastIntervalMs)),
          m_letterWatch(tally),
          m_digitWatch(tally) {
        QObject::connect(m_letter.get(), &QTimer::timeout, [this] {
            m_letterWatch.ticked();
            if (++m_letterTicks % kLetterTicksPerDigit != 0) return;
            m_letter->stop();
            start(*m_digit, m_digitWatch);
        });
        QObject::connect(m_digit.get(), &QTimer::timeout, [this] {
            m_digitWatch.ticked();
            m_digit->stop();
            start(*m_letter, m_letterWatch);
        });
        start(*m_letter, m_letterWatch);
    }

private:
    static void start(QTimer& timer, bench::TickWatch& watch) {
        watch.started();
        timer.start();
    }

    std::unique_ptr<QTimer> m_letter;
    std::unique_ptr<QTimer> m_digit;
    bench::TickWatch m_letterWatch;
    bench::TickWatch m_digitWatch;
    long m_letterTicks = 0;
};

class BareWindow : public QWidget {
public:
    BareWindow() {
        setWindowTitle(QStringLiteral("Пустое окно"));
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* menuBar = new QMenuBar(this);
        menuBar->setNativeMenuBar(false);
        menuBar->addMenu(QStringLiteral("Меню"));
        layout->setMenuBar(menuBar);
        m_surface = new QWidget(this);
        m_surface->setFixedSize(kClientWidth, kClientHeight);
        layout->addWidget(m_surface);
    }

    // A cell at the left of row ROW, as the panels' cells lie one above the other.
    FloorCell* addCell(int row) {
        auto* cell = new FloorCell(m_surface);
        cell->move(kCellLeft, kCellTop + row * 2 * FloorCell::kSide);
        cell->show();  // the window is shown already
        return cell;
    }

private:
    static constexpr int kCellLeft = 30;
    static constexpr int kCellTop = 60;
    QWidget* m_surface = nullptr;
};

}  // namespace

// --idle: the clock alone, as in the program before any panel runs.
// --paint: the flicker panels' cells painted (not with --idle).
// --settle-ms N: 5 ms ticks are counted from N ms after launch.
int main(int argc, char** argv) {
    const auto launched = bench::SteadyClock::now();
    const bool idle = bench::hasFlag(argc, argv, "--idle");
    const bool paint = !idle && bench::hasFlag(argc, argv, "--paint");
    bench::LatenessTally tally(bench::countFromArguments(argc, argv, launched));

    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    bench::quitOnTerminate();

    BareWindow window;
    window.show();

    auto clock = preciseTimer(kClockMs);
    QObject::connect(clock.get(), &QTimer::timeout, [] {});
    clock->start();
    std::vector<std::unique_ptr<FlickerPanel>> flickerPanels;
    std::unique_ptr<MixedPanel> mixedPanel;
    if (!idle) {
        for (int panel = 0; panel < 3; ++panel)
            flickerPanels.push_back(std::make_unique<FlickerPanel>(
                paint ? window.addCell(panel) : nullptr, paint ? panel * kFlickerMs / 3 : 0));
        mixedPanel = std::make_unique<MixedPanel>(tally);
    }

    const int status = QApplication::exec();
    if (!idle) std::cout << tally.summary() << std::endl;
    return status;
}
