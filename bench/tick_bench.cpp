// One 3D tick (angle step, matrix, projection, frame, copy of the changed part to
// the window) against its floor, two bare 444 x 444 picture copies, measured in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "core/cube.h"
#include "core/layer_turn.h"
#include "ui/face_painter.h"
#include "core/geometry.h"

namespace {

constexpr int kSize = 444;

QImage Background() {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(FramePen());
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, kSize - 1, kSize - 1);
    return image;
}

// What the window's paint does with the frame: the part that changed (or all
// of it) drawn at the same place.
void CopyToWindow(QImage& window, const QImage& frame, const QRect& part) {
    QPainter painter(&window);
    painter.drawImage(part.topLeft(), frame, part);
}

void BM_Tick(benchmark::State& state) {
    const QImage background = Background();
    QImage frame(kSize, kSize, QImage::Format_RGB32);
    QImage window(kSize, kSize, QImage::Format_RGB32);
    CubeFaces cube;
    FillStandardCube(cube);
    ViewGeometry geometry;
    InitCubeCorners(geometry.CubeCorners);
    long double ax = 30, ay = 40, az = 0;
    long visibleFaces = 0;
    long long copiedPixels = 0;
    FrameComposer composer;
    for (auto _ : state) {
        ax += 0.5L;
        ay += 0.3L;
        az += 0.2L;
        ProjectCorners(BuildRotationMatrix(DegreesToRadians(ax), DegreesToRadians(ay), DegreesToRadians(az)), geometry);
        const QRect changed = composer.Compose(frame, background, geometry, cube, true);
        CopyToWindow(window, frame, changed);
        copiedPixels += static_cast<long long>(changed.width()) * changed.height();
        benchmark::DoNotOptimize(window.constBits());
        for (const auto& k : FaceCorners) {
            const auto& R = geometry.RotatedCorners;
            visibleFaces += IsFaceVisible(R[k[0]].z, R[k[1]].z, R[k[2]].z, R[k[3]].z);
        }
    }
    state.counters["visible_faces"] =
        benchmark::Counter(static_cast<double>(visibleFaces) / static_cast<double>(state.iterations()));
    state.counters["copied_pixels"] =
        benchmark::Counter(static_cast<double>(copiedPixels) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Tick);

// The same tick while a layer turns ("Drehungen zeigen"): each of the nine
// slices in turn, a quarter turn in 15 frames, the cube spinning meanwhile.
void BM_TickTurningLayer(benchmark::State& state) {
    const QImage background = Background();
    QImage frame(kSize, kSize, QImage::Format_RGB32);
    QImage window(kSize, kSize, QImage::Format_RGB32);
    CubeFaces cube;
    FillStandardCube(cube);
    ViewGeometry geometry;
    InitCubeCorners(geometry.CubeCorners);
    long double ax = 30, ay = 40, az = 0;
    long long copiedPixels = 0;
    long frame_number = 0;
    FrameComposer composer;
    for (auto _ : state) {
        ax += 0.5L;
        ay += 0.3L;
        az += 0.2L;
        const Matrix4 view = BuildRotationMatrix(DegreesToRadians(ax), DegreesToRadians(ay), DegreesToRadians(az));
        ProjectCorners(view, geometry);
        const int slice = static_cast<int>((frame_number / 15) % 9);
        const long double share = static_cast<long double>(frame_number % 15 + 1) / 16;
        const LayerPose pose{slice / 3 + 1, slice % 3 + 1, slice % 3 + 1, QuarterTurnAngle(slice / 3 + 1, 0) * share};
        ++frame_number;
        const QRect changed = composer.Compose(frame, background, geometry, view, cube, true, pose);
        CopyToWindow(window, frame, changed);
        copiedPixels += static_cast<long long>(changed.width()) * changed.height();
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["copied_pixels"] =
        benchmark::Counter(static_cast<double>(copiedPixels) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_TickTurningLayer);

// The floor: the background into the frame and the frame onto the window, nothing drawn.
void BM_TwoPictureCopies(benchmark::State& state) {
    const QImage background = Background();
    QImage frame(kSize, kSize, QImage::Format_RGB32);
    QImage window(kSize, kSize, QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(frame.bits(), background.constBits(), static_cast<std::size_t>(frame.sizeInBytes()));
        CopyToWindow(window, frame, frame.rect());
        benchmark::DoNotOptimize(window.constBits());
    }
}
BENCHMARK(BM_TwoPictureCopies);

}  // namespace

BENCHMARK_MAIN();
