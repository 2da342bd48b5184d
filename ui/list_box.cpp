// A list box on QListWidget, and until someone comes in a light stand-in drawn as it.
#include "list_box.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWheelEvent>
#include <algorithm>
#include <optional>

#include "form.h"
#include "qt_support.h"
#include "stand_in.h"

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

// A list nobody has come into yet, drawn as the QListWidget in its place would draw itself
// unfocused, without one: each QListWidget is six widgets, two layouts and a model, laid
// out before the window can show. Its scroll bar lights under the mouse, so the mouse only
// passing over it brings the QListWidget in.
class ListStandIn : public StandIn {
public:
    using StandIn::StandIn;

    QStringList items;
    int chosen = -1;   // the selected row
    int current = -1;  // the row the arrows step on from: the last chosen

    // The row at the top of the one line, as QListWidget scrolls the chosen row there.
    int top() const { return std::clamp(current, 0, std::max(0, int(items.size()) - pageRows())); }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            // Not within Qt's delivery of the enter: the QListWidget's own enter follows.
            QMetaObject::invokeMethod(
                this, [this] { successor(); }, Qt::QueuedConnection);
            return true;
        }
        if (event->type() == QEvent::Wheel) return passWheel(static_cast<QWheelEvent*>(event));
        return StandIn::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionFrame frame = frameOption();
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
        const Parts parts = layOut();
        painter.fillRect(parts.rows, palette().brush(QPalette::Base));
        painter.save();
        painter.setClipRect(parts.rows);
        painter.translate(parts.rows.topLeft());
        QStyleOptionViewItem row = rowOption();
        const int height = rowHeight();
        for (int at = top(), y = 0; at < items.size() && y < parts.rows.height();
             ++at, y += height) {
            QStyleOptionViewItem item = row;
            item.rect = QRect(0, y, parts.rows.width(), height);
            item.text = items[at];
            item.features |= QStyleOptionViewItem::HasDisplay;
            if (at == chosen) item.state |= QStyle::State_Selected;
            style()->drawControl(QStyle::CE_ItemViewItem, &item, &painter, this);
        }
        painter.restore();
        QStyleOptionSlider bar;
        bar.initFrom(this);
        bar.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
        bar.rect = QRect(QPoint(), parts.bar.size());
        bar.subControls = QStyle::SC_All;
        bar.activeSubControls = QStyle::SC_None;
        bar.orientation = Qt::Vertical;
        bar.singleStep = 1;
        bar.pageStep = pageRows();
        bar.minimum = 0;
        bar.maximum = std::max(0, int(items.size()) - bar.pageStep);
        bar.sliderPosition = bar.sliderValue = top();
        painter.translate(parts.bar.topLeft());
        // As the bar's own widget clips it: the style draws a column past it.
        painter.setClipRect(bar.rect);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &bar, &painter, this);
    }

private:
    // To the rows or the scroll bar under it: the list itself leaves a wheel to them.
    bool passWheel(QWheelEvent* wheel) {
        QWidget* list = successor();
        if (!list) return false;
        QWidget* target = partAt(wheel->position());
        QWheelEvent moved(target->mapFrom(list, wheel->position()), wheel->globalPosition(),
                          wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                          wheel->modifiers(), wheel->phase(), wheel->inverted(),
                          Qt::MouseEventNotSynthesized, wheel->pointingDevice());
        moved.setTimestamp(wheel->timestamp());
        const bool handled = QCoreApplication::sendEvent(target, &moved);
        wheel->setAccepted(moved.isAccepted());
        return handled;
    }

    // The frame of a scroll area, sunken.
    QStyleOptionFrame frameOption() const {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.rect = rect();
        frame.frameShape = QFrame::StyledPanel;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        frame.state |= QStyle::State_Sunken;
        return frame;
    }

    // Where the rows show and where the scroll bar stands, always on: inside the frame,
    // which the program's style draws round both.
    struct Parts {
        QRect rows;
        QRect bar;
    };
    Parts layOut() const {
        const QStyleOptionFrame frame = frameOption();
        const int edge = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        const int barWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const QRect inside = rect().adjusted(edge, edge, -edge, -edge);
        return {inside.adjusted(0, 0, -barWidth, 0),
                QRect(inside.right() + 1 - barWidth, inside.top(), barWidth, inside.height())};
    }

    // As QListView presents a row of an unfocused list.
    QStyleOptionViewItem rowOption() const {
        QStyleOptionViewItem row;
        row.initFrom(this);
        row.state &= ~(QStyle::State_MouseOver | QStyle::State_Active | QStyle::State_HasFocus);
        row.font = font();
        const int icon = style()->pixelMetric(QStyle::PM_ListViewIconSize, nullptr, this);
        row.decorationSize = QSize(icon, icon);
        row.decorationPosition = QStyleOptionViewItem::Left;
        row.decorationAlignment = Qt::AlignCenter;
        row.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        row.textElideMode = Qt::ElideRight;
        row.showDecorationSelected =
            style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
        row.locale = locale();
        row.locale.setNumberOptions(QLocale::OmitGroupSeparator);
        row.widget = this;
        if (row.state & QStyle::State_Enabled) row.palette.setCurrentColorGroup(QPalette::Normal);
        return row;
    }

    // The rows are one font and one line each: measured by the first, as the list does.
    int rowHeight() const {
        QStyleOptionViewItem row = rowOption();
        row.text = items.isEmpty() ? QString() : items.front();
        row.features |= QStyleOptionViewItem::HasDisplay;
        return std::max(
            1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &row, QSize(), this).height());
    }

    // Rows a page of the scroll bar steps, as a list of rows of one height counts them.
    int pageRows() const { return layOut().rows.height() / rowHeight(); }
};

}  // namespace

ListBox::ListBox(Form& form, std::string name, const Rect& bounds)
    : Control(form, std::move(name)) {
    QWidget* widget = nullptr;
    if (screenReaderRuns())
        widget = makeList();  // a screen reader reads it at once
    else
        widget = new ListStandIn(form.surface(), [this] { return comeIn(); });
    attach(widget, bounds, true);
}

QWidget* ListBox::makeList() {
    auto* widget = new ChoiceList(form().surface());
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
    // One font, one line each: the rows are measured by the first, not one by one.
    widget->setUniformItemSizes(true);
    widget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    widget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QObject::connect(widget, &QListWidget::itemSelectionChanged, widget,
                     [this] { selectionChanged(); });
    return widget;
}

QWidget* ListBox::comeIn() {
    auto* standIn = dynamic_cast<ListStandIn*>(widget());
    if (!standIn) return widget();
    QListWidget* items = list(makeList());
    items->setFont(standIn->font());  // before the rows, which are measured in it
    items->addItems(standIn->items);
    replaceWidget(items);
    if (standIn->current >= 0)
        items->setCurrentRow(standIn->current, QItemSelectionModel::NoUpdate);
    if (items->count() > 0)
        items->scrollToItem(items->item(standIn->top()), QAbstractItemView::PositionAtTop);
    if (standIn->chosen >= 0)  // its colours, tooltip and description follow the choice
        items->setCurrentRow(standIn->chosen, QItemSelectionModel::ClearAndSelect);
    else
        selectionChanged();
    if (const auto reason = standIn->focusReason(); reason && standIn->hasFocus())
        items->setFocus(*reason);
    standIn->retire(items);
    return items;
}

void ListBox::setPrompt(const std::string& prompt) {
    m_prompt = prompt;
    selectionChanged();
}

void ListBox::selectionChanged() {
    QWidget* box = widget();
    std::optional<QString> chosen;
    if (auto* standIn = dynamic_cast<ListStandIn*>(box)) {
        if (standIn->chosen >= 0) chosen = standIn->items[standIn->chosen];
        standIn->update();
    } else {
        QListWidget* items = list(box);
        const QList<QListWidgetItem*> selected = items->selectedItems();
        if (!selected.isEmpty()) {
            chosen = selected.first()->text();
            showChosen(items, selected.first());
        }
    }
    m_text = chosen ? chosen->toStdString() : std::string();
    if (m_prompt.empty()) return;
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text,
                     QApplication::palette().color(chosen ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::Text));
    box->setPalette(palette);
    box->setToolTip(chosen ? QString() : toQString(m_prompt));
    // What a screen reader says of the list as it comes back to it: Qt's list offers it no
    // selection of its own to read.
    box->setAccessibleDescription(chosen ? QStringLiteral("выбрано ") + chosen->trimmed()
                                         : toQString(m_prompt));
}

void ListBox::addItem(const std::string& item) {
    if (auto* standIn = dynamic_cast<ListStandIn*>(widget())) {
        standIn->items.append(toQString(item));
        standIn->update();
        return;
    }
    list(widget())->addItem(toQString(item));
}

int ListBox::count() const {
    if (const auto* standIn = dynamic_cast<const ListStandIn*>(widget()))
        return int(standIn->items.size());
    return list(widget())->count();
}

void ListBox::select(int index) {
    if (auto* standIn = dynamic_cast<ListStandIn*>(widget())) {
        // As QListWidget: no row chosen keeps the current one; a row past the end, neither.
        const bool past = index >= int(standIn->items.size());
        standIn->chosen = past ? -1 : std::max(index, -1);
        if (index >= 0) standIn->current = past ? -1 : index;
        selectionChanged();
        return;
    }
    QListWidget* items = list(widget());
    if (index < 0) {
        items->clearSelection();
        return;
    }
    items->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    showChosen(items, items->item(index));
}

void ListBox::choose(const std::string& item) {
    const QString wanted = toQString(item);
    if (const auto* standIn = dynamic_cast<const ListStandIn*>(widget())) {
        select(int(standIn->items.indexOf(wanted)));
        return;
    }
    const auto found = list(widget())->findItems(wanted, Qt::MatchExactly);
    select(found.isEmpty() ? -1 : list(widget())->row(found.first()));
}

}  // namespace ui
