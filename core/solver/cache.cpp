// Where the solver's tables are kept between runs, and loading or building them.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/descriptor.h"
#include "core/file_access.h"
#include "core/solver/solver.h"
#include "core/solver/tables.h"

namespace solver {

namespace {

// The home folder the system's user database gives, for a run without HOME.
std::string HomeOfUser() {
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

// Makes the folder and any missing parent, each only for the user (0700, as
// the XDG cache folder asks). True if `folder` is a folder of this user that
// no one else may write to; one of ours that others may write to is closed.
bool IsPrivateFolder(const std::filesystem::path& folder) {
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return false;
    if ((st.st_mode & 022) != 0 && ::chmod(folder.c_str(), st.st_mode & 0700) != 0) return false;
    return true;
}

bool IsTableTemporary(std::string_view name, std::string_view file) {
    if (!name.starts_with(file) || !name.substr(file.size()).starts_with(".tmp.")) return false;
    const std::string_view pid = name.substr(file.size() + 5);
    return !pid.empty() && pid.find_first_not_of("0123456789") == std::string_view::npos;
}

// Temporaries of table saves that were killed, and that no save holds locked.
void RemoveStaleTableTemporaries(const std::filesystem::path& folder, const std::string& fileName) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir))
        if (IsTableTemporary(entry->d_name, fileName)) RemoveUnlessLocked(::dirfd(dir), entry->d_name);
    ::closedir(dir);
}

// Moves whatever is in the tables' place but no file of ours out of the way,
// so it neither blocks us nor is trusted; a rebuilt file takes the place.
void SetAside(const std::filesystem::path& file) {
    const std::filesystem::path aside = file.string() + ".set-aside";
    if (::rename(file.c_str(), aside.c_str()) != 0) {
        std::error_code ec;
        std::filesystem::remove_all(aside, ec);
        ::rename(file.c_str(), aside.c_str());
    }
}

// The tables in the cache file, opened the way a cube file is: without
// waiting, and only a regular file of this user's. Null otherwise.
std::unique_ptr<Tables> LoadCache(const std::filesystem::path& file, const std::stop_token& stop) {
    const Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    if (fd.get() < 0) {
        if (errno == ENXIO || errno == EISDIR || errno == ELOOP) SetAside(file);  // a socket, a folder, a link loop
        return nullptr;
    }
    if (::fstat(fd.get(), &st) != 0) return nullptr;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        SetAside(file);
        return nullptr;
    }
    // Read through the descriptor just checked: the name may meanwhile lead
    // elsewhere.
    const std::filesystem::path self = "/proc/self/fd/" + std::to_string(fd.get());
    return Tables::Load(::access(self.c_str(), R_OK) == 0 ? self : file, Tables::Check::Content, stop);
}

// Writes the tables beside the cache file and renames them into its place.
// The temporary is made here and held under a lock until it is renamed, so
// that a cleanup in another process (in a PID namespace where our process id
// means nothing) can tell it from one a killed save left behind.
void SaveCache(const Tables& tables, const std::filesystem::path& folder, const std::filesystem::path& file) {
    const std::string tempName = file.filename().string() + ".tmp." + std::to_string(::getpid());
    const std::filesystem::path temp = folder / tempName;
    for (int attempt = 0; attempt < 2; ++attempt) {
        const Descriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.get() < 0) {
            if (errno != EEXIST) return;
            // A save of the same process id: stale unless it is held.
            const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (dir.get() < 0 || !RemoveUnlessLocked(dir.get(), tempName.c_str())) return;
            continue;
        }
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;
        struct stat mine {}, named {};
        if (::fstat(fd.get(), &mine) != 0 || ::lstat(temp.c_str(), &named) != 0 || mine.st_ino != named.st_ino ||
            mine.st_dev != named.st_dev)
            return;  // taken away between the create and the lock
        // Save writes this same file and renames it; a failure costs the next
        // start another build, nothing else.
        tables.Save(file);
        return;
    }
}

}  // namespace

std::filesystem::path DefaultCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "vardel-cube";
    const char* home = std::getenv("HOME");
    // Without HOME the user database knows the home folder; without either
    // there is no cache (a shared folder such as /tmp would let others plant
    // tables).
    const std::string folder = home && *home == '/' ? std::string(home) : HomeOfUser();
    if (folder.empty() || folder[0] != '/') return {};
    return std::filesystem::path(folder) / ".cache" / "vardel-cube";
}

std::filesystem::path TablesFile(const std::filesystem::path& cacheDir) { return cacheDir / "solver-tables.bin"; }

std::shared_ptr<const Tables> LoadOrBuildTables(const std::filesystem::path& cacheDir,
                                                std::function<void(double)> progress, std::stop_token stop) {
    const bool cached = !cacheDir.empty() && IsPrivateFolder(cacheDir);
    const std::filesystem::path file = TablesFile(cacheDir);
    if (cached) {
        RemoveStaleTableTemporaries(cacheDir, file.filename().string());
        if (auto loaded = LoadCache(file, stop)) {
            if (progress) progress(1.0);
            return loaded;
        }
        // Stopped while loading: not a damaged file, and nothing to build.
        if (stop.stop_requested()) return nullptr;
    }
    auto built = Tables::Build(progress, stop);
    if (!built) return nullptr;
    if (cached) SaveCache(*built, cacheDir, file);
    return built;
}

}  // namespace solver
