// The file dialog's list: its columns as wide as their texts, the dialog as wide as its list.
#include "ui/file_dialog_width.h"

#include <QAbstractFileIconProvider>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QListView>
#include <QLocale>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace {

// In pixels. It is both the floor for the list's pane when the places grow and the name's part of
// the sum in fit().
constexpr int kNameShare = 180;  // what the name column keeps at least

// Refits the columns and the dialog at each showing and after each folder load. The dialog is its
// parent and deletes it, so the two references need no owner here.
class Widener : public QObject {
public:
    Widener(QFileDialog& dialog, QTreeView& view) : QObject(&dialog), dialog_(dialog), view_(view) {
        dialog.installEventFilter(this);
        if (auto* model = dialog.findChild<QFileSystemModel*>())
            connect(model, &QFileSystemModel::directoryLoaded, this, [this] { fit(); });
    }

protected:
    // Returning false lets the dialog still handle the event itself.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show) fit();
        return false;
    }

private:
    // The widest of these texts in the list's font, with a cell's padding.
    int widest(const QStringList& texts) const {
        const QFontMetrics metrics(view_.font());
        int w = 0;
        for (const QString& t : texts) w = std::max(w, metrics.horizontalAdvance(t));
        // With a margin of 2, a text of 100 pixels gives 100 + 6 + 8 = 114; an empty list gives
        // 14.
        const int padding = 2 * (view_.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view_) + 1);
        return w + padding + 8;
    }

    QStringList samples(int column) const {
        const QLocale locale = QLocale::system();
        switch (column) {
            // Both sizes sit just below the next unit, about 1023.99 GiB and 1023.99 KiB, so four
            // digits stand before the decimal sign.
            case 1: return {locale.formattedDataSize(qint64(1023) * 1024 * 1024 * 1024 + qint64(1013) * 1024 * 1024),
                            locale.formattedDataSize(qint64(1023) * 1024 + 1013)};
            case 2: {
                QStringList types;
                if (const QAbstractFileIconProvider* icons = dialog_.iconProvider()) {
                    types << icons->type(QFileInfo(QDir::homePath())) << icons->type(QFileInfo(QStringLiteral("Würfel.cube")))
                          << icons->type(QFileInfo(QStringLiteral("Text.txt")));
                }
                return types;
            }
            case 3: {
                // Two-digit days, months and hours: the widest dates of a year.
                const QDateTime wide(QDate(2026, 12, 28), QTime(22, 58, 58));
                return {locale.toString(wide, QLocale::ShortFormat)};
            }
            default: return {};
        }
    }

    // The places on the left ("Computer", the home folder) keep their whole names.
    void fitPlaces() {
        auto* places = dialog_.findChild<QListView*>(QStringLiteral("sidebar"));
        auto* splitter = dialog_.findChild<QSplitter*>(QStringLiteral("splitter"));
        if (!places || !splitter || splitter->count() < 2 || !places->isVisible()) return;
        const int wanted = static_cast<const QAbstractItemView*>(places)->sizeHintForColumn(0) + 2 * places->frameWidth() + 4;
        QList<int> sizes = splitter->sizes();
        const int missing = wanted - sizes[0];
        // All or nothing: panes of 90 and 500 with 130 wanted become 130 and 460, but 90 and 200
        // stay, since 160 is below the name's share.
        if (missing <= 0 || sizes[1] - missing < kNameShare) return;
        sizes[0] += missing;
        sizes[1] -= missing;
        splitter->setSizes(sizes);
    }

    // The places go first, because what they take from the list must already be gone when its
    // viewport is measured.
    void fit() {
        fitPlaces();
        QHeaderView* header = view_.header();
        if (header->count() < 4) return;
        // The name takes what the others leave; they keep the width of their texts.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        int total = kNameShare;
        for (int c = 1; c < header->count(); ++c) {
            if (header->isSectionHidden(c)) continue;
            // QTreeView makes sizeHintForColumn protected; through the base class it is public,
            // and the virtual call still reaches the tree's own version.
            const int wanted = std::max({widest(samples(c)), static_cast<const QAbstractItemView&>(view_).sizeHintForColumn(c), header->sectionSizeHint(c)});
            // Columns only grow, so one the user has dragged wider keeps its width and counts with
            // it in the total.
            if (header->sectionSize(c) < wanted) header->resizeSection(c, wanted);
            total += header->sectionSize(c);
        }
        // A total of 470 in a viewport of 400 asks for a dialog 70 wider.
        const int missing = total - view_.viewport()->width();
        if (missing <= 0) return;
        int width = dialog_.width() + missing;
        // never past the screen, frame included
        if (const QScreen* screen = dialog_.screen())
            width = std::min(width, screen->availableGeometry().width() - (dialog_.frameGeometry().width() - dialog_.width()));
        // The screen's limit can fall below the present width; the dialog then stays as it is and
        // is never narrowed.
        if (width > dialog_.width()) dialog_.resize(width, dialog_.height());
    }

    QFileDialog& dialog_;
    QTreeView& view_;
};

}  // namespace

// Call it before the dialog is shown, as the filter sees only later Show events. Without a list of
// that object name nothing is installed.
void OpenWideEnough(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    new Widener(dialog, *view);
}
