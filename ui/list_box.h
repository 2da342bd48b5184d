// A list box; its text is the selected item, "" while nothing is selected.
#pragma once

#include <string>

#include "control.h"

namespace ui {

class ListBox : public Control {
public:
    ListBox(Form& form, std::string name, const Rect& bounds);

    void addItem(const std::string& item);
    int count() const;
    // Read on every tick of a run: kept as the selection changes, not built on each read.
    const std::string& text() const { return m_text; }
    // While nothing is chosen the items are dimmed and the prompt is the list's tooltip and
    // accessible description, so that the first item shown is not taken for a choice.
    void setPrompt(const std::string& prompt);
    // What a user's click on an item does; -1 selects nothing.
    void select(int index);
    // Selects the item with this text, as a user would pick it.
    void choose(const std::string& item);

private:
    // The QListWidget, set up as the list's own.
    QWidget* makeList();
    // The QListWidget takes the stand-in's place, with its rows, choice and focus.
    QWidget* comeIn();
    void selectionChanged();

    std::string m_text;
    std::string m_prompt;
};

}  // namespace ui
