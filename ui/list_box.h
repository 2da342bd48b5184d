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
    std::string text() const;
    // What a user's click on an item does; -1 selects nothing.
    void select(int index);
    // Selects the item with this text, as a user would pick it.
    void choose(const std::string& item);
};

}  // namespace ui
