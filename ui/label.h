// A label: a caption drawn transparently over the window's surface.
#pragma once

#include <functional>
#include <string>

#include "control.h"
#include "services.h"

namespace ui {

class Label : public Control {
public:
    Label(Form& form, std::string name, const std::string& caption, const Rect& bounds);

    std::string caption() const;
    void setCaption(const std::string& caption);
    void setForeColor(Color color);
    // A label that shows a value (the time, a coordinate, a status): a screen reader gets
    // what it is followed by what it shows, "Часы: 10:00:01", kept as the caption changes.
    void setAccessibleValueName(const std::string& what);
    // Wrapped lines closer together (below 100 per cent of the font's height), where two
    // lines must fit a row that the font's own spacing overflows.
    void setLineSpacing(int percent);
    int lineSpacing() const;
    // The caption's place across the label: left, as written, or centred.
    void setCentred(bool centred);

    void onClick(std::function<void()> handler) { m_click = std::move(handler); }
    // A user's click on the label.
    void click();

private:
    void nameValue();

    std::function<void()> m_click;
    std::string m_valueName;
};

}  // namespace ui
