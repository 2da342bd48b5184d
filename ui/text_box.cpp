// A text box on QLineEdit or QPlainTextEdit.
#include "text_box.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QStyleOptionFrame>
#include <compare>
#include <map>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// The frame of a line box, drawn once for each look and shared by every box that has it:
// the cells of all four panels share one, the history rows another.
struct FrameLook {
    unsigned state;
    int width;
    int height;
    qreal pixelRatio;
    QRgb base;
    QRgb window;
    auto operator<=>(const FrameLook&) const = default;
};

const QPixmap& frameFor(QWidget* box, const QStyleOptionFrame& panel) {
    static std::map<FrameLook, QPixmap> frames;
    const FrameLook look{static_cast<unsigned>(panel.state),
                         box->width(),
                         box->height(),
                         box->devicePixelRatio(),
                         panel.palette.color(QPalette::Base).rgba(),
                         panel.palette.color(QPalette::Window).rgba()};
    QPixmap& frame = frames[look];
    if (frame.isNull()) {
        frame = QPixmap(box->size() * box->devicePixelRatio());
        frame.setDevicePixelRatio(box->devicePixelRatio());
        frame.fill(Qt::transparent);
        QPainter painter(&frame);
        box->style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, box);
    }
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
