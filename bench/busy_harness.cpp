// The real main window on the production services, with all four panels animating without
// pause through the window's own controls, and the 5 ms ticks of its timer engine timed.
#include <array>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include <QCoreApplication>
#include <QMetaObject>

#include "app/main_window.h"
#include "bench/quit_on_terminate.h"
#include "bench/tick_lateness.h"
#include "generators/panel.h"
#include "ui/application.h"
#include "ui/command_button.h"
#include "ui/form_instance.h"
#include "ui/list_box.h"
#include "utilities/platform/management_linux.h"
#include "utilities/platform/media_control_linux.h"

namespace {

// The production engine's backend, with the 5 ms ticks timed and a hook after each tick.
class WatchedBackend : public ui::TimerBackend {
public:
    WatchedBackend(bench::LatenessTally& tally, std::function<void()> afterTick)
        : m_watch(tally), m_afterTick(std::move(afterTick)) {}

    void attach(std::unique_ptr<ui::TimerBackend> inner) { m_inner = std::move(inner); }
    void tick(const std::function<void()>& handler) {
        if (m_fast) m_watch.ticked();
        handler();
        if (m_afterTick) m_afterTick();
    }

    void start(int intervalMs, int firstTickMs) override {
        m_fast = intervalMs == bench::kFastIntervalMs;
        if (m_fast) m_watch.started();
        m_running = true;
        m_inner->start(intervalMs, firstTickMs);
    }
    void stop() override {
        m_running = false;
        m_inner->stop();
    }
    bool running() const { return m_running; }

private:
    bench::TickWatch m_watch;
    std::function<void()> m_afterTick;
    std::unique_ptr<ui::TimerBackend> m_inner;
    bool m_fast = false;
    bool m_running = false;
};

class WatchedEngine : public ui::TimerEngine {
public:
    WatchedEngine(ui::TimerEngine& inner, bench::LatenessTally& tally)
        : m_inner(inner), m_tally(tally) {}

    // Runs after every tick of the timer with this full name ("Form1.SYM").
    void afterTick(const std::string& name, std::function<void()> hook) {
        m_hooks[name] = std::move(hook);
    }

    // Whether the last timer created with this full name runs.
    bool running(const std::string& name) const {
        const auto found = m_created.find(name);
        return found != m_created.end() && found->second->running();
    }

    std::unique_ptr<ui::TimerBackend> create(const std::string& name,
                                             std::function<void()> tick) override {
        return watched(name, std::move(tick), false);
    }
    std::unique_ptr<ui::TimerBackend> createFrames(const std::string& name,
                                                   std::function<void()> tick) override {
        return watched(name, std::move(tick), true);
    }

    long long now() const override { return m_inner.now(); }

private:
    std::unique_ptr<ui::TimerBackend> watched(const std::string& name, std::function<void()> tick,
                                              bool frames) {
        const auto hook = m_hooks.find(name);
        auto backend = std::make_unique<WatchedBackend>(
            m_tally, hook == m_hooks.end() ? std::function<void()>() : hook->second);
        WatchedBackend* raw = backend.get();
        m_created[name] = raw;
        auto wrapped = [raw, tick = std::move(tick)] { raw->tick(tick); };
        backend->attach(frames ? m_inner.createFrames(name, std::move(wrapped))
                               : m_inner.create(name, std::move(wrapped)));
        return backend;
    }

    ui::TimerEngine& m_inner;
    bench::LatenessTally& m_tally;
    std::map<std::string, std::function<void()>> m_hooks;
    std::map<std::string, const WatchedBackend*> m_created;
};

// ui::Application builds its services with its own timer engine and offers no way to
// hand in another, so the window gets its own ui::Services: everything but the timers
// forwards to the production services, and the timers go through the watched engine.
class ForwardingServices : public ui::Clock,
                           public ui::Random,
                           public ui::Dialogs,
                           public ui::ProgramEnd {
public:
    explicit ForwardingServices(ui::Services& production) : m_production(production) {}

    std::string timeText() const override { return m_production.clock().timeText(); }
    std::string weekdayName() const override { return m_production.clock().weekdayName(); }
    long long dayNumber() const override { return m_production.clock().dayNumber(); }
    double secondsOfDay() const override { return m_production.clock().secondsOfDay(); }

    float draw() override { return m_production.draw(); }
    ui::Answer message(const std::string& text, const std::string& title, ui::Buttons buttons,
                       ui::Icon icon) override {
        return m_production.message(text, title, buttons, icon);
    }
    std::string input(const std::string& prompt, const std::string& title) override {
        return m_production.input(prompt, title);
    }
    void chooseColor(ui::Color& held) override { m_production.chooseColor(held); }
    void end() override { m_production.endProgram(); }
    bool ended() const override { return m_production.ended(); }

private:
    ui::Services& m_production;
};

struct PanelControls {
    const char* name;
    const char* list;
    const char* generate;
    const char* clearHistory;
    const char* filingTimer;
    ui::Int16 app::MainWindow::*historyCount;
};

constexpr std::array<PanelControls, 4> kPanels{{
    {"digits", "List2", "Command1", "Command4", "Form1.SYM", &app::MainWindow::digitsHistoryCount},
    {"symbols", "List1", "Command5", "Command12", "Form1.SYMV4",
     &app::MainWindow::symbolsHistoryCount},
    {"mixed", "List3", "Command6", "Command2", "Form1.Timer3", &app::MainWindow::mixedHistoryCount},
    {"binary", "List4", "Command8", "Command9", "Form1.od4", &app::MainWindow::binaryHistoryCount},
}};

constexpr std::size_t kMixed = 2;
constexpr std::array<const char*, 2> kMixedSteps{"Form1.Timer1", "Form1.Timer2"};

// Presses Generate again, after clearing a full history so no memory-full box opens.
void generate(app::MainWindow& window, const PanelControls& panel) {
    if (window.*panel.historyCount >= generators::kSlots)
        window.control<ui::CommandButton>(panel.clearHistory).click();
    window.control<ui::CommandButton>(panel.generate).click();
}

}  // namespace

// --settle-ms N: 5 ms ticks are counted from N ms after launch.
// --mixed-back-to-back: the mixed panel starts its next run as soon as one ends, not after
// its filing second, so that its 5 ms steps run nearly all the time, as the bare window's do.
int main(int argc, char** argv) {
    const auto launched = bench::SteadyClock::now();
    const bool mixedBackToBack = bench::hasFlag(argc, argv, "--mixed-back-to-back");
    bench::LatenessTally tally(bench::countFromArguments(argc, argv, launched));

    ui::Application application(argc, argv, [](ui::TimerEngine& timers) {
        return ui::PlatformLayers{std::make_unique<utilities::LinuxMediaControl>(),
                                  std::make_unique<utilities::LinuxManagement>(timers)};
    });
    bench::quitOnTerminate();

    ui::Services& production = application.services();
    WatchedEngine timers(production.timers(), tally);
    ForwardingServices forwarded(production);
    ui::Services services(timers, forwarded, forwarded, forwarded, forwarded, production.media(),
                          production.management());

    ui::FormInstance<app::MainWindow> mainWindow(
        [&] { return std::make_unique<app::MainWindow>(services); });
    std::array<long, kPanels.size()> runs{};
    // Queued: the tick finishes before the next run starts, as after a user's click.
    const auto generateNext = [&mainWindow, &runs](std::size_t i) {
        ++runs[i];
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [&mainWindow, i] { generate(mainWindow.get(), kPanels[i]); }, Qt::QueuedConnection);
    };
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        if (i == kMixed && mixedBackToBack) continue;
        timers.afterTick(kPanels[i].filingTimer, [&generateNext, i] { generateNext(i); });
    }
    if (mixedBackToBack) {
        // Its two 5 ms steps stop together at the run's end.
        const auto afterStep = [&timers, &generateNext] {
            if (!timers.running(kMixedSteps[0]) && !timers.running(kMixedSteps[1]))
                generateNext(kMixed);
        };
        for (const char* step : kMixedSteps) timers.afterTick(step, afterStep);
    }
    mainWindow.show();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&mainWindow] {
            for (const PanelControls& panel : kPanels) {
                mainWindow.get().control<ui::ListBox>(panel.list).choose(" 15");
                generate(mainWindow.get(), panel);
            }
        },
        Qt::QueuedConnection);

    const int status = application.exec();
    std::cout << tally.summary();
    for (std::size_t i = 0; i < kPanels.size(); ++i)
        std::cout << " runs_" << kPanels[i].name << '=' << runs[i];
    std::cout << std::endl;
    return status;
}
