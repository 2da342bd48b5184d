// A text box on QLineEdit or QPlainTextEdit.
#include "text_box.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// The frame of a line box, drawn once for each look and shared by every box that has it:
// the cells of all four panels share one, the history rows another. Qt's pixmap cache
// holds them, so they go with the application.
QPixmap frameFor(QWidget* box, const QStyleOptionFrame& panel) {
    const QString look = QStringLiteral("randgen-frame-%1-%2x%3@%4-%5-%6")
                             .arg(static_cast<unsigned>(panel.state))
                             .arg(box->width())
                             .arg(box->height())
                             .arg(box->devicePixelRatio())
                             .arg(panel.palette.color(QPalette::Base).rgba())
                             .arg(panel.palette.color(QPalette::Window).rgba());
    QPixmap frame;
    if (QPixmapCache::find(look, &frame)) return frame;
    frame = QPixmap(box->size() * box->devicePixelRatio());
    frame.setDevicePixelRatio(box->devicePixelRatio());
    frame.fill(Qt::transparent);
    QPainter painter(&frame);
    box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, box);
    painter.end();
    QPixmapCache::insert(look, frame);
    return frame;
}

// A read-only line box that nobody is selecting in copies its frame and draws its text where
// QLineEdit would; the generators rewrite such boxes dozens of times a second. Focused,
// selected, editable or too narrow for its text, it paints as QLineEdit.
class LineBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (!isReadOnly() || hasFocus() || hasSelectedText() ||
            layoutDirection() != Qt::LeftToRight) {
            QLineEdit::paintEvent(event);
            return;
        }
        QStyleOptionFrame panel;
        initStyleOption(&panel);
        QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
        contents = contents.marginsRemoved(textMargins());
        const QFontMetrics metrics = fontMetrics();
        // QLineEdit keeps two pixels on either side of the text, centred vertically.
        const int top = contents.y() + (contents.height() - metrics.height() + 1) / 2;
        const QRect line(contents.x() + 2, top, contents.width() - 4, metrics.height());
        if (metrics.horizontalAdvance(text()) > line.width()) {  // scrolled: QLineEdit's job
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        painter.drawPixmap(0, 0, frameFor(this, panel));
        painter.setClipRect(contents);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(QPointF(line.x(), top + metrics.ascent()), text());
    }
};

}  // namespace

TextBox::TextBox(Form& form, std::string name, const Rect& bounds, bool multiLine)
    : Control(form, std::move(name)), m_multiLine(multiLine) {
    QWidget* widget = nullptr;
    if (multiLine) {
        auto* edit = new QPlainTextEdit(form.surface());
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        widget = edit;
    } else {
        auto* edit = new LineBox(form.surface());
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
    const QString changed = toQString(text);
    if (edit->text() == changed) return;  // a redraw for nothing
    edit->setText(changed);
    // A text wider than the box shows its beginning; a single character always shows.
    if (changed.size() > 1) edit->setCursorPosition(0);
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
