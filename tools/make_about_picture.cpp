// Draws the about window's picture and the program icons: our own cube,
// a few slices turned, seen from above the front-right corner.
//
// make_about_picture <about picture.png> <icon theme folder>
// writes the picture, <folder>/hicolor/<N>x<N>/apps/vardel-cube.png and
// <folder>/hicolor/scalable/apps/vardel-cube.svg.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/cube.h"
#include "core/turns.h"

namespace {

// A solved cube with three turns, so the visible faces show several colours.
CubeFaces PictureCube() {
    CubeFaces cube;
    FillStandardCube(cube);
    TurnSlice(cube, 1, 3, 1, 1);
    TurnSlice(cube, 2, 1, 1, 0);
    TurnSlice(cube, 3, 1, 1, 1);
    return cube;
}

QColor Shaded(std::int32_t sticker, double light) {
    const Rgb c = ColourOf(sticker);
    return QColor::fromRgbF(c.red / 255.0 * light, c.green / 255.0 * light, c.blue / 255.0 * light);
}

struct Sticker {
    QPolygonF corners;
    QColor fill;
};

// Isometric cube of edge 3*unit whose top corner lies at `top`. Face 3 is the
// left front face, face 4 the right one and face 5 the top, as they meet in the net.
std::vector<Sticker> CubeStickers(const CubeFaces& cube, QPointF top, double unit) {
    const double c30 = std::cos(M_PI / 6) * unit, s30 = std::sin(M_PI / 6) * unit;
    const QPointF a(c30, s30);   // to the right and down
    const QPointF b(-c30, s30);  // to the left and down
    const QPointF down(0, unit);
    const QPointF front = top + 3 * a + 3 * b;  // the corner nearest the viewer, at the top

    std::vector<Sticker> out;
    const auto sticker = [&](QPointF origin, QPointF across, QPointF along, QColor fill) {
        out.push_back({QPolygonF{origin, origin + across, origin + across + along, origin + along}, fill});
    };
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) {
            sticker(top + x * a + y * b, a, b, Shaded(cube(5, x + 1, y + 1), 1.0));
            sticker(top + 3 * b + x * a + y * down, a, down, Shaded(cube(3, x + 1, y + 1), 0.85));
            sticker(front - x * b + y * down, -b, down, Shaded(cube(4, x + 1, y + 1), 0.7));
        }
    return out;
}

const QColor kOutline(10, 10, 10);

void DrawCube(QPainter& p, const CubeFaces& cube, QPointF top, double unit, double outline) {
    p.setPen(QPen(kOutline, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const Sticker& s : CubeStickers(cube, top, unit)) {
        p.setBrush(s.fill);
        p.drawPolygon(s.corners);
    }
}

// The same drawing as a scalable icon, on a 256-unit canvas like the largest PNG.
bool WriteSvgIcon(const QString& folder, const CubeFaces& cube) {
    const double size = 256, unit = size * 0.155;
    QString svg = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
        "<title>Vardel Cube</title>\n"
        "<g stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\" stroke-linecap=\"round\">\n")
                      .arg(kOutline.name())
                      .arg(size / 48.0, 0, 'f', 3);
    for (const Sticker& s : CubeStickers(cube, QPointF(size / 2.0, (size - 6 * unit) / 2.0), unit)) {
        QString points;
        for (const QPointF& c : s.corners) points += QStringLiteral("%1,%2 ").arg(c.x(), 0, 'f', 2).arg(c.y(), 0, 'f', 2);
        svg += QStringLiteral("<polygon fill=\"%1\" points=\"%2\"/>\n").arg(s.fill.name(), points.trimmed());
    }
    svg += QStringLiteral("</g>\n</svg>\n");
    const QString dir = folder + QStringLiteral("/hicolor/scalable/apps");
    QFile file(dir + QStringLiteral("/vardel-cube.svg"));
    return QDir().mkpath(dir) && file.open(QIODevice::WriteOnly) && file.write(svg.toUtf8()) == svg.toUtf8().size();
}

bool WriteAboutPicture(const QString& path, const CubeFaces& cube) {
    // The picture area's size; the labels to its right read over its dark ground.
    QImage image(385, 321, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 385, 321);
    ground.setColorAt(0, QColor(8, 8, 24));
    ground.setColorAt(1, QColor(40, 12, 48));
    p.fillRect(image.rect(), ground);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = 42;
    DrawCube(p, cube, QPointF(135, 160 - 3 * unit), unit, 3);
    p.end();
    return image.save(path, "PNG");
}

bool WriteIcon(const QString& folder, int size, const CubeFaces& cube) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = size * 0.155;
    DrawCube(p, cube, QPointF(size / 2.0, (size - 6 * unit) / 2.0), unit, std::max(1.0, size / 48.0));
    p.end();
    const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
    return QDir().mkpath(dir) && image.save(dir + "/vardel-cube.png", "PNG");
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_about_picture <about picture.png> <icon folder>\n");
        return 2;
    }
    const CubeFaces cube = PictureCube();
    const QString picture = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(QFileInfo(picture).absolutePath()) || !WriteAboutPicture(picture, cube)) {
        std::fprintf(stderr, "make_about_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    for (int size : {16, 32, 48, 64, 128, 256})
        if (!WriteIcon(QString::fromLocal8Bit(argv[2]), size, cube)) {
            std::fprintf(stderr, "make_about_picture: cannot write the %d pixel icon\n", size);
            return 1;
        }
    if (!WriteSvgIcon(QString::fromLocal8Bit(argv[2]), cube)) {
        std::fprintf(stderr, "make_about_picture: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
