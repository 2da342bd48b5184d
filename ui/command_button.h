// A command button with a coloured face and a caption that wraps like the window's own.
#pragma once

#include <functional>
#include <string>

#include "control.h"
#include "services.h"

namespace ui {

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::string name, const std::string& caption, const Rect& bounds);

    std::string caption() const;
    void setCaption(const std::string& caption);
    void setFaceColor(Color color);

    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    // A user's click, through the button itself.
    void click();

private:
    std::function<void()> m_click;
};

}  // namespace ui
