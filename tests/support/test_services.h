// Test versions of every service: virtual clock, scripted draws, scripted boxes and a
// recorded program end, bundled with the virtual time they share.
#pragma once

#include <QDateTime>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/virtual_time.h"
#include "ui/seeded_random.h"
#include "ui/services.h"

namespace testing {

class VirtualClock : public ui::Clock {
public:
    VirtualClock(const VirtualTime& time, QDateTime start) : m_time(time), m_start(start) {}

    QDateTime now() const { return m_start.addMSecs(m_time.now()); }
    std::string timeText() const override;
    std::string weekdayName() const override;
    long long dayNumber() const override;
    double secondsOfDay() const override;

private:
    const VirtualTime& m_time;
    QDateTime m_start;
};

// Scripted values first; then a constant, or a fixed-seed generator for statistics.
class ScriptedRandom : public ui::Random {
public:
    ScriptedRandom(const VirtualTime& time, const ui::Clock& clock)
        : m_time(time), m_seeded(clock, 1) {}

    void push(std::initializer_list<float> values) { m_queue.insert(m_queue.end(), values); }
    // The named timer's draws come from a queue of their own, never from the shared one.
    void keepApart(const std::string& timer) { m_apart[timer]; }
    void pushFor(const std::string& timer, std::initializer_list<float> values) {
        m_apart[timer].insert(m_apart[timer].end(), values);
    }
    void pushFor(const std::string& timer, const std::vector<float>& values) {
        m_apart[timer].insert(m_apart[timer].end(), values.begin(), values.end());
    }
    void setFallback(float value) { m_fallback = value; }
    void useSeed(std::uint64_t seed, const ui::Clock& clock);
    std::size_t pending() const { return m_queue.size(); }
    long long drawn() const { return m_drawn; }

    float draw() override;

private:
    const VirtualTime& m_time;
    std::deque<float> m_queue;
    std::map<std::string, std::deque<float>> m_apart;
    std::optional<float> m_fallback = 0.0f;
    ui::SeededRandom m_seeded;
    long long m_drawn = 0;
};

struct ShownBox {
    std::string kind;  // "message", "input" or "color"
    std::string text;
    std::string title;
    ui::Buttons buttons = ui::Buttons::Ok;
    ui::Icon icon = ui::Icon::None;
    long long at = 0;
    std::string owner;  // the window the box belongs to, "" for none
};

// A test's own answer to a box, decided when the box comes.
struct BoxResponse {
    ui::Answer answer = ui::Answer::Ok;  // an OK box is closed with OK whatever this says
    long long holdMs = 0;
    std::string text;                // typed into the input box; "" also when it is cancelled
    std::optional<ui::Color> color;  // picked in the colour dialog; nullopt cancels it
};

// Answers boxes from a queue; a reply may keep its box open while virtual time passes.
class ScriptedDialogs : public ui::Dialogs {
public:
    explicit ScriptedDialogs(VirtualTime& time) : m_time(time) {}

    // From now on every box is answered by the responder as it comes, not from the queue.
    void respondWith(std::function<BoxResponse(const ShownBox&)> responder) {
        m_responder = std::move(responder);
    }

    void answer(ui::Answer answer, long long holdMs = 0) {
        m_replies.push_back({"message", answer, holdMs, {}, std::nullopt});
    }
    void typeInput(std::string text, long long holdMs = 0);
    // nullopt cancels the colour dialog.
    void pickColor(std::optional<ui::Color> color, long long holdMs = 0);

    std::vector<ShownBox> shown;
    int unexpected = 0;
    std::size_t pending() const { return m_replies.size(); }

    ui::Answer message(const std::string& text, const std::string& title, ui::Buttons buttons,
                       ui::Icon icon) override;
    std::string input(const std::string& prompt, const std::string& title) override;
    void chooseColor(ui::Color& held) override;

private:
    struct Reply {
        std::string kind;  // the kind of box it answers, as in ShownBox
        ui::Answer answer = ui::Answer::Ok;
        long long holdMs = 0;
        std::string text;
        std::optional<ui::Color> color;
    };
    static std::string owner();
    // The next reply if it answers this kind of box; otherwise the box was unexpected.
    std::optional<Reply> take(const std::string& kind);
    // The responder's answer to the box just shown, held open as it says; nullopt without one.
    std::optional<BoxResponse> respond();

    VirtualTime& m_time;
    std::deque<Reply> m_replies;
    std::function<BoxResponse(const ShownBox&)> m_responder;
};

class RecordedEnd : public ui::ProgramEnd {
public:
    explicit RecordedEnd(VirtualTime& time) : m_time(time) {}
    void end() override {
        ++calls;
        m_ended = true;
        m_time.stopAll();
    }
    bool ended() const override { return m_ended; }
    int calls = 0;

private:
    VirtualTime& m_time;
    bool m_ended = false;
};

// Records every media control command; answers 0, or the codes a test scripts.
class RecordedMedia : public ui::MediaControl {
public:
    int send(const std::string& command) override;
    std::vector<std::string> commands;
    std::deque<int> codes;
};

// Records every step of the management service as "bind <moniker>", "query <query>" and
// "call <method>"; a test may make one step fail with the runtime's error, and may answer
// the calls later, as the system does.
class RecordedManagement : public ui::Management {
public:
    std::unique_ptr<ui::ManagementNamespace> bind(const std::string& moniker) override;

    std::vector<std::string> steps;
    int objects = 1;     // how many the query returns
    std::string failAt;  // "bind", "query" or "call"
    std::string failure = "Отказано в доступе";
    // Calls wait for answer() rather than being carried out at once.
    bool answerLater = false;
    // After recording the bind, everything goes to this layer instead (a real one).
    ui::Management* forwardTo = nullptr;

    // The outcome of the oldest waiting call: "" carried out, else the failure.
    void answer(const std::string& failure = {});
    std::size_t waiting() const { return m_waiting.size(); }

    void step(const std::string& kind, const std::string& what);

private:
    friend class RecordedPending;
    std::vector<std::pair<const ui::PendingCall*, ui::CallDone>> m_waiting;
};

struct TestServices {
    explicit TestServices(QDateTime start = QDateTime(QDate(2026, 12, 13), QTime(10, 0, 0)))
        : clock(time, start), random(time, clock), dialogs(time), programEnd(time) {}

    VirtualTime time;
    VirtualClock clock;
    ScriptedRandom random;
    ScriptedDialogs dialogs;
    RecordedEnd programEnd;
    RecordedMedia media;
    RecordedManagement management;
    ui::Services services{time, clock, random, dialogs, programEnd, media, management};
};

}  // namespace testing
