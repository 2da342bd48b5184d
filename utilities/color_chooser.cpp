// The colour chooser shared by the main and graph windows.
#include "color_chooser.h"

#include "ui/form.h"

namespace utilities {

bool confirmColorChange(ui::ColorDialog& dialog) {
    dialog.showColor();
    return dialog.form().services().message("Вы действительно хотите изменить цвет?", "Программа",
                                            ui::Buttons::YesNo, ui::Icon::None) == ui::Answer::Yes;
}

}  // namespace utilities
