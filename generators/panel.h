// What the four generator panels share: their layout from the panel's left edge, the
// Generate procedure, the clear buttons and the filing of a finished result.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ui/command_button.h"
#include "ui/form.h"
#include "ui/label.h"
#include "ui/line_text_box.h"
#include "ui/list_box.h"
#include "ui/timer.h"
#include "ui/values.h"

namespace generators {

inline constexpr int kCells = 15;
inline constexpr int kSlots = 7;

// The mixed panel asks the memory-full question before it checks the length.
enum class GenerateOrder { LengthFirst, MemoryFirst };

struct PanelLayout {
    // The panel's name for a screen reader: "Числа", "Символы", ...
    std::string title;
    double left;
    std::string headingName;
    std::string headingText;
    double headingLeft;
    double headingWidth;
    std::string listName;
    std::string generateName;
    std::string clearResultName;
    std::string clearHistoryName;
    std::array<std::string, kCells> cellNames;
    int firstSlot;  // number of the first history text box: Text1, Text8, ...
    double wide;
    double narrow;
    double generateOffset;
    double generateWidth;
    GenerateOrder order;

    static PanelLayout digits();
    static PanelLayout symbols();
    static PanelLayout mixed();
    static PanelLayout binary();
};

class Panel {
public:
    // position and historyCount are the main window's integers for this panel.
    Panel(ui::Form& form, const PanelLayout& layout, ui::Int16& position, ui::Int16& historyCount);

    ui::ListBox& countList() { return m_countList; }
    ui::CommandButton& generateButton() { return m_generate; }
    ui::CommandButton& clearResultButton() { return m_clearResult; }
    ui::CommandButton& clearHistoryButton() { return m_clearHistory; }
    // k = 1 ... 15 and 1 ... 7.
    ui::LineTextBox& cell(int k) { return *m_cells.at(k - 1); }
    ui::LineTextBox& slot(int k) { return *m_slots.at(k - 1); }

    // The timer that a valid length switches on.
    void setStartTimer(ui::Timer& timer) { m_startTimer = &timer; }
    // The timer that files a finished run one second after its end. A run that finishes
    // while an earlier one still waits gets a filing timer of its own, made like this one.
    void setFilingTimer(ui::Timer& timer);

    void generate();
    void clearResult();
    void clearHistory();
    // The run is complete: its result, the joined cells as they are now, waits one second
    // for its filing. A stop test that matches again before the next Generate finishes
    // nothing more.
    void finishRun();
    // A filing timer's tick: files the result it waited with into the next free slot, unless
    // the user declined to keep that run, then switches the timer off.
    void fileHistory(ui::Timer& filingTimer);

    ui::Int16 position() const { return m_position; }
    void advance() { m_position = ui::add(m_position, 1); }
    // The count list's number, read again on every tick of a run; 0 when none is chosen.
    double chosenLength() const { return ui::numericPrefix(m_countList.text()); }
    // One tick of a flicker pair: a fresh character in the current cell, then the pair
    // hands over from this half to the other.
    void flicker(const std::string& text, ui::Timer& self, ui::Timer& other);
    // A settle poll's draw, about one tick in nine settling. A settling tick with the
    // position at most lastPosition gives the current cell its final character, switches
    // the poll off until the next flicker and moves on. Returns whether the draw settled.
    bool pollSettle(ui::Timer& poll, int lastPosition, const std::function<void(int)>& settle);

    float draw() { return m_form.services().draw(); }

private:
    // Shows the length error unless the length is one the panel can make.
    bool checkLength(double length);
    // Writes into the current cell while the position is 0 ... 14.
    void writeCurrentCell(const std::string& text);
    // Whether the user answered "Нет": the run this Generate starts is not to be kept.
    bool askMemoryFull();
    std::string joinedCells() const;

    ui::Form& m_form;
    std::string m_title;
    GenerateOrder m_order;
    ui::Int16& m_position;
    ui::Int16& m_historyCount;
    ui::Timer* m_startTimer = nullptr;

    // A finished result waiting for its second; the timer is free while it is off.
    struct Filing {
        ui::Timer* timer;
        std::unique_ptr<ui::Timer> owned;  // all but the generator's own filing timer
        std::string result;
        bool kept = true;
    };
    Filing& freeFiling();
    // The generator's filing timer first. A deque, so that a filing stays where it is.
    std::deque<Filing> m_filings;
    // A run was started and has not finished yet.
    bool m_runGoing = false;
    // Whether the run now in the cells is to be filed: not after "Нет" to the memory-full
    // question, even if the history is emptied before the run's second is over.
    bool m_keepRun = true;

    // Created in this order, which is the order Tab takes through the panel: down the
    // history, clear result, the length, Generate beside it, clear history under it, cells.
    ui::Label m_heading;
    std::array<std::unique_ptr<ui::LineTextBox>, kSlots> m_slots;
    ui::CommandButton m_clearResult;
    ui::ListBox m_countList;
    ui::CommandButton m_generate;
    ui::CommandButton m_clearHistory;
    std::array<std::unique_ptr<ui::LineTextBox>, kCells> m_cells;
};

}  // namespace generators
