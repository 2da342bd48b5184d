// A text box on QLineEdit or QPlainTextEdit.
#include "text_box.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "form.h"
#include "qt_support.h"

namespace ui {

TextBox::TextBox(Form& form, std::string name, const Rect& bounds, bool multiLine)
    : Control(form, std::move(name)), m_multiLine(multiLine) {
    QWidget* widget = nullptr;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(form.surface());
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        widget = edit;
    } else {
        auto* edit = new QLineEdit(form.surface());
        edit->setTextMargins(0, 0, 0, 0);
        widget = edit;
    }
    attach(widget, bounds, true);
}

// A multi-line box holds its lines ended by CR LF, as they are written into it.
std::string TextBox::text() const {
    if (m_multiLine)
        return static_cast<QPlainTextEdit*>(widget())
            ->toPlainText()
            .replace(QLatin1Char('\n'), QLatin1String("\r\n"))
            .toStdString();
    return static_cast<QLineEdit*>(widget())->text().toStdString();
}

void TextBox::setText(const std::string& text) {
    if (m_multiLine) {
        static_cast<QPlainTextEdit*>(widget())->setPlainText(
            toQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return;
    }
    auto* edit = static_cast<QLineEdit*>(widget());
    edit->setText(toQString(text));
    // A text wider than the box shows its beginning.
    edit->setCursorPosition(0);
}

bool TextBox::locked() const {
    if (m_multiLine) return static_cast<QPlainTextEdit*>(widget())->isReadOnly();
    return static_cast<QLineEdit*>(widget())->isReadOnly();
}

void TextBox::setLocked(bool locked) {
    if (m_multiLine)
        static_cast<QPlainTextEdit*>(widget())->setReadOnly(locked);
    else
        static_cast<QLineEdit*>(widget())->setReadOnly(locked);
}

void TextBox::announce(const std::string& message) {
    const QString description = toQString(message);
    if (widget()->accessibleDescription() != description) {
        widget()->setAccessibleDescription(description);  // says so itself
        return;
    }
    QAccessibleEvent event(widget(), QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TextBox::setForeColor(Color color) {
    setColor(widget(), QPalette::Text, color);
}

void TextBox::setBackColor(Color color) {
    setColor(widget(), QPalette::Base, color);
}

}  // namespace ui
