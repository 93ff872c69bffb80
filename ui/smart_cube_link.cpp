// The link between a smart cube's decoder and the document.
#include "ui/smart_cube_link.h"

#include <string>
#include <vector>

#include "core/document.h"
#include "core/facelets.h"
#include "core/notation.h"

namespace {

// Carries a smart cube's events into the document and the user's commands out to the transport. A
// connection runs in a fixed order: connectCube, servicesFound, which makes the decoder, ready,
// then received, which feeds bytes to the decoder and hands its events to apply. Each step checks
// state_ and, once there should be one, decoder_, so late signals from a closed connection fall
// through. A face letter becomes a Layer by its position in the string (U is 0, B is 5), so that
// order must match the enum's.
std::optional<Layer> LayerOfFace(char face) {
    static constexpr std::string_view faces = "URFDLB";
    const auto at = faces.find(face);
    if (at == std::string_view::npos) return std::nullopt;
    return static_cast<Layer>(at);
}

}  // namespace

SmartCubeLink::SmartCubeLink(CubeDocument& document, SmartCubeTransport* transport, QObject* parent)
    : QObject(parent), document_(document), transport_(transport) {
    transport_->setParent(this);
    connect(transport_, &SmartCubeTransport::cubeFound, this, &SmartCubeLink::cubeFound);
    connect(transport_, &SmartCubeTransport::searchStopped, this, [this](const QString& sentence) {
        // setState already emits changed, but before problem_ is set; the second emit below is the
        // one that brings the sentence. Outside a search the state stays as it is.
        if (state_ == State::Searching) setState(State::Idle);
        problem_ = sentence;
        Q_EMIT changed();
    });
    connect(transport_, &SmartCubeTransport::servicesFound, this, &SmartCubeLink::servicesFound);
    connect(transport_, &SmartCubeTransport::ready, this, &SmartCubeLink::ready);
    connect(transport_, &SmartCubeTransport::received, this, &SmartCubeLink::received);
    connect(transport_, &SmartCubeTransport::lost, this, &SmartCubeLink::lost);
    // Each start() begins the wait anew, so turns at 0 and 1500 ms lead to one request, at 3500
    // ms.
    quietAsk_.setSingleShot(true);
    quietAsk_.setInterval(kQuietAskMs);
    // The timer can still fire after the connection ended, since apply starts it even when a turn
    // handler has just disconnected; hence both checks.
    connect(&quietAsk_, &QTimer::timeout, this, [this] {
        if (state_ == State::Connected && decoder_)
            if (const auto ask = decoder_->requestState()) send(*ask);
    });
}

SmartCubeLink::~SmartCubeLink() = default;

QString SmartCubeLink::cubeName() const { return cube_.name.trimmed(); }

// Emits even when the state is unchanged. Listeners run inside this call, so fields they read
// should be set before it.
void SmartCubeLink::setState(State state) {
    state_ = state;
    Q_EMIT changed();
}

void SmartCubeLink::startSearch() {
    if (state_ == State::Connecting || state_ == State::Connected) return;
    problem_.clear();
    setState(State::Searching);
    transport_->startSearch();
}

void SmartCubeLink::stopSearch() {
    if (state_ != State::Searching) return;
    transport_->stopSearch();
    setState(State::Idle);
}

void SmartCubeLink::connectCube(const FoundCube& cube, std::optional<smartcube::Mac> mac) {
    if (state_ == State::Connecting || state_ == State::Connected) return;
    if (state_ == State::Searching) transport_->stopSearch();
    cube_ = cube;
    // An address from the advertisement wins over the one passed in.
    mac_ = cube.mac ? cube.mac : mac;
    family_ = cube.family;
    decoder_.reset();
    // Makes the first valid state of the new connection replace the document, whatever an earlier
    // connection took.
    stateTaken_ = false;
    battery_.reset();
    gyroscope_ = false;
    problem_.clear();
    // Must come before connectTo: servicesFound and ready ignore signals in any other state.
    setState(State::Connecting);
    transport_->connectTo(cube);
}

void SmartCubeLink::disconnectCube() {
    if (state_ != State::Connecting && state_ != State::Connected) return;
    quietAsk_.stop();
    decoder_.reset();
    transport_->disconnectFromCube();
    // Cleared after the transport call, so that a lost signal raised inside it leaves neither its
    // sentence nor State::Lost behind.
    problem_.clear();
    setState(State::Idle);
}

void SmartCubeLink::servicesFound(const QStringList& services) {
    if (state_ != State::Connecting) return;
    std::vector<std::string> uuids;
    for (const QString& s : services) uuids.push_back(s.toStdString());
    // The services settle which generation a GAN cube is.
    if (const auto family = smartcube::Recognize(cube_.name.toStdString(), uuids)) family_ = *family;
    decoder_ = smartcube::MakeDecoder(family_, mac_, cube_.name.toStdString());
    if (!decoder_) {
        lost(QString::fromUtf8("Die Adresse des Würfels fehlt; ohne sie lässt er sich nicht lesen."));
        return;
    }
    transport_->open(smartcube::ProfileOf(family_));
}

void SmartCubeLink::ready() {
    if (state_ != State::Connecting || !decoder_) return;
    setState(State::Connected);
    for (const smartcube::Write& w : decoder_->start()) send(w);
}

void SmartCubeLink::send(const smartcube::Write& write) { transport_->write(write); }

void SmartCubeLink::received(const QString& characteristic, const QByteArray& bytes, double arrival) {
    // Connecting is allowed too, as bytes may arrive after open() but before ready().
    if ((state_ != State::Connected && state_ != State::Connecting) || !decoder_) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const smartcube::Output out =
        decoder_->feed(characteristic.toStdString(), std::span<const std::uint8_t>(data, static_cast<std::size_t>(bytes.size())), arrival);
    // Replies go out before the events, because an event may end the connection.
    for (const smartcube::Write& w : out.replies) send(w);
    for (const smartcube::Event& e : out.events) {
        apply(e);
        // A turn handler may have ended the connection (a window closed): the rest is dropped.
        if (!decoder_) return;
    }
}

void SmartCubeLink::apply(const smartcube::Event& event) {
    if (const auto* turn = std::get_if<smartcube::TurnEvent>(&event)) {
        const auto layer = LayerOfFace(turn->face);
        if (!layer) return;
        tracker_.turn(turn->face, turn->clockwise);
        // A counterclockwise turn is passed on as three clockwise quarters.
        const int quarters = turn->clockwise ? 1 : 3;
        if (turnHandler_)
            turnHandler_(*layer, quarters);
        else
            document_.turn(*LayerTurn(*layer, quarters));
        Q_EMIT turned(turn->face, turn->clockwise);
        // Turns without a counter can be lost unseen: the state is asked for once the hand rests.
        if (family_ == smartcube::Family::GoCube) quietAsk_.start();
    } else if (const auto* state = std::get_if<smartcube::FaceletsEvent>(&event)) {
        takeState(state->facelets);
    } else if (const auto* battery = std::get_if<smartcube::BatteryEvent>(&event)) {
        if (battery->percent < 0 || battery->percent > 100) return;
        battery_ = battery->percent;
        Q_EMIT changed();
    } else if (const auto* hardware = std::get_if<smartcube::HardwareEvent>(&event)) {
        // A hardware event that says nothing about the gyroscope leaves the flag alone.
        if (hardware->gyroscope && *hardware->gyroscope != gyroscope_) {
            gyroscope_ = *hardware->gyroscope;
            Q_EMIT changed();
        }
    } else if (const auto* gyro = std::get_if<smartcube::GyroEvent>(&event)) {
        // Orientation data proves there is a gyroscope, even if no hardware event has told of one.
        if (!gyroscope_) {
            gyroscope_ = true;
            Q_EMIT changed();
        }
        Q_EMIT oriented(gyro->w, gyro->x, gyro->y, gyro->z);
    }
}

void SmartCubeLink::takeState(const std::string& facelets) {
    // A text that fails this test or the conversion below is dropped without setting stateTaken_,
    // so the next good one still counts as the first.
    if (!smartcube::LooksLikeFacelets(facelets)) return;
    const FaceletsIn in = CubeFromFacelets(facelets);
    if (!in.ok()) return;
    const bool differs = tracker_.reported(facelets);
    const std::string name = cubeName().toStdString();
    // The first state is taken even if the tracker sees no difference; later ones replace the
    // document only when they differ, so matching reports add no steps.
    if (!stateTaken_) {
        stateTaken_ = true;
        document_.replace(in.cube, kSmartCubeStepName, {"Smart-Würfel " + name + " verbunden: Zustand übernommen"});
    } else if (differs) {
        document_.replace(in.cube, kSmartCubeStepName,
                          {"Smart-Würfel " + name + ": Zustand weicht ab, der des Würfels übernommen"});
    }
}

void SmartCubeLink::lost(const QString& sentence) {
    quietAsk_.stop();
    decoder_.reset();
    // After disconnectCube the link is already Idle, so a late loss signal shows no problem to a
    // user who closed the connection.
    if (state_ == State::Idle) return;
    problem_ = sentence.isEmpty() ? QString::fromUtf8("Die Verbindung zum Würfel ist abgebrochen.") : sentence;
    setState(State::Lost);
}
