// What every control shares.
#include "control.h"

#include <QPointer>
#include <QWidget>
#include <utility>

#include "form.h"
#include "qt_support.h"
#include "runtime_error.h"

namespace ui {

// Ties a named control to its form and, once a subclass calls attach(), to one Qt widget. A
// control may stay without a widget, so the setters allow for null: bounds and visibility are
// still remembered, while fonts, focus and accessible texts are dropped. Moves, resizes and
// visibility changes end in the form's refreshOverlaps().
Control::Control(Form& form, std::string name) : m_form(form), m_name(std::move(name)) {
    m_form.addControl(*this);
}

Control::~Control() {
    // Deleting a child widget also takes it off its Qt parent, which then won't delete it again.
    delete m_widget;
}

void Control::attach(QWidget* widget, const Rect& bounds, bool covers) {
    m_widget = widget;
    m_covers = covers;
    m_widget->setObjectName(toQString(m_name));
    m_widget->setFont(toQFont(Font{}));
    // Needs m_widget set: without it setBounds() would store the numbers and leave the widget
    // unplaced.
    setBounds(bounds);
}

// The old widget is returned undeleted and is the caller's to dispose of, as the destructor
// deletes only the current one. Signal connections aren't carried over.
QWidget* Control::replaceWidget(QWidget* successor) {
    QWidget* old = std::exchange(m_widget, successor);
    successor->setObjectName(old->objectName());
    successor->setFont(old->font());
    successor->setPalette(old->palette());
    successor->setGeometry(old->geometry());
    if (!old->mask().isEmpty()) successor->setMask(old->mask());
    successor->setFocusPolicy(old->focusPolicy());
    successor->setAccessibleName(old->accessibleName());
    successor->setAccessibleDescription(old->accessibleDescription());
    successor->stackUnder(old);
    QWidget::setTabOrder(old, successor);
    successor->setHidden(old->isHidden());
    return old;
}

void Control::setBounds(const Rect& bounds) {
    // Checked before anything is stored, so a width of -1 throws and leaves the old bounds; zero
    // passes.
    if (bounds.width < 0 || bounds.height < 0) throw RuntimeError::invalidPropertyValue();
    m_bounds = bounds;
    if (!m_widget) return;
    // Read before the move, which overwrites the only record of the area being left.
    const QRect before = m_widget->geometry();
    m_widget->setGeometry(toPixels(m_bounds));
    m_form.refreshOverlaps(*this, before);
}

void Control::setLeft(double left) {
    setBounds({left, m_bounds.top, m_bounds.width, m_bounds.height});
}

void Control::setTop(double top) {
    setBounds({m_bounds.left, top, m_bounds.width, m_bounds.height});
}

void Control::setWidth(double width) {
    setBounds({m_bounds.left, m_bounds.top, width, m_bounds.height});
}

void Control::setHeight(double height) {
    setBounds({m_bounds.left, m_bounds.top, m_bounds.width, height});
}

void Control::setVisible(bool visible) {
    m_visible = visible;
    if (!m_widget) return;
    m_widget->setHidden(!visible);
    m_form.refreshOverlaps(*this, m_widget->geometry());
}

void Control::setFont(const Font& font) {
    if (m_widget) m_widget->setFont(toQFont(font));
}

void Control::setTabStop(bool stop) {
    if (!m_widget || m_widget->focusPolicy() == Qt::NoFocus) return;
    // Without a tab stop, Tab skips the widget but a mouse click still focuses it.
    m_widget->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void Control::setFocus() {
    if (m_widget) m_widget->setFocus();
}

void Control::setAccessibleName(const std::string& name) {
    if (m_widget) m_widget->setAccessibleName(toQString(name));
}

void Control::setAccessibleDescription(const std::string& description) {
    if (m_widget) m_widget->setAccessibleDescription(toQString(description));
}

void Control::raise(const std::function<void()>& handler) {
    // An unset handler is skipped, since calling an empty std::function throws.
    if (handler) m_form.handle(m_eventRunning, handler);
}

}  // namespace ui
