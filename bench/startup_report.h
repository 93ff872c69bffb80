// What the two start-up probes print once their first window is shown: the
// time since main began and the process's peak memory so far.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <cstdio>

inline long PeakMemoryKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

inline void ReportFirstShow(const QElapsedTimer& sinceMain) {
    std::printf("shown_after_ms %.3f\npeak_kib %ld\n", static_cast<double>(sinceMain.nsecsElapsed()) / 1e6,
                PeakMemoryKiB());
    std::fflush(stdout);
}
