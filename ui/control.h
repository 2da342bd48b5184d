// What every control shares: its name, its position and size in twips, its visibility,
// and the dispatch of its events.
#pragma once

#include <functional>
#include <string>

#include "geometry.h"

class QWidget;

namespace ui {

class Form;

class Control {
public:
    Control(Form& form, std::string name);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    const std::string& name() const { return m_name; }
    Form& form() const { return m_form; }

    // Read back exactly as written; drawn at the nearest pixel.
    double left() const { return m_bounds.left; }
    double top() const { return m_bounds.top; }
    double width() const { return m_bounds.width; }
    double height() const { return m_bounds.height; }
    void setLeft(double left);
    void setTop(double top);
    // A negative size raises RuntimeError and leaves the control as it was.
    void setWidth(double width);
    void setHeight(double height);

    bool visible() const { return m_visible; }
    virtual void setVisible(bool visible);
    void setFont(const Font& font);
    // Whether Tab stops at the control; one left out still takes a click and keeps its
    // place for screen readers.
    void setTabStop(bool stop);
    // The control has the keyboard, now or when its window next becomes active.
    void setFocus();
    // What a screen reader says of the control: a short name, unique in its window, and a
    // longer description. Russian, as everything the user meets.
    void setAccessibleName(const std::string& name);
    void setAccessibleDescription(const std::string& description);

    QWidget* widget() const { return m_widget; }
    // Whether the control hides what lies beneath it (a box or a button), rather than
    // being drawn over it (a label, a point).
    bool covers() const { return m_covers; }

protected:
    void attach(QWidget* widget, const Rect& bounds, bool covers = false);
    // SUCCESSOR takes the widget's place: its name, geometry and mask, visibility, font,
    // palette, focus policy, what screen readers are told, and its place in the stack and
    // in the Tab order. Returns the old widget, still there, for the caller to retire.
    QWidget* replaceWidget(QWidget* successor);
    void setBounds(const Rect& bounds);
    // Runs a handler of this control through the one dispatch.
    void raise(const std::function<void()>& handler);

private:
    Form& m_form;
    std::string m_name;
    Rect m_bounds;
    bool m_visible = true;
    bool m_eventRunning = false;
    bool m_covers = false;
    QWidget* m_widget = nullptr;
};

}  // namespace ui
