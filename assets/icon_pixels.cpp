// A build tool: the pixels of a PNG as the program's icon engine takes them, premultiplied
// 32-bit ARGB rows, one after the other, in the machine's byte order. A window shown with
// them decodes nothing.
#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels PNG OUTPUT\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile output(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || !output.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "icon_pixels: cannot read %s or write %s\n", argv[1], argv[2]);
        return 1;
    }
    const qint64 row = qint64(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y) {
        if (output.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) != row) {
            std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return output.flush() ? 0 : 1;
}
