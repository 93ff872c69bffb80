// Shared test fixture pieces for the window tests.
#include "gui/support/gui_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <memory>

#include "app/application.h"
#include "app/log_window.h"
#include "netview/draw_grid.h"

AppWindows::AppWindows() { CreateApplicationWindows(); }
AppWindows::~AppWindows() { DestroyApplicationWindows(); }

QStringList LogLines() { return Form3->log->toPlainText().split('\n'); }

QColor PixelOf(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

QPoint CellCentre(DrawGrid* grid, int x, int y) { return grid->cellRect(x, y).center(); }

QColor CellColour(DrawGrid* grid, int x, int y) { return PixelOf(grid, CellCentre(grid, x, y)); }

bool AnswerModal(const std::function<void()>& action, const std::function<void(QWidget*)>& answer, int timeoutMs) {
    auto answered = std::make_shared<bool>(false);
    auto timer = std::make_shared<QTimer>();
    QElapsedTimer clock;
    clock.start();
    timer->setInterval(20);
    QObject::connect(timer.get(), &QTimer::timeout, [=] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            *answered = true;
            answer(modal);
        } else if (clock.elapsed() > timeoutMs) {
            timer->stop();
        }
    });
    timer->start();
    action();
    timer->stop();
    return *answered;
}
