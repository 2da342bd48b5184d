// The faces the windows ask for by name, and what stands in for them where the system
// lacks them. Called once the QApplication exists; calling it again changes nothing.
#pragma once

namespace ui {

void installFaces();

}  // namespace ui
