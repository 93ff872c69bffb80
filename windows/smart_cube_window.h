// The "Smart-Würfel" window: the cubes found nearby, connecting one, its state and battery.
#pragma once

#include <QList>
#include <functional>
#include <QWidget>
#include <optional>

#include "core/smartcube/smartcube.h"
#include "ui/smart_cube_transport.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class SmartCubeLink;

class SmartCubeWindow : public QWidget {
    Q_OBJECT
public:
    explicit SmartCubeWindow(SmartCubeLink& link);

    // The buttons' commands.
    void connectChosen();
    void disconnectCube();

    QLabel* statusLabel() const { return status_; }
    QListWidget* cubeList() const { return list_; }
    QPushButton* connectButton() const { return connect_; }
    QPushButton* disconnectButton() const { return disconnect_; }
    QCheckBox* followBox() const { return follow_; }
    const QList<FoundCube>& found() const { return found_; }

    // Asks the user for the address of a cube whose family hides it; tests answer in its stead.
    std::function<std::optional<smartcube::Mac>(const FoundCube&)> askForAddress;

Q_SIGNALS:
    void closedByUser();
    // "3D-Ansicht folgt dem Würfel" switched.
    void followChanged(bool on);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void addFound(const FoundCube& cube);
    void update();
    std::optional<smartcube::Mac> addressFor(const FoundCube& cube);

    SmartCubeLink& link_;
    QLabel* status_ = nullptr;
    QListWidget* list_ = nullptr;
    QPushButton* connect_ = nullptr;
    QPushButton* disconnect_ = nullptr;
    QCheckBox* follow_ = nullptr;
    QList<FoundCube> found_;
    QString said_;  // the status last told to a screen reader
};

// The address remembered for a cube of this name (the program's one setting, in the user's
// config folder), and remembering one.
std::optional<smartcube::Mac> RememberedAddress(const QString& cubeName);
void RememberAddress(const QString& cubeName, const smartcube::Mac& mac);
