// Qt Bluetooth under the smart cube's link.
#include "ui/bluetooth_transport.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QLowEnergyController>
#include <QLowEnergyService>

namespace {

// Takes a cube from advertisement to data in stages that Qt's signals drive. seen() turns
// advertisements into cubes and keeps their device info by id, which connectTo() needs to find the
// device again. After servicesFound, open() creates the profile's services, serviceReady() counts
// their details down, and subscribeNext() writes one descriptor at a time until it emits ready().
// closeController() drops the state of a connection and runs before each new one and on loss or
// error; what the search found outlives it.
QBluetoothUuid UuidOf(std::string_view text) { return QBluetoothUuid(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))); }

QString TextOf(const QBluetoothUuid& uuid) { return uuid.toString(QUuid::WithoutBraces).toLower(); }

const char* const kLostText = "Die Verbindung zum Würfel ist abgebrochen.";

}  // namespace

// Started here so that now() has a valid zero point before the first value arrives.
BluetoothTransport::BluetoothTransport(QObject* parent) : SmartCubeTransport(parent) { clock_.start(); }

BluetoothTransport::~BluetoothTransport() {
    closeController();
    if (agent_) agent_->stop();
}

// Milliseconds since construction, fraction kept: 2,500,000 ns gives 2.5.
double BluetoothTransport::now() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

QString BluetoothTransport::Unavailable() {
    if (QBluetoothLocalDevice::allDevices().isEmpty())
        return QString::fromUtf8("Dieser Rechner hat keinen Bluetooth-Adapter.");
    QBluetoothLocalDevice local;
    // Checked before hostMode(), whose answer means something only for a valid adapter.
    if (!local.isValid()) return QString::fromUtf8("Dieser Rechner hat keinen Bluetooth-Adapter.");
    if (local.hostMode() == QBluetoothLocalDevice::HostPoweredOff) return QString::fromUtf8("Bluetooth ist ausgeschaltet.");
    return {};
}

void BluetoothTransport::startSearch() {
    if (const QString why = Unavailable(); !why.isEmpty()) {
        Q_EMIT searchStopped(why);
        return;
    }
    // Made once and reused, so a second search does not connect the signals twice and report each
    // device double.
    if (!agent_) {
        agent_ = new QBluetoothDeviceDiscoveryAgent(this);
        // Until stopped: the window searches while it is open.
        agent_->setLowEnergyDiscoveryTimeout(0);
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this, &BluetoothTransport::seen);
        // An update can bring a name or manufacturer data that the first advertisement lacked, so
        // it takes the same path.
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceUpdated, this,
                [this](const QBluetoothDeviceInfo& info, QBluetoothDeviceInfo::Fields) { seen(info); });
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::finished, this, [this] { Q_EMIT searchStopped({}); });
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this, [this](QBluetoothDeviceDiscoveryAgent::Error e) {
            Q_EMIT searchStopped(e == QBluetoothDeviceDiscoveryAgent::PoweredOffError
                                     ? QString::fromUtf8("Bluetooth ist ausgeschaltet.")
                                     : QString::fromUtf8("Die Suche nach Würfeln ist gescheitert: %1").arg(agent_->errorString()));
        });
    }
    // Lets a new search report cubes that an earlier one already told. seen_ stays, so a cube
    // found before can still be connected.
    reported_.clear();
    if (!agent_->isActive()) agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void BluetoothTransport::stopSearch() {
    if (agent_ && agent_->isActive()) agent_->stop();
}

void BluetoothTransport::seen(const QBluetoothDeviceInfo& info) {
    // A bit test, not a comparison: a device that offers classic Bluetooth as well passes too.
    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration)) return;
    std::vector<std::string> services;
    for (const QBluetoothUuid& u : info.serviceUuids()) services.push_back(TextOf(u).toStdString());
    const std::string name = info.name().toStdString();
    const auto family = smartcube::Recognize(name, services);
    if (!family) return;
    FoundCube cube;
    // Some platforms hide the address and give a device UUID instead. The id is the key of both
    // seen_ and reported_.
    cube.id = info.address().isNull() ? info.deviceUuid().toString() : info.address().toString();
    cube.name = info.name();
    cube.family = *family;
    const QMultiHash<quint16, QByteArray> data = info.manufacturerData();
    // Stops at the first entry that yields an address; the name is asked only when none does.
    for (auto it = data.cbegin(); it != data.cend() && !cube.mac; ++it) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(it.value().constData());
        cube.mac = smartcube::MacFromAdvertisement(*family, it.key(), {bytes, static_cast<std::size_t>(it.value().size())});
    }
    if (!cube.mac) cube.mac = smartcube::MacFromName(*family, name);
    // Stored before the check for repeats, so connectTo() gets the newest info even when nothing
    // is reported.
    seen_.insert(cube.id, info);
    // Told again only when what the window shows changed (the address can come with a later advertisement).
    const auto before = reported_.constFind(cube.id);
    if (before != reported_.cend() && before->name == cube.name && before->family == cube.family && before->mac == cube.mac) return;
    reported_.insert(cube.id, cube);
    Q_EMIT cubeFound(cube);
}

// Can be called with nothing open. It also runs inside handlers of the controller's own signals,
// hence deleteLater() instead of delete.
void BluetoothTransport::closeController() {
    for (QLowEnergyService* s : services_) s->deleteLater();
    services_.clear();
    serviceUuids_.clear();
    toSubscribe_.clear();
    toRead_.reset();
    opening_ = false;
    if (controller_) {
        // Must come before disconnectFromDevice(): otherwise a disconnect made on purpose would
        // reach the handler below and be emitted as lost().
        controller_->disconnect(this);
        controller_->disconnectFromDevice();
        controller_->deleteLater();
        controller_ = nullptr;
    }
}

void BluetoothTransport::connectTo(const FoundCube& cube) {
    // Ends an earlier connection without a lost() of its own, even if the wanted cube then turns
    // out to be unknown.
    closeController();
    const auto info = seen_.constFind(cube.id);
    if (info == seen_.cend()) {
        Q_EMIT lost(QString::fromUtf8("Der Würfel ist nicht mehr in Reichweite."));
        return;
    }
    controller_ = QLowEnergyController::createCentral(*info, this);
    connect(controller_, &QLowEnergyController::connected, controller_, &QLowEnergyController::discoverServices);
    connect(controller_, &QLowEnergyController::serviceDiscovered, this,
            [this](const QBluetoothUuid& uuid) { serviceUuids_ << TextOf(uuid); });
    // The list is handed over whole, after the last service; open() then waits for the caller to
    // choose a profile.
    connect(controller_, &QLowEnergyController::discoveryFinished, this, [this] { Q_EMIT servicesFound(serviceUuids_); });
    connect(controller_, &QLowEnergyController::disconnected, this, [this] {
        closeController();
        Q_EMIT lost(QString::fromUtf8(kLostText));
    });
    connect(controller_, &QLowEnergyController::errorOccurred, this, [this](QLowEnergyController::Error) {
        // Read first, because closeController() sets controller_ to null.
        const QString why = QString::fromUtf8("Die Verbindung zum Würfel ist gescheitert: %1").arg(controller_->errorString());
        closeController();
        Q_EMIT lost(why);
    });
    controller_->connectToDevice();
}

void BluetoothTransport::open(const smartcube::Profile& profile) {
    if (!controller_) return;
    opening_ = true;
    toSubscribe_.assign(profile.notify.begin(), profile.notify.end());
    toRead_ = profile.readAtStart;
    // Counts only services that were really created: with two in the profile and one missing, it
    // ends at 1, and a single serviceReady() starts the subscriptions.
    servicesPending_ = 0;
    for (const std::string_view uuid : profile.services) {
        QLowEnergyService* service = controller_->createServiceObject(UuidOf(uuid), this);
        if (!service) continue;  // the cube lacks it: the subscriptions below say whether that matters
        services_ << service;
        ++servicesPending_;
        connect(service, &QLowEnergyService::stateChanged, this, [this, service](QLowEnergyService::ServiceState s) {
            if (s == QLowEnergyService::RemoteServiceDiscovered) serviceReady(service);
        });
        // Notifications and read answers leave through the same signal, stamped with their arrival
        // time.
        connect(service, &QLowEnergyService::characteristicChanged, this,
                [this](const QLowEnergyCharacteristic& c, const QByteArray& value) { Q_EMIT received(TextOf(c.uuid()), value, now()); });
        connect(service, &QLowEnergyService::characteristicRead, this,
                [this](const QLowEnergyCharacteristic& c, const QByteArray& value) { Q_EMIT received(TextOf(c.uuid()), value, now()); });
        connect(service, &QLowEnergyService::descriptorWritten, this, [this](const QLowEnergyDescriptor&, const QByteArray&) {
            if (opening_) subscribeNext();
        });
        connect(service, &QLowEnergyService::errorOccurred, this, [this](QLowEnergyService::ServiceError) {
            // A failed subscription or write leaves the rest working; the opening goes on.
            if (opening_) subscribeNext();
        });
        service->discoverDetails();
    }
    // Without a service no stateChanged would ever come, so the opening has to end here.
    if (servicesPending_ == 0) {
        closeController();
        Q_EMIT lost(QString::fromUtf8("Der Würfel bietet die erwarteten Dienste nicht an."));
    }
}

void BluetoothTransport::serviceReady(QLowEnergyService*) {
    if (--servicesPending_ == 0 && opening_) subscribeNext();
}

QLowEnergyService* BluetoothTransport::serviceOf(std::string_view uuid) const {
    const QBluetoothUuid wanted = UuidOf(uuid);
    for (QLowEnergyService* s : services_)
        if (s->serviceUuid() == wanted) return s;
    return nullptr;
}

// Each call takes entries off the queue until one can be written, then returns and waits for the
// signal. With three entries and the second missing, the first call writes the first, the next
// skips to the third, and the last finds the queue empty and emits ready().
void BluetoothTransport::subscribeNext() {
    while (!toSubscribe_.empty()) {
        const smartcube::Characteristic c = toSubscribe_.front();
        toSubscribe_.erase(toSubscribe_.begin());
        QLowEnergyService* service = serviceOf(c.service);
        if (!service) continue;
        const QLowEnergyCharacteristic ch = service->characteristic(UuidOf(c.uuid));
        if (!ch.isValid()) continue;
        const QLowEnergyDescriptor config = ch.descriptor(QBluetoothUuid::DescriptorType::ClientCharacteristicConfiguration);
        if (!config.isValid()) continue;
        // Indications are used only where notifications are not offered; a characteristic with
        // both gets notifications.
        const bool indicate = !(ch.properties() & QLowEnergyCharacteristic::Notify) && (ch.properties() & QLowEnergyCharacteristic::Indicate);
        // descriptorWritten comes back here for the next one.
        service->writeDescriptor(config, indicate ? QLowEnergyCharacteristic::CCCDEnableIndication
                                                  : QLowEnergyCharacteristic::CCCDEnableNotification);
        return;
    }
    // Cleared before the read, so that a later error or descriptor signal does not run this again
    // and emit ready() twice.
    opening_ = false;
    if (toRead_) {
        if (QLowEnergyService* service = serviceOf(toRead_->service)) {
            const QLowEnergyCharacteristic ch = service->characteristic(UuidOf(toRead_->uuid));
            // Only requests the value: it arrives later through received(), and ready() does not
            // wait for it.
            if (ch.isValid()) service->readCharacteristic(ch);
        }
        toRead_.reset();
    }
    Q_EMIT ready();
}

// Goes to the first open service that has the characteristic; if none has it, nothing is sent and
// no signal tells so.
void BluetoothTransport::write(const smartcube::Write& w) {
    for (QLowEnergyService* service : services_) {
        const QLowEnergyCharacteristic ch = service->characteristic(UuidOf(w.characteristic));
        if (!ch.isValid()) continue;
        const QByteArray bytes(reinterpret_cast<const char*>(w.bytes.data()), static_cast<qsizetype>(w.bytes.size()));
        // Writing without response is preferred where offered, which spares the wait for the
        // cube's acknowledgement.
        const bool quiet = ch.properties() & QLowEnergyCharacteristic::WriteNoResponse;
        service->writeCharacteristic(ch, bytes, quiet ? QLowEnergyService::WriteWithoutResponse : QLowEnergyService::WriteWithResponse);
        return;
    }
}

void BluetoothTransport::disconnectFromCube() { closeController(); }
