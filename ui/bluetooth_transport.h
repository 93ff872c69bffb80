// The smart cube's transport over Qt Bluetooth (BlueZ on Linux): discovery with manufacturer data,
// a Low Energy connection, notifications and writes.
#pragma once

#include <QBluetoothDeviceInfo>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>

#include "ui/smart_cube_transport.h"

class QBluetoothDeviceDiscoveryAgent;
class QLowEnergyController;
class QLowEnergyService;

class BluetoothTransport : public SmartCubeTransport {
    Q_OBJECT
public:
    explicit BluetoothTransport(QObject* parent = nullptr);
    ~BluetoothTransport() override;

    void startSearch() override;
    void stopSearch() override;
    void connectTo(const FoundCube& cube) override;
    void open(const smartcube::Profile& profile) override;
    void write(const smartcube::Write& write) override;
    void disconnectFromCube() override;
    double now() const override;

    // Why no search can run now (no adapter, Bluetooth off), in one German sentence; empty when one can.
    static QString Unavailable();

private:
    void seen(const QBluetoothDeviceInfo& info);
    void closeController();
    void serviceReady(QLowEnergyService* service);
    void subscribeNext();
    QLowEnergyService* serviceOf(std::string_view uuid) const;

    QBluetoothDeviceDiscoveryAgent* agent_ = nullptr;
    QHash<QString, QBluetoothDeviceInfo> seen_;
    QHash<QString, FoundCube> reported_;
    QLowEnergyController* controller_ = nullptr;
    QList<QLowEnergyService*> services_;
    QStringList serviceUuids_;
    // The profile being opened: its services' details come one by one, then the subscriptions.
    std::vector<smartcube::Characteristic> toSubscribe_;
    std::optional<smartcube::Characteristic> toRead_;
    int servicesPending_ = 0;
    bool opening_ = false;
    QElapsedTimer clock_;
};
