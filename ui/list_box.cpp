// A list box on QListWidget.
#include "list_box.h"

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
    attach(widget, bounds);
}

void ListBox::addItem(const std::string& item) {
    list(widget())->addItem(toQString(item));
}

int ListBox::count() const {
    return list(widget())->count();
}

std::string ListBox::text() const {
    const QList<QListWidgetItem*> selected = list(widget())->selectedItems();
    return selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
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
