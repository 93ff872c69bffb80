// The frame painter, made cheaper, must still set exactly the pixels the first
// painter set. A frozen copy of that first painter is kept here as the reference
// rasterisation; frames of both are compared pixel by pixel over thousands of
// orientations (angle 0 and edge-on ones among them) and several cube colourings.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtTest>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "core/cube.h"
#include "ui/face_painter.h"
#include "core/geometry.h"

namespace ReferenceRasterisation {

// Frozen: do not optimise. One QPainter per frame, a QColor brush per sticker,
// each line drawn on its own.

QPoint At(ScreenPoint p) { return {p.X, p.Y}; }

QColor StickerColour(std::int32_t index) {
    const Rgb c = ColourOf(index);
    return {c.red, c.green, c.blue};
}

struct Quad {
    int column, row;
    std::array<std::array<int, 2>, 4> points;
};
constexpr std::array<Quad, 9> kQuads{{
    {1, 1, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}}},
    {2, 1, {{{1, 0}, {2, 0}, {2, 1}, {1, 1}}}},
    {3, 1, {{{3, 0}, {3, 1}, {2, 1}, {2, 0}}}},
    {1, 2, {{{0, 1}, {1, 1}, {1, 2}, {0, 2}}}},
    {2, 2, {{{1, 1}, {2, 1}, {2, 2}, {1, 2}}}},
    {3, 2, {{{3, 1}, {2, 1}, {2, 2}, {3, 2}}}},
    {1, 3, {{{0, 3}, {0, 2}, {1, 2}, {1, 3}}}},
    {2, 3, {{{1, 3}, {1, 2}, {2, 2}, {2, 3}}}},
    {3, 3, {{{2, 3}, {2, 2}, {3, 2}, {3, 3}}}},
}};

void PaintFace(QPainter& canvas, const ViewGeometry& geometry, const CubeFaces& cube, bool showMarker, int a, int b,
               int c, int d, int face) {
    const auto& R = geometry.RotatedCorners;
    if (IsFaceVisible(R[a].z, R[b].z, R[c].z, R[d].z)) {
        const auto& S = geometry.ScreenCorners;
        const FaceGrid G = FaceGridPoints(S[a], S[b], S[c], S[d]);
        const FaceStickers g = OrientedStickers(cube, face);
        for (const Quad& q : kQuads) {
            const QPoint points[4]{At(G(q.points[0][0], q.points[0][1])), At(G(q.points[1][0], q.points[1][1])),
                                   At(G(q.points[2][0], q.points[2][1])), At(G(q.points[3][0], q.points[3][1]))};
            canvas.setBrush(StickerColour(g(q.column, q.row)));
            canvas.drawPolygon(points, 4);
        }
        const QPoint outline[5]{At(S[a]), At(S[b]), At(S[c]), At(S[d]), At(S[a])};
        canvas.drawPolyline(outline, 5);
        canvas.drawLine(At(G(1, 0)), At(G(1, 3)));
        canvas.drawLine(At(G(2, 0)), At(G(2, 3)));
        canvas.drawLine(At(G(0, 1)), At(G(3, 1)));
        canvas.drawLine(At(G(0, 2)), At(G(3, 2)));
    }
    if (showMarker && face >= 1 && face <= 3) {
        const OriginMarker m = OriginMarkerPoints(geometry.ScreenCorners);
        canvas.drawLine(At(m.A), At(m.O));
        canvas.drawLine(At(m.O), At(m.B));
        canvas.drawLine(At(m.O), At(m.C));
    }
}

void ComposeFrame(QImage& frame, const QImage& background, const ViewGeometry& geometry, const CubeFaces& cube,
                  bool showMarker) {
    frame = background.copy();
    QPainter canvas(&frame);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    for (int face : FacePaintOrder) {
        const auto& k = FaceCorners[face - 1];
        ReferenceRasterisation::PaintFace(canvas, geometry, cube, showMarker, k[0], k[1], k[2], k[3], face);
    }
}

}  // namespace ReferenceRasterisation

namespace {

struct Angles {
    long double x, y, z;
};

// Quarter and eighth turns in every combination: angle 0, faces seen edge-on,
// corners pointing at the viewer; then what long runs of ticks reach, in tenths
// of a degree, at every speed; then arbitrary orientations.
std::vector<Angles> Orientations() {
    std::vector<Angles> all;
    const long double steps[]{0, 45, 90, 135, 180, 225, 270, -90, 360, -45};
    for (long double x : steps)
        for (long double y : steps)
            for (long double z : {0.0L, 90.0L, -45.0L, 180.0L}) all.push_back({x, y, z});
    std::mt19937 random(7);
    std::uniform_int_distribution<int> speed(-50, 50);
    for (int run = 0; run < 8; ++run) {
        const int sx = speed(random), sy = speed(random), sz = speed(random);
        Angles a{0, 0, 0};
        for (int tick = 0; tick < 150; ++tick) {
            a.x = a.x + static_cast<long double>(sx) / 10;
            a.y = a.y + static_cast<long double>(sy) / 10;
            a.z = a.z + static_cast<long double>(sz) / 10;
            all.push_back(a);
        }
    }
    std::uniform_real_distribution<double> any(-720, 720);
    for (int k = 0; k < 600; ++k) all.push_back({any(random), any(random), any(random)});
    return all;
}

QImage Background() {
    QImage image(444, 444, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
    painter.setBrush(QColor(0xFF, 0xFF, 0xFF));
    painter.drawRect(0, 0, 443, 443);
    return image;
}

CubeFaces Colouring(int kind) {
    CubeFaces cube;
    switch (kind) {
        case 0:
            FillStandardCube(cube);
            break;
        case 1:
            FillEmptyCube(cube);
            break;
        case 2: {  // every neighbour differs: a brush change before every sticker
            int n = 0;
            for (int f = 1; f <= 6; ++f)
                for (int c = 1; c <= 3; ++c)
                    for (int r = 1; r <= 3; ++r) cube(f, c, r) = (n++ * 5) % 7;
            break;
        }
        case 3: {  // values that never arrive from the program but must not misbehave
            int n = 0;
            for (int f = 1; f <= 6; ++f)
                for (int c = 1; c <= 3; ++c)
                    for (int r = 1; r <= 3; ++r) cube(f, c, r) = std::array{-1, 7, 3, 1000, 6, -2147483647 - 1}[n++ % 6];
            break;
        }
    }
    return cube;
}

}  // namespace

class TestFrameIdentity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameFramesAsReference_data() {
        QTest::addColumn<int>("colouring");
        QTest::addColumn<bool>("marker");
        QTest::newRow("solved cube, marker") << 0 << true;
        QTest::newRow("solved cube, no marker") << 0 << false;
        QTest::newRow("empty cube, marker") << 1 << true;
        QTest::newRow("every sticker differs from its neighbour") << 2 << true;
        QTest::newRow("out-of-range sticker values") << 3 << false;
    }

    void sameFramesAsReference() {
        QFETCH(int, colouring);
        QFETCH(bool, marker);
        const CubeFaces cube = Colouring(colouring);
        const QImage background = Background();
        // One frame picture for all ticks, as in the program: it is reused, not remade.
        QImage frame(444, 444, QImage::Format_RGB32);
        QImage expected;
        ViewGeometry geometry;
        InitCubeCorners(geometry.CubeCorners);
        const std::vector<Angles> orientations = Orientations();
        QVERIFY(orientations.size() >= 2000);
        int facesSeen = 0;
        for (const Angles& a : orientations) {
            ProjectCorners(BuildRotationMatrix(DegreesToRadians(a.x), DegreesToRadians(a.y), DegreesToRadians(a.z)),
                           geometry);
            ComposeFrame(frame, background, geometry, cube, marker);
            ReferenceRasterisation::ComposeFrame(expected, background, geometry, cube, marker);
            QCOMPARE(frame.format(), expected.format());
            for (int y = 0; y < 444; ++y) {
                if (std::memcmp(frame.constScanLine(y), expected.constScanLine(y), 444 * 4) == 0) continue;
                int x = 0;
                while (frame.pixel(x, y) == expected.pixel(x, y)) ++x;
                QFAIL(qPrintable(QString("angles %1, %2, %3: pixel (%4, %5) is %6, the reference has %7")
                                     .arg(static_cast<double>(a.x))
                                     .arg(static_cast<double>(a.y))
                                     .arg(static_cast<double>(a.z))
                                     .arg(x)
                                     .arg(y)
                                     .arg(frame.pixel(x, y), 8, 16, QChar('0'))
                                     .arg(expected.pixel(x, y), 8, 16, QChar('0'))));
            }
            for (const auto& k : FaceCorners) {
                const auto& R = geometry.RotatedCorners;
                facesSeen += IsFaceVisible(R[k[0]].z, R[k[1]].z, R[k[2]].z, R[k[3]].z);
            }
        }
        // The orientations must actually show faces, not only edge-on views.
        QVERIFY(facesSeen > 2 * static_cast<int>(orientations.size()));
    }
};

QTEST_MAIN(TestFrameIdentity)
#include "tst_frame_identity.moc"
