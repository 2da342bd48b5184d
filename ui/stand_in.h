// A light widget in the place of a control that nobody has come into yet, drawn as the
// control draws itself: a window holds many controls that a user may never touch, and each
// Qt widget costs kilobytes and a layout before the window can show. Whoever comes in (the
// keyboard, the mouse, a screen reader) meets the control that takes its place, and what
// reached the stand-in goes on to it.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace ui {

// Whether a screen reader runs, watched from the program's start: it reads every control
// at once, so controls are made whole from the start while one runs.
bool screenReaderRuns();

class StandIn : public QWidget, private QAccessible::ActivationObserver {
public:
    // comeIn puts the control in its place and returns it.
    StandIn(QWidget* parent, std::function<QWidget*()> comeIn);
    ~StandIn() override;

    // Why the focus came, while it comes in; the control takes it for the same reason.
    std::optional<Qt::FocusReason> focusReason() const { return m_focusReason; }

    // Goes, once SUCCESSOR (the control) stands in its place. A press on it that brought
    // it in is followed by moves and a release, which Qt sends to the widget pressed and a
    // hidden one loses (a drag through a row selected nothing): until the buttons are up
    // it stays, under the control, passing them on.
    void retire(QWidget* successor);

protected:
    bool event(QEvent* event) override;
    // The control in its place, put there on the first call.
    QWidget* successor();
    // The part of the control at POS (a list's rows or its scroll bar), else the control.
    QWidget* partAt(const QPointF& pos);

private:
    // Sends a mouse event on to the part of the control under it (a list's rows or its
    // scroll bar), where the press went for the rest of a gesture; in the same place, a
    // position means the same to the control.
    bool passMouse(QEvent* event);
    void leave();
    void accessibilityActiveChanged(bool active) override;

    std::function<QWidget*()> m_comeIn;
    QPointer<QWidget> m_successor;
    QPointer<QWidget> m_pressedIn;
    bool m_pressed = false;
    bool m_retiring = false;
    std::optional<Qt::FocusReason> m_focusReason;
};

}  // namespace ui
