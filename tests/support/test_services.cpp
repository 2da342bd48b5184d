// Test versions of every service.
#include "test_services.h"

#include <QLocale>
#include <stdexcept>

#include "ui/form.h"
#include "ui/runtime_error.h"

namespace testing {

// The virtual milliseconds are added to the start, and the format drops the fraction: 1500 ms
// after a 10:00:00 start it reads "10:00:01".
std::string VirtualClock::timeText() const {
    return now().time().toString(QStringLiteral("HH:mm:ss")).toStdString();
}

// The locale is fixed, so the name doesn't depend on the machine's language. dayOfWeek counts from
// 1 for Monday to 7 for Sunday, as dayName expects.
std::string VirtualClock::weekdayName() const {
    return QLocale(QLocale::Russian).dayName(now().date().dayOfWeek()).toStdString();
}

// Julian days run on by one at each midnight, so dates subtract across month and year ends.
long long VirtualClock::dayNumber() const {
    return now().date().toJulianDay();
}

// Dividing by 1000.0 keeps the milliseconds: 10:00:01.500 gives 36001.5. The value starts again
// from 0 at midnight.
double VirtualClock::secondsOfDay() const {
    return now().time().msecsSinceStartOfDay() / 1000.0;
}

// The fallback has to go, since draw() prefers it to the generator. Values still queued are drawn
// first.
void ScriptedRandom::useSeed(std::uint64_t seed, const ui::Clock& clock) {
    m_seeded = ui::SeededRandom(clock, seed);
    m_fallback.reset();
}

float ScriptedRandom::draw() {
    ++m_drawn;
    // The timer whose tick is running picks the queue. A timer kept apart whose own queue is empty
    // goes on to the fallback or generator, leaving the shared values for others.
    auto apart = m_apart.find(m_time.firing());
    std::deque<float>& queue = apart == m_apart.end() ? m_queue : apart->second;
    if (!queue.empty()) {
        const float value = queue.front();
        queue.pop_front();
        return value;
    }
    return m_fallback ? *m_fallback : m_seeded.draw();
}

std::string ScriptedDialogs::owner() {
    const ui::Form* form = ui::boxOwner();
    return form ? form->name() : std::string();
}

// The Ok only fills the field; input() reads just the text.
void ScriptedDialogs::typeInput(std::string text, long long holdMs) {
    m_replies.push_back({"input", ui::Answer::Ok, holdMs, std::move(text), std::nullopt});
}

void ScriptedDialogs::pickColor(std::optional<ui::Color> color, long long holdMs) {
    m_replies.push_back({"color", ui::Answer::Ok, holdMs, {}, color});
}

// A reply of another kind stays at the front. With an input reply queued, a Yes/No message counts
// as unexpected and the input reply is still pending.
std::optional<ScriptedDialogs::Reply> ScriptedDialogs::take(const std::string& kind) {
    if (m_replies.empty() || m_replies.front().kind != kind) {
        ++unexpected;
        return std::nullopt;
    }
    // Copied and removed before time moves: a tick during the hold may open another box, which
    // must meet the next reply.
    Reply reply = m_replies.front();
    m_replies.pop_front();
    // The box stays open while other timers tick behind it.
    if (reply.holdMs > 0) m_time.advance(reply.holdMs);
    return reply;
}

std::optional<BoxResponse> ScriptedDialogs::respond() {
    if (!m_responder) return std::nullopt;
    // A copy: boxes that come while this one is open add to the list.
    const ShownBox box = shown.back();
    BoxResponse response = m_responder(box);
    if (response.holdMs > 0) m_time.advance(response.holdMs);
    return response;
}

ui::Answer ScriptedDialogs::message(const std::string& text, const std::string& title,
                                    ui::Buttons buttons, ui::Icon icon) {
    // Recorded before any answer is sought, because respond() reads the last entry and the time
    // must be that of opening.
    shown.push_back({"message", text, title, buttons, icon, m_time.now(), owner()});
    if (const auto response = respond())
        return buttons == ui::Buttons::Ok ? ui::Answer::Ok : response->answer;
    if (buttons == ui::Buttons::Ok) {
        // An OK box needs no script unless the test keeps it open.
        if (!m_replies.empty() && m_replies.front().kind == "message" &&
            m_replies.front().answer == ui::Answer::Ok)
            take("message");
        return ui::Answer::Ok;
    }
    const auto reply = take("message");
    // An unexpected question is answered No, so the run goes on and the count reports it later.
    return reply ? reply->answer : ui::Answer::No;
}

std::string ScriptedDialogs::input(const std::string& prompt, const std::string& title) {
    shown.push_back(
        {"input", prompt, title, ui::Buttons::Ok, ui::Icon::None, m_time.now(), owner()});
    if (const auto response = respond()) return response->text;
    const auto reply = take("input");
    return reply ? reply->text : std::string();
}

void ScriptedDialogs::chooseColor(ui::Color& held) {
    shown.push_back({"color", "", "", ui::Buttons::Ok, ui::Icon::None, m_time.now(), owner()});
    // With a responder the queue is left alone even on a cancel, and held keeps its colour.
    if (const auto response = respond()) {
        if (response->color) held = *response->color;
        return;
    }
    const auto reply = take("color");
    if (reply && reply->color) held = *reply->color;
}

int RecordedMedia::send(const std::string& command) {
    commands.push_back(command);
    if (codes.empty()) return 0;
    const int code = codes.front();
    codes.pop_front();
    return code;
}

void RecordedManagement::step(const std::string& kind, const std::string& what) {
    // Recorded before the throw, so the failing step is listed too. failAt stays set, and later
    // steps of that kind fail as well.
    steps.push_back(kind + " " + what);
    if (failAt == kind) throw ui::RuntimeError::automation(failure);
}

// Waits for the test to answer; forgotten when the caller drops it.
class RecordedPending : public ui::PendingCall {
public:
    RecordedPending(RecordedManagement& owner, ui::CallDone done) : m_owner(owner) {
        // The entry is keyed by this object's address, which lets the destructor find it.
        m_owner.m_waiting.push_back({this, std::move(done)});
    }
    ~RecordedPending() override {
        // Removes nothing if answer() has already taken the entry out.
        std::erase_if(m_owner.m_waiting, [this](const auto& entry) { return entry.first == this; });
    }

private:
    RecordedManagement& m_owner;
};

namespace {

class RecordedObject : public ui::ManagementObject {
public:
    explicit RecordedObject(RecordedManagement& owner) : m_owner(owner) {}
    std::unique_ptr<ui::PendingCall> call(const std::string& method, ui::CallDone done) override {
        m_owner.step("call", method);
        if (!m_owner.answerLater) {
            // Runs before call() returns; the empty string means success, and the null result
            // leaves nothing to wait for.
            done({});
            return nullptr;
        }
        return std::make_unique<RecordedPending>(m_owner, std::move(done));
    }

private:
    RecordedManagement& m_owner;
};

class RecordedNamespace : public ui::ManagementNamespace {
public:
    explicit RecordedNamespace(RecordedManagement& owner) : m_owner(owner) {}
    std::vector<std::unique_ptr<ui::ManagementObject>> execQuery(
        const std::string& query) override {
        m_owner.step("query", query);
        std::vector<std::unique_ptr<ui::ManagementObject>> objects;
        for (int k = 0; k < m_owner.objects; ++k)
            objects.push_back(std::make_unique<RecordedObject>(m_owner));
        return objects;
    }

private:
    RecordedManagement& m_owner;
};

}  // namespace

std::unique_ptr<ui::ManagementNamespace> RecordedManagement::bind(const std::string& moniker) {
    step("bind", moniker);
    // The bind is recorded, and may fail, before it is passed on; queries and calls then go to the
    // other layer and aren't recorded here.
    if (forwardTo) return forwardTo->bind(moniker);
    return std::make_unique<RecordedNamespace>(*this);
}

void RecordedManagement::answer(const std::string& failure) {
    if (m_waiting.empty()) throw std::logic_error("no management call is waiting for its answer");
    // Taken out first: the caller may drop the call from inside done.
    ui::CallDone done = std::move(m_waiting.front().second);
    m_waiting.erase(m_waiting.begin());
    done(failure);
}

}  // namespace testing
