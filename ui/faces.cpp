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
}

QStringList drawnFaces(const std::string& face) {
    // Liberation Sans: the narrow metrics of the classic Windows sans faces, and Cyrillic.
    if (face == "MS Sans Serif")
        return {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    if (face == "Courier New")
        return {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")};
    // The About window's script face.
    if (face == "Pristina") return {QStringLiteral("Dancing Script")};
    return {QString::fromStdString(face)};
}

}  // namespace ui
