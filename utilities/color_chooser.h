// The colour chooser shared by the main and graph windows: the window's own dialog, then
// the question whether to change the colour.
#pragma once

#include "ui/color_dialog.h"

namespace utilities {

// Shows the dialog and asks; true on "Yes". Cancelling the dialog is not told apart from
// choosing: "Yes" then applies the colour the dialog still holds.
bool confirmColorChange(ui::ColorDialog& dialog);

}  // namespace utilities
