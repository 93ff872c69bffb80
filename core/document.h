// The one cube a run works on: its stickers, the scramble's generator, the undo history and the observers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/turns.h"

// What one command (or one undo or redo of it) changed, as the observers learn it.
struct DocumentChange {
    enum class Kind { Command, Undo, Redo } kind = Kind::Command;
    std::string stepName;               // "Drehen", "Verdrehen Level 2", "Malen", "auf Standerd setzten", "leeren", "Öffnen", ...
    std::vector<Turn> turns;            // the slice turns performed, in order (for undo: the inverse turns, in the order made)
    bool stickersReplaced = false;      // paint/solved/empty/open (or their undo/redo): not expressible as turns
    std::vector<std::string> logLines;  // UTF-8 event-log lines of this change, in order (may be empty)
};

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void documentChanged(const DocumentChange&) = 0;
};

class CubeDocument {
public:
    // The history's length: older steps are forgotten, so a long session's memory stays bounded.
    static constexpr std::size_t kHistoryLimit = 10000;

    CubeDocument();

    const CubeFaces& stickers() const { return stickers_; }

    void addObserver(DocumentObserver*);
    void removeObserver(DocumentObserver*);

    // Stored address (face 6 by its stored column); no step and no notification
    // if the sticker has that colour already.
    void paint(int face, int column, int row, std::int32_t colour);
    // One "Drehen" step, its log line "Drehe: ...".
    void turn(const Turn&);
    // Many turns as ONE step and ONE notification; each turn still gets its own
    // "Drehe: ..." log line after the leading lines.
    void turnSequence(const std::vector<Turn>&, std::string stepName, std::vector<std::string> leadingLogLines = {});
    // "Verdrehen Level N": 10 x N turns from the generator; nothing below level 1.
    void scramble(int level);
    void setSolved();
    void clear();
    void open(const CubeFaces& loaded);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The step names of what undo and redo would do; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    void undo();
    void redo();
    std::size_t undoCount() const { return undo_.size(); }

    // The level scrambles' generator; undo does not rewind it.
    RandomDraw& scrambleDraw() { return draw_; }

private:
    struct Step {
        std::string name;
        std::vector<Turn> turns;         // a turn step: replayed forwards, undone by inverse turns
        std::size_t leadingLines = 0;    // how many of logLines come before the turns' lines
        // A sticker step's two whole states; none for a turn step, which is most of a history.
        struct Replaced {
            CubeFaces before, after;
        };
        std::unique_ptr<Replaced> replaced;
        std::vector<std::string> logLines;
    };

    void record(Step step);
    void applyTurns(const std::vector<Turn>& turns);
    void replaceStickers(const CubeFaces& next, std::string name, std::vector<std::string> logLines);
    void notify(const DocumentChange& change);
    // Applies a recorded step backwards (undo) or forwards (redo) and says what changed.
    DocumentChange retrace(const Step& step, DocumentChange::Kind kind);

    CubeFaces stickers_{};
    RandomDraw draw_;
    std::deque<Step> undo_;
    std::vector<Step> redo_;
    std::vector<DocumentObserver*> observers_;
};

// The turn that takes a turn back: the same slice and distance the other way round.
constexpr Turn InverseTurn(const Turn& t) { return Turn{t.dimension, t.column, t.distance, static_cast<std::uint8_t>(1u - (t.direction & 1u))}; }

// The names of the commands' steps, as the menu's undo and redo entries show them.
inline constexpr const char* kTurnStepName = "Drehen";
inline constexpr const char* kPaintStepName = "Malen";
inline constexpr const char* kSolvedStepName = "auf Standerd setzten";
inline constexpr const char* kEmptyStepName = "leeren";
inline constexpr const char* kOpenStepName = "Öffnen";
// "Verdrehen Level N"
std::string ScrambleStepName(int level);

// The log lines' prefixes of an undone and a redone step.
inline constexpr const char* kUndoLogPrefix = "Rückgängig: ";
inline constexpr const char* kRedoLogPrefix = "Wiederholen: ";
