// Every change of the stickers as a named command: applied, logged, recorded for undo, announced once.
#include "core/document.h"

#include <algorithm>
#include <utility>

namespace {

// Takes the lines by value, so a caller can move its list in and get the same strings back with
// the prefix put in front.
std::vector<std::string> Prefixed(const char* prefix, std::vector<std::string> lines) {
    for (std::string& line : lines) line.insert(0, prefix);
    return lines;
}

// 1000000 → "1.000.000", as a German reader groups the digits.
std::string GroupedDigits(std::size_t n) {
    std::string digits = std::to_string(n);
    // Works from the right so that earlier insertions don't shift later positions: 1234567 has
    // seven digits, so dots go in at 4 and then at 1, giving "1.234.567". The index is signed
    // because it falls below zero for short numbers, and k > 0 keeps a six-digit number from
    // starting with a dot.
    for (std::ptrdiff_t k = static_cast<std::ptrdiff_t>(digits.size()) - 3; k > 0; k -= 3) digits.insert(static_cast<std::size_t>(k), 1, '.');
    return digits;
}

// Strings of up to 15 characters are taken to sit inside the object; longer ones add their heap
// block with its terminator.
std::size_t StringBytes(const std::string& s) { return sizeof(std::string) + (s.capacity() > 15 ? s.capacity() + 1 : 0); }

}  // namespace

std::string ScrambleStepName(int level) { return "Verdrehen Level " + std::to_string(level); }

std::string ManyTurnsLogLine(const char* prefix, const std::string& stepName, std::size_t turns) {
    return prefix + stepName + " (" + GroupedDigits(turns) + " Drehungen)";
}

// Leading lines come first, then one line per turn if the change asks for them.
std::vector<std::string> DocumentChange::logLines() const {
    std::vector<std::string> lines = leadingLogLines;
    if (turnLogLines)
        for (const Turn t : turns) lines.push_back(TurnLogLine(t));
    return lines;
}

CubeDocument::CubeDocument() { FillEmptyCube(stickers_); }

// Adding an observer twice has no effect, so it is told once per change.
void CubeDocument::addObserver(DocumentObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void CubeDocument::removeObserver(DocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CubeDocument::notify(const DocumentChange& change) {
    // Raised before anyone is told, so a batch begun inside a callback carries the new number,
    // while one begun earlier no longer matches in commitTurns.
    ++revision_;
    // A copy: an observer may remove itself while it is told.
    const std::vector<DocumentObserver*> observers = observers_;
    for (DocumentObserver* observer : observers) observer->documentChanged(change);
}

std::size_t CubeDocument::Step::bytes() const {
    // StringBytes includes the string object, which sizeof(Step) already holds for the name, hence
    // the subtraction. Leading lines live in the vector's own storage, so their objects count in
    // full.
    std::size_t n = sizeof(Step) + StringBytes(name) - sizeof(std::string) + turns.bytes() + (states ? sizeof(States) : 0);
    for (const std::string& line : leadingLines) n += StringBytes(line);
    return n;
}

void CubeDocument::push(std::deque<Step>& stack, Step step) {
    // Counted before the move, which empties the step's contents.
    historyBytes_ += step.bytes();
    stack.push_back(std::move(step));
}

void CubeDocument::record(Step step) {
    // A new step makes the undone ones unreachable, as they continue from a different cube. Their
    // bytes leave the total, which covers both stacks, before they are dropped.
    for (const Step& s : redo_) historyBytes_ -= s.bytes();
    redo_.clear();
    push(undo_, std::move(step));
    // Bounded by steps and by size; the newest step always stays.
    while (undo_.size() > 1 && (undo_.size() > kHistoryLimit || historyBytes_ > kHistoryBytes)) {
        historyBytes_ -= undo_.front().bytes();
        undo_.pop_front();
    }
}

void CubeDocument::paint(int face, int column, int row, std::int32_t colour) {
    if (stickers_(face, column, row) == colour) return;  // a stroke that changes nothing is no step
    CubeFaces next = stickers_;
    next(face, column, row) = colour;
    replaceStickers(next, kPaintStepName, {});
}

void CubeDocument::turn(const Turn& t) { turnSequence(std::span<const Turn>(&t, 1), kTurnStepName); }

// Turns the batch's own copy of the cube; the document stays as it is until commitTurns.
void CubeDocument::TurnBatch::apply(std::span<const Turn> turns) {
    for (const Turn& t : turns) TurnSlice(stickers_, t);
    turns_.append(turns);
}

// The revision is kept with the copied stickers so that commitTurns can tell whether that copy is
// still current.
CubeDocument::TurnBatch CubeDocument::beginTurns() const {
    TurnBatch batch;
    batch.stickers_ = stickers_;
    batch.revision_ = revision_;
    return batch;
}

void CubeDocument::turnSequence(std::span<const Turn> turns, std::string stepName, std::vector<std::string> leadingLogLines) {
    TurnBatch batch = beginTurns();
    batch.reserve(turns.size());
    batch.apply(turns);
    commitTurns(std::move(batch), std::move(stepName), std::move(leadingLogLines));
}

void CubeDocument::commitTurns(TurnBatch&& batch, std::string stepName, std::vector<std::string> leadingLogLines) {
    Step step;
    step.name = std::move(stepName);
    step.turns = std::move(batch.turns_);
    // Done before the step is recorded, so that spare capacity from reserve is not held in the
    // history.
    step.turns.shrinkToFit();
    step.leadingLines = std::move(leadingLogLines);
    if (batch.revision_ != revision_) {
        // The cube changed since the batch began: its turns are made on the cube as it is now.
        batch.stickers_ = stickers_;
        for (const Turn t : step.turns.range()) TurnSlice(batch.stickers_, t);
    }
    // Long steps keep the cube before and after, so undo and redo copy a state instead of
    // repeating each turn. This must run before commitStep, while stickers_ is still the earlier
    // cube.
    if (step.turns.size() >= kStatesFromTurns) step.states = std::make_unique<Step::States>(Step::States{stickers_, batch.stickers_});
    commitStep(std::move(step), batch.stickers_);
}

void CubeDocument::commitStep(Step step, const CubeFaces& after) {
    stickers_ = after;
    DocumentChange change;
    // Name and lines are copied here because record takes the step away afterwards.
    change.stepName = step.name;
    change.stickersReplaced = step.replaced;
    change.leadingLogLines = step.leadingLines;
    change.turnLogLines = !step.replaced;
    record(std::move(step));
    // The step's turns stay where record put them (a vector's storage moves with it).
    change.turns = undo_.back().turns.range();
    // Comes last, so observers find stickers and history already up to date.
    notify(change);
}

// All turns are drawn first and committed as one step, so a single undo takes back the whole
// scramble. A count of zero or less leaves no step.
void CubeDocument::scramble(int level) {
    const int count = ScrambleTurnCount(level);
    if (count <= 0) return;
    std::vector<Turn> turns;
    turns.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) turns.push_back(DrawScrambleTurn(draw_));
    turnSequence(turns, ScrambleStepName(level));
}

// Such a step has no turns; undo and redo rely entirely on the two stored cubes. It is recorded
// even if both are equal, which is why paint checks for that itself.
void CubeDocument::replaceStickers(const CubeFaces& next, std::string name, std::vector<std::string> logLines) {
    Step step;
    step.name = std::move(name);
    step.replaced = true;
    step.states = std::make_unique<Step::States>(Step::States{stickers_, next});
    step.leadingLines = std::move(logLines);
    commitStep(std::move(step), next);
}

void CubeDocument::setSolved() {
    CubeFaces solved;
    FillStandardCube(solved);
    replaceStickers(solved, kSolvedStepName, {"Würfel auf Standerd gesetzt"});
}

void CubeDocument::clear() {
    CubeFaces empty;
    FillEmptyCube(empty);
    replaceStickers(empty, kEmptyStepName, {"Würfel gelöscht"});
}

void CubeDocument::open(const CubeFaces& loaded) { replaceStickers(loaded, kOpenStepName, {}); }

void CubeDocument::replace(const CubeFaces& next, std::string stepName, std::vector<std::string> logLines) {
    replaceStickers(next, std::move(stepName), std::move(logLines));
}

void CubeDocument::pasteState(const CubeFaces& state, std::string logLine) {
    replaceStickers(state, kPasteStepName, {std::move(logLine)});
}

std::string CubeDocument::undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
std::string CubeDocument::redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }

void CubeDocument::undo() {
    if (undo_.empty()) return;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    // Taken off here because push adds the same bytes again for the other stack.
    historyBytes_ -= step.bytes();
    push(redo_, std::move(step));
    // The step has changed stacks before observers are told, so undoName and redoName already give
    // the new answers.
    retrace(redo_.back(), DocumentChange::Kind::Undo);
}

void CubeDocument::redo() {
    if (redo_.empty()) return;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    historyBytes_ -= step.bytes();
    push(undo_, std::move(step));
    retrace(undo_.back(), DocumentChange::Kind::Redo);
}

void CubeDocument::retrace(const Step& step, DocumentChange::Kind kind) {
    const bool back = kind == DocumentChange::Kind::Undo;
    const char* prefix = back ? kUndoLogPrefix : kRedoLogPrefix;
    DocumentChange change;
    change.kind = kind;
    change.stepName = step.name;
    change.stickersReplaced = step.replaced;
    // Filled even when stored states restore the cube, so observers still get the turns. Without
    // stored states, undo depends on this range giving the inverse turns, last one first.
    change.turns = step.turns.range(back);
    if (step.states)
        stickers_ = back ? step.states->before : step.states->after;
    else
        for (const Turn t : change.turns) TurnSlice(stickers_, t);

    if (step.turns.size() > 1) {
        // A step of many turns is named once, with its count, not turn by turn.
        change.leadingLogLines.push_back(ManyTurnsLogLine(prefix, step.name, step.turns.size()));
    } else {
        std::vector<std::string> lines = step.leadingLines;
        // The turn's own line, as it was made, behind the prefix.
        for (const Turn t : step.turns.range()) lines.push_back(TurnLogLine(t));
        // A step that logged nothing (painting, opening) is named, so the log still says what was undone.
        if (lines.empty()) lines.push_back(step.name);
        change.leadingLogLines = Prefixed(prefix, std::move(lines));
    }
    // Undo and redo raise the revision too, so a batch begun before them is replayed on the
    // current cube when committed.
    notify(change);
}
