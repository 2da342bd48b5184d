// A text box of several lines on QPlainTextEdit: its lines ended by CR LF as the windows
// write them, a locked one still read line by line with the keyboard.
#include "multi_line_text_box.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "form.h"
#include "qt_support.h"

namespace ui {

MultiLineTextBox::MultiLineTextBox(Form& form, std::string name, const Rect& bounds)
    : TextBox(form, std::move(name)) {
    auto* edit = new QPlainTextEdit(form.surface());
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    attach(edit, bounds, true);
}

QPlainTextEdit* MultiLineTextBox::edit() const {
    return static_cast<QPlainTextEdit*>(widget());
}

std::string MultiLineTextBox::text() const {
    return edit()->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

void MultiLineTextBox::setText(const std::string& text) {
    edit()->setPlainText(toQString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

std::string MultiLineTextBox::firstLine() const {
    const QTextBlock block = edit()->document()->firstBlock();
    // Laid out at the box's width on the way, if it was not yet.
    block.document()->documentLayout()->blockBoundingRect(block);
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0) return block.text().toStdString();
    const QTextLine line = layout->lineAt(0);
    return block.text().mid(line.textStart(), line.textLength()).trimmed().toStdString();
}

bool MultiLineTextBox::locked() const {
    return edit()->isReadOnly();
}

void MultiLineTextBox::setLocked(bool locked) {
    edit()->setReadOnly(locked);
    // Read-only, a letter still has a caret the keyboard moves, so that it can be read (and
    // selected) line by line.
    if (locked)
        edit()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void MultiLineTextBox::setForeColor(Color color) {
    setColor(widget(), QPalette::Text, color);
}

void MultiLineTextBox::setBackColor(Color color) {
    setColor(widget(), QPalette::Base, color);
}

}  // namespace ui
