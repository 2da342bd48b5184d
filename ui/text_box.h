// A text box, single or multi-line; locked ones stay selectable and copyable.
#pragma once

#include <string>

#include "control.h"
#include "services.h"

namespace ui {

class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, const Rect& bounds, bool multiLine = false);

    std::string text() const;
    void setText(const std::string& text);
    // The first line as the box shows it, wrapped at its width: what a reader meets first.
    std::string firstLine() const;
    bool locked() const;
    void setLocked(bool locked);
    void setForeColor(Color color);
    void setBackColor(Color color);
    // Tells a screen reader what just happened to the box (one accessible event), where a
    // mere text change in a box without focus would go unsaid.
    void announce(const std::string& message);

private:
    QWidget* comeIn();

    bool m_multiLine;
};

}  // namespace ui
