// The picture's save dialog: Qt's own file dialog with the two kinds and a scale below the name.
#include "ui/picture_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>

#include "ui/modal.h"
#include "ui/name_only_icons.h"
#include "ui/save_questions.h"

namespace {

const char* const kPngFilter = "PNG-Bild (*.png)";
const char* const kSvgFilter = "SVG-Grafik (*.svg)";

std::pair<QString, QString> SplitAt(const QString& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) return {QStringLiteral("."), path};
    return {path.left(slash), path.mid(slash + 1)};
}

}  // namespace

QFileDialog* NewPictureDialog(QWidget* parent, const char* name, bool vector) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Bild speichern"));
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    // The command asks its own question and adds its own ending.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setDefaultSuffix(QString());
    dialog->setSizeGripEnabled(true);
    UseNameOnlyIcons(*dialog);
    if (!vector) {
        dialog->setNameFilter(QString::fromUtf8(kPngFilter));
        return dialog;
    }
    dialog->setNameFilters({QString::fromUtf8(kPngFilter), QString::fromUtf8(kSvgFilter)});
    // Below the dialog's own rows: its grid layout takes one more.
    auto* scale = new QComboBox(dialog);
    scale->setObjectName("pictureScale");
    for (const int s : kPictureScales) scale->addItem(QStringLiteral("%1×").arg(s), s);
    auto* label = new QLabel(QStringLiteral("&Größe (PNG):"), dialog);
    label->setBuddy(scale);
    scale->setAccessibleName(QStringLiteral("Größe (PNG)"));
    if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(scale, row, 1);
    }
    // A scale means nothing to an SVG.
    QObject::connect(dialog, &QFileDialog::filterSelected, scale,
                     [scale, label](const QString& filter) {
                         const bool png = filter == QString::fromUtf8(kPngFilter);
                         scale->setEnabled(png);
                         label->setEnabled(png);
                     });
    return dialog;
}

QString PictureFileName(const QString& typed, bool svgChosen, bool* svg) {
    const QString ending = QFileInfo(typed).suffix().toLower();
    if (ending == QStringLiteral("png") || ending == QStringLiteral("svg")) {
        *svg = ending == QStringLiteral("svg");
        return typed;
    }
    *svg = svgChosen;
    return typed + (svgChosen ? QStringLiteral(".svg") : QStringLiteral(".png"));
}

std::optional<PictureTarget> ChoosePictureTarget(QFileDialog& dialog) {
    const QString last = dialog.property("lastChoice").toString();
    if (!last.isEmpty()) dialog.selectFile(last);
    if (ExecModal(dialog) != QDialog::Accepted) return std::nullopt;
    const QString chosen = dialog.selectedFiles().value(0);
    if (chosen.isEmpty()) return std::nullopt;
    dialog.setProperty("lastChoice", chosen);
    PictureTarget target;
    auto [folder, name] = SplitAt(chosen);
    target.folder = folder;
    target.name = PictureFileName(name, dialog.selectedNameFilter() == QString::fromUtf8(kSvgFilter), &target.svg);
    if (const auto* scale = dialog.findChild<QComboBox*>("pictureScale")) target.scale = scale->currentData().toInt();
    if (target.svg) target.scale = 1;
    if (FileExistsAt(target.folder, target.name) && !AskOverwrite(dialog.parentWidget(), target.name)) return std::nullopt;
    return target;
}
