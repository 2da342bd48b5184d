// Qt's own modal boxes, in Russian from Qt's translations.
#pragma once

#include "services.h"

class QWidget;

namespace ui {

// The window a modal box belongs to: the one whose handler opens it, else the active one,
// else the one shown last, so that boxes open over the program even where no window
// manager tells which window is active.
QWidget* dialogParent();

class QtDialogs : public Dialogs {
public:
    Answer message(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon) override;
    std::string input(const std::string& prompt, const std::string& title) override;
    void chooseColor(Color& held) override;
};

}  // namespace ui
