// A small window to drag from: a press on it starts a real drag (XDND on X11) of a file or a text,
// as a file manager or an editor would; it prints how the drop ended.
//   drag_source --file PATH | --text TEXT
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <cstdio>

namespace {

class Source : public QLabel {
public:
    Source(bool file, QString payload) : file_(file), payload_(std::move(payload)) {
        setText(file_ ? QStringLiteral("Datei") : QStringLiteral("Text"));
        setAlignment(Qt::AlignCenter);
        setFixedSize(120, 80);
        setWindowTitle(QStringLiteral("Ziehquelle"));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return;
        auto* data = new QMimeData;
        if (file_)
            data->setUrls({QUrl::fromLocalFile(payload_)});
        else
            data->setText(payload_);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        std::printf("drag started\n");
        std::fflush(stdout);
        const Qt::DropAction done = drag->exec(Qt::CopyAction);
        std::printf("drop ended: %s\n", done == Qt::CopyAction ? "copy" : done == Qt::IgnoreAction ? "refused" : "other");
        std::fflush(stdout);
    }

private:
    bool file_;
    QString payload_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[1] != "--file" && args[1] != "--text")) {
        std::fprintf(stderr, "usage: drag_source --file PATH | --text TEXT\n");
        return 2;
    }
    Source source(args[1] == "--file", args[2]);
    source.move(40, 600);
    source.show();
    return app.exec();
}
