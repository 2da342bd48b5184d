// A label on QLabel, with a click that goes through the dispatch.
#include "label.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

// Shows a caption in a QLabel subclass that adds a click callback and its own painting for lines
// set closer together. The constructor ties the callback to raise(m_click), so a handler given
// later through onClick is the one used. The caption lives in the widget alone, and setCaption
// renews the accessible name once a value name is set. The casts here rely on the constructor
// having attached a ClickLabel.
class ClickLabel : public QLabel {
public:
    ClickLabel(QWidget* parent, std::function<void()> clicked)
        : QLabel(parent), m_clicked(std::move(clicked)) {}

    // Lines this far apart, in per cent of the font's height; 100 leaves them to QLabel.
    int lineSpacing = 100;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (lineSpacing == 100) {
            QLabel::paintEvent(event);
            return;
        }
        // Wrapped at word boundaries like QLabel, top-left, with the lines closer together.
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout(text(), font());
        // Taking the widget's alignment keeps setCentred working in this painting path too.
        QTextOption option(alignment());
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        // With a font height of 16 and a spacing of 75 the step is 12, so the lines start at 0, 12
        // and 24.
        const qreal step = fontMetrics().height() * lineSpacing / 100.0;
        qreal y = 0;
        // The width must be set before the next createLine, as it decides where this line breaks
        // and the next begins; an invalid line means the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(contentsRect().width());
            line.setPosition(QPointF(0, y));
            y += step;
        }
        layout.endLayout();
        layout.draw(&painter, contentsRect().topLeft());
    }

    // A press that is dragged off the label and released outside it does not count as a click.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_clicked();
        QLabel::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_clicked;
};

QLabel* label(QWidget* widget) {
    return static_cast<QLabel*>(widget);
}

}  // namespace

Label::Label(Form& form, std::string name, const std::string& caption, const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new ClickLabel(form.surface(), [this] { raise(m_click); });
    widget->setText(toQString(caption));
    // Markup in a caption is shown literally, as it is by the layout in paintEvent, which draws
    // text() as it stands.
    widget->setTextFormat(Qt::PlainText);
    widget->setWordWrap(true);
    widget->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    attach(widget, bounds);
}

std::string Label::caption() const {
    return label(widget())->text().toStdString();
}

void Label::setCaption(const std::string& caption) {
    label(widget())->setText(toQString(caption));
    if (!m_valueName.empty()) nameValue();
}

void Label::setAccessibleValueName(const std::string& what) {
    m_valueName = what;
    nameValue();
}

// An empty caption leaves the value name alone, without a trailing colon.
void Label::nameValue() {
    const std::string shown = caption();
    setAccessibleName(shown.empty() ? m_valueName : m_valueName + ": " + shown);
}

void Label::setLineSpacing(int percent) {
    // lineSpacing is a plain field, so the widget learns of the change only through update().
    static_cast<ClickLabel*>(widget())->lineSpacing = percent;
    widget()->update();
}

void Label::setCentred(bool centred) {
    // setAlignment replaces both directions at once, so AlignTop has to be given again.
    label(widget())->setAlignment((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
}

int Label::lineSpacing() const {
    return static_cast<const ClickLabel*>(widget())->lineSpacing;
}

void Label::setForeColor(Color color) {
    setColor(widget(), QPalette::WindowText, color);
}

// Sends a real press and release, so the click passes through mouseReleaseEvent; sendEvent
// delivers both before this returns.
void Label::click() {
    const QPointF inside(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, inside, widget()->mapToGlobal(inside),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, widget()->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget(), &press);
    QCoreApplication::sendEvent(widget(), &release);
}

}  // namespace ui
