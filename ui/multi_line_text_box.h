// A text box of several lines on QPlainTextEdit, wrapped at its width: the letters of the
// About and hidden message windows.
#pragma once

#include <string>

#include "text_box.h"

class QPlainTextEdit;

namespace ui {

class MultiLineTextBox : public TextBox {
public:
    MultiLineTextBox(Form& form, std::string name, const Rect& bounds);

    // Its lines ended by CR LF, as they are written into it.
    std::string text() const override;
    void setText(const std::string& text) override;
    // The first line as the box shows it, wrapped at its width: what a reader meets first.
    std::string firstLine() const;
    bool locked() const override;
    void setLocked(bool locked) override;
    void setForeColor(Color color) override;
    void setBackColor(Color color) override;

private:
    QPlainTextEdit* edit() const;
};

}  // namespace ui
