// The one cube a run works on: its stickers, the scramble's generator, the undo history and the observers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/cube.h"
#include "core/turn_list.h"
#include "core/turns.h"

// What one command (or one undo or redo of it) changed, as the observers learn it.
// `turns` views the document's own record: it is valid while the observer is told.
struct DocumentChange {
    enum class Kind { Command, Undo, Redo } kind = Kind::Command;
    std::string stepName;               // "Drehen", "Verdrehen Level 2", "Malen", "auf Standerd setzten", "leeren", "Öffnen", ...
    TurnRange turns;                    // the slice turns performed, in order (for undo: the inverse turns, in the order made)
    bool stickersReplaced = false;      // paint/solved/empty/open (or their undo/redo): not expressible as turns
    // The event-log lines of this change, in order: the leading lines, then, when
    // `turnLogLines` is set, each turn's "Drehe: ..." line. A million turns' lines
    // are written out only where someone reads them.
    std::vector<std::string> leadingLogLines;  // UTF-8
    bool turnLogLines = false;

    std::size_t logLineCount() const { return leadingLogLines.size() + (turnLogLines ? turns.size() : 0); }
    // Every line written out.
    std::vector<std::string> logLines() const;
};

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;
    virtual void documentChanged(const DocumentChange&) = 0;
};

class CubeDocument {
public:
    // The history's length and size: older steps are forgotten, so a long session's memory stays bounded.
    static constexpr std::size_t kHistoryLimit = 10000;
    static constexpr std::size_t kHistoryBytes = 64u << 20;
    // A step of at least this many turns also keeps the cube before and after it, so
    // undo and redo set it at once instead of replaying its turns.
    static constexpr std::size_t kStatesFromTurns = 64;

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
    void turnSequence(std::span<const Turn>, std::string stepName, std::vector<std::string> leadingLogLines = {});
    void turnSequence(const std::vector<Turn>& turns, std::string stepName, std::vector<std::string> leadingLogLines = {}) {
        turnSequence(std::span<const Turn>(turns), std::move(stepName), std::move(leadingLogLines));
    }

    // A long sequence made in pieces, so a window can show progress between them
    // and cancel: the pieces turn a copy of the cube, and only commitTurns makes
    // them the document's, as one step like turnSequence. Dropping it changes nothing.
    class TurnBatch {
    public:
        void apply(std::span<const Turn> turns);
        void reserve(std::size_t turns) { turns_.reserve(turns); }
        std::size_t size() const { return turns_.size(); }

    private:
        friend class CubeDocument;
        CubeFaces stickers_{};
        TurnList turns_;
        std::uint64_t revision_ = 0;
    };
    TurnBatch beginTurns() const;
    void commitTurns(TurnBatch&& batch, std::string stepName, std::vector<std::string> leadingLogLines = {});
    // "Verdrehen Level N": 10 x N turns from the generator; nothing below level 1.
    void scramble(int level);
    void setSolved();
    void clear();
    void open(const CubeFaces& loaded);
    // Stickers from outside (a smart cube's reported state) as one step that undo takes back.
    void replace(const CubeFaces& next, std::string stepName, std::vector<std::string> logLines);
    // A state taken from outside (the clipboard, a drop) as one "Zustand einfügen" step with its one log line.
    void pasteState(const CubeFaces& state, std::string logLine);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The step names of what undo and redo would do; empty when there is none.
    std::string undoName() const;
    std::string redoName() const;
    void undo();
    void redo();
    std::size_t undoCount() const { return undo_.size(); }
    // The heap the undo and redo history holds.
    std::size_t historyBytes() const { return historyBytes_; }

    // The level scrambles' generator; undo does not rewind it.
    RandomDraw& scrambleDraw() { return draw_; }

private:
    struct Step {
        std::string name;
        TurnList turns;                        // a turn step: replayed forwards, undone by inverse turns
        std::vector<std::string> leadingLines;  // logged before the turns' lines (all of a sticker step's)
        // A sticker step's two whole states; a long turn step's too, for a quick undo. None
        // for a short turn step, which is most of a history.
        struct States {
            CubeFaces before, after;
        };
        std::unique_ptr<States> states;
        bool replaced = false;  // a sticker step
        std::size_t bytes() const;
    };

    void record(Step step);
    void push(std::deque<Step>& stack, Step step);
    void commitStep(Step step, const CubeFaces& after);
    void replaceStickers(const CubeFaces& next, std::string name, std::vector<std::string> logLines);
    void notify(const DocumentChange& change);
    // Applies a recorded step backwards (undo) or forwards (redo) and tells the observers.
    void retrace(const Step& step, DocumentChange::Kind kind);

    CubeFaces stickers_{};
    RandomDraw draw_;
    std::deque<Step> undo_;
    std::deque<Step> redo_;
    std::size_t historyBytes_ = 0;  // of undo_ and redo_
    std::uint64_t revision_ = 0;    // counts the changes, so a batch knows whether it turned the cube as it is
    std::vector<DocumentObserver*> observers_;
};

// The names of the commands' steps, as the menu's undo and redo entries show them.
inline constexpr const char* kTurnStepName = "Drehen";
inline constexpr const char* kPaintStepName = "Malen";
inline constexpr const char* kSolvedStepName = "auf Standerd setzten";
inline constexpr const char* kEmptyStepName = "leeren";
inline constexpr const char* kOpenStepName = "Öffnen";
inline constexpr const char* kPasteStepName = "Zustand einfügen";
// "Verdrehen Level N"
std::string ScrambleStepName(int level);

// The log lines' prefixes of an undone and a redone step.
inline constexpr const char* kUndoLogPrefix = "Rückgängig: ";
inline constexpr const char* kRedoLogPrefix = "Wiederholen: ";
// The one line of an undone or redone step of many turns: "Rückgängig: Zugfolge (1.000.000 Drehungen)".
std::string ManyTurnsLogLine(const char* prefix, const std::string& stepName, std::size_t turns);
