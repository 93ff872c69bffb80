// The reference for the running 3D window: a bare widget that, on a timer of
// the same kind and interval, copies a 444 x 444 picture per tick and shows it.
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class BareView : public QWidget {
public:
    BareView() : frame_(444, 444, QImage::Format_RGB32), background_(444, 444, QImage::Format_RGB32) {
        background_.fill(Qt::white);
        setFixedSize(436, 482);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void tick() {
        frame_ = background_.copy();
        ++ticks;
        update(0, 0, 436, 410);
    }
    long ticks = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, frame_);
    }

private:
    QImage frame_, background_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    BareView view;
    view.show();
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(argc > 2 ? std::atoi(argv[2]) : 16);
    QObject::connect(&timer, &QTimer::timeout, [&] { view.tick(); });
    timer.start();

    const int seconds = argc > 1 ? std::atoi(argv[1]) : 5;
    long ticks0 = 0;
    double cpu0 = 0;
    QElapsedTimer wall;
    QTimer::singleShot(1000, [&] {
        ticks0 = view.ticks;
        cpu0 = CpuSeconds();
        wall.start();
        QTimer::singleShot(seconds * 1000, [&] {
            const double s = static_cast<double>(wall.nsecsElapsed()) / 1e9;
            std::printf("ticks per second:  %.0f\n", static_cast<double>(view.ticks - ticks0) / s);
            std::printf("CPU use: %.1f %% of one core\n", 100 * (CpuSeconds() - cpu0) / s);
            QApplication::quit();
        });
    });
    return QApplication::exec();
}
