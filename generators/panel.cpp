// What the four generator panels share.
#include "panel.h"

#include <algorithm>
#include <cmath>

#include "ui/colors.h"

namespace generators {
namespace {

// A result as a screen reader should say it: character by character, so that a synthesiser
// reads neither a long number nor a word, and each capital named as one (the letter panels
// mix cases). Digits alone are set apart by blanks, letters by commas, which a synthesiser
// pauses at.
std::string spelled(const std::string& result) {
    // Every letter here is Cyrillic, two bytes in UTF-8; digits are one.
    const bool letters = std::any_of(result.begin(), result.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::string spoken;
    for (std::size_t at = 0; at < result.size();) {
        const auto lead = static_cast<unsigned char>(result[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (!spoken.empty()) spoken += letters ? ", " : " ";
        if (length == 2) {
            // А..Я and Ё: U+0410..U+042F, U+0401.
            const unsigned code =
                ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(result[at + 1]) & 0x3Fu);
            if ((code >= 0x410 && code <= 0x42F) || code == 0x401) spoken += "заглавная ";
        }
        spoken += result.substr(at, length);
        at += length;
    }
    return spoken;
}

std::array<std::string, kCells> numberedNames(const std::string& prefix) {
    std::array<std::string, kCells> names;
    for (int k = 1; k <= kCells; ++k) names[k - 1] = prefix + std::to_string(k);
    return names;
}

std::array<std::unique_ptr<ui::LineTextBox>, kSlots> makeSlots(ui::Form& form,
                                                               const PanelLayout& layout) {
    std::array<std::unique_ptr<ui::LineTextBox>, kSlots> rows;
    for (int k = 1; k <= kSlots; ++k) {
        auto slot = std::make_unique<ui::LineTextBox>(
            form, "Text" + std::to_string(layout.firstSlot + k - 1),
            ui::Rect{layout.left, 1200.0 + 480 * (k - 1), layout.wide, 495});
        slot->setLocked(true);
        slot->setForeColor(ui::kBlue);
        slot->setBackColor(ui::kWhite);
        slot->setFont({12});
        slot->setAccessibleName(layout.title + ", история, строка " + std::to_string(k));
        rows[k - 1] = std::move(slot);
    }
    return rows;
}

}  // namespace

PanelLayout PanelLayout::digits() {
    auto cells = numberedNames("ch");
    cells[0] = "CH1", cells[1] = "CH2", cells[2] = "CH3", cells[3] = "Ch4";
    return {.title = "Числа",
            .left = 0,
            .headingName = "Label1(0)",
            .headingText = "         Числа",
            .headingLeft = 120,
            .headingWidth = 2415,
            .listName = "List2",
            .generateName = "Command1",
            .clearResultName = "Command3",
            .clearHistoryName = "Command4",
            .cellNames = cells,
            .firstSlot = 1,
            .wide = 2415,
            .narrow = 1095,
            .generateOffset = 1080,
            .generateWidth = 1335,
            .order = GenerateOrder::LengthFirst};
}

PanelLayout PanelLayout::symbols() {
    return {.title = "Символы",
            .left = 2760,
            .headingName = "Label1(9)",
            .headingText = "         Символы",
            .headingLeft = 2760,
            .headingWidth = 2415,
            .listName = "List1",
            .generateName = "Command5",
            .clearResultName = "Command10",
            .clearHistoryName = "Command12",
            .cellNames = numberedNames("sym"),
            .firstSlot = 8,
            .wide = 2535,
            .narrow = 1095,
            .generateOffset = 1080,
            .generateWidth = 1455,
            .order = GenerateOrder::LengthFirst};
}

PanelLayout PanelLayout::mixed() {
    return {.title = "Числа и символы",
            .left = 5640,
            .headingName = "Label1(5)",
            .headingText = "Числа и символы",
            .headingLeft = 5640,
            .headingWidth = 2415,
            .listName = "List3",
            .generateName = "Command6",
            .clearResultName = "Command11",
            .clearHistoryName = "Command2",
            .cellNames = numberedNames("CS"),
            .firstSlot = 15,
            .wide = 2535,
            .narrow = 1215,
            .generateOffset = 1200,
            .generateWidth = 1335,
            .order = GenerateOrder::MemoryFirst};
}

PanelLayout PanelLayout::binary() {
    return {.title = "Двоичные числа",
            .left = 8520,
            .headingName = "Label2",
            .headingText = "Двоичные числа",
            .headingLeft = 8520,
            .headingWidth = 2895,
            .listName = "List4",
            .generateName = "Command8",
            .clearResultName = "Command7",
            .clearHistoryName = "Command9",
            .cellNames = numberedNames("odin"),
            .firstSlot = 22,
            .wide = 2535,
            .narrow = 1215,
            .generateOffset = 1200,
            .generateWidth = 1335,
            .order = GenerateOrder::LengthFirst};
}

Panel::Panel(ui::Form& form, const PanelLayout& layout, ui::Int16& position,
             ui::Int16& historyCount)
    : m_form(form),
      m_title(layout.title),
      m_order(layout.order),
      m_position(position),
      m_historyCount(historyCount),
      m_heading(form, layout.headingName, layout.headingText,
                {layout.headingLeft, 720, layout.headingWidth, 495}),
      m_slots(makeSlots(form, layout)),
      m_clearResult(form, layout.clearResultName, "Удалить результат",
                    {layout.left, 4560, layout.wide, 735}),
      m_countList(form, layout.listName, {layout.left, 5280, layout.narrow, 255}),
      m_generate(form, layout.generateName, "Генерировать",
                 {layout.left + layout.generateOffset, 5280, layout.generateWidth, 855}),
      m_clearHistory(form, layout.clearHistoryName, "Удалить историю",
                     {layout.left, 5520, layout.narrow, 615}) {
    m_heading.setForeColor(ui::kYellow);
    m_heading.setFont({12, true});
    m_heading.setAccessibleName(layout.title);
    const std::string title = layout.title + ", ";
    m_countList.setAccessibleName(title + "длина результата");
    // What the button says first, as a person sees it and a speech-input user says it.
    m_generate.setAccessibleName("Генерировать, " + layout.title);
    m_clearResult.setAccessibleName("Удалить результат, " + layout.title);
    m_clearHistory.setAccessibleName("Удалить историю, " + layout.title);

    m_clearResult.setFaceColor(ui::kGreen);
    m_clearResult.setFont({9.75});
    for (int n = 1; n <= kCells; ++n) m_countList.addItem(" " + std::to_string(n));
    m_countList.setPrompt("Выберите длину результата");
    m_clearHistory.setFaceColor(ui::kPeach);
    m_generate.setFaceColor(ui::kOrange);

    for (int k = 1; k <= kCells; ++k) {
        const double left = layout.left + 480.0 * ((k - 1) % 5);
        const double top = 6120.0 + 480.0 * ((k - 1) / 5);
        auto cell = std::make_unique<ui::LineTextBox>(form, layout.cellNames[k - 1],
                                                      ui::Rect{left, top, 495, 495});
        cell->setLocked(true);
        cell->setForeColor(ui::kGreen);
        cell->setFont({13.5, true});
        cell->setAccessibleName(title + "символ " + std::to_string(k));
        // A click still selects and copies; Tab goes by to what a person acts on.
        cell->setTabStop(false);
        m_cells[k - 1] = std::move(cell);
    }
}

// The run starts once the boxes are answered, from the first cell: a person may read the
// memory-full question for seconds, and a run made behind it would be cut short or lost
// when the answer empties the cells. A run still going from before finishes meanwhile as
// the run it was, kept or not.
void Panel::generate() {
    const double length = ui::numericPrefix(m_countList.text());
    bool valid = false;
    bool declined = false;
    if (m_order == GenerateOrder::LengthFirst) {
        valid = checkLength(length);
        m_position = 0;
        declined = askMemoryFull();
    } else {
        m_position = 0;
        declined = askMemoryFull();
        valid = checkLength(length);
    }
    m_position = 0;
    for (auto& cell : m_cells) cell->setText("");
    m_keepRun = !declined;
    if (valid && m_startTimer) {
        m_runGoing = true;
        m_startTimer->setEnabled(true);
    }
}

bool Panel::checkLength(double length) {
    if (length >= 1 && length <= kCells && length == std::floor(length)) return true;
    m_form.services().message("Укажите нужное число символов.", "Ошибка!", ui::Buttons::Ok,
                              ui::Icon::Error);
    return false;
}

bool Panel::askMemoryFull() {
    if (m_historyCount != kSlots) return false;
    const ui::Answer answer =
        m_form.services().message("Память программы заполнена.Вы хотите удалить текущую историю??",
                                  "Ошибка.Память.", ui::Buttons::YesNo, ui::Icon::None);
    if (answer == ui::Answer::Yes) clearHistory();
    return answer != ui::Answer::Yes;
}

void Panel::clearResult() {
    for (auto& cell : m_cells) cell->setText("");
}

void Panel::clearHistory() {
    for (auto& slot : m_slots) {
        slot->setText("");
        slot->setAccessibleDescription("");  // no longer a result just filed
    }
    m_historyCount = 0;
}

std::string Panel::joinedCells() const {
    std::string joined;
    for (const auto& cell : m_cells) joined += cell->text();
    return joined;
}

void Panel::setFilingTimer(ui::Timer& timer) {
    m_filings.clear();
    m_filings.push_back({&timer, nullptr, {}, true});
}

// The result is taken now, not when the filing comes: Generate pressed within that second
// empties the cells for the next run, and the finished result would be filed cut short.
// Each run waits with its own timer, so that a run finishing within an earlier one's second
// is filed too, a second after its own end, and after the earlier one.
void Panel::finishRun() {
    if (!m_runGoing || m_filings.empty()) return;
    m_runGoing = false;
    Filing& filing = freeFiling();
    filing.result = joinedCells();
    filing.kept = m_keepRun;
    filing.timer->setEnabled(true);
}

Panel::Filing& Panel::freeFiling() {
    for (Filing& filing : m_filings)
        if (!filing.timer->enabled()) return filing;
    const ui::Timer& first = *m_filings.front().timer;
    const std::size_t index = m_filings.size();
    auto timer =
        std::make_unique<ui::Timer>(m_form, first.name(), first.interval(), false,
                                    [this, index] { fileHistory(*m_filings[index].timer); });
    ui::Timer* raw = timer.get();
    return m_filings.emplace_back(Filing{raw, std::move(timer), {}, true});
}

void Panel::fileHistory(ui::Timer& filingTimer) {
    const auto filing = std::find_if(m_filings.begin(), m_filings.end(),
                                     [&](const Filing& f) { return f.timer == &filingTimer; });
    if (filing != m_filings.end() && filing->kept && m_historyCount >= 0 &&
        m_historyCount < kSlots) {
        slot(m_historyCount + 1).setText(filing->result);
        slot(m_historyCount + 1).announce("Записан результат: " + spelled(filing->result));
        m_form.announce(m_title + ": " + spelled(filing->result));
        m_historyCount = ui::add(m_historyCount, 1);
    }
    filingTimer.setEnabled(false);
}

void Panel::writeCurrentCell(const std::string& text) {
    if (m_position >= 0 && m_position < kCells) cell(m_position + 1).setText(text);
}

void Panel::flicker(const std::string& text, ui::Timer& self, ui::Timer& other) {
    writeCurrentCell(text);
    self.setEnabled(false);
    other.setEnabled(true);
}

bool Panel::pollSettle(ui::Timer& poll, int lastPosition, const std::function<void(int)>& settle) {
    const bool settled = ui::toSingle(9.0 * draw()) > 8;
    if (settled && m_position >= 0 && m_position <= lastPosition) {
        settle(m_position + 1);
        poll.setEnabled(false);
        advance();
    }
    return settled;
}

}  // namespace generators
