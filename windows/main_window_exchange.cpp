// The cube in and out of the main window: the clipboard, dropped files and texts, and the net as a picture.
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <stdexcept>
#include <string>

#include "core/cube_check.h"
#include "core/facelets.h"
#include "core/net.h"
#include "core/solver/solver.h"
#include "core/state_exchange.h"
#include "core/state_text.h"
#include "ui/application_title.h"
#include "ui/colours.h"
#include "ui/draw_grid.h"
#include "ui/error_box.h"
#include "ui/modal.h"
#include "ui/picture_dialog.h"
#include "ui/raw_file_names.h"
#include "ui/save_questions.h"
#include "ui/solver_tables_loader.h"
#include "windows/main_window.h"

namespace {

// The one local cube file a drop carries, as the open dialog would name it, or nothing: several
// files, a folder, a remote address or another kind of file are not for us. The address's bytes
// are the name's, so a name that is no UTF-8 (Latin-1 from an old archive) still leads to its file.
QString DroppedCubeFile(const QMimeData& data) {
    if (!data.hasUrls()) return {};
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) return {};
    const QByteArray raw = QByteArray::fromPercentEncoding(urls.front().path(QUrl::FullyEncoded).toLatin1());
    if (!raw.toLower().endsWith(".cube")) return {};
    struct stat st {};
    if (::stat(raw.constData(), &st) == 0 && S_ISDIR(st.st_mode)) return {};
    const qsizetype slash = raw.lastIndexOf('/');
    return QFile::decodeName(raw.left(slash + 1)) + ShownFileName(raw.mid(slash + 1));
}

bool IsStateDrop(const QMimeData& data) {
    if (data.hasUrls()) return !DroppedCubeFile(data).isEmpty();
    return data.hasText();
}

}  // namespace

void MainWindow::showStateMessage(const QString& text) {
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text, QMessageBox::NoButton, this);
    box.setObjectName("StateMessage");
    box.setTextFormat(Qt::PlainText);
    AddOkButton(box);
    ExecModal(box);
}

// ---- the clipboard

void MainWindow::copyState() {
    const FaceletsOut out = FaceletsOf(document_.stickers());
    if (!out.ok()) {
        showStateMessage(ErrorBoxText(QString::fromStdString(out.error)));
        return;
    }
    QApplication::clipboard()->setText(QString::fromStdString(out.facelets), QClipboard::Clipboard);
}

void MainWindow::pasteState() { takeStateText(QApplication::clipboard()->text(QClipboard::Clipboard)); }

bool MainWindow::takeStateText(const QString& text) {
    if (static_cast<std::size_t>(text.size()) > kStateTextLimit) {
        showStateMessage(ErrorBoxText(QString::fromUtf8(kStateTextTooLong)));
        return false;
    }
    const std::string utf8 = text.toStdString();
    const StateFromText state = ReadStateText(utf8);
    if (!state.ok()) {
        showStateMessage(ErrorBoxText(QString::fromStdString(state.error)));
        return false;
    }
    document_.pasteState(state.cube, PastedStateLogLine(state, utf8));
    return true;
}

void MainWindow::copyMovesToState() {
    const CubeFaces cube = document_.stickers();
    const CheckResult check = CheckCube(cube);
    if (!check.valid) {
        showStateMessage(checkMessage(check));
        return;
    }
    if (!waitForSolverTables()) return;
    const std::optional<std::vector<LayerMove>> solution = solver::Solve(*solverTables_->tables(), cube, solver::SolveOptions{});
    if (!solution) throw std::runtime_error("Für diesen Zustand wurde keine Zugfolge gefunden");
    if (solution->empty()) {
        showStateMessage(QString::fromUtf8("Der Würfel ist gelöst: Es gibt keine Züge zu kopieren."));
        return;
    }
    QApplication::clipboard()->setText(QString::fromStdString(solver::SolverMovesText(InverseMoves(*solution))),
                                       QClipboard::Clipboard);
}

// ---- drag and drop

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (IsStateDrop(*event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::dragMoveEvent(QDragMoveEvent* event) {
    if (IsStateDrop(*event->mimeData()) && (event->possibleActions() & Qt::CopyAction)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QMimeData& data = *event->mimeData();
    if (!IsStateDrop(data) || !(event->possibleActions() & Qt::CopyAction)) {
        event->ignore();
        return;
    }
    const QString file = DroppedCubeFile(data);
    const QString text = file.isEmpty() ? data.text() : QString();
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // After the drop has ended: the source waits for its answer while a message box or a long load would run.
    QTimer::singleShot(0, this, [this, file, text] {
        RunGuarded([&] {
            if (!file.isEmpty())
                openCubeFile(file);
            else
                takeStateText(text);
        });
    });
}

// ---- the net as a picture

QRect MainWindow::netRect() const {
    QRect box;
    for (const DrawGrid* grid : faces_) box |= grid->geometry();
    return box;
}

QImage MainWindow::netPicture(int scale) {
    const QRect box = netRect();
    QImage picture(box.size() * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    picture.fill(client_->palette().color(QPalette::Window));
    {
        QPainter painter(&picture);
        // In the order they lie on each other (the front face's last column lies under the right face's first).
        for (QObject* child : client_->children()) {
            auto* grid = qobject_cast<DrawGrid*>(child);
            if (!grid || std::find(faces_.begin(), faces_.end(), grid) == faces_.end()) continue;
            // The keyboard's mark belongs to the window, not to the cube.
            grid->setFocusMarkShown(false);
            grid->render(&painter, grid->pos() - box.topLeft(), QRegion(), QWidget::DrawChildren);
            grid->setFocusMarkShown(true);
        }
    }
    picture.setDevicePixelRatio(1);
    return picture;
}

QByteArray MainWindow::netSvg() const {
    const QRect box = netRect();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(box.size());
    svg.setViewBox(QRect(QPoint(0, 0), box.size()));
    svg.setTitle(ApplicationTitle());
    svg.setDescription(QString::fromUtf8("Würfelnetz"));
    {
        QPainter painter(&svg);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        for (const DrawGrid* grid : faces_) {
            const int face = FaceOfGrid(*grid);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 3; ++x) {
                    // The line between two stickers is the stroke around each: half of it on either side.
                    const QRect cell = grid->cellRect(x, y).translated(grid->pos() - box.topLeft());
                    const QRectF sticker(cell.x() - 0.5, cell.y() - 0.5, cell.width() + 1, cell.height() + 1);
                    painter.setBrush(StickerColour(ShownSticker(document_.stickers(), face, x, y)));
                    painter.drawRect(sticker);
                }
        }
    }
    return bytes;
}

void MainWindow::savePicture() {
    if (!pictureDialog_) pictureDialog_ = NewPictureDialog(this, "picturedlg", true);
    const std::optional<PictureTarget> target = ChoosePictureTarget(*pictureDialog_);
    if (!target) return;
    writePictureFile(target->folder, target->name, target->svg, target->scale);
}

void MainWindow::writePictureFile(const QString& folder, const QString& name, bool svg, int scale) {
    QByteArray bytes;
    if (svg) {
        bytes = netSvg();
    } else {
        bytes = PngBytes(netPicture(scale));
    }
    SaveBytesAs(this, folder, name, bytes);
}
