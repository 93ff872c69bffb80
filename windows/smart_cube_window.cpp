// The "Smart-Würfel" window.
#include "windows/smart_cube_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include "ui/announcer.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/smart_cube_link.h"
#include "ui/tool_window.h"

namespace {

// RememberedAddress and RememberAddress both take the path from here, so what one writes the other
// finds.
QString SettingsFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/smart-cubes.ini");
}

// The name is a string_view, which need not end in a null, so its length is passed along.
QString FamilyName(smartcube::Family family) {
    const std::string_view name = smartcube::ProfileOf(family).displayName;
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString ListText(const FoundCube& cube) { return cube.name.trimmed() + QStringLiteral(" (") + FamilyName(cube.family) + QLatin1Char(')'); }

}  // namespace

// The stored text goes through ParseMac again, so a changed or damaged entry is checked just like
// a typed one.
std::optional<smartcube::Mac> RememberedAddress(const QString& cubeName) {
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Adressen"));
    // The name as a key: QSettings would read '/' in it as a group.
    const QString key = QString::fromLatin1(cubeName.trimmed().toUtf8().toHex());
    return smartcube::ParseMac(settings.value(key).toString().toStdString());
}

void RememberAddress(const QString& cubeName, const smartcube::Mac& mac) {
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    QSettings settings(SettingsFile(), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("Adressen"));
    // The group and key must be formed exactly as in RememberedAddress, or the entry is not found
    // again. The name "Go/1" gives the key 476f2f31, with or without spaces around it. Cubes of
    // the same name share one entry, and a later address replaces the earlier.
    settings.setValue(QString::fromLatin1(cubeName.trimmed().toUtf8().toHex()), QString::fromStdString(smartcube::FormatMac(mac)));
}

// The link is kept by reference and must outlive the window's use of it. Its signals are connected
// last, since addFound and update use the controls made above.
SmartCubeWindow::SmartCubeWindow(SmartCubeLink& link) : link_(link) {
    setObjectName("Form8");
    setWindowTitle(QString::fromUtf8("Smart-Würfel"));
    MakeToolWindow(*this, {300, 236});
    setFont(WindowsFont("MS Sans Serif", 11));

    status_ = new QLabel(this);
    status_->setObjectName("status");
    status_->setGeometry(8, 8, 284, 34);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status_->setFocusPolicy(Qt::TabFocus);  // the keyboard can reach and read it; its name is its text

    list_ = new QListWidget(this);
    list_->setObjectName("cubes");
    list_->setGeometry(8, 46, 284, 110);
    list_->setAccessibleName(QString::fromUtf8("Gefundene Würfel"));
    connect(list_, &QListWidget::itemActivated, this, [this] { RunGuarded([this] { connectChosen(); }); });
    // The list is still empty here, so no row change can call update before the buttons it sets
    // exist.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { update(); });

    connect_ = new QPushButton(QStringLiteral("Verbinden"), this);
    connect_->setObjectName("connect");
    connect_->setGeometry(8, 164, 138, 25);
    connect_->setAccessibleName(QStringLiteral("Verbinden"));
    connect(connect_, &QPushButton::clicked, this, [this] { RunGuarded([this] { connectChosen(); }); });

    disconnect_ = new QPushButton(QStringLiteral("Trennen"), this);
    disconnect_->setObjectName("disconnect");
    disconnect_->setGeometry(154, 164, 138, 25);
    disconnect_->setAccessibleName(QStringLiteral("Trennen"));
    connect(disconnect_, &QPushButton::clicked, this, [this] { RunGuarded([this] { disconnectCube(); }); });

    // Off at every start, like the view's other choices.
    follow_ = new QCheckBox(QString::fromUtf8("3D-Ansicht folgt dem Würfel"), this);
    follow_->setObjectName("follow");
    follow_->setGeometry(8, 200, 284, 22);
    follow_->setAccessibleName(QString::fromUtf8("3D-Ansicht folgt dem Würfel"));
    connect(follow_, &QCheckBox::toggled, this, &SmartCubeWindow::followChanged);

    // Each call places its second widget right after its first, so the pairs must follow the chain
    // from top to bottom.
    setTabOrder(status_, list_);
    setTabOrder(list_, connect_);
    setTabOrder(connect_, disconnect_);
    setTabOrder(disconnect_, follow_);

    connect(&link_, &SmartCubeLink::cubeFound, this, &SmartCubeWindow::addFound);
    connect(&link_, &SmartCubeLink::changed, this, &SmartCubeWindow::update);
    // Brings the texts and buttons in line with the link, which may already be past its idle
    // state.
    update();
}

// Row k of list_ shows found_[k], and connectChosen relies on that: both grow together at the end,
// and the list must not be sorted. A cube reported again under its id is replaced in place, so its
// row and the selection stay and nothing is announced.
void SmartCubeWindow::addFound(const FoundCube& cube) {
    for (qsizetype k = 0; k < found_.size(); ++k)
        if (found_[k].id == cube.id) {
            found_[k] = cube;
            list_->item(static_cast<int>(k))->setText(ListText(cube));
            return;
        }
    found_ << cube;
    list_->addItem(ListText(cube));
    // The first cube found is selected, so "Verbinden" works without a choice in the list.
    if (list_->currentRow() < 0) list_->setCurrentRow(0);
    Announce(QString::fromUtf8("Gefunden: ") + ListText(cube), this);
    update();
}

// Tries the cube's own address, then the one kept for its name, then asks. An empty result is fine
// for a family that needs no address; for the others it means that the question was cancelled.
std::optional<smartcube::Mac> SmartCubeWindow::addressFor(const FoundCube& cube) {
    if (cube.mac || !smartcube::ProfileOf(cube.family).needsMac) return cube.mac;
    if (const auto kept = RememberedAddress(cube.name)) return kept;
    std::optional<smartcube::Mac> mac;
    // When set, this callback takes the place of the dialog; an address it returns is remembered
    // just the same.
    if (askForAddress) {
        mac = askForAddress(cube);
    } else {
        // Asked once: the address is kept for this cube's name.
        QInputDialog ask(this);
        ask.setWindowTitle(QString::fromUtf8("Smart-Würfel"));
        ask.setLabelText(QString::fromUtf8("%1 nennt seine Bluetooth-Adresse nicht. Adresse (wie AB:12:34:56:78:9A):")
                             .arg(cube.name.trimmed()));
        ask.setOkButtonText(QStringLiteral("OK"));
        ask.setCancelButtonText(QStringLiteral("Abbrechen"));
        // The system's address of the device is the likeliest answer.
        if (smartcube::ParseMac(cube.id.toStdString())) ask.setTextValue(cube.id);
        // Text that does not parse opens the same dialog again, with the entry still in it and a
        // new label. Cancelling leaves mac empty.
        while (ask.exec() == QDialog::Accepted) {
            mac = smartcube::ParseMac(ask.textValue().toStdString());
            if (mac) break;
            ask.setLabelText(QString::fromUtf8("Das ist keine Adresse. Bitte sechs Hex-Paare mit Doppelpunkten, wie AB:12:34:56:78:9A:"));
        }
    }
    // After a cancelled question nothing is stored, so the next attempt asks again.
    if (mac) RememberAddress(cube.name, *mac);
    return mac;
}

void SmartCubeWindow::connectChosen() {
    const int row = list_->currentRow();
    // currentRow() is -1 when nothing is selected.
    if (row < 0 || row >= found_.size()) return;
    const SmartCubeLink::State s = link_.state();
    if (s == SmartCubeLink::State::Connecting || s == SmartCubeLink::State::Connected) return;
    // A copy, not a reference: the address dialog runs its own event loop, in which addFound can
    // replace this entry or make found_ reallocate.
    const FoundCube cube = found_[row];
    const auto mac = addressFor(cube);
    if (smartcube::ProfileOf(cube.family).needsMac && !mac) return;
    link_.connectCube(cube, mac);
}

void SmartCubeWindow::disconnectCube() {
    link_.disconnectCube();
    // A hidden window does not search; showEvent starts the search when it is next shown.
    if (isVisible()) link_.startSearch();
}

// Sets every control afresh from the link's state, so it may be called at any time and in any
// order. It hides QWidget::update(), so calling it here is not a plain repaint request.
void SmartCubeWindow::update() {
    using State = SmartCubeLink::State;
    QString text;
    switch (link_.state()) {
        case State::Idle:
        case State::Searching:
            // A reported problem takes precedence over the search text, even while a search is
            // running.
            text = !link_.problem().isEmpty() ? link_.problem()
                   : link_.state() == State::Searching ? QString::fromUtf8("Suche läuft …")
                                                        : QString::fromUtf8("Keine Suche.");
            break;
        case State::Connecting: text = QString::fromUtf8("Verbinde mit %1 …").arg(link_.cubeName()); break;
        case State::Connected:
            text = QString::fromUtf8("Verbunden mit %1").arg(link_.cubeName());
            // Only %1 is replaced and the last percent sign stays: 87 gives " (Akku 87 %)".
            // Without a battery value the part is left out.
            if (link_.battery()) text += QString::fromUtf8(" (Akku %1 %)").arg(*link_.battery());
            break;
        case State::Lost: text = link_.problem() + QLatin1Char(' ') + QString::fromUtf8("Der Würfel bleibt, wie er war."); break;
    }
    status_->setText(text);
    // A lost connection does not count as busy, so the list and "Verbinden" work again at once.
    const bool busy = link_.state() == State::Connecting || link_.state() == State::Connected;
    connect_->setEnabled(!busy && list_->currentRow() >= 0);
    disconnect_->setEnabled(busy);
    list_->setEnabled(!busy);
    // Only enables or disables the box: its check mark stays as it was when the cube goes.
    follow_->setEnabled(link_.state() == State::Connected && link_.hasGyroscope());
    // The state is said when it changes, not the battery's every percent.
    QString said = text;
    // Leaves the battery out of the comparison: going from 87 to 86 changes the label, but said
    // stays equal to said_ and nothing is spoken.
    if (link_.state() == State::Connected) said = QString::fromUtf8("Verbunden mit %1").arg(link_.cubeName());
    if (said != said_ && isVisible()) Announce(said, this);
    // Kept even while the window is hidden, so a change missed then is not announced late by the
    // next update.
    said_ = said;
}

void SmartCubeWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A search already running, or a cube connecting or connected, is left alone when the window
    // is shown again.
    if (link_.state() == SmartCubeLink::State::Idle || link_.state() == SmartCubeLink::State::Lost) link_.startSearch();
}

void SmartCubeWindow::hideEvent(QHideEvent* event) {
    // A connected cube stays connected; only the search ends with the window.
    link_.stopSearch();
    QWidget::hideEvent(event);
}

// Accepting the event hides the window, and hideEvent then ends the search. Hiding it with hide()
// does not pass through here, so closedByUser is not sent.
void SmartCubeWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}
