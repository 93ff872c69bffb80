// The event log window: one memo that fills it.
#pragma once

#include <QWidget>

class QPlainTextEdit;

class TForm3 : public QWidget {
    Q_OBJECT
public:
    TForm3();

    QPlainTextEdit* log = nullptr;

    void AddLogLine(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
};
