// A user at random, from fixed seeds: clicks, list choices, typing, box answers, windows
// closed and reopened, time passing; the panels' and windows' invariants after every action.
//
// RANDOM_USER_SEED=7 (or 7,8,9) runs those seeds instead of the fixed ones, and
// RANDOM_USER_ACTIONS=300000 sets the number of actions for each seed. A failure prints the
// seed, the number of actions that repeats it, and the last actions and boxes, one per line.
#include <QtTest>
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "info/hidden_trigger.h"
#include "tests/support/main_window_bench.h"
#include "ui/list_box.h"
#include "ui/text_box.h"
#include "ui/values.h"

using testing::BoxResponse;
using testing::MainWindowBench;
using testing::ShownBox;

namespace {

const std::vector<std::uint64_t> kSeeds = {1, 2, 3, 4};
constexpr long long kActionsPerSeed = 25000;
constexpr long long kMoodActions = 300;
constexpr std::size_t kLogLines = 60;
// An undisturbed run takes about a third of a second a character; this is far beyond.
constexpr long long kRunDeadlineMs = 60000;
constexpr int kSlots = generators::kSlots;
constexpr int kCells = generators::kCells;

// The user's own dice, apart from the program's draws.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_engine(seed) {}

    std::uint64_t next() { return m_engine(); }
    int below(int n) { return static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    double unit() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return unit() < p; }
    template <class T>
    const T& pick(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }
    // Mostly a few milliseconds, so that the user races the 5 and 12 ms timers; now and
    // then up to a few seconds, long enough for runs to end and be filed.
    long long span() {
        const double u = unit();
        if (u < 0.45) return 1 + below(12);
        if (u < 0.75) return 13 + below(140);
        if (u < 0.93) return 153 + below(1100);
        return 1253 + below(3800);
    }

private:
    std::mt19937_64 m_engine;
};

struct CharRange {
    char32_t first;
    char32_t last;
};

struct PanelDescription {
    std::string name;
    generators::PanelLayout layout;
    ui::Int16 app::MainWindow::*position;
    ui::Int16 app::MainWindow::*historyCount;
    std::string filingTimer;
    std::vector<std::string> chain;  // the timers that make the characters
    // The timers whose ticks end with the stop test, and the test itself: whether the run
    // stops with this length chosen and this position reached.
    std::vector<std::string> stopTesters;
    bool (*stops)(int length, int position);
    // Every character a cell can show: the symbols panel's flicker letters (И ... щ) may be
    // filed, its final ones and the mixed panel's are И ... ж.
    std::vector<CharRange> alphabet;
};

const std::vector<PanelDescription>& panels() {
    static const std::vector<PanelDescription> kPanels = {
        {"digits",
         generators::PanelLayout::digits(),
         &app::MainWindow::digitsPos,
         &app::MainWindow::digitsHistoryCount,
         "SYM",
         {"CH", "chw", "CC"},
         {"CC"},
         // The position never passes 14: a fifteen-digit run ends as the fourteenth settles.
         [](int length, int position) {
             return length == position || (length == 15 && position == 14);
         },
         {{U'0', U'9'}}},
        {"symbols",
         generators::PanelLayout::symbols(),
         &app::MainWindow::symbolsPos,
         &app::MainWindow::symbolsHistoryCount,
         "SYMV4",
         {"SYMV1", "SYMV2", "SYMV3"},
         {"SYMV1", "SYMV2", "SYMV3"},
         [](int length, int position) { return length == position; },
         {{U'И', U'щ'}}},
        {"mixed",
         generators::PanelLayout::mixed(),
         &app::MainWindow::mixedPos,
         &app::MainWindow::mixedHistoryCount,
         "Timer3",
         {"Timer1", "Timer2"},
         {"Timer1", "Timer2"},
         [](int length, int position) { return length == position; },
         {{U'0', U'9'}, {U'И', U'ж'}}},
        {"binary",
         generators::PanelLayout::binary(),
         &app::MainWindow::binaryPos,
         &app::MainWindow::binaryHistoryCount,
         "od4",
         {"OD", "OD1", "od3"},
         {"od3"},
         [](int length, int position) { return length <= position; },
         {{U'0', U'1'}}},
    };
    return kPanels;
}
constexpr std::size_t kDigits = 0;
constexpr std::size_t kBinary = 3;

std::string slotName(const PanelDescription& panel, int k) {
    return "Text" + std::to_string(panel.layout.firstSlot + k - 1);
}

bool fits(const std::u32string& text, const std::vector<CharRange>& alphabet) {
    for (const char32_t c : text) {
        bool found = false;
        for (const CharRange& range : alphabet)
            found = found || (c >= range.first && c <= range.last);
        if (!found) return false;
    }
    return true;
}

std::u32string characters(const std::string& text) {
    return QString::fromStdString(text).toStdU32String();
}

// The boxes the program may show, and what the user does with them.
enum class BoxKind {
    LengthError,
    MemoryFull,
    GraphAlreadyOpen,
    AuthorGreeting,
    SiteGreeting,
    Instructions,
    ColorDialog,
    ColorQuestion,
    GraphClearQuestion,
    GraphCleared,
    PowerQuestion,
    PowerNotice,
    PowerRefusal,
    PassPhrase,
    HiddenGreeting,
    UncaughtError,
    Unknown,
};

struct KnownBox {
    BoxKind kind;
    std::string box;
    std::string title;
    std::string text;  // "" matches any text
    ui::Icon icon;
};

const std::vector<KnownBox>& knownBoxes() {
    static const std::vector<KnownBox> kBoxes = {
        {BoxKind::LengthError, "message", "Ошибка!", "Укажите нужное число символов.",
         ui::Icon::Error},
        {BoxKind::MemoryFull, "message", "Ошибка.Память.",
         "Память программы заполнена.Вы хотите удалить текущую историю??", ui::Icon::None},
        {BoxKind::GraphAlreadyOpen, "message", "Программа", "Один генератор уже открыт.",
         ui::Icon::Information},
        {BoxKind::AuthorGreeting, "message", "Информация", info::kAuthorGreeting, ui::Icon::None},
        {BoxKind::SiteGreeting, "message", "Программа", info::kSiteGreeting, ui::Icon::None},
        {BoxKind::Instructions, "message", "Программа", "Откройте Readme и прочитайте написанное",
         ui::Icon::None},
        {BoxKind::ColorDialog, "color", "", "", ui::Icon::None},
        {BoxKind::ColorQuestion, "message", "Программа", "Вы действительно хотите изменить цвет?",
         ui::Icon::None},
        {BoxKind::GraphClearQuestion, "message", "Генератор",
         "Вы действительно хотите удалить текущий результат?", ui::Icon::None},
        {BoxKind::GraphCleared, "message", "Генератор", "Результаты удалены",
         ui::Icon::Information},
        {BoxKind::PowerQuestion, "message", "Программа",
         "Вы действительно желаете выключить компьютер?", ui::Icon::None},
        {BoxKind::PowerQuestion, "message", "Программа",
         "Вы действительно желаете перезагрузить компьютер?", ui::Icon::None},
        {BoxKind::PowerNotice, "message", "Программа", "Да жалко что-ли!Сейчас выключим!",
         ui::Icon::None},
        {BoxKind::PowerNotice, "message", "Программа", "Да жалко что-ли!Сейчас перегрузимся!",
         ui::Icon::None},
        {BoxKind::PowerRefusal, "message", "Программа", "", ui::Icon::Error},
        {BoxKind::PassPhrase, "input", ui::kApplicationTitle, "", ui::Icon::None},
        {BoxKind::HiddenGreeting, "message", ui::kApplicationTitle, info::kGreeting,
         ui::Icon::None},
        {BoxKind::UncaughtError, "message", ui::kApplicationTitle, "", ui::Icon::Error},
    };
    return kBoxes;
}

BoxKind classify(const ShownBox& box) {
    for (const KnownBox& known : knownBoxes())
        if (box.kind == known.box && box.title == known.title && box.icon == known.icon &&
            (known.text.empty() || box.text == known.text))
            return known.kind;
    return BoxKind::Unknown;
}

// A window other than the main one, and what the user may do in it while it shows.
struct WindowDescription {
    std::string name;
    std::function<ui::Form*(app::MainWindow&)> existing;  // nullptr when there is none
    struct Button {
        std::string name;
        double weight;
        bool endsProgram = false;
        std::string door;  // the CD door command the button sends
    };
    std::vector<Button> buttons;
    std::vector<std::string> textBoxes;
};

template <class T>
ui::Form* existing(ui::FormInstance<T>& instance) {
    return instance.exists() ? &instance.get() : nullptr;
}

const std::vector<WindowDescription>& windows() {
    static const std::vector<WindowDescription> kWindows = {
        {"about",
         [](app::MainWindow& w) { return existing(w.aboutWindow()); },
         {{"Command1", 0.5, false, ""}},
         {"Text1"}},
        {"CD",
         [](app::MainWindow& w) { return existing(w.cdWindow()); },
         {{"Command1", 0.5, false, "Open"}, {"Command2", 0.5, false, "Closed"}},
         {}},
        {"graph",
         [](app::MainWindow& w) { return existing(w.graph().graphWindow()); },
         {{"Command1", 1.0, false, ""}, {"Command2", 0.5, false, ""}, {"Цвет", 0.3, false, ""}},
         {}},
        {"splash", [](app::MainWindow& w) { return existing(w.graph().splash()); }, {}, {}},
        {"hidden message",
         [](app::MainWindow& w) { return existing(w.hiddenMessageWindow()); },
         {{"Command1", 0.5, false, ""}, {"Command3", 0.5, false, ""}, {"Command2", 0.15, true, ""}},
         {"Text1"}},
    };
    return kWindows;
}

// The main window's own clickables other than the panels' buttons.
const std::vector<std::pair<std::string, double>> kMainClicks = {
    {"Label6", 0.3}, {"Label7", 0.3},       {"Label3", 0.2},    {"Label4", 0.2},
    {"Label5", 0.2}, {"программа(2)", 0.8}, {"график(3)", 1.2}, {"CD", 0.5},
    {"OFF", 0.3},    {"OFF_on", 0.3},       {"Цвет", 0.5},      {"Инструкция", 0.3},
};

const QString kKeys = QStringLiteral("0123456789ИЙКЯажзщъэяЁAbz -");
const std::vector<std::string> kNearMisses = {"Пастилка", "пастил", "пастилка ", "pastilka"};

class RandomUser {
public:
    explicit RandomUser(std::uint64_t seed) : m_seed(seed), m_dice(seed) { buildActions(); }

    // "" when every invariant held, else what failed and how to get there again.
    std::string run(long long actions);

private:
    struct Action {
        std::string name;
        double weight;
        std::function<bool()> possible;
        std::function<void()> perform;
    };
    // A run that finished, waiting for its filing a second after its end.
    struct Finished {
        std::string result;  // the cells as the run finished
        bool kept;           // not after "Нет" to the memory-full question
        long long due;
        std::optional<int> length;  // the chosen length, when nothing disturbed the run
        long long action;           // the Generate that started it
    };
    struct PanelModel {
        int filed = 0;           // slots filed since the history was last emptied
        bool going = false;      // a run was started and has not finished
        bool kept = true;        // the last Generate did not hear "Нет"
        std::optional<int> run;  // the length of the going run while nothing disturbs it
        long long runStart = 0;
        long long runAction = 0;       // the Generate that started it
        std::deque<Finished> waiting;  // oldest first
    };
    // What the action under way has done, as the boxes and the checks need it.
    struct Step {
        std::optional<std::size_t> generating;
        bool memoryAsked = false;
        bool memoryYes = false;
        bool historyEmptied = false;  // by the "Да", once its box has closed
        bool endsProgram = false;
        bool powerYes = false;
        std::string door;
    };

    app::MainWindow& window() { return m_bench->window(); }
    long long now() const { return m_bench->services.time.now(); }
    ui::TextBox& box(const std::string& name) { return window().control<ui::TextBox>(name); }

    void buildActions();
    void add(std::string name, double weight, std::function<bool()> possible,
             std::function<void()> perform);
    const Action& chooseAction();
    void changeMood();
    void startProgram(long long firstAction);

    // One line of the action log; a box answered while the action runs is indented.
    void say(const std::string& line, bool box = false);
    void fail(const std::string& what);
    BoxResponse answer(const ShownBox& box);
    void ticked(const std::string& timer);
    void finished(std::size_t panel);
    void filed(std::size_t panel);
    void emptiedByYes();

    void press(ui::Form& form, const std::string& name);
    void touch(std::size_t panel) { m_models[panel].run.reset(); }
    void generate(std::size_t panel);
    void clearHistory(std::size_t panel);
    void type(ui::Form& form, const std::string& name, bool replace, const QString& keys);
    QString randomKeys();

    void checkAfter();
    void checkPanel(std::size_t panel);
    void checkGraphGuard();
    bool validLength(std::size_t panel);
    std::string report();

    std::uint64_t m_seed;
    Dice m_dice;
    std::vector<Action> m_actions;
    std::vector<double> m_mood;  // a factor on each action's weight
    std::unique_ptr<MainWindowBench> m_bench;
    std::vector<PanelModel> m_models;
    std::vector<std::string> m_filingTimers;
    std::vector<std::vector<std::string>> m_stopTesters;
    Step m_step;
    std::string m_typedText1;
    std::size_t m_mediaSeen = 0;
    std::size_t m_managementSeen = 0;
    long long m_action = 0;
    long long m_programStart = 0;
    // For the summary: programs run, boxes answered, undisturbed runs seen to their filing.
    long long m_programs = 0;
    long long m_boxes = 0;
    long long m_memoryQuestions = 0;
    std::vector<long long> m_runsChecked = std::vector<long long>(panels().size());
    long long m_finishedWhileWaiting = 0;  // runs that ended within an earlier one's second
    long long m_declinedFilings = 0;
    long long m_hiddenMessages = 0;
    bool m_hiddenShown = false;
    std::deque<std::string> m_log;
    std::string m_failure;
};

void RandomUser::add(std::string name, double weight, std::function<bool()> possible,
                     std::function<void()> perform) {
    m_actions.push_back({std::move(name), weight, std::move(possible), std::move(perform)});
}

void RandomUser::buildActions() {
    const auto always = [] { return true; };
    add("wait", 20, always, [this] {
        const long long ms = m_dice.span();
        say("wait " + std::to_string(ms) + " ms");
        m_bench->advance(ms);
    });

    for (std::size_t i = 0; i < panels().size(); ++i) {
        const PanelDescription& panel = panels()[i];
        add("choose " + panel.layout.listName, 3, always, [this, i, &panel] {
            touch(i);
            const std::string item = " " + std::to_string(1 + m_dice.below(kCells));
            say("choose " + panel.layout.listName + " '" + item + "'");
            m_bench->choose(panel.layout.listName, item);
        });
        add(panel.layout.generateName, 4, always, [this, i] { generate(i); });
        add(panel.layout.clearResultName, 1.5, always, [this, i, &panel] {
            touch(i);
            press(window(), panel.layout.clearResultName);
        });
        add(panel.layout.clearHistoryName, 1, always, [this, i] { clearHistory(i); });
        // A locked box takes no keys, so typing at one disturbs no run.
        add("type into the " + panel.name + " panel", 0.6, always, [this, &panel] {
            const int k = m_dice.below(kCells + kSlots);
            const std::string name =
                k < kCells ? panel.layout.cellNames[k] : slotName(panel, k - kCells + 1);
            type(window(), name, m_dice.chance(0.3), randomKeys());
        });
    }

    for (const auto& [name, weight] : kMainClicks)
        add(name, weight, always, [this, name = name] { press(window(), name); });

    // The hidden trigger's two clicks, one after the other as its user makes them.
    add("arm the hidden trigger", 0.6, always, [this] {
        clearHistory(kDigits);
        touch(kBinary);
        press(window(), panels()[kBinary].layout.clearResultName);
    });
    add(
        "type the trigger word", 3, [this] { return !box("Text1").locked(); },
        [this] {
            const std::string word =
                m_dice.chance(0.8) ? info::kTriggerWord : m_dice.pick(kNearMisses);
            type(window(), "Text1", true, QString::fromStdString(word));
        });
    add("management fails", 0.2, always, [this] {
        auto& management = m_bench->services.management;
        management.failAt = m_dice.pick(std::vector<std::string>{"", "bind", "query", "call"});
        say("management fails at '" + management.failAt + "'");
    });
    add("close the main window", 0.02, always, [this] {
        say("close the main window");
        m_step.endsProgram = true;
        window().window()->close();
    });

    for (const WindowDescription& description : windows()) {
        const auto shown = [this, &description] {
            ui::Form* form = description.existing(window());
            return form && form->isVisible() ? form : nullptr;
        };
        for (const WindowDescription::Button& button : description.buttons)
            add(
                description.name + " " + button.name, button.weight,
                [this, shown, &button] {
                    return shown() && shown()->findControl(button.name)->visible();
                },
                [this, shown, &button] {
                    m_step.endsProgram = button.endsProgram;
                    m_step.door = button.door;
                    press(*shown(), button.name);
                });
        for (const std::string& name : description.textBoxes)
            add(
                "type into " + description.name + " " + name, 0.3,
                [shown, name] { return shown() && shown()->findControl(name)->visible(); },
                [this, shown, name] { type(*shown(), name, m_dice.chance(0.3), randomKeys()); });
        // The splash has no close box: the close is refused and it stays.
        add(
            "close " + description.name, 0.3, [shown] { return shown() != nullptr; },
            [this, shown, &description] {
                say("close the " + description.name + " window");
                m_bench->closeWindow(*shown());
            });
    }
}

const RandomUser::Action& RandomUser::chooseAction() {
    if (m_action % kMoodActions == 0) changeMood();
    double total = 0;
    std::vector<std::pair<const Action*, double>> possible;
    for (std::size_t i = 0; i < m_actions.size(); ++i) {
        if (m_mood[i] == 0 || !m_actions[i].possible()) continue;
        possible.emplace_back(&m_actions[i], m_actions[i].weight * m_mood[i]);
        total += possible.back().second;
    }
    double roll = m_dice.unit() * total;
    for (const auto& [action, weight] : possible) {
        roll -= weight;
        if (roll < 0) return *action;
    }
    return *possible.back().first;
}

// Some actions fall out of use for a while and others come less often, so that states an even
// mix seldom reaches come up: a full history, a run that nothing disturbs for seconds.
void RandomUser::changeMood() {
    m_mood.clear();
    for (const Action& action : m_actions) {
        const double u = m_dice.unit();
        m_mood.push_back(action.name == "wait" ? 1 : u < 0.3 ? 0 : u < 0.6 ? 0.25 : 1);
    }
}

void RandomUser::startProgram(long long firstAction) {
    // Windows closed earlier are deleted before the services they use go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    m_bench.reset();
    m_bench = std::make_unique<MainWindowBench>();
    auto& services = m_bench->services;
    const std::uint64_t draws = m_dice.next();
    services.random.useSeed(draws, services.clock);
    services.dialogs.respondWith([this](const ShownBox& shown) { return answer(shown); });
    services.time.watchTicks([this](const std::string& timer) { ticked(timer); });
    m_models.assign(panels().size(), PanelModel{});
    m_filingTimers.clear();
    m_stopTesters.clear();
    for (const PanelDescription& panel : panels()) {
        m_filingTimers.push_back(window().name() + "." + panel.filingTimer);
        m_stopTesters.emplace_back();
        for (const std::string& timer : panel.stopTesters)
            m_stopTesters.back().push_back(window().name() + "." + timer);
    }
    m_typedText1.clear();
    m_hiddenShown = false;
    m_mediaSeen = m_managementSeen = 0;
    m_programStart = firstAction;
    ++m_programs;
    m_log.clear();
    say("program started, its draws seeded with " + std::to_string(draws));
}

std::string RandomUser::run(long long actions) {
    startProgram(0);
    for (m_action = 0; m_action < actions; ++m_action) {
        const Action& action = chooseAction();
        m_step = Step{};
        action.perform();
        checkAfter();
        if (!m_failure.empty()) return report();
        if (m_bench->services.programEnd.ended()) startProgram(m_action + 1);
    }
    m_bench.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    std::string runs;
    for (std::size_t i = 0; i < panels().size(); ++i)
        runs += " " + panels()[i].name + " " + std::to_string(m_runsChecked[i]);
    qInfo(
        "seed %llu: %lld actions, %lld programs, %lld boxes, %lld memory-full questions, "
        "%lld hidden messages shown; undisturbed runs filed:%s; runs that ended while another "
        "waited for its filing %lld, declined runs that came to their filing %lld",
        static_cast<unsigned long long>(m_seed), actions, m_programs, m_boxes, m_memoryQuestions,
        m_hiddenMessages, runs.c_str(), m_finishedWhileWaiting, m_declinedFilings);
    return {};
}

void RandomUser::say(const std::string& line, bool box) {
    m_log.push_back((box ? "    " : "#" + std::to_string(m_action) + " ") + "@" +
                    std::to_string(now()) + " ms " + line);
    if (m_log.size() > kLogLines) m_log.pop_front();
}

void RandomUser::fail(const std::string& what) {
    if (m_failure.empty()) m_failure = what + " (at " + std::to_string(now()) + " ms)";
}

std::string RandomUser::report() {
    std::string text = "seed " + std::to_string(m_seed) + ", action #" + std::to_string(m_action) +
                       ": " + m_failure +
                       "\nrepeat with RANDOM_USER_SEED=" + std::to_string(m_seed) +
                       " RANDOM_USER_ACTIONS=" + std::to_string(m_action + 1) +
                       "\nthe program was started afresh before action #" +
                       std::to_string(m_programStart) + "; its last actions and boxes:\n";
    for (const std::string& line : m_log) text += line + "\n";
    return text;
}

// Decided when the box comes, from the user's dice; a box may stay open for a while.
BoxResponse RandomUser::answer(const ShownBox& shown) {
    emptiedByYes();
    BoxResponse response;
    response.holdMs = m_dice.chance(0.4) ? 0 : m_dice.span();
    response.answer = m_dice.chance(0.5) ? ui::Answer::Yes : ui::Answer::No;
    std::string said = response.answer == ui::Answer::Yes ? "Yes" : "No";
    if (shown.buttons == ui::Buttons::Ok) said = "OK";
    switch (classify(shown)) {
        case BoxKind::LengthError:
            if (!m_step.generating || validLength(*m_step.generating))
                fail("the length error box came with a length chosen");
            break;
        case BoxKind::MemoryFull:
            if (!m_step.generating || m_models[*m_step.generating].filed != kSlots)
                fail("the memory-full question came with history slots free");
            m_step.memoryAsked = true;
            ++m_memoryQuestions;
            m_step.memoryYes = response.answer == ui::Answer::Yes;
            break;
        case BoxKind::PowerQuestion:
            m_step.powerYes = response.answer == ui::Answer::Yes;
            break;
        case BoxKind::PowerRefusal:
            if (m_bench->services.management.failAt.empty() || !m_step.powerYes)
                fail("a refusal box with the management service working: " + shown.text);
            break;
        case BoxKind::PassPhrase: {
            const double u = m_dice.unit();
            response.text = u < 0.5    ? info::kPassPhrase
                            : u < 0.75 ? m_dice.pick(kNearMisses)
                                       : std::string();
            said = response.text.empty() ? "cancel" : "'" + response.text + "'";
            break;
        }
        case BoxKind::ColorDialog:
            if (m_dice.chance(0.7)) response.color = ui::Color(m_dice.next() & 0xFFFFFF);
            said = response.color ? "colour " + std::to_string(*response.color) : "cancel";
            break;
        case BoxKind::UncaughtError:
            fail("an uncaught error: " + shown.text);
            break;
        case BoxKind::Unknown:
            fail("a box nobody expects: " + shown.title + " / " + shown.text);
            break;
        default:
            break;
    }
    ++m_boxes;
    say(shown.kind + " '" + shown.title + "' " +
            QString::fromStdString(shown.text).left(30).toStdString() + " -> " + said + ", open " +
            std::to_string(response.holdMs) + " ms",
        true);
    return response;
}

// Every run that finishes is filed one second after its own end, with the result it
// finished with, in the order the runs finished: into the next free slot if the user kept
// it and there is room, nowhere otherwise.
void RandomUser::ticked(const std::string& timer) {
    for (std::size_t i = 0; i < panels().size(); ++i) {
        if (timer == m_filingTimers[i]) {
            filed(i);
            continue;
        }
        const PanelDescription& panel = panels()[i];
        const auto& testers = m_stopTesters[i];
        if (!m_models[i].going || std::find(testers.begin(), testers.end(), timer) == testers.end())
            continue;
        const int length = static_cast<int>(
            ui::numericPrefix(window().control<ui::ListBox>(panel.layout.listName).text()));
        if (panel.stops(length, window().*panel.position)) finished(i);
    }
}

void RandomUser::finished(std::size_t i) {
    PanelModel& model = m_models[i];
    std::string cells;
    for (const std::string& cell : panels()[i].layout.cellNames) cells += box(cell).text();
    m_finishedWhileWaiting += !model.waiting.empty();
    model.waiting.push_back({cells, model.kept, now() + 1000, model.run, model.runAction});
    model.going = false;
    model.run.reset();
}

void RandomUser::filed(std::size_t i) {
    const PanelDescription& panel = panels()[i];
    PanelModel& model = m_models[i];
    if (model.waiting.empty()) {
        fail(panel.name + " filed without a run having finished");
        return;
    }
    const Finished run = model.waiting.front();
    model.waiting.pop_front();
    const std::string from = " from #" + std::to_string(run.action);
    if (now() != run.due)
        fail(panel.name + " filed at " + std::to_string(now()) + " ms the run" + from +
             " that finished at " + std::to_string(run.due - 1000) + " ms");
    m_declinedFilings += !run.kept;
    if (run.kept && model.filed < kSlots) {
        const std::string slot = box(slotName(panel, model.filed + 1)).text();
        if (slot != run.result)
            fail(panel.name + " filing: slot " + std::to_string(model.filed + 1) + " holds '" +
                 slot + "', the run" + from + " finished with '" + run.result + "'");
        ++model.filed;
        if (run.length && static_cast<int>(characters(slot).size()) != *run.length)
            fail(panel.name + " filed '" + slot + "' from an undisturbed run of " +
                 std::to_string(*run.length) + from);
        m_runsChecked[i] += run.length.has_value();
    }
    if (window().*panel.historyCount != model.filed)
        fail(panel.name + " history count " + std::to_string(window().*panel.historyCount) +
             " after filing" + (run.kept ? "" : " a declined run") + ", " +
             std::to_string(model.filed) + " slots filed");
}

// "Да" to the memory-full question empties the history when its box closes: filings that
// come while it is open still find the history full.
void RandomUser::emptiedByYes() {
    if (!m_step.memoryYes || m_step.historyEmptied || !m_step.generating) return;
    m_models[*m_step.generating].filed = 0;
    m_step.historyEmptied = true;
}

void RandomUser::press(ui::Form& form, const std::string& name) {
    say("click " + (&form == &window() ? std::string() : form.name() + ".") + name);
    m_bench->click(form, name);
}

void RandomUser::generate(std::size_t i) {
    const PanelDescription& panel = panels()[i];
    PanelModel& model = m_models[i];
    const bool full = model.filed == kSlots;
    touch(i);
    m_step.generating = i;
    press(window(), panel.layout.generateName);
    emptiedByYes();
    if (full && !m_step.memoryAsked)
        fail(panel.name + " Generate with a full history asked nothing");
    // A run still going from before finished behind the boxes as what it was; from here on
    // the cells belong to the run this Generate starts, kept unless the user said "Нет".
    model.kept = !m_step.memoryAsked || m_step.memoryYes;
    if (validLength(i)) {
        model.going = true;
        model.run = static_cast<int>(
            ui::numericPrefix(window().control<ui::ListBox>(panel.layout.listName).text()));
        model.runStart = now();
        model.runAction = m_action;
    }
}

void RandomUser::clearHistory(std::size_t i) {
    press(window(), panels()[i].layout.clearHistoryName);
    m_models[i].filed = 0;
}

void RandomUser::type(ui::Form& form, const std::string& name, bool replace, const QString& keys) {
    auto& target = form.control<ui::TextBox>(name);
    const bool locked = target.locked();
    const std::string before = target.text();
    say("type '" + keys.toStdString() + "' into " + form.name() + "." + name +
        (replace ? " over its text" : "") + (locked ? " (locked)" : ""));
    if (replace) QTest::keyClick(target.widget(), Qt::Key_A, Qt::ControlModifier);
    m_bench->type(form, name, keys);
    if (locked && target.text() != before) fail("a locked box took keys: " + name);
    if (&form == &window() && name == "Text1" && !locked) m_typedText1 = target.text();
}

QString RandomUser::randomKeys() {
    QString keys;
    for (int n = 1 + m_dice.below(4); n > 0; --n)
        keys += kKeys[m_dice.below(static_cast<int>(kKeys.size()))];
    return keys;
}

bool RandomUser::validLength(std::size_t i) {
    const double length =
        ui::numericPrefix(window().control<ui::ListBox>(panels()[i].layout.listName).text());
    return length >= 1 && length <= kCells;
}

void RandomUser::checkAfter() {
    auto& services = m_bench->services;
    if (services.programEnd.ended() != m_step.endsProgram) {
        fail(m_step.endsProgram ? "the program went on" : "the program ended");
        return;
    }
    if (services.programEnd.ended()) return;
    services.dialogs.shown.clear();

    for (std::size_t i = 0; i < panels().size(); ++i) checkPanel(i);

    // Only the hidden trigger makes Text1 writable, and only while its poll runs.
    if (!box("Text1").locked() != m_bench->timerOn("Timer5"))
        fail("Text1 writable and the trigger's poll disagree");
    if (window().hiddenPollTicks < 0 || window().hiddenPollTicks > 10)
        fail("the trigger's poll count is " + std::to_string(window().hiddenPollTicks));
    checkGraphGuard();
    const bool hiddenShown =
        window().hiddenMessageWindow().exists() && window().hiddenMessageWindow().get().isVisible();
    m_hiddenMessages += hiddenShown && !m_hiddenShown;
    m_hiddenShown = hiddenShown;

    const auto& media = services.media.commands;
    const std::size_t sent = m_step.door.empty() ? 0 : 2;
    if (media.size() != m_mediaSeen + sent ||
        (sent && media.back() != "Set vvf:/ Door " + m_step.door))
        fail("media commands: " + std::to_string(media.size() - m_mediaSeen) + " sent");
    m_mediaSeen = media.size();

    const auto& management = services.management;
    std::size_t steps = 0;
    if (m_step.powerYes)
        steps = management.failAt == "bind" ? 1 : management.failAt == "query" ? 2 : 3;
    if (management.steps.size() != m_managementSeen + steps)
        fail("management steps: " + std::to_string(management.steps.size() - m_managementSeen) +
             " taken, " + std::to_string(steps) + " asked for");
    m_managementSeen = management.steps.size();
}

void RandomUser::checkPanel(std::size_t i) {
    const PanelDescription& panel = panels()[i];
    const PanelModel& model = m_models[i];
    const std::string& name = panel.name;
    const int position = window().*panel.position;
    if (position < 0 || position > kCells) fail(name + " position " + std::to_string(position));
    const int count = window().*panel.historyCount;
    if (count != model.filed)
        fail(name + " history count " + std::to_string(count) + ", " + std::to_string(model.filed) +
             " slots filed");
    for (const std::string& cell : panel.layout.cellNames) {
        ui::TextBox& cellBox = box(cell);
        const std::u32string text = characters(cellBox.text());
        if (text.size() > 1 || !fits(text, panel.alphabet) || !cellBox.locked())
            fail(name + " cell " + cell + " holds '" + cellBox.text() + "'" +
                 (cellBox.locked() ? "" : ", writable"));
    }
    for (int k = 1; k <= kSlots; ++k) {
        ui::TextBox& slot = box(slotName(panel, k));
        const std::string text = slot.text();
        const bool typedSlot = i == kDigits && k == 1;
        if (typedSlot && (!slot.locked() || (!m_typedText1.empty() && text == m_typedText1)))
            continue;
        if (!slot.locked()) fail(name + " slot " + std::to_string(k) + " writable");
        const std::u32string characterText = characters(text);
        if (characterText.size() > kCells || !fits(characterText, panel.alphabet))
            fail(name + " slot " + std::to_string(k) + " holds '" + text + "'");
        if (k > count && !text.empty())
            fail(name + " slot " + std::to_string(k) + " holds '" + text + "' above count " +
                 std::to_string(count));
    }
    if (model.run) {
        const std::string run = name + " undisturbed run of " + std::to_string(*model.run) +
                                " from #" + std::to_string(model.runAction);
        bool going = false;
        for (const std::string& timer : panel.chain) going = going || m_bench->timerOn(timer);
        if (!going) fail(run + " stopped without finishing");
        if (now() - model.runStart > kRunDeadlineMs) fail(run + " never finished");
    }
    if (!model.waiting.empty() && model.waiting.front().due <= now())
        fail(name + ": the run from #" + std::to_string(model.waiting.front().action) +
             " finished at " + std::to_string(model.waiting.front().due - 1000) +
             " ms and was not filed a second later");
}

// The marker reads "ок" exactly while a graph window shows or the splash, having ticked,
// is about to show one; a hidden graph window is always one the splash is to show.
void RandomUser::checkGraphGuard() {
    graph::GraphOpener& opener = window().graph();
    graph::GraphWindow* graph =
        opener.graphWindow().exists() ? &opener.graphWindow().get() : nullptr;
    graph::WaitSplash* splash = opener.splash().exists() ? &opener.splash().get() : nullptr;
    const bool graphShown = graph && graph->isVisible();
    const bool splashShown = splash && splash->isVisible();
    const bool marked = graph && graph->openMarker() == "ок";
    if (marked != (graphShown || (splashShown && splash->splashTicks >= 1)))
        fail(std::string("the graph marker says ") + (marked ? "open" : "closed"));
    if (splash && splashShown != m_bench->timerOn(*splash, "Timer1"))
        fail("the splash blinks while hidden, or shows without blinking");
    if (graphShown && splashShown) fail("the splash shows over a graph window");
    if (graph && !graphShown && !splashShown) fail("a hidden graph window nothing will show");
}

std::vector<std::uint64_t> seeds() {
    const QByteArray given = qgetenv("RANDOM_USER_SEED");
    if (given.isEmpty()) return kSeeds;
    std::vector<std::uint64_t> chosen;
    for (const QByteArray& seed : given.split(',')) chosen.push_back(seed.trimmed().toULongLong());
    return chosen;
}

long long actionsPerSeed() {
    bool ok = false;
    const long long given = qEnvironmentVariable("RANDOM_USER_ACTIONS").toLongLong(&ok);
    return ok && given > 0 ? given : kActionsPerSeed;
}

QtMessageHandler testHandler = nullptr;

// The offscreen platform cannot raise windows nor pass size hints on; thousands of its
// complaints would bury a failure's report.
void quietPlatform(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("This plugin does not support"))) return;
    testHandler(type, context, message);
}

}  // namespace

class RandomUserTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { testHandler = qInstallMessageHandler(quietPlatform); }
    void cleanupTestCase() { qInstallMessageHandler(testHandler); }

    void randomUser() {
        for (const std::uint64_t seed : seeds()) {
            const std::string failure = RandomUser(seed).run(actionsPerSeed());
            if (!failure.empty()) QFAIL(failure.c_str());
        }
    }
};

QTEST_MAIN(RandomUserTest)
#include "random_user_test.moc"
