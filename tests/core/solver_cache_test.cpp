// The solver's table cache on a real file system: whatever is found in the
// cache file's place, the loader never waits on it, never trusts it, and
// leaves the folder tidy.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/solver/solver.h"
#include "core/solver/tables.h"

namespace {

using namespace solver;
namespace fs = std::filesystem;

// One good tables file per build of this program, built once under a lock
// beside it, for the cases to copy.
class TableCache : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const fs::path exe = fs::read_symlink("/proc/self/exe");
        const std::string prefix = "solver-cache-test-tables-";
        const std::string name = prefix + std::to_string(static_cast<std::uint64_t>(fs::last_write_time(exe).time_since_epoch().count()));
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(exe.parent_path(), ec))
            if (e.path().filename().string().starts_with(prefix) && e.path().filename() != name) fs::remove_all(e.path(), ec);
        good_ = exe.parent_path() / name;
        fs::create_directories(good_);
        const int lock = ::open((good_ / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ::flock(lock, LOCK_EX);
        const bool built = LoadOrBuildTables(good_, {}, {}) != nullptr;
        ::flock(lock, LOCK_UN);
        ::close(lock);
        ASSERT_TRUE(built);
    }
    // A regression that blocks in open() must fail the test, not hang the run.
    void SetUp() override {
        ::alarm(120);
        std::string pattern = (fs::temp_directory_path() / "vardel-cache-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        dir_ = root_ / "vardel-cube";
    }
    void TearDown() override {
        ::alarm(0);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    fs::path File() const { return TablesFile(dir_); }
    void CopyGoodFile() const {
        fs::create_directories(dir_);
        fs::copy_file(TablesFile(good_), File(), fs::copy_options::overwrite_existing);
    }
    // Loads without building: a build reports its progress on the way (and is stopped there), a load only its end.
    bool LoadsWithoutBuilding() const {
        std::stop_source stop;
        bool built = false;
        const auto tables = LoadOrBuildTables(dir_, [&](double f) {
            if (f < 1) built = true, stop.request_stop();
        }, stop.get_token());
        return tables && !built;
    }
    static inline fs::path good_;
    fs::path root_, dir_;
};

bool IsRoot() { return ::geteuid() == 0; }

struct stat Lstat(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// ---- something else in the cache file's place

struct OtherCase {
    const char* name;
    std::function<void(const fs::path& file)> make;
    bool (*isIt)(mode_t);  // what is set aside
    bool needsRoot;
};

const OtherCase kOthers[] = {
    {"Fifo", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); }, [](mode_t m) { return S_ISFIFO(m); },
     false},
    {"Socket",
     [](const fs::path& f) {
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         std::strncpy(addr.sun_path, f.c_str(), sizeof addr.sun_path - 1);
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
         ::close(fd);
     },
     [](mode_t m) { return S_ISSOCK(m); }, false},
    {"LinkToDevZero", [](const fs::path& f) { ASSERT_EQ(::symlink("/dev/zero", f.c_str()), 0); },
     [](mode_t m) { return S_ISLNK(m); }, false},
    {"Folder", [](const fs::path& f) { fs::create_directory(f); }, [](mode_t m) { return S_ISDIR(m); }, false},
    // Whole, good tables, but anyone's: made by the case itself.
    {"GoodTablesOfAnotherUser", [](const fs::path&) {}, [](mode_t m) { return S_ISREG(m); }, true},
};

class OtherInPlace : public TableCache, public testing::WithParamInterface<OtherCase> {};

TEST_P(OtherInPlace, IsSetAsideWithoutWaiting) {
    const OtherCase& k = GetParam();
    if (k.needsRoot && !IsRoot()) GTEST_SKIP() << "giving a file to another user needs root";
    fs::create_directories(dir_);
    if (k.needsRoot) {
        CopyGoodFile();
        ASSERT_EQ(::chown(File().c_str(), 65534, 65534), 0);
    } else {
        k.make(File());
    }
    EXPECT_FALSE(LoadsWithoutBuilding()) << "not trusted";
    EXPECT_TRUE(k.isIt(Lstat(File().string() + ".set-aside").st_mode)) << "set aside as it was";
    EXPECT_FALSE(fs::exists(fs::symlink_status(File()))) << "the place is free for the rebuilt tables";
}

INSTANTIATE_TEST_SUITE_P(Table, OtherInPlace, testing::ValuesIn(kOthers),
                         [](const testing::TestParamInfo<OtherCase>& info) { return std::string(info.param.name); });

// The report's case from start to end: a pipe in the cache file's place, the
// tables rebuilt and written in its stead.
TEST_F(TableCache, FifoIsReplacedByRebuiltTables) {
    fs::create_directories(dir_);
    ASSERT_EQ(::mkfifo(File().c_str(), 0600), 0);
    const auto tables = LoadOrBuildTables(dir_, {}, {});
    ASSERT_TRUE(tables);
    EXPECT_TRUE(S_ISREG(Lstat(File()).st_mode));
    EXPECT_TRUE(Tables::Load(File())) << "the rebuilt tables are kept";
    EXPECT_TRUE(S_ISFIFO(Lstat(File().string() + ".set-aside").st_mode));
    EXPECT_TRUE(LoadsWithoutBuilding());
}

// ---- temporaries of table saves

// A process that holds `path` under a lock as a live save does, until killed.
pid_t HoldLocked(const fs::path& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ::flock(fd, LOCK_EX);
        (void)!::write(ready[1], "x", 1);
        for (;;) ::pause();
    }
    char c;
    (void)!::read(ready[0], &c, 1);
    ::close(ready[0]);
    ::close(ready[1]);
    return child;
}

// A pid no process has: a child that has ended and been waited for.
pid_t EndedPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(TableCache, StaleTemporaryGoesAndOneHeldUnderALockStays) {
    CopyGoodFile();
    const std::string base = File().string() + ".tmp.";
    // A killed save's temporary, named after a process that has ended, and one
    // named after a running process (pid 1) that holds no lock on it.
    const fs::path killed = base + std::to_string(EndedPid()), unheld = base + "1";
    std::ofstream(killed) << "half a table";
    std::ofstream(unheld) << "half a table";
    // A save under way in another PID namespace: its id means nothing here.
    const fs::path held = base + std::to_string(EndedPid());
    const pid_t writer = HoldLocked(held);
    ASSERT_GT(writer, 0);
    const fs::path lookAlike = File().string() + ".tmp.x1";
    std::ofstream(lookAlike) << "not ours";

    EXPECT_TRUE(LoadsWithoutBuilding());
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(unheld));
    EXPECT_TRUE(fs::exists(held)) << "a live save's temporary";
    EXPECT_TRUE(fs::exists(lookAlike));

    // Killed, the writer holds nothing: the next start of the loader removes it.
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);
    EXPECT_TRUE(LoadsWithoutBuilding());
    EXPECT_FALSE(fs::exists(held));
}

// A save that meets a live temporary of its own name (the same process id in
// another namespace) leaves it alone; the tables are still handed out.
TEST_F(TableCache, SaveMeetingALiveTemporaryOfItsNameLeavesItAlone) {
    fs::create_directories(dir_);
    const fs::path mine = File().string() + ".tmp." + std::to_string(::getpid());
    const int other = ::open(mine.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    ASSERT_EQ(::write(other, "theirs", 6), 6);
    EXPECT_TRUE(LoadOrBuildTables(dir_, {}, {}));
    std::ifstream in(mine);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "theirs");
    EXPECT_FALSE(fs::exists(File()));
    ::close(other);
}

// ---- the cache folder

TEST_F(TableCache, FolderIsMadeForTheUserAlone) {
    dir_ = root_ / "a" / "b" / "vardel-cube";
    EXPECT_FALSE(LoadsWithoutBuilding());
    for (const fs::path& made : {root_ / "a", root_ / "a" / "b", dir_})
        EXPECT_EQ(Lstat(made).st_mode & 07777, 0700u) << made;
}

TEST_F(TableCache, OwnFolderOthersMayWriteIsClosedAndUsed) {
    CopyGoodFile();
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    EXPECT_TRUE(LoadsWithoutBuilding());
    EXPECT_EQ(Lstat(dir_).st_mode & 07777, 0700u);
}

TEST_F(TableCache, FolderOfAnotherUserIsNotUsed) {
    if (!IsRoot()) GTEST_SKIP() << "giving a folder to another user needs root";
    CopyGoodFile();
    ASSERT_EQ(::chown(dir_.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(File().c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
    EXPECT_FALSE(LoadsWithoutBuilding()) << "tables anyone could have planted";
    EXPECT_TRUE(fs::exists(File())) << "and nothing of theirs touched";
    EXPECT_EQ(Lstat(dir_).st_mode & 07777, 0777u);
}

// Restores an environment variable when the case ends.
class SavedVariable {
public:
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) value_ = v, had_ = true;
    }
    ~SavedVariable() {
        if (had_)
            ::setenv(name_, value_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::string value_;
    bool had_ = false;
};

TEST(CacheFolder, WithoutHomeTheUserDatabaseNamesIt) {
    const SavedVariable xdg("XDG_CACHE_HOME"), home("HOME");
    ::unsetenv("XDG_CACHE_HOME");
    ::unsetenv("HOME");
    const passwd* pw = ::getpwuid(::geteuid());
    ASSERT_TRUE(pw);
    EXPECT_EQ(DefaultCacheDir(), fs::path(pw->pw_dir) / ".cache" / "vardel-cube");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(DefaultCacheDir(), fs::path(pw->pw_dir) / ".cache" / "vardel-cube");
    ::setenv("HOME", "relative/home", 1);
    EXPECT_FALSE(DefaultCacheDir().string().starts_with("/tmp")) << DefaultCacheDir();
    ::setenv("XDG_CACHE_HOME", "/some/where", 1);
    EXPECT_EQ(DefaultCacheDir(), fs::path("/some/where/vardel-cube"));
}

TEST(CacheFolder, NoCacheWithoutAnyHomeNeverTmp) {
    // A user the database does not know, without HOME: a child process with
    // an unused user id, so the test's own rights stay.
    if (!IsRoot()) GTEST_SKIP() << "taking an unknown user id needs root";
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::unsetenv("XDG_CACHE_HOME");
        ::unsetenv("HOME");
        std::string result = "could not change user";
        if (::setgid(54321) == 0 && ::setuid(54321) == 0) {
            if (::getpwuid(54321)) {
                result = "user 54321 exists";
            } else {
                result = "[" + DefaultCacheDir().string() + "]";
                std::stop_source stop;
                stop.request_stop();
                LoadOrBuildTables(DefaultCacheDir(), {}, stop.get_token());
            }
        }
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    char buffer[256];
    const ssize_t n = ::read(out[0], buffer, sizeof buffer);
    ::close(out[0]);
    ::waitpid(child, nullptr, 0);
    const std::string result(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    if (result == "user 54321 exists") GTEST_SKIP() << result;
    EXPECT_EQ(result, "[]");
}

}  // namespace
