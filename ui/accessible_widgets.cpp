// Widgets as screen readers get them where Qt's own answers fall short: one-line text
// fields with whole attribute runs, the colour chooser's cells by name.
#include "accessible_widgets.h"

#include <QAccessibleWidget>
#include <QColorDialog>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QValidator>
#include <functional>
#include <vector>

namespace ui {
namespace {

// The text of a line edit, as Qt's QAccessibleLineEdit gives it, but for the attributes.
class LineText : public QAccessibleTextInterface, public QAccessibleEditableTextInterface {
public:
    // One run over the whole text: a line edit has one font and one colour.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        const int length = characterCount();
        // An offset equal to the length is the caret's place after the last character and still
        // belongs to the run: for "abc", 3 gives 0 to 3, while 4 gives -1 and -1.
        if (offset < 0 || offset > length) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        *startOffset = 0;
        *endOffset = length;
        // The empty string names no attributes; the answer lies in the two offsets.
        return QString();
    }

    // The true length is told even when the field hides its text, and text() then gives nothing
    // for any range.
    int characterCount() const override { return edit()->text().size(); }
    int cursorPosition() const override { return edit()->cursorPosition(); }
    void setCursorPosition(int position) override { edit()->setCursorPosition(position); }

    QString text(int startOffset, int endOffset) const override {
        // Hidden text is withheld here, which also covers characterRect(), since it reads its
        // character through this method.
        if (startOffset > endOffset || !echoed()) return QString();
        // mid() takes a length, not an end, and stops at the end of the text if the range runs
        // past it.
        return edit()->text().mid(startOffset, endOffset - startOffset);
    }

    int selectionCount() const override { return edit()->hasSelectedText() ? 1 : 0; }
    // A line edit has at most one selection, index 0. Another index gives 0 and 0; index 0 with
    // nothing selected gives -1 and -1, because selectionStart() is then -1.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0) return;
        *startOffset = edit()->selectionStart();
        *endOffset = *startOffset + edit()->selectedText().size();
    }
    // With room for one selection only, adding one replaces what was selected.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // The line edit wants a start and a length: 2 to 5 becomes start 2, length 3.
        if (selectionIndex == 0) edit()->setSelection(startOffset, endOffset - startOffset);
    }

    // Measured from the caret, the one position the line edit tells outside Qt: the text
    // is laid out on one line, unshaped for the program's own characters.
    QRect characterRect(int offset) const override {
        const QString character = text(offset, offset + 1);
        // No character at this offset, or one that must not be shown, gives a null rectangle.
        if (character.isEmpty()) return QRect();
        const QLineEdit* line = edit();
        const QFontMetrics metrics(line->font());
        const QString all = line->text();
        // Qt's caret rectangle starts five pixels before the caret.
        const QRect caret = line->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // The distance from the caret is the difference of two text widths. With the caret
        // rectangle at 45, the caret after 3 characters of 7 pixels each, and offset 1, x is 45 +
        // 5 + 7 - 21 = 36. Starting from the caret also accounts for a text scrolled sideways in
        // its field.
        const int x = caret.x() + 5 + metrics.horizontalAdvance(all.left(offset)) -
                      metrics.horizontalAdvance(all.left(line->cursorPosition()));
        const QRect rect(x, line->textMargins().top(), metrics.horizontalAdvance(character),
                         metrics.height());
        // Accessibility rectangles are in screen coordinates, while everything above is in the
        // widget's own.
        return rect.translated(line->mapToGlobal(QPoint(0, 0)));
    }

    // The point arrives in screen coordinates and has to be made local before the line edit can
    // place it.
    int offsetAtPoint(const QPoint& point) const override {
        return edit()->cursorPositionAt(edit()->mapFromGlobal(point));
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override {
        // A field that hides its text answers "nothing found" before a word or line is looked for.
        // textAfterOffset() and textAtOffset() do the same.
        if (!echoed()) return none(startOffset, endOffset);
        // The base class does the search for boundaries; the special caret offset is turned into a
        // real position first.
        return QAccessibleTextInterface::textBeforeOffset(caretFor(offset), boundaryType,
                                                          startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override {
        if (!echoed()) return none(startOffset, endOffset);
        return QAccessibleTextInterface::textAfterOffset(caretFor(offset), boundaryType,
                                                         startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override {
        if (!echoed()) return none(startOffset, endOffset);
        return QAccessibleTextInterface::textAtOffset(caretFor(offset), boundaryType, startOffset,
                                                      endOffset);
    }

    void scrollToSubstring(int startIndex, int endIndex) override {
        // Each move scrolls the field until the caret is visible. The start comes last, so it is
        // the end that stays in view when the range is wider than the field. The user's caret is
        // left at startIndex.
        edit()->setCursorPosition(endIndex);
        edit()->setCursorPosition(startIndex);
    }

    void deleteText(int startOffset, int endOffset) override {
        // The three edits build the whole new text and set it at once, so the caret goes to the
        // end and the undo history is cleared. Offsets become lengths: removing 2 to 4 from
        // "abcdef" takes two characters and leaves "abef".
        edit()->setText(edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override {
        edit()->setText(edit()->text().insert(offset, text));
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        // Replacing 1 to 3 of "abcd" with "X" gives "aXd"; equal offsets replace nothing and so
        // insert.
        edit()->setText(edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

protected:
    // Subclasses say which line edit is meant. It is asked for on every call and used without a
    // null check, so a subclass whose field can be missing has to report that through isValid().
    virtual QLineEdit* edit() const = 0;

private:
    // Only the normal mode counts as shown; a field that echoes just while being edited is treated
    // as hidden throughout.
    bool echoed() const { return edit()->echoMode() == QLineEdit::Normal; }
    // -2 stands for the caret.
    int caretFor(int offset) const { return offset == -2 ? cursorPosition() : offset; }
    static QString none(int* startOffset, int* endOffset) {
        *startOffset = *endOffset = -1;
        return QString();
    }
};

// The widget part comes from Qt's QAccessibleWidget and the text part from LineText, which reaches
// the field through edit().
class AccessibleLineEdit : public QAccessibleWidget, public LineText {
public:
    explicit AccessibleLineEdit(QLineEdit* line)
        : QAccessibleWidget(line, QAccessible::EditableText) {
        // Objects connected to these signals are reported as controlled by this field. The
        // signatures are plain text, so a misspelt one is not caught when compiling.
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    QString text(QAccessible::Text t) const override {
        QString shown;
        // The value follows what is seen on the screen: the text itself, one star for each
        // character, or nothing where the field shows nothing.
        if (t == QAccessible::Value) {
            if (edit()->echoMode() == QLineEdit::Normal)
                shown = edit()->text();
            else if (edit()->echoMode() != QLineEdit::NoEcho)
                shown = QString(edit()->text().size(), QLatin1Char('*'));
        }
        // The base class answers for the other kinds of text and for an empty value. The
        // placeholder serves as description only if no other was set.
        if (shown.isEmpty()) shown = QAccessibleWidget::text(t);
        if (shown.isEmpty() && t == QAccessible::Description) shown = edit()->placeholderText();
        return shown;
    }

    void setText(QAccessible::Text t, const QString& text) override {
        if (t != QAccessible::Value) {
            QAccessibleWidget::setText(t, text);
            return;
        }
        // A copy, because validate() takes its text by reference and may correct it; the corrected
        // form is what gets set.
        QString changed = text;
        if (const QValidator* validator = edit()->validator()) {
            int position = 0;
            // Unfinished input is refused as well as wrong input, without a message: with a
            // validator for 10 to 99, "1" is only intermediate and leaves the field unchanged.
            if (validator->validate(changed, position) != QValidator::Acceptable) return;
        }
        edit()->setText(changed);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = edit()->isReadOnly();
        // The same test as echoed(), so a field reported as a password field is exactly one whose
        // text is withheld.
        state.passwordEdit = edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast must name the interface's own base class. Each base lies at a different address
        // within the object, and a void* cannot be adjusted afterwards, so returning plain this
        // would hand out a wrong pointer.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

protected:
    // The cast holds because the constructor accepts nothing but a QLineEdit.
    QLineEdit* edit() const override { return static_cast<QLineEdit*>(widget()); }
};

// A spin box reads as its field, with its value besides.
class AccessibleSpinBox : public QAccessibleWidget,
                          public QAccessibleValueInterface,
                          public LineText {
public:
    // The signal is passed in because the two kinds of box differ in its argument, int or double;
    // it has to fit the box given.
    AccessibleSpinBox(QAbstractSpinBox* box, const char* valueChanged)
        : QAccessibleWidget(box, QAccessible::SpinBox) {
        addControllingSignal(QLatin1String(valueChanged));
    }

    // The methods of LineText use edit() unchecked, so a box without a field must not count as
    // valid.
    bool isValid() const override { return QAccessibleWidget::isValid() && edit(); }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Value) return QAccessibleWidget::text(t);
        // For a decimal box this gives the number in the box's own format without prefix or
        // suffix; text(), used for the whole-number box, includes them.
        if (const auto* decimal = qobject_cast<const QDoubleSpinBox*>(box()))
            return decimal->textFromValue(decimal->value());
        return box()->text();
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // Properties are read by name because QAbstractSpinBox has no value of its own. One class thus
    // serves both boxes, and the QVariant carries an int or a double as the box does.
    QVariant currentValue() const override { return box()->property("value"); }
    // Setting the property goes through the box's setValue(), which keeps the value between
    // minimum and maximum.
    void setCurrentValue(const QVariant& value) override { box()->setProperty("value", value); }
    QVariant maximumValue() const override { return box()->property("maximum"); }
    QVariant minimumValue() const override { return box()->property("minimum"); }
    QVariant minimumStepSize() const override { return box()->property("stepSize"); }

protected:
    // The box's own field, which a subclass may have replaced.
    QLineEdit* edit() const override {
        // Only direct children are searched, so a line edit nested deeper in the box is not taken
        // for its field.
        return box()->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }

private:
    QAbstractSpinBox* box() const { return static_cast<QAbstractSpinBox*>(widget()); }
};

// A colour as people name it, and its exact value: "тёмно-синий, #000080".
QString colourName(const QColor& colour) {
    const int hue = colour.hslHue();  // -1 for greys
    const int saturation = colour.hslSaturation();
    const int lightness = colour.lightness();
    const QString value = colour.name().toUpper();
    // Hue means little in a faint colour, so saturation below 40 of 255 is also named as a grey.
    // #808080 has no hue and lightness 128, which gives "серый, #808080".
    if (hue < 0 || saturation < 40) {
        const char* grey = lightness >= 240   ? "белый"
                           : lightness >= 170 ? "светло-серый"
                           : lightness >= 100 ? "серый"
                           : lightness >= 30  ? "тёмно-серый"
                                              : "чёрный";
        return QString::fromUtf8(grey) + QStringLiteral(", ") + value;
    }
    struct Family {
        int below;  // hue, in degrees
        const char* name;
    };
    // The bounds must rise, since the first one above the hue wins. Red stands at both ends
    // because the hue circle closes there, and 361 ends the search, as a hue is at most 359. For
    // #000080 the hue is 240, which falls under 250, and lightness 64 adds "тёмно-".
    static constexpr Family kFamilies[] = {
        {15, "красный"},     {40, "оранжевый"},  {65, "жёлтый"},     {80, "жёлто-зелёный"},
        {160, "зелёный"},    {185, "бирюзовый"}, {210, "голубой"},   {250, "синий"},
        {280, "фиолетовый"}, {320, "пурпурный"}, {345, "малиновый"}, {361, "красный"}};
    const Family* family = kFamilies;
    while (hue >= family->below) ++family;
    // Brown has to be tested before the general dark case: #8B4513 has hue 25 and lightness 79 and
    // would otherwise become a dark orange.
    QString name = QString::fromUtf8(family->name);
    // Dark orange is what people call brown.
    if (lightness < 110 && family->below == 40)
        name = QStringLiteral("коричневый");
    else if (lightness < 100)
        name.prepend(QStringLiteral("тёмно-"));
    else if (lightness > 170)
        name.prepend(QStringLiteral("светло-"));
    return name + QStringLiteral(", ") + value;
}

// Qt's colour chooser draws its basic and its custom colours each as one widget that tells
// nothing of its cells: the arrows move between colours in silence. Here each cell is an
// item named by its colour, and moving to one says so. The wells are Qt's own: their
// layout (eight columns, filled down each column, the basic colours' well made first)
// is Qt 6's, and the colours are read from QColorDialog.
class ColourWell;

// A cell keeps only its well and its index; name, place and state are worked out at each question,
// so a changed custom colour is read with its new name. The methods that need the well are defined
// after ColourWell, once that type is complete.
class ColourCell : public QAccessibleInterface {
public:
    ColourCell(ColourWell& well, int index) : m_well(well), m_index(index) {}
    int index() const { return m_index; }

    bool isValid() const override;
    // No QObject stands behind a cell, so Qt knows it only by the id it gets when
    // ColourWell::child() registers it.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override;

private:
    // A plain reference is enough, because the well deletes its cells in its own destructor.
    ColourWell& m_well;
    int m_index;
};

// Hears the well move its current cell; Qt's well tells it by an old-style signal only.
class CurrentCellWatch : public QObject {
    Q_OBJECT
public:
    // A QObject of its own is needed, since accessible interfaces are not QObjects and cannot have
    // slots. The connection is made by signature text because the well's class is private to Qt.
    CurrentCellWatch(QObject* well, std::function<void(int, int)> moved)
        : m_moved(std::move(moved)) {
        connect(well, SIGNAL(currentChanged(int, int)), this, SLOT(changed(int, int)));
    }

private slots:
    void changed(int row, int column) { m_moved(row, column); }

private:
    std::function<void(int, int)> m_moved;
};

// Reports a well as a list of cells. Indexes run down the columns, index = row + column * rows(),
// and colour(), cellRect(), isSelected() and moved() must all keep to that order.
class ColourWell : public QAccessibleWidget {
public:
    static constexpr int kColumns = 8;

    // The basic well has 6 rows of 8, 48 cells; the custom one has as many as the dialog reports.
    // The slots start as null, and child() fills them when first asked.
    ColourWell(QWidget* well, bool basic)
        : QAccessibleWidget(well, QAccessible::List),
          m_basic(basic),
          m_cells(static_cast<std::size_t>(basic ? 6 * kColumns : QColorDialog::customCount()),
                  nullptr),
          m_watch(well, [this](int row, int column) { moved(row, column); }) {}

    ~ColourWell() override {
        // Registered interfaces belong to Qt's accessibility cache, so they are deleted through it
        // by id and not with delete. Cells nobody asked for were never made.
        for (ColourCell* cell : m_cells)
            if (cell) QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(cell));
    }

    int rows() const { return static_cast<int>(m_cells.size()) / kColumns; }
    QWidget* well() const { return widget(); }

    QColor colour(int index) const {
        return m_basic ? QColorDialog::standardColor(index) : QColorDialog::customColor(index);
    }

    // The cell's place in the widget: a grid of equal cells from its top left.
    QRect cellRect(int index) const {
        // The size hint measures the grid itself, which stays the same when the widget is given
        // more room than it needs.
        const QSize grid = widget()->sizeHint();
        const QSize cell(grid.width() / kColumns, grid.height() / rows());
        // In the basic well with its 6 rows, index 13 is column 13 / 6 = 2 and row 13 % 6 = 1.
        return QRect(QPoint(index / rows() * cell.width(), index % rows() * cell.height()), cell);
    }

    bool isCurrent(int index) const { return index == m_current; }
    bool isSelected(int index) const {
        const int row = widget()->property("selectedRow").toInt();
        const int column = widget()->property("selectedColumn").toInt();
        // A negative row or column means that nothing is selected. Without the check, row -1 in
        // column 1 of 6 rows would come out as index 5, a real cell.
        return row >= 0 && column >= 0 && row + column * rows() == index;
    }

    int childCount() const override { return static_cast<int>(m_cells.size()); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) return nullptr;
        // A reference to the slot, so that the assignment below stores the new cell in the vector.
        // Later calls then return the same object under the same id.
        ColourCell*& cell = m_cells[static_cast<std::size_t>(index)];
        if (!cell) {
            // child() is const in Qt's interface, but the cell needs a well it can refer to
            // without const; m_cells is mutable for the same reason.
            cell = new ColourCell(const_cast<ColourWell&>(*this), index);
            QAccessible::registerAccessibleInterface(cell);
        }
        return cell;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            if (m_cells[i] == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // The point comes in screen coordinates, and cellRect() works in the widget's. A point
        // beside the grid finds no cell.
        const QPoint at = widget()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (cellRect(i).contains(at)) return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        return widget()->hasFocus() ? child(m_current) : nullptr;
    }

private:
    void moved(int row, int column) {
        if (row < 0 || column < 0) return;
        // Remembered even without focus, so that focusChild() names the right cell once the well
        // gets it.
        m_current = row + column * rows();
        if (!widget()->hasFocus()) return;
        // The event is raised for the cell and not for the well: this is what makes a screen
        // reader speak the colour's name when an arrow key moves.
        QAccessibleEvent event(child(m_current), QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }

    bool m_basic;
    mutable std::vector<ColourCell*> m_cells;
    CurrentCellWatch m_watch;
    int m_current = 0;
};

bool ColourCell::isValid() const {
    return m_well.isValid();
}

QWindow* ColourCell::window() const {
    return m_well.window();
}

QAccessibleInterface* ColourCell::parent() const {
    return &m_well;
}

QString ColourCell::text(QAccessible::Text t) const {
    // Only the name is given; other kinds of text are empty.
    return t == QAccessible::Name ? colourName(m_well.colour(m_index)) : QString();
}

QRect ColourCell::rect() const {
    const QRect local = m_well.cellRect(m_index);
    // Only the corner needs mapping to the screen; the size stays as it is.
    return QRect(m_well.well()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::State ColourCell::state() const {
    QAccessible::State state;
    state.focusable = true;
    state.selectable = true;
    // Focus and selection are separate: the arrows move the current cell, while the selected one
    // is what the well's properties say.
    state.focused = m_well.well()->hasFocus() && m_well.isCurrent(m_index);
    state.selected = m_well.isSelected(m_index);
    state.invisible = !m_well.well()->isVisible();
    return state;
}

}  // namespace

// Has the form of a QAccessible factory: a null answer leaves the object to other factories and to
// Qt itself.
QAccessibleInterface* colourWellAccessible(const QString& className, QObject* object) {
    if (className != QLatin1String("QWellArray")) return nullptr;
    auto* well = qobject_cast<QWidget*>(object);
    // Only a well placed directly in a QColorDialog is taken, as the cells' colours are read from
    // that class.
    auto* dialog = well ? qobject_cast<QColorDialog*>(well->parentWidget()) : nullptr;
    if (!dialog) return nullptr;
    QWidget* first = nullptr;
    // Children are listed in the order they were made, so the first well found is the basic one;
    // its twin is then treated as the custom colours.
    for (QObject* child : dialog->children())
        if (child->inherits("QWellArray")) {
            first = static_cast<QWidget*>(child);
            break;
        }
    return new ColourWell(well, well == first);
}

// Qt asks with the class name of the object and then with those of its base classes, so a subclass
// of these widgets is served too when its turn comes to the base name. The cast confirms that the
// object really is of that type.
QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QLineEdit"))
        if (auto* line = qobject_cast<QLineEdit*>(object)) return new AccessibleLineEdit(line);
    if (className == QLatin1String("QSpinBox"))
        if (auto* box = qobject_cast<QSpinBox*>(object))
            return new AccessibleSpinBox(box, "valueChanged(int)");
    if (className == QLatin1String("QDoubleSpinBox"))
        if (auto* box = qobject_cast<QDoubleSpinBox*>(object))
            return new AccessibleSpinBox(box, "valueChanged(double)");
    return nullptr;
}

}  // namespace ui

#include "accessible_widgets.moc"
