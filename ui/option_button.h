// An option button shown as a point filled with its colour.
#pragma once

#include <string>

#include "control.h"
#include "services.h"

namespace ui {

class OptionButton : public Control {
public:
    OptionButton(Form& form, std::string name, const Rect& bounds, Color color);
    Color color() const { return m_color; }

private:
    Color m_color;
};

}  // namespace ui
