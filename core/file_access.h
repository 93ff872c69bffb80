// Opening and saving cube files on the file system: what the open and save
// commands do between the dialog and the message box, with no windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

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
// it; otherwise it is overwritten in place (one write, truncated to length,
// synced). Returns only when the bytes are on the disk; any failure raises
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

// For tests: called with the temporary file's path once it is complete and
// synced, before it replaces the target (a save killed there leaves it behind).
void SetSaveHookForTesting(std::function<void(const std::string& tempPath)> hook);
