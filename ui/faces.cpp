// Stand-ins for the windows' faces.
#include "faces.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <algorithm>

namespace ui {

void installFaces() {
    // Faces the program carries (on Windows, which may lack them), once. The plain face
    // first: Qt falls back on the faces in the order they came for characters that a
    // box's own face lacks, and a script face there would turn them into handwriting.
    static const bool added = [] {
        QStringList files = QDir(QStringLiteral(":/fonts")).entryList(QDir::Files);
        std::stable_partition(files.begin(), files.end(), [](const QString& file) {
            return file.startsWith(QLatin1String("LiberationSans-"));
        });
        for (const QString& file : files)
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + file);
        return true;
    }();
    (void)added;
    // Liberation Sans: the narrow metrics of the classic Windows sans faces, and Cyrillic.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    // The About window's script face.
    QFont::insertSubstitution(QStringLiteral("Pristina"), QStringLiteral("Dancing Script"));
}

}  // namespace ui
