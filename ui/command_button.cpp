// A command button on QPushButton.
#include "command_button.h"

#include <QPainter>
#include <QPushButton>
#include <QStaticText>
#include <QStyleOptionButton>

#include "colors.h"
#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// QPushButton keeps its caption on one line; these buttons are narrow and wrap theirs. The
// caption is wrapped once, not on every paint; the style keeps its own bevels, and the
// focus is shown plainly, as the style's own mark hardly shows on a coloured face.
class WrappingButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        const QRect area = rect().adjusted(3, 3, -3, -3);
        if (m_caption.text() != text() || m_caption.textWidth() != area.width() ||
            m_captionFont != font()) {
            m_caption = QStaticText(text());
            m_caption.setTextFormat(Qt::PlainText);
            m_caption.setTextWidth(area.width());
            m_caption.setTextOption(QTextOption(Qt::AlignHCenter));
            m_captionFont = font();
            m_caption.prepare(QTransform(), font());
        }
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        // Centred as a whole, one pixel down and right while pressed.
        const int shift = isDown() ? 1 : 0;
        const QSizeF size = m_caption.size();
        painter.drawStaticText(QPointF(area.x() + shift + (area.width() - size.width()) / 2,
                                       area.y() + shift + (area.height() - size.height()) / 2),
                               m_caption);
        // The keyboard is here: a dark frame inside the face, plain on every face colour.
        if (hasFocus()) {
            painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(rect()).adjusted(3, 3, -3, -3));
        }
    }

private:
    QStaticText m_caption;
    QFont m_captionFont;
};

QPushButton* button(QWidget* widget) {
    return static_cast<QPushButton*>(widget);
}

}  // namespace

CommandButton::CommandButton(Form& form, std::string name, const std::string& caption,
                             const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new WrappingButton(toQString(caption), form.surface());
    // Enter presses a focused button too, not only Space, as in the program's boxes.
    widget->setAutoDefault(true);
    QObject::connect(widget, &QPushButton::clicked, widget, [this] { raise(m_click); });
    attach(widget, bounds, true);
}

std::string CommandButton::caption() const {
    return button(widget())->text().toStdString();
}

void CommandButton::setCaption(const std::string& caption) {
    button(widget())->setText(toQString(caption));
}

void CommandButton::setFaceColor(Color color) {
    setColor(widget(), QPalette::Button, color);
    setColor(widget(), QPalette::ButtonText, kBlack);
}

void CommandButton::click() {
    button(widget())->click();
}

}  // namespace ui
