// What screen readers get of the widgets where Qt's own answers fall short; the windows'
// accessibility factory asks these first. Used inside ui/ only.
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace ui {

// Every one-line text field in the program (its own boxes, the fields of Qt's input box and
// colour chooser): Qt's own interface, but with text attribute runs that cover the text.
// Qt 6.4 answers a run of no length at every offset, and a screen reader that builds its
// line from the runs (Orca) reads the line one character short. For a QLineEdit, QSpinBox
// or QDoubleSpinBox; nullptr for anything else, or for a subclass Qt knows by its own name.
QAccessibleInterface* lineEditAccessible(const QString& className, QObject* object);

// A colour well of Qt's colour chooser (its basic or custom colours): a list of cells named
// by their colours; nullptr for anything else.
QAccessibleInterface* colourWellAccessible(const QString& className, QObject* object);

// A point of an option button: a picture named by what it shows; nullptr for anything else.
QAccessibleInterface* optionButtonAccessible(QObject* object);

}  // namespace ui
