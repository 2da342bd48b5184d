// The faces the windows ask for by name, and what stands in for them where the system
// lacks them. Called once the QApplication exists; calling it again changes nothing.
#pragma once

#include <QStringList>
#include <string>

namespace ui {

void installFaces();

// The faces a window's named face is drawn with, first choice first: the ones the program
// ships and measures, never a system face of the same name (Windows' "MS Sans Serif" is a
// bitmap face of a few sizes, and its "Courier New" has other metrics).
QStringList drawnFaces(const std::string& face);

}  // namespace ui
