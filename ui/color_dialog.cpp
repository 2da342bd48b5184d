// A window's colour dialog over the injected dialogs.
#include "color_dialog.h"

#include "form.h"

namespace ui {

ColorDialog::ColorDialog(Form& form, std::string name) : Control(form, std::move(name)) {}

void ColorDialog::showColor() {
    form().services().chooseColor(m_color);
}

}  // namespace ui
