// A connected smart cube as the document sees it: its state taken once as a step, its turns made
// as the letter keys make them, a state that disagrees taken again with a log line.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "core/face_turns.h"
#include "core/smartcube/facelet_turns.h"
#include "core/smartcube/smartcube.h"
#include "ui/smart_cube_transport.h"

class CubeDocument;

// The step name of a state taken from the cube.
inline constexpr const char* kSmartCubeStepName = "Smart-Würfel";

class SmartCubeLink : public QObject {
    Q_OBJECT
public:
    enum class State { Idle, Searching, Connecting, Connected, Lost };

    // The link owns the transport.
    SmartCubeLink(CubeDocument& document, SmartCubeTransport* transport, QObject* parent = nullptr);
    ~SmartCubeLink() override;

    void startSearch();
    void stopSearch();
    // `mac` is the cube's address where the family needs one and the advertisement had none.
    void connectCube(const FoundCube& cube, std::optional<smartcube::Mac> mac = std::nullopt);
    void disconnectCube();

    State state() const { return state_; }
    const FoundCube& cube() const { return cube_; }
    // The cube's name as the log and the window show it (without the padding some cubes send).
    QString cubeName() const;
    std::optional<int> battery() const { return battery_; }
    bool hasGyroscope() const { return gyroscope_; }
    // Why the search or the connection stopped, in German; empty while all is well.
    const QString& problem() const { return problem_; }
    SmartCubeTransport& transport() { return *transport_; }

    // Who makes a turn of the cube in the hand on the document: by default the link itself,
    // as a letter key does; the "Lösung" window takes it while it follows the hand.
    using TurnHandler = std::function<void(Layer layer, int quarters)>;
    void setTurnHandler(TurnHandler handler) { turnHandler_ = std::move(handler); }

    // How long after the last turn a cube whose turns carry no counter is asked for its state.
    static constexpr int kQuietAskMs = 2000;

Q_SIGNALS:
    void cubeFound(const FoundCube& cube);
    // State, battery or problem changed.
    void changed();
    // The cube in the hand turned (after the document did).
    void turned(char face, bool clockwise);
    // Orientation as a unit quaternion (+X towards R, +Y towards B, +Z towards U).
    void oriented(double w, double x, double y, double z);

private:
    void servicesFound(const QStringList& services);
    void ready();
    void received(const QString& characteristic, const QByteArray& bytes, double arrival);
    void lost(const QString& sentence);
    void apply(const smartcube::Event& event);
    void takeState(const std::string& facelets);
    void send(const smartcube::Write& write);
    void setState(State state);

    CubeDocument& document_;
    SmartCubeTransport* transport_;
    State state_ = State::Idle;
    FoundCube cube_;
    std::optional<smartcube::Mac> mac_;
    smartcube::Family family_{};
    std::unique_ptr<smartcube::Decoder> decoder_;
    smartcube::StateTracker tracker_;
    bool stateTaken_ = false;  // since this connection began
    std::optional<int> battery_;
    bool gyroscope_ = false;
    QString problem_;
    TurnHandler turnHandler_;
    QTimer quietAsk_;
};
