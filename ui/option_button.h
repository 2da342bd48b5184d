// An option button shown as a point filled with its colour.
#pragma once

#include <string>

#include "control.h"
#include "services.h"

namespace ui {

// Tab reaches a shown point, and the arrows step on to the window's next or previous
// control in its Tab order, so that a keyboard user can visit every point in turn.
// Screen readers read it as a picture named by what it shows.
class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, const Rect& bounds, Color color);
    Color color() const { return m_color; }

private:
    Color m_color;
};

}  // namespace ui
