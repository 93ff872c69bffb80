// Opening and saving cube files on the file system: what the open and save
// commands do between the dialog and the message box, with no windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cube.h"

// Bytes asked of the system per read while loading: few calls, and the block
// still fits the cache.
inline constexpr std::size_t kCubeReadBlock = 256 * 1024;

// Told the bytes read so far and the file's size after each block; returns
// false to stop the load.
using ReadProgress = std::function<bool(std::uint64_t bytesDone, std::uint64_t bytesTotal)>;

// The user stopped a load; no message is due, nothing was changed.
class ReadCancelled : public std::exception {
public:
    const char* what() const noexcept override { return "Laden abgebrochen"; }
};

// Reads the cube file at `path` all or nothing and returns the cube it
// describes (`current` when it holds no data line); the caller's cube is never
// touched. Anything but a regular file is refused at once with
// NotACubeFileError, without blocking. Raises InOutError, ConversionError,
// ColourValueError as the file commands always did, and ReadCancelled when
// `progress` returns false.
CubeFaces ReadCubeFileAt(const std::string& path, const CubeFaces& current, const ReadProgress& progress = {});

// How a save reached the disk.
enum class SaveWay {
    Replaced,  // a complete new file renamed over the old one (or a new file)
    InPlace,   // the old file itself overwritten, its owner, rights and links kept
};

// Writes `bytes` as the file at `path`. A symbolic link stays and the file it
// leads to gets the bytes. An existing file is replaced by a complete new one
// where that keeps its owner, group, mode, access control list, extended
// attributes and hard links and the folder allows
// it; otherwise it is overwritten in place (InPlaceEdits: a kill at any
// moment leaves the old cube or the new one; synced). Returns only when the bytes are on the disk; any failure raises
// (InOutError, CannotHoldCubeError for a pipe or device) and leaves the old
// file as it was wherever the system lets us. Stale temporary files of earlier
// saves, which no writer holds locked any more, are removed from the folder
// first.
SaveWay SaveCubeFileAt(const std::string& path, const std::string& bytes);

// The file a save to `path` writes: symbolic links at the end of the path
// followed to the name they lead to, which need not exist yet.
std::string SaveTargetOf(const std::string& path);

// Removes from `folder` our temporary files (".vardel-<pid>-<n>.tmp") that no
// save holds under its lock (flock) any more; returns how many went. A lock,
// not the process id, tells: a save in another PID namespace has an id that
// means nothing here.
std::size_t RemoveStaleTemporaries(const std::string& folder);

// Removes the regular file `name` in the open folder `folderFd` unless some
// process holds a lock (flock) on it; true if it went. Never follows a link
// and never blocks.
bool RemoveUnlessLocked(int folderFd, const char* name);

// ---- Overwriting a file in place so that a kill leaves the old or the new cube.
// The reader takes the last line that begins with "w" and refuses a bad one,
// so the new bytes written over the start of a longer file must not be
// followed by a data line of its tail. A write within one block of this size
// (the smallest page there is) reaches the file whole or not at all, whatever
// signal comes: the kernel copies a page at a time and looks for a fatal
// signal only between pages.
inline constexpr std::uint64_t kWholeWriteBlock = 4096;

// What the edits need to know of the old file, read once before the first.
struct OldFileLayout {
    std::uint64_t size = 0;
    // Where the lines that begin with "w" start, at or after `from`, in order.
    std::vector<std::uint64_t> dataLines;
    // The 54 bytes after the last of them (fewer at the end of the file).
    std::string lastDigits;
    // Whether the byte at `from` is a "w" inside a line: with the new text
    // ending in a line end there, it would begin one.
    bool wordAtFrom = false;
};

// Reads an OldFileLayout from the old bytes fed in order from offset
// `from` - 1 (from 0 when `from` is 0).
class OldFileScan {
public:
    explicit OldFileScan(std::uint64_t from) : from_(from), at_(from == 0 ? 0 : from - 1) {}
    void Feed(const char* data, std::size_t size);
    void FeedZeros(std::uint64_t count);  // a hole of a sparse file: no line starts there
    OldFileLayout Layout() const;

private:
    std::uint64_t from_, at_;
    char previous_ = '\n';  // the start of the file begins a line
    OldFileLayout layout_;
};

struct FileEdit {
    enum class Kind { Write, Sync, Cut };
    Kind kind = Kind::Write;
    std::uint64_t at = 0;  // where the bytes go, or the length cut to
    std::string bytes;
};

// The edits that turn the old file into `bytes`, a cube file text (its last
// line the data line, ending in a line end, the whole shorter than a block),
// so that every state on the way opens as the old cube and holds it alone,
// or opens as the new one. Each way has one change that switches:
// - over a file at most as long: the one write of the new text;
// - over a longer file whose tail holds no line beginning with "w": the
//   write of the new text, then the cut (a "w" at the cut made "#" first);
// - otherwise the new digits over those of the tail's last data line, where
//   they lie in one block (else a complete new data line appended, written
//   as a comment and then shown by one byte); then the new text and the cut.
// Syncs keep a crash from reordering what a kill cannot.
std::vector<FileEdit> InPlaceEdits(const OldFileLayout& old, std::string_view bytes);

// For tests: called with the temporary file's path once it is complete and
// synced, before it replaces the target (a save killed there leaves it behind).
void SetSaveHookForTesting(std::function<void(const std::string& tempPath)> hook);
