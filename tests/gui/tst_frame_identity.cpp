// The frame painter, made cheaper, must still set exactly the pixels the first
// painter set. A frozen copy of that first painter, all QPainter, is kept here as
// the reference rasterisation; frames of both are compared pixel by pixel over
// 36,600 orientations (angle 0, edge-on views, long runs of ticks), four cube
// colourings, with and without the origin marker, frame after frame as the
// window composes them, and what changes between frames must lie inside the
// rectangle the composer reports.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <vector>

#include "core/cube.h"
#include "ui/face_painter.h"
#include "core/geometry.h"
#include "core/layer_turn.h"
#include "ui/frame_raster.h"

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
// of a degree, at speeds from slow to full; then arbitrary orientations.
// 400 + 30 * 1200 + 200 = 36,600.
std::vector<Angles> Orientations() {
    std::vector<Angles> all;
    const long double steps[]{0, 45, 90, 135, 180, 225, 270, -90, 360, -45};
    for (long double x : steps)
        for (long double y : steps)
            for (long double z : {0.0L, 90.0L, -45.0L, 180.0L}) all.push_back({x, y, z});
    std::mt19937 random(7);
    std::uniform_int_distribution<int> speed(-50, 50);
    for (int run = 0; run < 30; ++run) {
        const int sx = speed(random), sy = speed(random), sz = run % 5 == 0 ? 0 : speed(random);
        Angles a{0, 0, 0};
        for (int tick = 0; tick < 1200; ++tick) {
            a.x = a.x + static_cast<long double>(sx) / 10;
            a.y = a.y + static_cast<long double>(sy) / 10;
            a.z = a.z + static_cast<long double>(sz) / 10;
            all.push_back(a);
        }
    }
    std::uniform_real_distribution<double> any(-720, 720);
    for (int k = 0; k < 200; ++k) all.push_back({any(random), any(random), any(random)});
    return all;
}

// Every orientation in a normal build; under AddressSanitizer, which runs this
// many times slower here, every eighth. VARDEL_FRAME_SWEEP_STRIDE overrides both.
int SweepStride() {
    if (const char* s = std::getenv("VARDEL_FRAME_SWEEP_STRIDE")) return std::max(1, std::atoi(s));
#if defined(__SANITIZE_ADDRESS__)
    return 8;
#else
    return 1;
#endif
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
        case 2: {  // every neighbour differs: a colour change before every sticker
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

Matrix4 ViewMatrix(const Angles& a) {
    return BuildRotationMatrix(DegreesToRadians(a.x), DegreesToRadians(a.y), DegreesToRadians(a.z));
}

void Project(ViewGeometry& geometry, const Angles& a) { ProjectCorners(ViewMatrix(a), geometry); }

// A layer of every kind in turn (nine slices, a wide turn, the whole cube), at
// angles that sweep through a quarter turn either way and past a half.
LayerPose PoseFor(std::size_t k) {
    const int kind = static_cast<int>(k % 15);
    const int dimension = kind % 3 + 1;
    const int group = kind / 3;  // 0..2 one slice, 3 a wide turn, 4 the whole cube
    const int first = group < 3 ? group + 1 : group == 3 ? 2 : 1;
    const int last = group < 3 ? group + 1 : 3;
    const long double angle = (static_cast<long double>(k % 37) - 18) / 18 * 3.3L;
    return {dimension, first, last, angle == 0 ? 0.01L : angle};
}

QString Describe(const Angles& a) {
    return QString("angles %1, %2, %3").arg(static_cast<double>(a.x)).arg(static_cast<double>(a.y)).arg(static_cast<double>(a.z));
}

// Empty when equal; else the first differing pixel.
QString FirstDifference(const QImage& frame, const QImage& expected) {
    for (int y = 0; y < 444; ++y) {
        if (std::memcmp(frame.constScanLine(y), expected.constScanLine(y), 444 * 4) == 0) continue;
        int x = 0;
        while (frame.pixel(x, y) == expected.pixel(x, y)) ++x;
        return QString("pixel (%1, %2) is %3, the reference has %4")
            .arg(x)
            .arg(y)
            .arg(frame.pixel(x, y), 8, 16, QChar('0'))
            .arg(expected.pixel(x, y), 8, 16, QChar('0'));
    }
    return {};
}

// Empty when the two frames agree everywhere outside `changed`.
QString ChangeOutside(const QImage& now, const QImage& before, const QRect& changed) {
    for (int y = 0; y < 444; ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(now.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const bool inside = y >= changed.top() && y <= changed.bottom();
        const int left = inside ? changed.left() : 444, right = inside ? changed.right() + 1 : 444;
        if (std::memcmp(a, b, static_cast<std::size_t>(left) * 4) != 0 ||
            std::memcmp(a + right, b + right, static_cast<std::size_t>(444 - right) * 4) != 0)
            return QString("row %1 changed outside the reported rectangle (%2, %3, %4 x %5)")
                .arg(y)
                .arg(changed.x())
                .arg(changed.y())
                .arg(changed.width())
                .arg(changed.height());
    }
    return {};
}

}  // namespace

class TestFrameIdentity : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sweepMatchesReference_data() {
        QTest::addColumn<int>("colouring");
        QTest::addColumn<bool>("marker");
        const char* names[]{"solved cube", "empty cube", "every sticker differs from its neighbour",
                            "out-of-range sticker values"};
        for (int c = 0; c < 4; ++c)
            for (bool marker : {true, false})
                QTest::newRow(qPrintable(QString("%1, %2").arg(names[c], marker ? "marker" : "no marker")))
                    << c << marker;
    }

    // Frame after frame through one composer, as the window draws them: each
    // frame equals the reference, and differs from the one before only inside
    // the rectangle Compose returned. The sweep is cut into contiguous runs
    // checked side by side.
    void sweepMatchesReference() {
        QFETCH(int, colouring);
        QFETCH(bool, marker);
        const CubeFaces cube = Colouring(colouring);
        const QImage background = Background();
        const std::vector<Angles> all = Orientations();
        QCOMPARE(all.size(), std::size_t{36600});
        std::vector<Angles> orientations;
        for (std::size_t k = 0; k < all.size(); k += static_cast<std::size_t>(SweepStride())) orientations.push_back(all[k]);

        const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        std::atomic<long> facesSeen{0}, framesChecked{0};
        std::mutex lock;
        QString failure;
        std::size_t failureAt = orientations.size();
        const auto run = [&](std::size_t from, std::size_t to) {
            FrameComposer composer;
            QImage frame(444, 444, QImage::Format_RGB32);
            QImage expected, previous;
            ViewGeometry geometry;
            InitCubeCorners(geometry.CubeCorners);
            long faces = 0;
            for (std::size_t k = from; k < to; ++k) {
                Project(geometry, orientations[k]);
                const QRect changed = composer.Compose(frame, background, geometry, cube, marker);
                ReferenceRasterisation::ComposeFrame(expected, background, geometry, cube, marker);
                QString problem = FirstDifference(frame, expected);
                if (problem.isEmpty() && k > from) problem = ChangeOutside(expected, previous, changed);
                if (!problem.isEmpty()) {
                    const std::lock_guard<std::mutex> guard(lock);
                    if (k < failureAt) {
                        failureAt = k;
                        failure = Describe(orientations[k]) + ": " + problem;
                    }
                    return;
                }
                std::swap(previous, expected);
                for (const auto& c : FaceCorners) {
                    const auto& R = geometry.RotatedCorners;
                    faces += IsFaceVisible(R[c[0]].z, R[c[1]].z, R[c[2]].z, R[c[3]].z);
                }
                ++framesChecked;
            }
            facesSeen += faces;
        };
        std::vector<std::thread> threads;
        const std::size_t chunk = (orientations.size() + workers - 1) / workers;
        for (int w = 0; w < workers; ++w) {
            const std::size_t from = std::min(orientations.size(), w * chunk);
            threads.emplace_back(run, from, std::min(orientations.size(), from + chunk));
        }
        for (auto& t : threads) t.join();
        if (!failure.isEmpty()) QFAIL(qPrintable(failure));
        QCOMPARE(framesChecked.load(), static_cast<long>(orientations.size()));
        // The orientations must actually show faces, not only edge-on views.
        QVERIFY(facesSeen > 2 * static_cast<long>(orientations.size()));
    }

    // A frame composed from scratch, as ComposeFrame does, over the quarter and
    // eighth turns.
    void composeFrameMatchesReference() {
        const QImage background = Background();
        const CubeFaces cube = Colouring(2);
        QImage frame(444, 444, QImage::Format_RGB32), expected;
        ViewGeometry geometry;
        InitCubeCorners(geometry.CubeCorners);
        const std::vector<Angles> all = Orientations();
        for (std::size_t k = 0; k < 400; ++k) {
            Project(geometry, all[k]);
            ComposeFrame(frame, background, geometry, cube, k % 2 == 0);
            ReferenceRasterisation::ComposeFrame(expected, background, geometry, cube, k % 2 == 0);
            const QString problem = FirstDifference(frame, expected);
            if (!problem.isEmpty()) QFAIL(qPrintable(Describe(all[k]) + ": " + problem));
        }
    }

    // The painter for turning layers, at rest (no layer turning, or one at
    // angle 0), is the still painter: the same pixels as the reference, frame
    // after frame, over the sweep.
    void turningPainterAtRestMatchesReference() {
        const QImage background = Background();
        const std::vector<Angles> all = Orientations();
        const int stride = 3 * SweepStride();
        const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        std::mutex lock;
        QString failure;
        const auto run = [&](int worker) {
            FrameComposer composer;
            QImage frame(444, 444, QImage::Format_RGB32), expected, previous;
            ViewGeometry geometry;
            InitCubeCorners(geometry.CubeCorners);
            for (std::size_t k = static_cast<std::size_t>(worker * stride); k < all.size();
                 k += static_cast<std::size_t>(workers * stride)) {
                const CubeFaces cube = Colouring(static_cast<int>(k % 4));
                const bool marker = k % 2 == 0;
                Project(geometry, all[k]);
                std::optional<LayerPose> pose;
                if (k % 3 == 1) pose = LayerPose{static_cast<int>(k % 3) + 1, 1, 1, 0};
                const QRect changed = composer.Compose(frame, background, geometry, ViewMatrix(all[k]), cube, marker, pose);
                ReferenceRasterisation::ComposeFrame(expected, background, geometry, cube, marker);
                QString problem = FirstDifference(frame, expected);
                if (problem.isEmpty() && !previous.isNull()) problem = ChangeOutside(expected, previous, changed);
                if (!problem.isEmpty()) {
                    const std::lock_guard<std::mutex> guard(lock);
                    failure = Describe(all[k]) + ": " + problem;
                    return;
                }
                std::swap(previous, expected);
            }
        };
        std::vector<std::thread> threads;
        for (int w = 0; w < workers; ++w) threads.emplace_back(run, w);
        for (auto& t : threads) t.join();
        if (!failure.isEmpty()) QFAIL(qPrintable(failure));
    }

    // Frames with a turning layer, frame after frame through one composer:
    // each equals the same frame composed from scratch (so nothing of an
    // earlier frame is left over), changes only inside the rectangle Compose
    // returns, and the still frame after them equals the reference.
    void turningFramesRestoreWhatTheyDrew() {
        const QImage background = Background();
        const std::vector<Angles> all = Orientations();
        const int stride = 3 * SweepStride();
        const int workers = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        std::mutex lock;
        QString failure;
        std::atomic<long> turningFrames{0};
        const auto run = [&](std::size_t from, std::size_t to) {
            FrameComposer composer;
            QImage frame(444, 444, QImage::Format_RGB32), expected(444, 444, QImage::Format_RGB32), previous;
            ViewGeometry geometry;
            InitCubeCorners(geometry.CubeCorners);
            long frames = 0;
            for (std::size_t k = from; k < to; k += static_cast<std::size_t>(stride)) {
                const CubeFaces cube = Colouring(static_cast<int>(k % 3));
                const bool marker = k % 2 == 0;
                Project(geometry, all[k]);
                const bool rest = k % 7 == 0;
                const std::optional<LayerPose> pose = rest ? std::nullopt : std::optional(PoseFor(k));
                const QRect changed = composer.Compose(frame, background, geometry, ViewMatrix(all[k]), cube, marker, pose);
                if (rest) {
                    ReferenceRasterisation::ComposeFrame(expected, background, geometry, cube, marker);
                } else {
                    FrameComposer fresh;
                    fresh.Compose(expected, background, geometry, ViewMatrix(all[k]), cube, marker, pose);
                    ++frames;
                }
                QString problem = FirstDifference(frame, expected);
                if (problem.isEmpty() && !previous.isNull()) problem = ChangeOutside(frame, previous, changed);
                if (!problem.isEmpty()) {
                    const std::lock_guard<std::mutex> guard(lock);
                    failure = Describe(all[k]) + (rest ? " at rest: " : " turning: ") + problem;
                    return;
                }
                previous = frame.copy();
            }
            turningFrames += frames;
        };
        std::vector<std::thread> threads;
        const std::size_t chunk = (all.size() + workers - 1) / workers;
        for (int w = 0; w < workers; ++w) {
            const std::size_t from = std::min(all.size(), w * chunk);
            threads.emplace_back(run, from, std::min(all.size(), from + chunk));
        }
        for (auto& t : threads) t.join();
        if (!failure.isEmpty()) QFAIL(qPrintable(failure));
        QVERIFY(turningFrames > static_cast<long>(all.size() / (2 * stride)));
    }

    // The open part of a cut is filled row by row as one quadrilateral less
    // another: exactly the pixels the fill sets for the outer one and not for
    // the inner one, wherever the inner one lies (inside, sticking out, beyond,
    // flat), and clipped to the picture like the fill.
    void cutFillIsTheOuterLessTheInner() {
        std::mt19937 random(11);
        std::uniform_real_distribution<double> centre(-40, 140), size(0, 70), turn(0, 6.3), shear(-0.6, 0.6),
            scale(0.2, 1.3), shift(-30, 30);
        const auto parallelogram = [&](double cx, double cy, double a, double b, double angle, double k,
                                       std::array<RasterPoint, 4>& out) {
            const double c = std::cos(angle), s = std::sin(angle);
            const double u[2]{a * c, a * s}, v[2]{b * (-s + k * c), b * (c + k * s)};
            const int signs[4][2]{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (int i = 0; i < 4; ++i)
                out[static_cast<std::size_t>(i)] = {static_cast<int>(std::lround(cx + signs[i][0] * u[0] + signs[i][1] * v[0])),
                                                    static_cast<int>(std::lround(cy + signs[i][0] * u[1] + signs[i][1] * v[1]))};
        };
        QImage got(100, 100, QImage::Format_RGB32), outer(100, 100, QImage::Format_RGB32), inner(100, 100, QImage::Format_RGB32);
        const auto target = [](QImage& image) {
            return RasterTarget{reinterpret_cast<std::uint32_t*>(image.bits()), static_cast<int>(image.bytesPerLine() / 4),
                                image.width(), image.height()};
        };
        for (int k = 0; k < 6000; ++k) {
            std::array<RasterPoint, 4> o{}, h{};
            const double cx = centre(random), cy = centre(random), a = size(random), b = size(random), angle = turn(random);
            parallelogram(cx, cy, a, b, angle, shear(random), o);
            if (k % 10 == 0)
                h = {};  // no hole
            else if (k % 10 == 1)
                h = {o[0], o[0], o[2], o[2]};  // flat
            else
                parallelogram(cx + shift(random) * (k % 3 == 0), cy + shift(random) * (k % 3 == 0), a * scale(random),
                              b * scale(random), angle + shear(random) * (k % 2), shear(random), h);
            const RasterPoint op[4]{o[0], o[1], o[2], o[3]}, hp[4]{h[0], h[1], h[2], h[3]};
            got.fill(Qt::white);
            outer.fill(Qt::white);
            inner.fill(Qt::white);
            FillConvexQuadOutside(target(got), op, hp, 0xff000000u);
            FillQuad(target(outer), op, 0xff000000u);
            FillQuad(target(inner), hp, 0xff000000u);
            // A flat or non-convex inner one makes no hole.
            bool convexHole = true;
            {
                int positive = 0, negative = 0;
                for (int i = 0; i < 4; ++i) {
                    const RasterPoint p = hp[i], q = hp[(i + 1) % 4], r = hp[(i + 2) % 4];
                    const long t = static_cast<long>(q.x - p.x) * (r.y - q.y) - static_cast<long>(q.y - p.y) * (r.x - q.x);
                    positive += t > 0;
                    negative += t < 0;
                }
                convexHole = (positive != 0) != (negative != 0);
            }
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 100; ++x) {
                    const bool expected = outer.pixel(x, y) != 0xffffffffu && !(convexHole && inner.pixel(x, y) != 0xffffffffu);
                    if ((got.pixel(x, y) != 0xffffffffu) != expected)
                        QFAIL(qPrintable(QString("case %1: pixel (%2, %3) %4").arg(k).arg(x).arg(y).arg(expected ? "missing" : "set")));
                }
        }
    }

    // The composer restores only its own last drawing. When someone else wrote
    // into the frame, when the frame is a fresh picture, or after Invalidate, it
    // must restore and report the whole picture.
    void wholePictureAfterOutsideChanges_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("frame painted over elsewhere") << 0;
        QTest::newRow("frame replaced by a new picture") << 1;
        QTest::newRow("Invalidate") << 2;
        QTest::newRow("frame of another size") << 3;
    }

    void wholePictureAfterOutsideChanges() {
        QFETCH(int, change);
        const QImage background = Background();
        CubeFaces cube;
        FillStandardCube(cube);
        ViewGeometry geometry;
        InitCubeCorners(geometry.CubeCorners);
        FrameComposer composer;
        QImage frame(444, 444, QImage::Format_RGB32), expected;
        Project(geometry, {30, 40, 0});
        composer.Compose(frame, background, geometry, cube, true);
        Project(geometry, {31, 40.5L, 0.2L});
        QVERIFY(composer.Compose(frame, background, geometry, cube, true) != background.rect());
        switch (change) {
            case 0: frame.fill(Qt::red); break;
            case 1: frame = QImage(444, 444, QImage::Format_RGB32); frame.fill(Qt::green); break;
            case 2: composer.Invalidate(); frame.setPixel(5, 5, 0xff0000ffu); break;
            case 3: frame = QImage(10, 10, QImage::Format_RGB32); break;
        }
        // Angle 0 draws a small square: a stale pixel anywhere else would stay.
        Project(geometry, {0, 0, 0});
        QCOMPARE(composer.Compose(frame, background, geometry, cube, false), background.rect());
        ReferenceRasterisation::ComposeFrame(expected, background, geometry, cube, false);
        const QString problem = FirstDifference(frame, expected);
        if (!problem.isEmpty()) QFAIL(qPrintable(problem));
    }
};

QTEST_MAIN(TestFrameIdentity)
#include "tst_frame_identity.moc"
