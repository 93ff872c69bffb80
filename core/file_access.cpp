// Opening and saving cube files with the system calls, whose errno gives the
// user's messages.
#include "core/file_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <limits>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/cube_file.h"
#include "core/descriptor.h"
#include "core/system_error.h"

namespace {

std::function<void(const std::string&)>& SaveHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}

// What comes before the last "/": the folder a name lives in.
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool IsFolder(const std::string& folder) {
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A path whose folder is missing gives ENOENT like a missing file; the user
// is told which of the two it was.
[[noreturn]] void RaiseFileError(int errnum, const std::string& folder) {
    if (errnum == ENOENT && !IsFolder(folder)) errnum = ENOTDIR;
    throw InOutError(errnum);
}

SpecialFile KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return SpecialFile::Pipe;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return SpecialFile::Device;
    if (S_ISSOCK(mode)) return SpecialFile::Socket;
    return SpecialFile::Other;
}

// Back to blocking reads and writes once we know it is a regular file, where
// O_NONBLOCK means nothing anyway.
void MakeBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

// Writes all bytes at `offset`; 0 or the errno of the failure.
int WriteAllAt(int fd, const char* data, std::size_t size, off_t offset) {
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return ENOSPC;  // fewer bytes written than asked
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// The failures after which a complete new file beside the old one cannot be
// had, while the old file itself can still be written.
bool OnlyTheReplacementFailed(int errnum) {
    switch (errnum) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
        case EEXIST:
        case EMLINK:
        case EBUSY:
        case ETXTBSY:
        case EXDEV:
        case ENAMETOOLONG:
        case EINVAL:
        case EFBIG:
        case EOPNOTSUPP:
            return true;
        default:
            return false;
    }
}

// Whether a name is ".vardel-<pid>-<n>.tmp", the temporary of one of our saves.
bool IsOurTemporary(std::string_view name) {
    constexpr std::string_view kPrefix = ".vardel-", kSuffix = ".tmp";
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return false;
    name = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    const std::size_t dash = name.find('-');
    if (dash == std::string_view::npos) return false;
    const std::string_view pid = name.substr(0, dash), serial = name.substr(dash + 1);
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 10 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(pid) && pid[0] != '0' && digits(serial);
}

// The names of the extended attributes of an open file, or the errno.
int AttributeNames(int fd, std::vector<std::string>& names) {
    std::vector<char> list;
    for (;;) {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? 0 : errno;  // a file system without them
        list.resize(static_cast<std::size_t>(size));
        const ssize_t got = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
        if (got < 0 && errno == ERANGE) continue;  // one was added meanwhile
        if (got < 0) return errno;
        list.resize(static_cast<std::size_t>(got));
        break;
    }
    names.clear();
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        if (!name.empty()) names.push_back(name);
    }
    return 0;
}

// Gives `to` exactly the extended attributes of `from`, the access control
// list ("system.posix_acl_access") among them. Returns 0, or the errno of the
// first one that cannot be read, written or removed.
int CopyAttributes(int from, int to) {
    std::vector<std::string> wanted, present;
    if (const int failure = AttributeNames(from, wanted)) return failure;
    if (const int failure = AttributeNames(to, present)) return failure;
    // Those the new file got from elsewhere (a folder's default ACL) go first.
    for (const std::string& name : present)
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() && ::fremovexattr(to, name.c_str()) != 0 &&
            errno != ENODATA)
            return errno;
    std::vector<char> value;
    for (const std::string& name : wanted) {
        ssize_t size;
        for (;;) {
            size = ::fgetxattr(from, name.c_str(), nullptr, 0);
            if (size < 0) break;
            value.resize(static_cast<std::size_t>(size) + 1);
            size = ::fgetxattr(from, name.c_str(), value.data(), value.size());
            if (size >= 0 || errno != ERANGE) break;
        }
        if (size < 0 && errno == ENODATA) continue;  // removed meanwhile
        if (size < 0) return errno;
        if (::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0) return errno;
    }
    return 0;
}

// The temporary file beside the target, removed again unless it became the target.
struct Temporary {
    std::string path;
    Descriptor fd;
    bool kept = false;
    ~Temporary() {
        if (!kept && !path.empty()) ::unlink(path.c_str());
    }
};

// Makes a complete new file beside `target` and renames it over it; `old`
// and `oldFd` describe the file it replaces, if any. Returns 0, or the errno
// that stopped it before the target was touched.
int Replace(const std::string& folder, const std::string& target, const std::string& bytes,
            const struct stat* old, int oldFd) {
    static unsigned serial = 0;
    Temporary temp;
    for (int attempt = 0;; ++attempt) {
        temp.path = folder + "/.vardel-" + std::to_string(::getpid()) + "-" + std::to_string(++serial) + ".tmp";
        // Only the owner may read it until it is whole and has the old file's rights.
        const int fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? 0600 : 0666);
        if (fd < 0) {
            if (errno == EEXIST && attempt <= 100) continue;
            const int failure = errno;
            temp.path.clear();
            return failure;
        }
        temp.fd.reset(fd);
        // The lock tells a cleanup in another process (even one that cannot
        // see our process id) that the file is being written. Between the
        // create and the lock a cleanup may take the name away: then we try
        // another one.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) continue;
        struct stat mine {}, named {};
        if (::fstat(fd, &mine) == 0 && ::lstat(temp.path.c_str(), &named) == 0 && mine.st_ino == named.st_ino &&
            mine.st_dev == named.st_dev)
            break;
        temp.path.clear();  // not ours to remove any more
        if (attempt > 100) return EEXIST;
    }
    const int fd = temp.fd.get();
    if (const int failure = WriteAllAt(fd, bytes.data(), bytes.size(), 0)) return failure;
    if (old) {
        // The new file must be the old one's equal in owner, group, rights,
        // access control list and extended attributes, or the rename would
        // quietly change them.
        struct stat now {};
        if (::fstat(fd, &now) != 0) return errno;
        if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) && ::fchown(fd, old->st_uid, old->st_gid) != 0)
            return EPERM;
        if (::fchmod(fd, old->st_mode & 07777) != 0) return EPERM;
        if (const int failure = CopyAttributes(oldFd, fd)) return failure == ENOTSUP ? EOPNOTSUPP : EPERM;
        if (::fstat(fd, &now) != 0) return errno;
        if (now.st_uid != old->st_uid || now.st_gid != old->st_gid || (now.st_mode & 07777) != (old->st_mode & 07777))
            return EPERM;
    }
    // Space a file system only claims at flush time fails here, before the rename.
    if (::fsync(fd) != 0) return errno;
    // The lock stays on a second descriptor until the rename is done; closing
    // the first still reports a failed write-back.
    const Descriptor lock(::dup(fd));
    if (::close(temp.fd.release()) != 0) return errno;
    if (SaveHook()) SaveHook()(temp.path);
    if (::rename(temp.path.c_str(), target.c_str()) != 0) return errno;
    temp.kept = true;
    return 0;
}

// Reads the whole old file: its first `keep` bytes for an undo, and from
// there on what the in-place edits must know. Holes of a sparse file are
// taken by their length. Returns 0 or the errno of the failed read.
int ReadOldFile(int fd, std::size_t keep, std::string& start, OldFileScan& scan) {
    const std::uint64_t scanFrom = keep == 0 ? 0 : keep - 1;
    const auto take = [&](std::uint64_t offset, const char* data, std::size_t size) {
        if (offset < keep) start.append(data, std::min<std::uint64_t>(size, keep - offset));
        const std::uint64_t skip = offset < scanFrom ? scanFrom - offset : 0;
        if (skip < size) scan.Feed(data + skip, size - static_cast<std::size_t>(skip));
    };
    const auto takeZeros = [&](std::uint64_t offset, std::uint64_t count) {
        if (offset < keep) start.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, keep - offset)), '\0');
        const std::uint64_t skip = offset < scanFrom ? scanFrom - offset : 0;
        if (skip < count) scan.FeedZeros(count - skip);
    };
    const auto buffer = std::make_unique<char[]>(kCubeReadBlock);
    off_t offset = 0;
    for (;;) {
        off_t data = ::lseek(fd, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO) {  // a hole up to the end, or the end
            struct stat now {};
            if (::fstat(fd, &now) != 0) return errno;
            if (now.st_size > offset) takeZeros(static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(now.st_size - offset));
            return 0;
        }
        if (data > offset) {
            takeZeros(static_cast<std::uint64_t>(offset), static_cast<std::uint64_t>(data - offset));
            offset = data;
        }
        off_t hole = ::lseek(fd, offset, SEEK_HOLE);
        if (hole <= offset) hole = std::numeric_limits<off_t>::max();  // unsupported: just read on
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kCubeReadBlock), hole - offset));
        const ssize_t n = ::pread(fd, buffer.get(), want, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        take(static_cast<std::uint64_t>(offset), buffer.get(), static_cast<std::size_t>(n));
        offset += n;
    }
}

// Overwrites the open file itself by the edits of InPlaceEdits, synced. Until
// the cut the old bytes can still be put back, so a failure before it leaves
// the old file whole. A file we may write but not read gets the new bytes
// and the cut without that care: its tail cannot be known.
void OverwriteInPlace(int fd, const std::string& folder, const std::string& bytes) {
    MakeBlocking(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) RaiseFileError(errno, folder);
    std::string shadow;  // the file's first bytes as the edits leave them
    OldFileScan scan(bytes.size());
    bool readable = true;
    if (const int failure = ReadOldFile(fd, bytes.size(), shadow, scan)) {
        // A file whose old bytes cannot be read is not touched.
        if (failure != EBADF) RaiseFileError(failure, folder);
        readable = false;
        shadow.clear();
    }
    OldFileLayout layout = scan.Layout();
    if (!readable) {
        layout = {};
        layout.size = static_cast<std::uint64_t>(st.st_size);
    }
    const auto oldSize = static_cast<off_t>(layout.size);
#ifdef __linux__
    // Claim the space first, so a full disk refuses before a byte is changed.
    if (!bytes.empty() && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes.size())) != 0 &&
        (errno == ENOSPC || errno == EDQUOT))
        RaiseFileError(errno, folder);
#endif
    // What each write replaced, to be put back in the reverse order: every
    // state on the way back is one the way forward passed. The edits touch
    // only the first bytes, the tail's last digits, the byte at the cut and
    // what they append.
    std::map<std::uint64_t, char> known;
    for (std::size_t k = 0; k < shadow.size(); ++k) known[k] = shadow[k];
    if (layout.wordAtFrom) known[bytes.size()] = 'w';
    if (!layout.dataLines.empty())
        for (std::size_t k = 0; k < layout.lastDigits.size(); ++k) known[layout.dataLines.back() + 1 + k] = layout.lastDigits[k];
    std::uint64_t end = layout.size;
    struct Replaced {
        std::uint64_t at;
        std::string bytes;
    };
    std::vector<Replaced> replaced;
    bool cut = false;
    const auto undo = [&] {
        if (!readable) return;
        for (auto k = replaced.rbegin(); k != replaced.rend(); ++k)
            WriteAllAt(fd, k->bytes.data(), k->bytes.size(), static_cast<off_t>(k->at));
        if (end > layout.size) ::ftruncate(fd, oldSize);
        ::fsync(fd);
    };
    const auto fail = [&](int failure) {
        undo();
        RaiseFileError(failure, folder);
    };
    for (const FileEdit& edit : InPlaceEdits(layout, bytes)) {
        switch (edit.kind) {
            case FileEdit::Kind::Write: {
                Replaced before{edit.at, {}};
                for (std::uint64_t at = edit.at; at < edit.at + edit.bytes.size(); ++at) {
                    if (at < end) before.bytes += known[at];
                    known[at] = edit.bytes[static_cast<std::size_t>(at - edit.at)];
                }
                end = std::max<std::uint64_t>(end, edit.at + edit.bytes.size());
                replaced.push_back(std::move(before));
                if (const int failure = WriteAllAt(fd, edit.bytes.data(), edit.bytes.size(), static_cast<off_t>(edit.at)))
                    fail(failure);
                break;
            }
            case FileEdit::Kind::Sync:
                if (::fdatasync(fd) != 0) fail(errno);
                break;
            case FileEdit::Kind::Cut:
                if (::ftruncate(fd, static_cast<off_t>(edit.at)) != 0) fail(errno);
                cut = true;
                break;
        }
    }
    if (::fsync(fd) != 0) {
        const int failure = errno;
        if (!cut) undo();
        RaiseFileError(failure, folder);
    }
}

}  // namespace

void SetSaveHookForTesting(std::function<void(const std::string& tempPath)> hook) { SaveHook() = std::move(hook); }

void OldFileScan::Feed(const char* data, std::size_t size) {
    for (std::size_t k = 0; k < size; ++k, ++at_) {
        const char c = data[k];
        if (!layout_.dataLines.empty() && layout_.lastDigits.size() < 54 && at_ > layout_.dataLines.back())
            layout_.lastDigits += c;
        if (c == 'w' && at_ >= from_) {
            if (previous_ == '\n') {
                layout_.dataLines.push_back(at_);
                layout_.lastDigits.clear();
            } else if (at_ == from_) {
                layout_.wordAtFrom = true;
            }
        }
        previous_ = c;
    }
}

void OldFileScan::FeedZeros(std::uint64_t count) {
    if (count == 0) return;
    if (!layout_.dataLines.empty() && layout_.lastDigits.size() < 54)
        layout_.lastDigits.append(static_cast<std::size_t>(std::min<std::uint64_t>(count, 54 - layout_.lastDigits.size())), '\0');
    previous_ = '\0';
    at_ += count;
}

OldFileLayout OldFileScan::Layout() const {
    OldFileLayout layout = layout_;
    layout.size = at_;
    return layout;
}

std::vector<FileEdit> InPlaceEdits(const OldFileLayout& old, std::string_view bytes) {
    std::vector<FileEdit> edits;
    const auto write = [&](std::uint64_t at, std::string_view text) {
        edits.push_back({FileEdit::Kind::Write, at, std::string(text)});
    };
    const auto sync = [&] { edits.push_back({FileEdit::Kind::Sync, 0, {}}); };
    const std::uint64_t length = bytes.size();
    if (old.size <= length) {
        write(0, bytes);  // covers every old byte at once
        return edits;
    }
    // The new text ends in a line end, so the tail's first byte begins a line.
    if (old.wordAtFrom) write(length, "#");
    // The new data line: the last line, "w" and 54 digits.
    std::size_t line = bytes.rfind('w');
    while (line != std::string_view::npos && line != 0 && bytes[line - 1] != '\n') line = bytes.rfind('w', line - 1);
    const bool newHasLine = line != std::string_view::npos && line + 55 <= bytes.size();
    if (!old.dataLines.empty() && newHasLine) {
        const std::uint64_t last = old.dataLines.back();
        const std::string_view digits = bytes.substr(line + 1, 54);
        sync();
        if ((last + 1) / kWholeWriteBlock == (last + 54) / kWholeWriteBlock) {
            write(last + 1, digits);  // the tail's last data line becomes the new cube
        } else {
            std::string comment = "\n#";
            comment += digits;
            comment += "\r\n";
            write(old.size, comment);
            sync();
            write(old.size + 1, "w");  // now the last data line
        }
    }
    sync();
    write(0, bytes);
    sync();
    edits.push_back({FileEdit::Kind::Cut, length, {}});
    return edits;
}

CubeFaces ReadCubeFileAt(const std::string& path, const CubeFaces& current, const ReadProgress& progress) {
    const std::string folder = FolderOf(path);
    // O_NONBLOCK: opening a pipe without a writer would wait for one for ever.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const int failure = errno;
        struct stat st {};
        if (failure == ENXIO && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            throw NotACubeFileError(KindOf(st.st_mode));  // a socket
        RaiseFileError(failure, folder);
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) RaiseFileError(errno, folder);
    if (S_ISDIR(st.st_mode)) throw InOutError(EISDIR);  // as reading a folder reports
    // A pipe or a device may never end or never answer: only files are read.
    if (!S_ISREG(st.st_mode)) throw NotACubeFileError(KindOf(st.st_mode));
    // The descriptor stays non-blocking: a file of the kernel's such as
    // /proc/kmsg is "regular" and would otherwise wait for data for ever.
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif

    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const auto buffer = std::make_unique<char[]>(kCubeReadBlock);
    CubeTextReader reader(current);
    // The holes of a sparse file hold only NUL bytes: they are handed to the
    // reader by their length instead of being read, which the system would do
    // by filling pages with zeros.
    constexpr off_t kNoHole = std::numeric_limits<off_t>::max();
    const auto nextHole = [&](off_t from) {
        const off_t hole = ::lseek(file.get(), from, SEEK_HOLE);
        return hole >= from ? hole : kNoHole;  // unsupported, or at the end: just read on
    };
    off_t offset = 0;
    off_t hole = nextHole(0);
    for (;;) {
        if (offset >= hole) {
            off_t data = ::lseek(file.get(), offset, SEEK_DATA);
            if (data < 0 && errno == ENXIO) {  // a hole up to the end
                struct stat now {};
                data = ::fstat(file.get(), &now) == 0 ? std::max(now.st_size, offset) : offset;
            }
            if (data > offset) {
                reader.FeedZeros(static_cast<std::uint64_t>(data - offset));
                offset = data;
                const std::uint64_t done = static_cast<std::uint64_t>(offset);
                if (progress && !progress(done, std::max(size, done))) throw ReadCancelled();
                hole = nextHole(offset);
            }
            if (hole <= offset) hole = kNoHole;  // the system tells nothing sensible: read on
        }
        const std::size_t want = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kCubeReadBlock), hole - offset));
        const ssize_t n = ::pread(file.get(), buffer.get(), want, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) throw NotACubeFileError(SpecialFile::Other);
        if (n < 0) throw InOutError(errno);
        if (n == 0) break;
        reader.Feed(buffer.get(), static_cast<std::size_t>(n));
        offset += n;
        // A file that grows while it is read is read to its new end.
        const std::uint64_t done = static_cast<std::uint64_t>(offset);
        if (progress && !progress(done, std::max(size, done))) throw ReadCancelled();
    }
    const CubeFaces loaded = reader.Finish();
    if (::close(file.release()) != 0) RaiseFileError(errno, folder);
    return loaded;
}

std::string SaveTargetOf(const std::string& path) {
    std::string target = path;
    for (int hops = 0; hops < 40; ++hops) {  // the kernel's own limit on links in a row
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return target;
        std::vector<char> link(static_cast<std::size_t>(std::max<off_t>(st.st_size, PATH_MAX)) + 1);
        const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
        if (n < 0) RaiseFileError(errno, FolderOf(target));
        const std::string to(link.data(), static_cast<std::size_t>(n));
        target = !to.empty() && to[0] == '/' ? to : FolderOf(target) + "/" + to;
    }
    throw InOutError(ELOOP);
}

bool RemoveUnlessLocked(int folderFd, const char* name) {
    // Opened without following a link and without waiting on a pipe; a file
    // we may not read stays (it may be one in the last moment of its save).
    Descriptor file(::openat(folderFd, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) return false;
    struct stat st {};
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Its writer holds the lock until the file is renamed or removed; a
    // writer that was killed holds nothing.
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) return false;
    struct stat named {};
    if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_ino != st.st_ino ||
        named.st_dev != st.st_dev)
        return false;  // renamed into place or replaced meanwhile
    return ::unlinkat(folderFd, name, 0) == 0;
}

std::size_t RemoveStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    std::size_t removed = 0;
    while (const dirent* entry = ::readdir(dir))
        if (IsOurTemporary(entry->d_name) && RemoveUnlessLocked(::dirfd(dir), entry->d_name)) ++removed;
    ::closedir(dir);
    return removed;
}

SaveWay SaveCubeFileAt(const std::string& path, const std::string& bytes) {
    // Saving through a link writes the file it leads to; the link stays.
    const std::string target = SaveTargetOf(path);
    const std::string folder = FolderOf(target);

    struct stat old {};
    bool exists = true;
    if (::stat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) RaiseFileError(errno, folder);
        if (!IsFolder(folder)) throw InOutError(ENOTDIR);
        exists = false;
    } else if (S_ISDIR(old.st_mode)) {
        throw InOutError(EISDIR);  // a folder of the same name
    } else if (!S_ISREG(old.st_mode)) {
        throw CannotHoldCubeError(KindOf(old.st_mode));  // checked before any open, which could block or act
    }

    // The target must be a file we may write, as if it were opened in place:
    // a read-only file or one on a read-only file system is refused.
    Descriptor probe;
    if (exists) {
        // Read access too, where granted, so an overwrite in place can be undone.
        probe.reset(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        if (probe.get() < 0 && errno == EACCES) probe.reset(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (probe.get() < 0) {
            if (errno == ENXIO) throw CannotHoldCubeError(SpecialFile::Pipe);  // became a pipe meanwhile
            RaiseFileError(errno, folder);
        }
        if (::fstat(probe.get(), &old) != 0) RaiseFileError(errno, folder);
        if (!S_ISREG(old.st_mode)) throw CannotHoldCubeError(KindOf(old.st_mode));
    }

    RemoveStaleTemporaries(folder);

    // A rename would give the other names of a hard-linked file the old cube.
    if (!exists || old.st_nlink <= 1) {
        const int failure = Replace(folder, target, bytes, exists ? &old : nullptr, probe.get());
        if (failure == 0) return SaveWay::Replaced;
        if (!exists || !OnlyTheReplacementFailed(failure)) RaiseFileError(failure, folder);
    }
    OverwriteInPlace(probe.get(), folder, bytes);
    if (::close(probe.release()) != 0) RaiseFileError(errno, folder);
    return SaveWay::InPlace;
}
