// Qt's own modal boxes, in Russian from Qt's translations.
#pragma once

#include "services.h"

namespace ui {

class QtDialogs : public Dialogs {
public:
    Answer message(const std::string& text, const std::string& title, Buttons buttons,
                   Icon icon) override;
    std::string input(const std::string& prompt, const std::string& title) override;
    void chooseColor(Color& held) override;
};

}  // namespace ui
