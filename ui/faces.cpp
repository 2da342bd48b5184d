// Stand-ins for the windows' faces.
#include "faces.h"

#include <QFont>
#include <QStringList>

namespace ui {

void installFaces() {
    // Liberation Sans: the narrow metrics of the classic Windows sans faces, and Cyrillic.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The About window's script face.
    QFont::insertSubstitution(QStringLiteral("Pristina"), QStringLiteral("Dancing Script"));
}

}  // namespace ui
