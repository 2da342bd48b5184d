// The timer engine on a Windows without high-resolution waitable timers, under wine: the
// system timer's period is taken while a timer shorter than the default period runs, once
// for all its ticks, and given back when it stops; the clock's one-second timer alone never
// takes it. scripts/windows_check.sh runs it; exit code 0 when all holds.
//
// This program supplies the import entries the alarm calls through: CreateWaitableTimerExW
// refuses the high-resolution flag (as Windows before 10 1803 does), and timeBeginPeriod and
// timeEndPeriod are counted instead of changing wine's timer.
#include <windows.h>

#include <timeapi.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "ui/qt_timer_engine.h"

namespace {

int begun = 0;
int ended = 0;

MMRESULT WINAPI countBegin(UINT) {
    ++begun;
    return TIMERR_NOERROR;
}

MMRESULT WINAPI countEnd(UINT) {
    ++ended;
    return TIMERR_NOERROR;
}

HANDLE WINAPI withoutHighResolution(LPSECURITY_ATTRIBUTES attributes, LPCWSTR name, DWORD flags,
                                    DWORD access) {
    if (flags & 0x00000002) {  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    using Create = HANDLE(WINAPI*)(LPSECURITY_ATTRIBUTES, LPCWSTR, DWORD, DWORD);
    const auto create = reinterpret_cast<Create>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "CreateWaitableTimerExW")));
    return create(attributes, name, flags, access);
}

int failures = 0;

void expect(bool holds, const char* what) {
    std::printf("%s: %s (timeBeginPeriod %d, timeEndPeriod %d)\n", holds ? "ok" : "FAIL", what,
                begun, ended);
    if (!holds) ++failures;
}

// Runs the event loop until done(), for at most ten seconds.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

}  // namespace

// The entries of the import table the alarm's calls go through, defined here before the
// import libraries' own.
extern "C" {
void* __imp_timeBeginPeriod = reinterpret_cast<void*>(&countBegin);
void* __imp_timeEndPeriod = reinterpret_cast<void*>(&countEnd);
void* __imp_CreateWaitableTimerExW = reinterpret_cast<void*>(&withoutHighResolution);
}

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    {
        ui::QtTimerEngine engine;
        int clockTicks = 0;
        auto clock = engine.create("clock", [&] { ++clockTicks; });
        // Started afresh for each second, as the clock is, and due at once here.
        for (int second = 0; second < 3; ++second) {
            const int before = clockTicks;
            clock->start(1000, 0);
            runUntil([&] { return clockTicks > before; });
        }
        expect(clockTicks == 3 && begun == 0, "the clock's second alone takes no period");

        int steps = 0;
        auto step = engine.create("step", [&] { ++steps; });
        step->start(5, 0);
        expect(runUntil([&] { return steps >= 20; }) && begun == 1 && ended == 0,
               "20 steps of 5 ms under one period");
        auto other = engine.create("other", [] {});
        other->start(5, 5);
        step->stop();
        expect(begun == 1 && ended == 0, "still held while another 5 ms timer runs");
        other->stop();
        expect(begun == 1 && ended == 1, "given back when the last short timer stops");

        step->start(5, 0);
        expect(begun == 2 && ended == 1, "taken again for a new run");
    }
    expect(begun == 2 && ended == 2, "given back when the engine ends with a short timer running");
    std::printf("timer_period: %s\n", failures ? "ОШИБКА" : "всё в порядке");
    return failures ? 1 : 0;
}
