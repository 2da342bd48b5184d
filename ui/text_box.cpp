// What one-line and multi-line text boxes share: how a screen reader is told of what just
// happened to either.
#include "text_box.h"

#include <QAccessible>
#include <QWidget>

#include "qt_support.h"

namespace ui {

void TextBox::announce(const std::string& message) {
    const QString description = toQString(message);
    if (widget()->accessibleDescription() != description) {
        widget()->setAccessibleDescription(description);  // says so itself
        return;
    }
    QAccessibleEvent event(widget(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace ui
