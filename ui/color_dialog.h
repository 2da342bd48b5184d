// A window's colour dialog: not visible itself, it holds the colour last confirmed in it.
#pragma once

#include <string>

#include "control.h"
#include "services.h"

namespace ui {

class ColorDialog : public Control {
public:
    ColorDialog(Form& form, std::string name);

    // Modal; a confirmed colour replaces the held one, a cancel keeps it.
    void showColor();
    // Black until a colour is confirmed.
    Color color() const { return m_color; }

private:
    Color m_color = 0;
};

}  // namespace ui
