// Renders the application icon from its SVG into the hicolor PNG sizes, at build time:
//   render_icons ICON.svg SMALL.svg OUTPUT_DIR APP_ID SIZE...
// writes OUTPUT_DIR/hicolor/<size>x<size>/apps/APP_ID.png for each size, for the desktop, and
// OUTPUT_DIR/window/<size>x<size>.argb, the same pixels raw (premultiplied ARGB32 in this
// machine's byte order), for the window's icon, which the program then makes without an image
// reader. Sizes below 32 come from SMALL.svg, the same picture with strokes thick enough to
// stay sharp at 16 pixels. Uses Qt's own SVG renderer, so the program needs no SVG support
// when it runs.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: render_icons ICON.svg SMALL.svg OUTPUT_DIR APP_ID SIZE...\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QSvgRenderer large(QString::fromLocal8Bit(argv[1]));
    QSvgRenderer small(QString::fromLocal8Bit(argv[2]));
    if (!large.isValid() || !small.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    const QString output = QString::fromLocal8Bit(argv[3]);
    const QString id = QString::fromLocal8Bit(argv[4]);
    for (int i = 5; i < argc; ++i) {
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "render_icons: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            (size < 32 ? small : large).render(&painter, QRectF(0, 0, size, size));
        }
        const QString folder = QStringLiteral("%1/hicolor/%2x%2/apps").arg(output).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, id);
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
        const QString rawFolder = output + QStringLiteral("/window");
        QFile raw(QStringLiteral("%1/%2x%2.argb").arg(rawFolder).arg(size));
        const auto bytes = qint64(image.sizeInBytes());
        if (!QDir().mkpath(rawFolder) || !raw.open(QIODevice::WriteOnly) ||
            raw.write(reinterpret_cast<const char*>(image.constBits()), bytes) != bytes) {
            std::fprintf(stderr, "render_icons: cannot write %s\n", qPrintable(raw.fileName()));
            return 1;
        }
    }
    return 0;
}
