// The production timer engine's bookkeeping, on timers already due: none of these waits
// unless the machine is too busy to deliver a due tick at once.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/frame_give_way.h"
#include "ui/qt_timer_engine.h"

namespace {

constexpr int kLater = 60'000;  // a first tick no test lives to see

// Runs the event loop, without waiting, until it has nothing left to do: a tick that comes
// here is one that should not have come.
void processPending() {
    for (int i = 0; i < 200; ++i) QCoreApplication::processEvents();
}

// Runs the event loop until done(), for at most five seconds on a busy machine; says what it
// waited for and how long when it gives up.
bool waitFor(const std::function<bool()>& done, const char* what) {
    QElapsedTimer waited;
    waited.start();
    if (QTest::qWaitFor(done, 5000)) return true;
    qWarning("waited %lld ms for %s", static_cast<long long>(waited.elapsed()), what);
    return false;
}

}  // namespace

class TimerEngineTest : public QObject {
    Q_OBJECT

private slots:
    // Due timers tick once each, the earliest started first; a later one waits.
    void dueTimersTickInStartOrder() {
        ui::QtTimerEngine engine;
        std::vector<std::string> ticks;
        auto make = [&](const std::string& name) {
            return engine.create(name, [&ticks, name] { ticks.push_back(name); });
        };
        auto a = make("A"), b = make("B"), c = make("C"), d = make("D");
        b->start(kLater, 0);
        a->start(kLater, 0);
        d->start(kLater, kLater);
        c->start(kLater, 0);
        QVERIFY(waitFor([&] { return ticks.size() >= 3; }, "three due timers to tick"));
        processPending();
        QCOMPARE(ticks, (std::vector<std::string>{"B", "A", "C"}));
    }

    // A restart moves the first tick; a stop cancels it.
    void restartAndStopMoveTheTick() {
        ui::QtTimerEngine engine;
        int ticks = 0;
        auto restarted = engine.create("restarted", [&] { ++ticks; });
        auto stopped = engine.create("stopped", [&] { ++ticks; });
        restarted->start(kLater, 0);
        restarted->start(kLater, kLater);
        stopped->start(kLater, 0);
        stopped->stop();
        processPending();
        QCOMPARE(ticks, 0);
    }

    // A handler may stop or destroy other due timers, and destroy its own.
    void handlerMayStopOrDestroyTimers() {
        ui::QtTimerEngine engine;
        std::vector<std::string> ticks;
        std::unique_ptr<ui::TimerBackend> first, second, third;
        first = engine.create("first", [&] {
            second->stop();
            third.reset();
            first.reset();
            ticks.push_back("first");  // still running after its timer is gone
        });
        second = engine.create("second", [&] { ticks.push_back("second"); });
        third = engine.create("third", [&] { ticks.push_back("third"); });
        first->start(kLater, 0);
        second->start(kLater, 0);
        third->start(kLater, 0);
        processPending();
        QCOMPARE(ticks, std::vector<std::string>{"first"});
        QVERIFY(!first && !third);
    }

    // A box opened by one handler runs its own loop: the other due timers tick inside it.
    void timersTickInsideAHandlersOwnLoop() {
        ui::QtTimerEngine engine;
        std::vector<std::string> ticks;
        std::unique_ptr<ui::TimerBackend> outer, inner;
        outer = engine.create("outer", [&] {
            ticks.push_back("outer opens");
            QEventLoop box;
            waitFor([&] { return ticks.size() >= 2; }, "the other timer to tick inside the box");
            ticks.push_back("outer closes");
        });
        inner = engine.create("inner", [&] { ticks.push_back("inner"); });
        outer->start(kLater, 0);
        inner->start(kLater, 0);
        QVERIFY(waitFor([&] { return ticks.size() >= 3; }, "the box to open and close"));
        QCOMPARE(ticks, (std::vector<std::string>{"outer opens", "inner", "outer closes"}));
    }

    // A handler that starts a timer and then waits in a box of its own: the timer ticks in
    // the box.
    void aTimerStartedBeforeABoxTicksInIt() {
        ui::QtTimerEngine engine;
        std::vector<std::string> ticks;
        std::unique_ptr<ui::TimerBackend> outer, started;
        QEventLoop box;
        started = engine.create("started", [&] {
            ticks.push_back("started");
            box.quit();
        });
        outer = engine.create("outer", [&] {
            outer->stop();
            started->start(kLater, 0);
            ticks.push_back("box opens");
            QTimer::singleShot(5'000, &box, [&] {  // reached only if it fails
                qWarning("waited 5000 ms in the box for the timer started before it");
                box.quit();
            });
            box.exec();
            ticks.push_back("box closes");
        });
        outer->start(kLater, 0);
        QVERIFY(waitFor([&] { return ticks.size() >= 3; }, "the box to open and close"));
        QCOMPARE(ticks, (std::vector<std::string>{"box opens", "started", "box closes"}));
    }

    // A frame lets the ticks of quicker timers due within two milliseconds go first, and only
    // theirs: a slower timer, another window's frame or a tick further off does not hold it
    // back, nor is any other timer held back. Each row: the timers as started, each
    // "name interval first-tick" (a frame's name starts with "frames"), and the ticks
    // that come; every timer ticks once and stops.
    void aFrameLetsQuickerTicksDueByThenGoFirst_data() {
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<QStringList>("ticks");
        QTest::newRow("a quicker tick")
            << QStringList{"frames 16 0", "step 5 0"} << QStringList{"step", "frames"};
        QTest::newRow("a slower tick")
            << QStringList{"frames 16 0", "filing 1000 0"} << QStringList{"frames", "filing"};
        QTest::newRow("behind every quicker tick due, in their order")
            << QStringList{"frames 16 0", "step 5 0", "filing 1000 0", "poll 12 0"}
            << QStringList{"step", "filing", "poll", "frames"};
        QTest::newRow("a quicker tick further off")
            << QStringList{"frames 16 0", "step 5 60000"} << QStringList{"frames"};
        QTest::newRow("another window's frame") << QStringList{"frames 16 0", "frames-other 5 0"}
                                                << QStringList{"frames", "frames-other"};
        QTest::newRow("an ordinary timer")
            << QStringList{"clock 16 0", "step 5 0"} << QStringList{"clock", "step"};
    }
    void aFrameLetsQuickerTicksDueByThenGoFirst() {
        QFETCH(QStringList, started);
        QFETCH(QStringList, ticks);
        ui::QtTimerEngine engine;
        QStringList heard;
        std::vector<std::unique_ptr<ui::TimerBackend>> timers(started.size());
        // Created first and started together, so that all are due before the first ticks.
        for (qsizetype i = 0; i < started.size(); ++i) {
            const QString name = started[i].section(' ', 0, 0);
            auto tick = [&heard, &timers, name, i] {
                heard << name;
                timers[i]->stop();
            };
            timers[i] = name.startsWith("frames") ? engine.createFrames(name.toStdString(), tick)
                                                  : engine.create(name.toStdString(), tick);
        }
        for (qsizetype i = 0; i < started.size(); ++i)
            timers[i]->start(started[i].section(' ', 1, 1).toInt(),
                             started[i].section(' ', 2, 2).toInt());
        QVERIFY(waitFor([&] { return heard.size() >= ticks.size(); }, "the due timers to tick"));
        processPending();
        QCOMPARE(heard, ticks);
    }

    // Where a frame due now goes, for the quicker ticks due around it (microseconds from now,
    // in order): behind those due within 2 ms and any that follow the last of them within
    // a millisecond, never more than 3 ms on; -1 where it lets none go first.
    void aFrameGoesBehindTheQuickerTicksCloseToIt_data() {
        QTest::addColumn<QList<int>>("ticks");
        QTest::addColumn<int>("behind");
        QTest::newRow("none") << QList<int>{} << -1;
        QTest::newRow("one already due") << QList<int>{-300} << -300;
        QTest::newRow("one within 2 ms") << QList<int>{1900} << 1900;
        QTest::newRow("one further off") << QList<int>{2100} << -1;
        QTest::newRow("within a frame of the last") << QList<int>{1900, 2600} << 2600;
        QTest::newRow("then within a frame again, up to 3 ms")
            << QList<int>{1500, 2400, 3000, 3100} << 3000;
        QTest::newRow("a gap a frame fits in") << QList<int>{500, 2400} << 500;
    }
    void aFrameGoesBehindTheQuickerTicksCloseToIt() {
        QFETCH(QList<int>, ticks);
        QFETCH(int, behind);
        constexpr ui::FrameGiveWay::Nanoseconds now = 5'000'000'000;
        ui::FrameGiveWay giveWay(now);
        for (int tick : ticks) {
            const ui::FrameGiveWay::Nanoseconds due = now + tick * 1000LL;
            if (due > giveWay.reach()) break;
            giveWay.quickerTick(due);
        }
        QCOMPARE(giveWay.behind() ? (*giveWay.behind() - now) / 1000 : -1, behind);
    }

    // After its tick a timer counts a whole interval again, not from its first wait.
    void aTickSchedulesTheNextIntervalAhead() {
        ui::QtTimerEngine engine;
        int ticks = 0;
        auto timer = engine.create("timer", [&] { ++ticks; });
        timer->start(kLater, 0);
        QVERIFY(waitFor([&] { return ticks > 0; }, "the first tick"));
        processPending();
        QCOMPARE(ticks, 1);
    }
};

QTEST_MAIN(TimerEngineTest)
#include "timer_engine_test.moc"
