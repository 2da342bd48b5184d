// A one-line text box, drawn without QLineEdit until someone comes in: the cells and the
// history rows of the panels.
#pragma once

#include <string>

#include "text_box.h"

namespace ui {

class LineTextBox : public TextBox {
public:
    LineTextBox(Form& form, std::string name, const Rect& bounds);

    std::string text() const override;
    void setText(const std::string& text) override;
    bool locked() const override;
    void setLocked(bool locked) override;
    void setForeColor(Color color) override;
    void setBackColor(Color color) override;

private:
    QWidget* comeIn();
};

}  // namespace ui
