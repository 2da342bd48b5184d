// A list box on QListWidget.
#include "list_box.h"

#include <QApplication>
#include <QListWidget>

#include "form.h"
#include "qt_support.h"

namespace ui {
namespace {

QListWidget* list(QWidget* widget) {
    return static_cast<QListWidget*>(widget);
}

// Once an item is chosen the list always has one: a click or Ctrl+click only moves the choice.
class ChoiceList : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const auto flags = QListWidget::selectionCommand(index, event);
        if (!index.isValid() || flags == QItemSelectionModel::NoUpdate) return flags;
        return QItemSelectionModel::ClearAndSelect;
    }
};

}  // namespace

ListBox::ListBox(Form& form, std::string name, const Rect& bounds)
    : Control(form, std::move(name)) {
    auto* widget = new ChoiceList(form.surface());
    widget->setSelectionMode(QAbstractItemView::SingleSelection);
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
    if (m_prompt.empty()) return;
    const bool chosen = !selected.isEmpty();
    QPalette palette = items->palette();
    palette.setColor(QPalette::Text,
                     QApplication::palette().color(chosen ? QPalette::Active : QPalette::Disabled,
                                                   QPalette::Text));
    items->setPalette(palette);
    items->setToolTip(chosen ? QString() : toQString(m_prompt));
    items->setAccessibleDescription(chosen ? QString() : toQString(m_prompt));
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
    items->scrollToItem(items->item(index), QAbstractItemView::PositionAtTop);
}

void ListBox::choose(const std::string& item) {
    const auto found = list(widget())->findItems(toQString(item), Qt::MatchExactly);
    select(found.isEmpty() ? -1 : list(widget())->row(found.first()));
}

}  // namespace ui
