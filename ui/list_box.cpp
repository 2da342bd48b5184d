// A list box on QListWidget.
#include "list_box.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <optional>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

QListWidget* list(QWidget* widget) {
    return static_cast<QListWidget*>(widget);
}

// The one line shows the chosen item, and the arrows step on from it, however it was chosen:
// a screen reader selects a row without moving the current item.
void showChosen(QListWidget* items, QListWidgetItem* chosen) {
    if (items->currentItem() != chosen)
        items->setCurrentItem(chosen, QItemSelectionModel::NoUpdate);
    items->scrollToItem(chosen, QAbstractItemView::PositionAtTop);
}

// The dark frame of a focused list, two pixels wide all round: drawn on a transparent
// widget above everything on the form, as the list's own children (its items, its scroll
// bar) and the neighbours that overlap its edges would leave only a pixel of it to see.
class FocusFrame : public QWidget {
public:
    explicit FocusFrame(QWidget* surface) : QWidget(surface) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

// Once an item is chosen the list always has one: a click or Ctrl+click only moves the choice.
// By keyboard, the first Down, Up, Home or Space chooses the first item (End the last),
// and typing a number chooses it, the blank before it notwithstanding ("1", "2" quickly
// for " 12"). Focused, it wears a dark frame.
class ChoiceList : public QListWidget {
public:
    using QListWidget::QListWidget;
    ~ChoiceList() override { delete m_frame; }

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const auto flags = QListWidget::selectionCommand(index, event);
        if (!index.isValid() || flags == QItemSelectionModel::NoUpdate) return flags;
        return QItemSelectionModel::ClearAndSelect;
    }

    void keyPressEvent(QKeyEvent* event) override {
        const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && selectedItems().isEmpty() && count() > 0) {
            switch (event->key()) {
                case Qt::Key_Down:
                case Qt::Key_Up:
                case Qt::Key_Home:
                case Qt::Key_Space:
                    chooseRow(0);
                    return;
                case Qt::Key_End:
                    chooseRow(count() - 1);
                    return;
                default:
                    break;
            }
        }
        const QString typed = event->text();
        if (plain && typed.size() == 1 && typed.front().isDigit()) {
            typeDigit(typed, event->timestamp());
            return;
        }
        QListWidget::keyPressEvent(event);
    }

    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        if (!m_frame) m_frame = new FocusFrame(parentWidget());
        m_frame->setGeometry(geometry());
        m_frame->raise();
        m_frame->show();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QListWidget::focusOutEvent(event);
        if (m_frame) m_frame->hide();
    }

private:
    // Digits typed one soon after another make one number; one that makes no item starts
    // a new number. "Soon" is measured between the key presses as the system stamped them,
    // not as this program got round to them: on a busy machine "1", "2" still make 12.
    void typeDigit(const QString& digit, quint64 pressedAt) {
        const bool soon = m_typedAt && pressedAt >= *m_typedAt &&
                          pressedAt - *m_typedAt < quint64(QApplication::keyboardInputInterval());
        m_typedAt = pressedAt;
        m_typed = soon ? m_typed + digit : digit;
        for (const QString& attempt : {m_typed, digit}) {
            for (int row = 0; row < count(); ++row) {
                if (item(row)->text().trimmed() == attempt) {
                    m_typed = attempt;
                    chooseRow(row);
                    return;
                }
            }
        }
        m_typed.clear();
    }

    void chooseRow(int row) {
        const bool moves = currentRow() != row;
        setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        showChosen(this, item(row));  // also when it was chosen already
        // Qt reports the item a screen reader is to speak when the current item moves. The
        // first choice is often the current item already (" 1"): it is reported all the same.
        if (!moves && QAccessible::isActive()) {
            QAccessibleEvent focused(this, QAccessible::Focus);
            focused.setChild(row);
            QAccessible::updateAccessibility(&focused);
        }
    }

    QPointer<FocusFrame> m_frame;
    QString m_typed;
    std::optional<quint64> m_typedAt;
};

}  // namespace

ListBox::ListBox(Form& form, std::string name, const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new ChoiceList(form.surface());
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    // One font, one line each: the rows are measured by the first, not one by one.
    widget->setUniformItemSizes(true);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(widget, &QListWidget::itemSelectionChanged, widget,
                     [this] { selectionChanged(); });
    attach(widget, bounds, true);
}

void ListBox::setPrompt(const std::string& prompt) {
    m_prompt = prompt;
    selectionChanged();
}

void ListBox::selectionChanged() {
    QListWidget* items = list(widget());
    const QList<QListWidgetItem*> selected = items->selectedItems();
    m_text = selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
    if (!selected.isEmpty()) showChosen(items, selected.first());
    if (m_prompt.empty()) return;
    const bool chosen = !selected.isEmpty();
    QPalette palette = items->palette();
    palette.setColor(QPalette::Text,
                     QApplication::palette().color(chosen ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::Text));
    items->setPalette(palette);
    items->setToolTip(chosen ? QString() : toQString(m_prompt));
    // What a screen reader says of the list as it comes back to it: Qt's list offers it no
    // selection of its own to read.
    items->setAccessibleDescription(chosen ? QStringLiteral("выбрано ") +
                                                 selected.first()->text().trimmed()
                                           : toQString(m_prompt));
}

void ListBox::addItem(const std::string& item) {
    list(widget())->addItem(toQString(item));
}

int ListBox::count() const {
    return list(widget())->count();
}

void ListBox::select(int index) {
    QListWidget* items = list(widget());
    if (index < 0) {
        items->clearSelection();
        return;
    }
    items->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    showChosen(items, items->item(index));
}

void ListBox::choose(const std::string& item) {
    const auto found = list(widget())->findItems(toQString(item), Qt::MatchExactly);
    select(found.isEmpty() ? -1 : list(widget())->row(found.first()));
}

}  // namespace ui
