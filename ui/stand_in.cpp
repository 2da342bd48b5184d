// A stand-in for a control nobody has come into yet.
#include "stand_in.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <utility>

namespace ui {
namespace {

// Qt's platform knows at start whether a screen reader runs, and tells its observers of a
// change later (as a test does too).
class ScreenReaderWatch : public QAccessible::ActivationObserver {
public:
    ScreenReaderWatch() { QAccessible::installActivationObserver(this); }
    bool runs() const { return m_active || QAccessible::isActive(); }

private:
    void accessibilityActiveChanged(bool active) override { m_active = active; }
    bool m_active = false;
};
ScreenReaderWatch screenReader;  // its observer writes to it

}  // namespace

bool screenReaderRuns() {
    return screenReader.runs();
}

StandIn::StandIn(QWidget* parent, std::function<QWidget*()> comeIn)
    : QWidget(parent), m_comeIn(std::move(comeIn)) {
    setFocusPolicy(Qt::StrongFocus);
    QAccessible::installActivationObserver(this);
}

StandIn::~StandIn() {
    QAccessible::removeActivationObserver(this);
}

void StandIn::retire(QWidget* successor) {
    const bool pressed = m_focusReason == Qt::MouseFocusReason || m_pressed;
    if (!pressed || QGuiApplication::mouseButtons() == Qt::NoButton) return leave();
    m_retiring = true;
    setFocusPolicy(Qt::NoFocus);  // a release that never comes must not leave it in Tab's way
    stackUnder(successor);
}

bool StandIn::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Come back to while retiring (a press that also brought its window forward):
            // the control takes it.
            if (!m_comeIn && m_successor) {
                m_successor->setFocus(reason);
                return true;
            }
            m_focusReason = reason;
            successor();
            return true;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod: {
            const bool handled = successor() && QCoreApplication::sendEvent(successor(), event);
            if (m_retiring && QGuiApplication::mouseButtons() == Qt::NoButton) leave();
            return handled;
        }
        case QEvent::MouseButtonRelease: {
            const bool handled = passMouse(event);
            if (m_retiring && QGuiApplication::mouseButtons() == Qt::NoButton) leave();
            return handled;
        }
        case QEvent::MouseButtonPress: {
            m_pressed = true;  // the gesture is this stand-in's, whatever brings it in
            const bool handled = passMouse(event);
            // The press gave it the focus as it brought the control in; the control takes
            // it now, outside Qt's focus change (the moves still come here).
            if (m_retiring && hasFocus()) successor()->setFocus(Qt::MouseFocusReason);
            return handled;
        }
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return passMouse(event);
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return successor() && QCoreApplication::sendEvent(successor(), event);
        default:
            return QWidget::event(event);
    }
}

bool StandIn::passMouse(QEvent* event) {
    QWidget* control = successor();
    if (!control) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    QWidget* target = m_pressedIn;
    if (event->type() == QEvent::MouseButtonPress || !target) target = partAt(mouse->position());
    if (event->type() == QEvent::MouseButtonPress)
        m_pressedIn = target;
    else if (mouse->buttons() == Qt::NoButton)
        m_pressedIn = nullptr;
    if (target == control) return QCoreApplication::sendEvent(control, event);
    QMouseEvent moved(event->type(), target->mapFrom(control, mouse->position()),
                      mouse->scenePosition(), mouse->globalPosition(), mouse->button(),
                      mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
    moved.setTimestamp(mouse->timestamp());
    const bool handled = QCoreApplication::sendEvent(target, &moved);
    event->setAccepted(moved.isAccepted());
    return handled;
}

QWidget* StandIn::successor() {
    if (m_comeIn) m_successor = std::exchange(m_comeIn, nullptr)();
    return m_successor;
}

QWidget* StandIn::partAt(const QPointF& pos) {
    QWidget* control = successor();
    QWidget* part = control ? control->childAt(pos.toPoint()) : nullptr;
    return part ? part : control;
}

void StandIn::leave() {
    hide();
    deleteLater();  // it may be in the middle of an event
}

void StandIn::accessibilityActiveChanged(bool active) {
    if (active) successor();
}

}  // namespace ui
