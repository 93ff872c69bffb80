// What the start-up probes print once their first window has been painted: the
// time since main began and the process's peak memory so far.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QTimer>
#include <cstdio>

inline long PeakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void ReportFirstPaint(const QElapsedTimer& sinceMain) {
    std::printf("painted_after_ms %.3f\npeak_kib %ld\n", static_cast<double>(sinceMain.nsecsElapsed()) / 1e6,
                PeakMemoryKiB());
    std::fflush(stdout);
}

// Reports, then quits, once the first frame has been painted: all widgets of a
// frame are painted and flushed in one pass of the event loop, so a zero timer
// started at the first paint event fires when that pass is over. The program and
// its reference are measured by this same watcher.
class FirstPaintWatcher : public QObject {
public:
    explicit FirstPaintWatcher(const QElapsedTimer& sinceMain, bool quit = true)
        : sinceMain_(sinceMain), quit_(quit) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint) {
            seen_ = true;
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [this] {
                ReportFirstPaint(sinceMain_);
                if (quit_) QApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& sinceMain_;
    bool quit_;
    bool seen_ = false;
};
