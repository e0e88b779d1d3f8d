// Draws the program's icon at the sizes the program and the desktop use:
//   cmake --build build --target verbanto_draw_icon
//   build/verbanto_draw_icon src/app/resources
// A teal tile with a speech bubble holding a "V" with an accent: a word of
// another language about to be learnt.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

static QImage draw(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    // The tile.
    QLinearGradient tile(0, 0, 0, 256);
    tile.setColorAt(0, QColor(0, 150, 150));
    tile.setColorAt(1, QColor(0, 104, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    // The speech bubble with its tail.
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(36, 44, 184, 136), 40, 40);
    QPainterPath tail;
    tail.moveTo(72, 168);
    tail.lineTo(58, 216);
    tail.lineTo(118, 176);
    tail.closeSubpath();
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(bubble.united(tail));

    // The letter V and its accent.
    QPainterPath v;
    v.moveTo(86, 82);
    v.lineTo(110, 82);
    v.lineTo(128, 138);
    v.lineTo(146, 82);
    v.lineTo(170, 82);
    v.lineTo(140, 162);
    v.lineTo(116, 162);
    v.closeSubpath();
    p.setBrush(QColor(0, 112, 116));
    p.drawPath(v);
    QPainterPath accent;
    accent.moveTo(136, 54);
    accent.lineTo(160, 54);
    accent.lineTo(138, 74);
    accent.lineTo(122, 74);
    accent.closeSubpath();
    p.setBrush(QColor(240, 140, 30));
    p.drawPath(accent);
    p.end();
    return image;
}

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = folder + QStringLiteral("/verbanto-%1.png").arg(size);
        if (!draw(size).save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
