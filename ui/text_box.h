// What one-line and multi-line text boxes share, for the windows and tests that treat them
// alike; locked boxes stay selectable and copyable.
#pragma once

#include <string>

#include "colors.h"
#include "control.h"

namespace ui {

class TextBox : public Control {
public:
    virtual std::string text() const = 0;
    virtual void setText(const std::string& text) = 0;
    virtual bool locked() const = 0;
    virtual void setLocked(bool locked) = 0;
    virtual void setForeColor(Color color) = 0;
    virtual void setBackColor(Color color) = 0;
    // Tells a screen reader what just happened to the box (one accessible event), where a
    // mere text change in a box without focus would go unsaid.
    void announce(const std::string& message);

protected:
    using Control::Control;
};

}  // namespace ui
