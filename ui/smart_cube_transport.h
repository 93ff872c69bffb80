// How the program reaches a smart cube: searching, connecting, subscribing, writing. The Bluetooth
// transport does it over Qt Bluetooth; tests hand the link a transport of their own.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/smartcube/smartcube.h"

// A cube seen while searching.
struct FoundCube {
    QString id;    // the transport's handle for it (the Bluetooth address, or a UUID where the system hides it)
    QString name;  // as advertised
    smartcube::Family family{};
    std::optional<smartcube::Mac> mac;  // from the advertisement or the name; none where the family hides it
};

class SmartCubeTransport : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void startSearch() = 0;
    virtual void stopSearch() = 0;
    // Connects and discovers the services: servicesFound, or lost with a German sentence.
    virtual void connectTo(const FoundCube& cube) = 0;
    // Subscribes to the profile's notifications and reads its readAtStart value (given to
    // `received`): then ready.
    virtual void open(const smartcube::Profile& profile) = 0;
    virtual void write(const smartcube::Write& write) = 0;
    virtual void disconnectFromCube() = 0;
    // The transport's clock for the arrivals, in milliseconds.
    virtual double now() const = 0;

Q_SIGNALS:
    void cubeFound(const FoundCube& cube);
    // Searching ends or cannot begin (no adapter, Bluetooth off): one German sentence, empty when it just ended.
    void searchStopped(const QString& sentence);
    void servicesFound(const QStringList& services);
    void ready();
    // A notification, or the value read at start.
    void received(const QString& characteristic, const QByteArray& bytes, double arrival);
    // The connection ended (or could not be made); the sentence says why, empty after disconnectFromCube.
    void lost(const QString& sentence);
};
