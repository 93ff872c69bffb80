// A smart cube through the "Smart-Würfel" window and the document, with a transport that plays
// the recorded sessions' notifications: one step on connecting, every turn a letter key's turn,
// a state that disagrees taken as a step of its own, hostile frames harmless.
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "app/application.h"
#include "core/document.h"
#include "core/facelets.h"
#include "core/notation.h"
#include "core/smartcube/facelet_turns.h"
#include "core/smartcube_recordings.h"
#include "ui/smart_cube_link.h"
#include "windows/cube_view_window.h"
#include "windows/main_window.h"
#include "windows/smart_cube_window.h"
#include "windows/solution_window.h"

using smartcube::Family;

namespace {

class FakeTransport : public SmartCubeTransport {
public:
    QStringList services;
    std::vector<smartcube::Write> writes;
    bool searching = false;
    bool connected = false;

    void startSearch() override { searching = true; }
    void stopSearch() override { searching = false; }
    void connectTo(const FoundCube&) override {
        connected = true;
        QMetaObject::invokeMethod(this, [this] { Q_EMIT servicesFound(services); }, Qt::QueuedConnection);
    }
    void open(const smartcube::Profile&) override {
        QMetaObject::invokeMethod(this, [this] { Q_EMIT ready(); }, Qt::QueuedConnection);
    }
    void write(const smartcube::Write& w) override { writes.push_back(w); }
    void disconnectFromCube() override { connected = false; }
    double now() const override { return 0; }

    void send(const recordings::Traffic& t) {
        Q_EMIT received(QString::fromStdString(t.characteristic),
                        QByteArray(reinterpret_cast<const char*>(t.data.data()), static_cast<qsizetype>(t.data.size())), t.t);
    }
    void drop() {
        connected = false;
        Q_EMIT lost(QString::fromUtf8("Die Verbindung zum Würfel ist abgebrochen."));
    }
};

// Every change the document tells, with its log lines.
class Changes : public DocumentObserver {
public:
    explicit Changes(CubeDocument& d) : doc(d) { doc.addObserver(this); }
    ~Changes() override { doc.removeObserver(this); }
    void documentChanged(const DocumentChange& c) override {
        names << QString::fromStdString(c.stepName);
        QStringList lines;
        for (const std::string& l : c.logLines()) lines << QString::fromStdString(l);
        logs << lines;
    }
    CubeDocument& doc;
    QStringList names;
    QList<QStringList> logs;
};

std::string FaceletsNow(CubeDocument& doc) { return FaceletsOf(doc.stickers()).facelets; }

// The program with the fake transport, the "Smart-Würfel" window shown and the recording's cube found.
struct Session {
    explicit Session(const recordings::Recording& r, bool addressAdvertised = true) : rec(r) {
        program = std::make_unique<ProgramWindows>([this] { return fake = new FakeTransport; });
        program->mainWindow().show();
        program->mainWindow().smartCubeAction()->trigger();
        window = &program->smartCube();
        link = &program->smartCubeLink();
        for (const auto& t : rec.traffic)
            if (t.op == "discover-service" && !fake->services.contains(QString::fromStdString(t.service)))
                fake->services << QString::fromStdString(t.service);
        // The address comes with the advertisement (GAN) or the name (MoYu32, QiYi); Giiker and GoCube need none.
        FoundCube cube;
        cube.id = QStringLiteral("00:11:22:33:44:55");
        cube.name = QString::fromStdString(rec.name);
        cube.family = *smartcube::Recognize(rec.name);
        if (addressAdvertised) cube.mac = rec.mac;
        Q_EMIT fake->cubeFound(cube);
    }
    bool connect() {
        if (window->cubeList()->count() != 1) return false;
        QTest::mouseClick(window->connectButton(), Qt::LeftButton);
        return QTest::qWaitFor([this] { return link->state() == SmartCubeLink::State::Connected; }, 5000);
    }
    // The recorded notifications and read values, in order, from `from`.
    void play(std::size_t from = 0) {
        for (std::size_t k = from; k < rec.traffic.size(); ++k)
            if (rec.traffic[k].op == "notify" || rec.traffic[k].op == "read") fake->send(rec.traffic[k]);
        QCoreApplication::processEvents();
    }
    // The state the recorded turns lead to from the first reported state.
    std::string finalState() const {
        std::string s;
        for (const auto& e : rec.events) {
            const auto& ev = e["event"];
            if (ev["type"] == "FACELETS" && s.empty()) s = ev["facelets"].get<std::string>();
            if (ev["type"] == "MOVE" && !s.empty())
                s = smartcube::TurnFacelets(s, "URFDLB"[ev["face"].get<int>()], ev["direction"].get<int>() == 0);
        }
        return s;
    }
    std::size_t moves() const {
        std::size_t n = 0;
        for (const auto& e : rec.events) n += e["event"]["type"] == "MOVE";
        return n;
    }

    recordings::Recording rec;
    FakeTransport* fake = nullptr;
    std::unique_ptr<ProgramWindows> program;
    SmartCubeWindow* window = nullptr;
    SmartCubeLink* link = nullptr;
};

QString ConnectedLine(const recordings::Recording& r) {
    return QString::fromUtf8("Smart-Würfel %1 verbunden: Zustand übernommen").arg(QString::fromStdString(r.name).trimmed());
}

}  // namespace

class TestSmartCube : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // The remembered addresses go to a folder of the test's own.
        QStandardPaths::setTestModeEnabled(true);
    }

    void recordings_data() {
        QTest::addColumn<QString>("file");
        for (const auto& p : recordings::All()) QTest::newRow(p.filename().string().c_str()) << QString::fromStdString(p.string());
    }

    // Connecting takes the cube's state as one step with one log line; every recorded turn is
    // one "Drehen" step; the net ends as the cube; undo takes all of it back.
    void recordings() {
        QFETCH(QString, file);
        Session s(recordings::Load(file.toStdString()));
        CubeDocument& doc = s.program->document();
        const CubeFaces before = doc.stickers();
        Changes changes(doc);
        QVERIFY(s.fake->searching);
        QVERIFY(s.connect());
        QVERIFY(!s.fake->searching);
        QVERIFY(s.window->statusLabel()->text().startsWith(QStringLiteral("Verbunden mit ") + QString::fromStdString(s.rec.name).trimmed()));
        QVERIFY(!s.fake->writes.empty() || s.rec.family == Family::Giiker);
        s.play();

        QCOMPARE(changes.names.count(QString::fromUtf8(kSmartCubeStepName)), 1);
        QCOMPARE(changes.names.indexOf(QString::fromUtf8(kSmartCubeStepName)), 0);
        QCOMPARE(changes.logs[0], QStringList{ConnectedLine(s.rec)});
        QCOMPARE(static_cast<std::size_t>(changes.names.count(QString::fromUtf8(kTurnStepName))), s.moves());
        for (qsizetype k = 1; k < changes.logs.size(); ++k) {
            QCOMPARE(changes.logs[k].size(), 1);
            QVERIFY(changes.logs[k][0].startsWith(QStringLiteral("Drehe: ")));
        }
        QCOMPARE(FaceletsNow(doc), s.finalState());
        QCOMPARE(doc.undoCount(), s.moves() + 1);
        if (const auto battery = s.link->battery())
            QVERIFY(s.window->statusLabel()->text().endsWith(QString::fromUtf8("(Akku %1 %)").arg(*battery)));

        while (doc.undoName() == kTurnStepName) doc.undo();
        QCOMPARE(doc.undoName(), std::string(kSmartCubeStepName));
        doc.undo();
        QCOMPARE(doc.stickers(), before);
    }

    // A lost connection says so and keeps the net; "Verbinden" again takes the cube's state anew.
    void lostAndResumed() {
        Session s(recordings::Load(recordings::Folder() / "fixture_GANicXXX_gan-gen2_2026-04-14T11-39-47.json"));
        QVERIFY(s.connect());
        s.play();
        const CubeFaces net = s.program->document().stickers();
        s.fake->drop();
        QCOMPARE(s.link->state(), SmartCubeLink::State::Lost);
        QVERIFY(s.window->statusLabel()->text().contains(QString::fromUtf8("abgebrochen")));
        QCOMPARE(s.program->document().stickers(), net);
        QVERIFY(s.window->connectButton()->isEnabled());
        Changes changes(s.program->document());
        QVERIFY(s.connect());
        s.play();
        QCOMPARE(changes.logs.value(0), QStringList{ConnectedLine(s.rec)});
    }

    // GoCube's states carry no counter: one that the turns cannot reach is taken as a step of its own.
    void stateThatDisagreesIsTaken() {
        Session s(recordings::Load(recordings::Folder() / "fixture_GoCube_gocube_2026-04-14T11-43-52.json"));
        QVERIFY(s.connect());
        s.play();
        // A state frame with two stickers swapped: no turns lead there.
        const auto first = std::find_if(s.rec.traffic.begin(), s.rec.traffic.end(), [](const recordings::Traffic& t) {
            return t.op == "notify" && t.data.size() > 60 && t.data[2] == 0x02;
        });
        QVERIFY(first != s.rec.traffic.end());
        recordings::Traffic odd = *first;
        QVERIFY(odd.data[3 + 1] != odd.data[3 + 10]);
        std::swap(odd.data[3 + 1], odd.data[3 + 10]);
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i + 3 < odd.data.size(); ++i) sum = static_cast<std::uint8_t>(sum + odd.data[i]);
        odd.data[odd.data.size() - 3] = sum;
        Changes changes(s.program->document());
        s.fake->send(odd);
        QCOMPARE(changes.names, QStringList{QString::fromUtf8(kSmartCubeStepName)});
        QCOMPARE(changes.logs[0],
                 QStringList{QString::fromUtf8("Smart-Würfel GoCube: Zustand weicht ab, der des Würfels übernommen")});
        QVERIFY(FaceletsNow(s.program->document()) != s.finalState());
        // The same state once more is no news.
        s.fake->send(odd);
        QCOMPARE(changes.names.size(), 1);
    }

    // Random bytes, truncations and bit flips of real frames from every family: no crash, and
    // nothing changes the net without a log line.
    void hostileFrames() {
        QRandomGenerator random(38);
        for (const auto& path : recordings::All()) {
            Session s(recordings::Load(path));
            QVERIFY(s.connect());
            std::vector<recordings::Traffic> frames;
            for (const auto& t : s.rec.traffic)
                if (t.op == "notify") frames.push_back(t);
            QVERIFY(!frames.empty());
            Changes changes(s.program->document());
            for (int k = 0; k < 300; ++k) {
                recordings::Traffic t = frames[random.bounded(static_cast<int>(frames.size()))];
                switch (k % 3) {
                    case 0: t.data.resize(random.bounded(static_cast<int>(t.data.size()) + 1)); break;
                    case 1: t.data[random.bounded(static_cast<int>(t.data.size()))] ^= static_cast<std::uint8_t>(1u << random.bounded(8)); break;
                    default:
                        t.data.resize(random.bounded(64));
                        for (auto& b : t.data) b = static_cast<std::uint8_t>(random.bounded(256));
                }
                s.fake->send(t);
                if (t.characteristic.empty()) continue;
                t.characteristic = "0000ffff-0000-1000-8000-00805f9b34fb";  // a characteristic nobody asked for
                s.fake->send(t);
            }
            for (const QStringList& lines : changes.logs) QVERIFY2(!lines.isEmpty(), path.filename().c_str());
            QCOMPARE(s.link->state(), SmartCubeLink::State::Connected);
        }
    }

    // A cube whose advertisement hides the address needed for its key is asked for once; the
    // address is remembered for its name in the config folder and used from then on.
    void addressAskedOnceAndRemembered() {
        const auto rec = recordings::Load(recordings::Folder() / "fixture_WCU_MY32_A388_moyu32_2026-04-14T11-35-43.json");
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/smart-cubes.ini");
        int asked = 0;
        for (int round = 0; round < 2; ++round) {
            Session s(rec, false);
            s.window->askForAddress = [&](const FoundCube& cube) {
                ++asked;
                return cube.name == QString::fromStdString(rec.name) ? rec.mac : std::nullopt;
            };
            QVERIFY(s.connect());
            s.play();
            QCOMPARE(FaceletsNow(s.program->document()), s.finalState());
            QCOMPARE(static_cast<std::size_t>(s.program->document().undoCount()), s.moves() + 1);
        }
        QCOMPARE(asked, 1);
        QCOMPARE(RememberedAddress(QString::fromStdString(rec.name)), rec.mac);
        QVERIFY(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/smart-cubes.ini"));
    }

    // Refused or not given, no address means no connection and nothing changed.
    void noAddressNoConnection() {
        const auto rec = recordings::Load(recordings::Folder() / "fixture_GANicXXX_gan-gen2_2026-04-14T11-39-47.json");
        QFile::remove(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/smart-cubes.ini");
        Session s(rec, false);
        s.window->askForAddress = [](const FoundCube&) { return std::nullopt; };
        QTest::mouseClick(s.window->connectButton(), Qt::LeftButton);
        QCOMPARE(s.link->state(), SmartCubeLink::State::Searching);
        QVERIFY(!s.fake->connected);
        QCOMPARE(s.program->document().undoCount(), 0u);
    }

    // "3D-Ansicht folgt dem Würfel" is off at start, offered once the cube shows it has a
    // gyroscope, and then turns the 3D view by its reports; switched off, the view is its own again.
    void viewFollowsTheGyroscope() {
        Session s(recordings::Load(recordings::Folder() / "fixture_GAN12ui--B3C_gan-gen2_2026-04-14T11-40-51.json"));
        QCheckBox* follow = s.window->followBox();
        QVERIFY(!follow->isChecked());
        QVERIFY(!follow->isEnabled());
        QVERIFY(s.connect());
        std::size_t k = 0;
        while (k < s.rec.traffic.size() && !s.link->hasGyroscope()) {
            if (s.rec.traffic[k].op == "notify") s.fake->send(s.rec.traffic[k]);
            ++k;
        }
        QVERIFY(follow->isEnabled());
        CubeViewWindow& view = s.program->cubeView();
        view.showAnimated();
        view.tick();
        QVERIFY(!view.following());
        follow->click();
        s.play(k);
        QVERIFY(view.following());
        follow->click();
        QVERIFY(!view.following());
    }

    // While "Lösung" shows a solution, a turn of the hand that plays its next move marks it played
    // without turning again; another shows the way back, and after it the solution goes on.
    void solutionFollowsTheHand() {
        Session s(recordings::Load(recordings::Folder() / "fixture_GANicXXX_gan-gen2_2026-04-14T11-39-47.json"));
        QVERIFY(s.connect());
        s.play();
        CubeDocument& doc = s.program->document();
        // A cube two turns from solved, so the solution is known: U' R'.
        CubeFaces c;
        FillStandardCube(c);
        ApplyTurns(c, ParseMoves("R U").turns);
        doc.open(c);
        SolutionWindow& solution = s.program->solution();
        solution.setNodeBudget(2000);
        s.program->mainWindow().solutionAction()->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !solution.searching() && solution.solution().size() == 2; }, 180000));
        const auto first = solution.solution()[0];
        QCOMPARE(first.layer, Layer::U);

        const std::size_t steps = doc.undoCount();
        // Off the solution: F. The way back is F'.
        solution.handTurn(Layer::F, 1);
        QCOMPARE(solution.statusLabel()->text(), QString::fromUtf8("Zurück: F'"));
        QCOMPARE(solution.movesDone(), 0u);
        solution.handTurn(Layer::F, 3);
        QCOMPARE(solution.movesDone(), 0u);
        QVERIFY(solution.detour().empty());
        // The next move by hand: marked played, the net turned once.
        solution.handTurn(first.layer, first.quarters);
        QCOMPARE(solution.movesDone(), 1u);
        QCOMPARE(solution.solution().size(), 2u);
        QCOMPARE(doc.undoCount(), steps + 3);
        solution.handTurn(solution.solution()[1].layer, solution.solution()[1].quarters);
        QCOMPARE(solution.statusLabel()->text(), QString::fromUtf8("Der Würfel ist gelöst."));
        CubeFaces solved;
        FillStandardCube(solved);
        QCOMPARE(doc.stickers(), solved);
    }
};

QTEST_MAIN(TestSmartCube)
#include "tst_smart_cube.moc"
