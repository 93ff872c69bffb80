// The "Zugfolge" window: reads the input as notation, performs it whole or move by move, and keeps the history.
#include "windows/move_sequence_window.h"

#include <QAccessible>
#include <QClipboard>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "ui/accessibility.h"
#include "ui/announcer.h"
#include "ui/contrast.h"
#include "ui/application_title.h"
#include "ui/error_box.h"
#include "ui/fonts.h"
#include "ui/move_history_view.h"
#include "ui/program_shortcuts.h"
#include "ui/tool_window.h"

namespace {

// The error's red: dark on a light ground, light on a dark one, so it reads on either.
QColor ErrorColourOn(const QColor& ground) {
    return FirstReadableOn(ground, {QColor(170, 0, 0), QColor(255, 128, 128)}, kTextContrast);
}

QString FromUtf8(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The input field refuses a paste or drop that would make it longer than any
// input is read: holding and laying out 20 MB froze the window for seconds.
class SequenceInput : public QPlainTextEdit {
public:
    SequenceInput(QWidget* parent, std::function<void(const NotationError&)> refused)
        : QPlainTextEdit(parent), refused_(std::move(refused)) {}

protected:
    void insertFromMimeData(const QMimeData* source) override {
        if (source->hasText()) {
            const QString text = source->text();
            const qsizetype after = document()->characterCount() - 1 - textCursor().selectedText().size() + text.size();
            if (after > static_cast<qsizetype>(kMaxInputCharacters)) {
                refused_(InputTooLongError(static_cast<std::size_t>(after)));
                return;
            }
        }
        QPlainTextEdit::insertFromMimeData(source);
    }

private:
    std::function<void(const NotationError&)> refused_;
};

}  // namespace

MoveSequenceWindow::MoveSequenceWindow(CubeDocument& document) : document_(document) {
    parseTimer_.setSingleShot(true);
    parseTimer_.setInterval(kParsePauseMs);
    connect(&parseTimer_, &QTimer::timeout, this, [this] { startParse(); });
    setObjectName("Form6");
    setWindowTitle("Zugfolge");
    MakeToolWindow(*this, {420, 336});
    setFont(WindowsFont("MS Sans Serif", 11));
    document_.addObserver(this);
}

MoveSequenceWindow::~MoveSequenceWindow() {
    document_.removeObserver(this);
    // The reader posts its result to this window: it ends first (a capped input is read in well under a second).
    if (parser_.joinable()) parser_.join();
}

void MoveSequenceWindow::setVisible(bool visible) {
    // Made before the window shows, so the controls show with it.
    if (visible) makeControls();
    QWidget::setVisible(visible);
}

void MoveSequenceWindow::makeControls() {
    if (input_) return;
    const QFont bold = WindowsFont("MS Sans Serif", 11, true);

    const auto makeLabel = [this](const char* name, const QString& text, QRect geometry) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setGeometry(geometry);
        return label;
    };
    makeLabel("Label1", "Zugfolge:", {8, 8, 404, 14})->setFont(bold);

    input_ = new SequenceInput(this, [this](const NotationError& error) { showError(error); });
    input_->setObjectName("Eingabe");
    input_->setGeometry(8, 24, 404, 56);
    input_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    input_->setTabChangesFocus(true);
    input_->setPlaceholderText("z. B. R U R' U'  oder  [R, U]  oder  (M' U)4");
    connect(input_, &QPlainTextEdit::textChanged, this, [this] { inputEdited(); });
    NameTextField(*input_, "Zugfolge");
    KeepTextKeys(*input_);

    error_ = makeLabel("Fehler", QString(), {8, 82, 404, 28});
    error_->setWordWrap(true);
    colourErrorText();
    MakeStatusText(*error_, "Fehlermeldung");  // empty until a sequence is refused

    nextLabel_ = makeLabel("NaechsterZug", QString(), {8, 112, 404, 14});
    MakeStatusText(*nextLabel_, QString::fromUtf8("Nächster Zug"));

    const auto makeButton = [this, &bold](const char* name, const QString& text, int left, void (MoveSequenceWindow::*command)()) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        button->setFont(bold);
        button->setGeometry(left, 130, 95, 25);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, command] { RunGuarded([this, command] { (this->*command)(); }); });
        return button;
    };
    run_ = makeButton("Ausfuehren", "Ausführen", 8, &MoveSequenceWindow::runSequence);
    step_ = makeButton("Schritt", "Schritt", 111, &MoveSequenceWindow::stepSequence);
    invert_ = makeButton("Umkehren", "Umkehren", 214, &MoveSequenceWindow::invertInput);
    copy_ = makeButton("Kopieren", "Kopieren", 317, &MoveSequenceWindow::copyHistory);

    makeLabel("Label2", "Bisherige Züge:", {8, 166, 404, 14})->setFont(bold);
    history_ = new MoveHistoryView(historyText_, this);
    history_->setObjectName("Verlauf");
    history_->setGeometry(8, 182, 404, 112);
    NameTextField(*history_, QString::fromUtf8("Bisherige Züge"));
    if (!historyText_.empty()) history_->textAppended(0);

    keysHint_ = makeLabel("Tastenhinweis",
                          "Tasten im Drehmodus (im Hauptfenster): R L U D F B M E S X Y Z,\n"
                          "mit Umschalt gegen den Uhrzeigersinn.",
                          {8, 300, 404, 30});

    QWidget::setTabOrder(input_, run_);
    QWidget::setTabOrder(run_, step_);
    QWidget::setTabOrder(step_, invert_);
    QWidget::setTabOrder(invert_, copy_);
    QWidget::setTabOrder(copy_, history_);
    input_->setFocus();
}

void MoveSequenceWindow::colourErrorText() {
    QPalette errorPalette = error_->palette();
    errorPalette.setColor(QPalette::WindowText, ErrorColourOn(palette().color(QPalette::Window)));
    error_->setPalette(errorPalette);
}

void MoveSequenceWindow::changeEvent(QEvent* event) {
    // A new desktop palette (a dark theme switched on) recolours the error text.
    if (event->type() == QEvent::PaletteChange && error_) colourErrorText();
    QWidget::changeEvent(event);
}

void MoveSequenceWindow::closeEvent(QCloseEvent* event) {
    Q_EMIT closedByUser();
    event->accept();
}

// ---- the input

void MoveSequenceWindow::inputEdited() {
    ++inputRevision_;
    next_ = 0;
    error_->clear();
    input_->setExtraSelections({});
    // A short input is read at once, so the label says which move comes first. A
    // long one is read after a pause in typing, off the window's thread, so typing
    // never waits for it. An error waits for a button, so a half-typed bracket
    // does not flash a message.
    if (input_->document()->characterCount() <= kReadAtOnceCharacters) {
        parseTimer_.stop();
        parsed_ = ParseMoves(input_->toPlainText().toStdString());
        parsedRevision_ = inputRevision_;
    } else {
        nextLabel_->clear();
        parseTimer_.start();
        return;
    }
    // The label says what comes first; the mark and the caret wait for a
    // step, so typing goes on where it is.
    showNextMove(false);
}

void MoveSequenceWindow::startParse() {
    if (parsing_) return;  // its end starts the next reading
    parsing_ = true;
    if (parser_.joinable()) parser_.join();
    const std::uint64_t revision = inputRevision_;
    parser_ = std::thread([this, revision, text = input_->toPlainText().toStdString()] {
        auto parsed = std::make_shared<ParsedMoves>(ParseMoves(text));
        QMetaObject::invokeMethod(this, [this, revision, parsed] { parseDone(revision, std::move(*parsed)); }, Qt::QueuedConnection);
    });
}

void MoveSequenceWindow::parseDone(std::uint64_t revision, ParsedMoves parsed) {
    parsing_ = false;
    if (revision != inputRevision_) {
        // Typed on meanwhile: read the input as it is now once the typing pauses.
        if (!parseTimer_.isActive() && parsedRevision_ != inputRevision_) parseTimer_.start();
        return;
    }
    parsed_ = std::move(parsed);
    parsedRevision_ = revision;
    showNextMove(false);
}

void MoveSequenceWindow::readInputNow() {
    if (parsedRevision_ == inputRevision_) return;
    parseTimer_.stop();
    if (parsing_) {
        // Its answer may be the one wanted: take it rather than read again.
        parser_.join();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
        if (parsedRevision_ == inputRevision_) return;
        parseTimer_.stop();
    }
    parsed_ = ParseMoves(input_->toPlainText().toStdString());
    parsedRevision_ = inputRevision_;
}

bool MoveSequenceWindow::inputReads() {
    readInputNow();
    if (parsed_.ok()) return true;
    showError(*parsed_.error);
    return false;
}

void MoveSequenceWindow::showError(const NotationError& error) {
    error_->setText(FromUtf8(error.message));
    Announce(error_->text(), this);
    nextLabel_->clear();
    // The wrong character in the field's colour on the error's red: it reads, and the mark stands out from the field.
    const QColor field = input_->palette().color(QPalette::Base);
    const QColor mark = ErrorColourOn(field);
    markSpan(error.span, mark, FirstReadableOn(mark, {field, input_->palette().color(QPalette::Text)}, kTextContrast));
}

void MoveSequenceWindow::markSpan(const TextSpan& span, const QColor& background, const QColor& text) {
    QTextEdit::ExtraSelection mark;
    mark.cursor = QTextCursor(input_->document());
    const int end = std::min(static_cast<int>(span.utf16Begin + std::max<std::uint32_t>(span.utf16Length, 1)),
                             input_->document()->characterCount() - 1);
    mark.cursor.setPosition(std::min(static_cast<int>(span.utf16Begin), end));
    mark.cursor.setPosition(end, QTextCursor::KeepAnchor);
    mark.format.setBackground(background);
    mark.format.setForeground(text);
    input_->setExtraSelections({mark});
    // The caret goes to the mark, so a long input scrolls it into view.
    QTextCursor caret = input_->textCursor();
    caret.setPosition(static_cast<int>(span.utf16Begin));
    input_->setTextCursor(caret);
    input_->ensureCursorVisible();
}

void MoveSequenceWindow::showNextMove(bool mark) {
    const std::size_t count = parsed_.moves.size();
    if (!parsed_.ok() || count == 0) {
        nextLabel_->clear();
        input_->setExtraSelections({});
        return;
    }
    if (next_ >= count) {
        nextLabel_->setText(QString("Alle %1 Züge ausgeführt, „Schritt“ beginnt von vorn").arg(count));
        input_->setExtraSelections({});
        return;
    }
    const PlacedMove& move = parsed_.moves[next_];
    nextLabel_->setText(QString("Nächster Zug: %1 (%2 von %3)").arg(FromUtf8(MoveText(move.move))).arg(next_ + 1).arg(count));
    if (mark)
        markSpan(move.span, palette().color(QPalette::Highlight), palette().color(QPalette::HighlightedText));
    else
        input_->setExtraSelections({});
}

// ---- the buttons

void MoveSequenceWindow::runSequence() {
    makeControls();
    if (running_ || !inputReads()) return;
    next_ = 0;
    if (!parsed_.turns.empty()) performTurns(parsed_.turns);
    showNextMove(false);
    Announce(nextLabel_->text(), this);
}

void MoveSequenceWindow::performTurns(std::span<const Turn> turns) {
    if (turns.size() <= kTurnsAtOnce) {
        document_.turnSequence(turns, kSequenceStepName);
        return;
    }
    // A long sequence is made in slices with a progress dialog between them: the
    // window answers, and "Abbrechen" leaves the cube as it was.
    running_ = true;
    QProgressDialog progress(QStringLiteral("Zugfolge wird ausgeführt …"), QStringLiteral("Abbrechen"), 0, 1000, this);
    progress.setObjectName("SequenceProgress");
    progress.setWindowTitle(ApplicationTitle());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    CubeDocument::TurnBatch batch = document_.beginTurns();
    batch.reserve(turns.size());
    std::size_t done = 0, slice = 100'000;
    QElapsedTimer clock;
    while (done < turns.size() && !progress.wasCanceled()) {
        clock.start();
        const std::size_t n = std::min(slice, turns.size() - done);
        batch.apply(turns.subspan(done, n));
        done += n;
        // Slices sized to about kSliceMs: the machine's speed varies.
        slice = std::clamp<std::size_t>(n * kSliceMs / static_cast<std::size_t>(std::max<qint64>(1, clock.elapsed())), 10'000, 2'000'000);
        progress.setValue(static_cast<int>(done * 1000 / turns.size()));
        QCoreApplication::processEvents();
    }
    running_ = false;
    if (progress.wasCanceled()) return;
    progress.setValue(1000);
    document_.commitTurns(std::move(batch), kSequenceStepName);
}

void MoveSequenceWindow::stepSequence() {
    makeControls();
    if (running_ || !inputReads() || parsed_.moves.empty()) return;
    if (next_ >= parsed_.moves.size()) next_ = 0;  // after the last move, from the start again
    const std::span<const Turn> turns = parsed_.turnsOf(next_);
    ++next_;
    document_.turnSequence(std::vector<Turn>(turns.begin(), turns.end()), kSequenceStepName);
    showNextMove(true);
    Announce(nextLabel_->text(), this);
}

void MoveSequenceWindow::invertInput() {
    makeControls();
    const InvertedText inverse = InvertNotation(input_->toPlainText().toStdString());
    if (!inverse.ok()) {
        showError(*inverse.error);
        return;
    }
    input_->setPlainText(FromUtf8(inverse.text));
}

QString MoveSequenceWindow::historyLine() const {
    return QString::fromLatin1(historyText_.data(), static_cast<qsizetype>(historyText_.size()));
}

void MoveSequenceWindow::copyHistory() { QGuiApplication::clipboard()->setText(historyLine()); }

// ---- the history

void MoveSequenceWindow::documentChanged(const DocumentChange& change) {
    // Painting, opening, the solved and the empty cube are no moves: the history stays.
    if (change.stickersReplaced) return;
    if (change.kind == DocumentChange::Kind::Undo)
        dropHistory(change.turns.size());
    else
        appendHistory(change.turns);
}

namespace {

// A move's notation is at most three characters ("Rw'"); with its separator four.
constexpr std::size_t kMostCharactersPerTurn = 4;
struct CodedMove {
    std::array<char, kMostCharactersPerTurn> spaced{};  // a space, then the move, padded with spaces
    std::size_t advance = 0;                            // what it adds after a move: 0 for no move
};

// Every coded turn's notation, written once: a long sequence appends a million of them.
const std::array<CodedMove, kTurnCodeCount>& CodedNotation() {
    static const std::array<CodedMove, kTurnCodeCount> moves = [] {
        std::array<CodedMove, kTurnCodeCount> all;
        for (int c = 0; c < kTurnCodeCount; ++c) {
            const std::string move = NotationOf(TurnOfCode(static_cast<std::uint8_t>(c)));
            CodedMove& m = all[static_cast<std::size_t>(c)];
            m.spaced.fill(' ');
            const std::size_t size = std::min(move.size(), m.spaced.size() - 1);
            std::copy_n(move.begin(), size, m.spaced.begin() + 1);
            m.advance = size == 0 ? 0 : size + 1;
        }
        return all;
    }();
    return moves;
}

}  // namespace

void MoveSequenceWindow::appendHistory(const TurnRange& turns) {
    const std::size_t before = historyText_.size();
    const auto& coded = CodedNotation();
    // Room for a long sequence at once; doubling, so many short appends copy nothing twice.
    if (turnStarts_.capacity() - turnStarts_.size() < turns.size())
        turnStarts_.reserve(std::max(2 * turnStarts_.capacity(), turnStarts_.size() + turns.size()));
    if (historyText_.capacity() - before < kMostCharactersPerTurn * turns.size())
        historyText_.reserve(std::max(2 * historyText_.capacity(), before + kMostCharactersPerTurn * turns.size()));
    if (const auto codes = turns.codes(); codes.size() == turns.size()) {
        // Written straight into room made for the most a turn can take, four bytes at a
        // time, then cut to what it took.
        const std::size_t startsBefore = turnStarts_.size();
        turnStarts_.resize(startsBefore + codes.size());
        historyText_.resize(before + kMostCharactersPerTurn * codes.size());
        char* const text = historyText_.data();
        char* out = text + before;
        std::uint32_t* start = turnStarts_.data() + startsBefore;
        auto code = codes.begin();
        if (before == 0)  // the history's first move has no space before it
            for (; code != codes.end(); ++code) {
                *start++ = 0;
                const CodedMove& move = coded[*code];
                if (move.advance == 0) continue;  // a full turn of four quarters changes nothing and is not written
                std::memcpy(out, move.spaced.data() + 1, kMostCharactersPerTurn - 1);
                out += move.advance - 1;
                ++code;
                break;
            }
        for (; code != codes.end(); ++code) {
            *start++ = static_cast<std::uint32_t>(out - text);
            const CodedMove& move = coded[*code];
            std::memcpy(out, move.spaced.data(), kMostCharactersPerTurn);
            out += move.advance;
        }
        historyText_.resize(static_cast<std::size_t>(out - text));
    } else {
        for (const Turn turn : turns) {
            turnStarts_.push_back(static_cast<std::uint32_t>(historyText_.size()));
            const std::string move = NotationOf(turn);
            if (move.empty()) continue;
            if (!historyText_.empty()) historyText_ += ' ';
            historyText_ += move;
        }
    }
    if (historyText_.size() != before && history_) history_->textAppended(before);
}

void MoveSequenceWindow::dropHistory(std::size_t turnCount) {
    turnCount = std::min(turnCount, turnStarts_.size());
    if (turnCount == 0) return;
    const std::size_t cut = turnStarts_[turnStarts_.size() - turnCount];
    turnStarts_.resize(turnStarts_.size() - turnCount);
    if (cut >= historyText_.size()) return;
    const std::size_t size = historyText_.size();
    // What went, for a screen reader, only when one listens: an undo can cut a million moves.
    const QString removed = history_ && QAccessible::isActive()
                                ? QString::fromLatin1(historyText_.data() + cut, static_cast<qsizetype>(size - cut))
                                : QString();
    historyText_.resize(cut);
    if (history_) history_->textCut(size, removed);
}
