// Every change of the stickers as a named command: applied, logged, recorded for undo, announced once.
#include "core/document.h"

#include <algorithm>
#include <utility>

namespace {

std::vector<std::string> Prefixed(const char* prefix, std::vector<std::string> lines) {
    for (std::string& line : lines) line.insert(0, prefix);
    return lines;
}

}  // namespace

std::string ScrambleStepName(int level) { return "Verdrehen Level " + std::to_string(level); }

CubeDocument::CubeDocument() { FillEmptyCube(stickers_); }

void CubeDocument::addObserver(DocumentObserver* observer) {
    if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) observers_.push_back(observer);
}

void CubeDocument::removeObserver(DocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CubeDocument::notify(const DocumentChange& change) {
    // A copy: an observer may remove itself while it is told.
    const std::vector<DocumentObserver*> observers = observers_;
    for (DocumentObserver* observer : observers) observer->documentChanged(change);
}

void CubeDocument::record(Step step) {
    redo_.clear();
    undo_.push_back(std::move(step));
    if (undo_.size() > kHistoryLimit) undo_.pop_front();
}

void CubeDocument::applyTurns(const std::vector<Turn>& turns) {
    for (const Turn& t : turns) TurnSlice(stickers_, t);
}

void CubeDocument::paint(int face, int column, int row, std::int32_t colour) {
    if (stickers_(face, column, row) == colour) return;  // a stroke that changes nothing is no step
    CubeFaces next = stickers_;
    next(face, column, row) = colour;
    replaceStickers(next, kPaintStepName, {});
}

void CubeDocument::turn(const Turn& t) { turnSequence({t}, kTurnStepName); }

void CubeDocument::turnSequence(const std::vector<Turn>& turns, std::string stepName,
                                std::vector<std::string> leadingLogLines) {
    Step step;
    step.name = std::move(stepName);
    step.turns = turns;
    step.leadingLines = leadingLogLines.size();
    step.logLines = std::move(leadingLogLines);
    for (const Turn& t : turns) step.logLines.push_back(TurnLogLine(t));
    applyTurns(turns);

    DocumentChange change;
    change.stepName = step.name;
    change.turns = turns;
    change.logLines = step.logLines;
    record(std::move(step));
    notify(change);
}

void CubeDocument::scramble(int level) {
    const int count = ScrambleTurnCount(level);
    if (count <= 0) return;
    std::vector<Turn> turns;
    turns.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) turns.push_back(DrawScrambleTurn(draw_));
    turnSequence(turns, ScrambleStepName(level));
}

void CubeDocument::replaceStickers(const CubeFaces& next, std::string name, std::vector<std::string> logLines) {
    Step step;
    step.name = std::move(name);
    step.replaced = std::make_unique<Step::Replaced>(Step::Replaced{stickers_, next});
    step.logLines = std::move(logLines);
    stickers_ = next;

    DocumentChange change;
    change.stepName = step.name;
    change.stickersReplaced = true;
    change.logLines = step.logLines;
    record(std::move(step));
    notify(change);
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

std::string CubeDocument::undoName() const { return undo_.empty() ? std::string() : undo_.back().name; }
std::string CubeDocument::redoName() const { return redo_.empty() ? std::string() : redo_.back().name; }

void CubeDocument::undo() {
    if (undo_.empty()) return;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    const DocumentChange change = retrace(step, DocumentChange::Kind::Undo);
    redo_.push_back(std::move(step));
    notify(change);
}

void CubeDocument::redo() {
    if (redo_.empty()) return;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    const DocumentChange change = retrace(step, DocumentChange::Kind::Redo);
    undo_.push_back(std::move(step));
    notify(change);
}

DocumentChange CubeDocument::retrace(const Step& step, DocumentChange::Kind kind) {
    const bool back = kind == DocumentChange::Kind::Undo;
    DocumentChange change;
    change.kind = kind;
    change.stepName = step.name;
    std::vector<std::string> lines = step.logLines;
    if (step.replaced) {
        stickers_ = back ? step.replaced->before : step.replaced->after;
        change.stickersReplaced = true;
    } else if (back) {
        for (auto t = step.turns.rbegin(); t != step.turns.rend(); ++t) change.turns.push_back(InverseTurn(*t));
        // The leading lines say what the step was; the turns' lines follow in the order they are taken back.
        std::reverse(lines.begin() + static_cast<std::ptrdiff_t>(step.leadingLines), lines.end());
    } else {
        change.turns = step.turns;
    }
    applyTurns(change.turns);
    // A step that logged nothing (painting, opening) is named, so the log still says what was undone.
    if (lines.empty()) lines.push_back(step.name);
    change.logLines = Prefixed(back ? kUndoLogPrefix : kRedoLogPrefix, std::move(lines));
    return change;
}
