// Opening and saving on a real file system, one case per way a user can meet
// a file: what the user reads, and the state of every file afterwards.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/known_cubes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sched.h>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/cube_file.h"
#include "core/file_access.h"
#include "core/system_error.h"

namespace {

namespace fs = std::filesystem;

// A data line is "w" and 54 digits, nine for each face, so index 0 is the letter and index n the
// nth sticker.
const std::string kSolvedLine = "w111111111222222222333333333444444444555555555666666666";
const std::string kEmptyLine = "w" + std::string(54, '0');
// The file every save writes (the solved cube) and the one it finds there (the empty cube).
const std::string kNew = "#01.02.2024 13:45:06\r\n#\n#x\n#y\n#\r\n" + kSolvedLine + "\r\n";
// Old and new content hold different cubes and different headers, so one comparison of the bytes
// tells which of the two a file holds, and a mixture of both matches neither.
const std::string kOld = "#24.12.2023\r\n" + kEmptyLine + "\r\n";

// These texts are compared in full, not searched for a part. Opening and saving word the refusal
// differently, hence two sets.
const char kNotCubeFifo[] = "Das ist keine Würfeldatei, sondern eine benannte Pipe";
const char kNotCubeDevice[] = "Das ist keine Würfeldatei, sondern ein Gerät";
const char kNotCubeSocket[] = "Das ist keine Würfeldatei, sondern ein Socket";
const char kCannotHoldFifo[] = "Das ist keine Datei, die einen Würfel aufnehmen kann, sondern eine benannte Pipe";
const char kCannotHoldDevice[] = "Das ist keine Datei, die einen Würfel aufnehmen kann, sondern ein Gerät";

// The cube on screen before a file is opened. A refused file must leave exactly this one behind.
CubeFaces Before() { return Varied(); }

// Binary mode keeps line ends and NUL bytes as they are. A file that cannot be opened reads as "",
// so a check for empty content does not show that the file exists.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The mode is set by a separate chmod, because the umask would cut the one given at creation. The
// stream is a temporary that closes at the end of its statement, so even a 0444 file is filled
// before it becomes read-only.
void Put(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ::chmod(path.c_str(), mode);
}

// With `follow` false the link itself is described, not its target. A failed call marks the test
// as failed and returns a struct of zeros.
struct stat Stat(const std::string& path, bool follow = true) {
    struct stat st {};
    EXPECT_EQ(follow ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The ids come from the user database, since systems differ in them; 65534 is kept where no such
// user is listed.
struct Nobody {
    uid_t uid = 65534;
    gid_t gid = 65534;
    Nobody() {
        if (const passwd* pw = ::getpwnam("nobody")) uid = pw->pw_uid, gid = pw->pw_gid;
    }
};
const Nobody kNobody;

// Our temporary files left in a folder.
std::vector<std::string> Temporaries(const std::string& folder) {
    // Only this one folder is searched, not those below it, so a case that saves into a subfolder
    // has to ask for that folder itself.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // rfind with start position 0 can match only at the very beginning, which makes it a test
        // for the prefix.
        if (name.rfind(".vardel-", 0) == 0) names.push_back(name);
    }
    return names;
}

// The user's side of a command: "" when it succeeded, else the message text.
std::string MessageOf(const std::function<void()>& command) {
    // Anything not derived from std::exception passes through and fails the test by itself.
    try {
        command();
        return "";
    } catch (const std::exception& e) {
        return e.what();
    }
}

// Runs `command` in a child process as the user nobody and hands back what it
// returned; the child ends there, so the test's own rights are untouched.
std::string AsNobody(const std::function<std::string()>& command) {
    // The pipe is the only way back from the child: it has its own copy of memory, so variables
    // set by `command` there do not change here.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string result;
        // The order matters. Once setuid has given up root, the process may no longer change its
        // groups, so the extra groups and the group id go first. Left in place, root's groups
        // could grant access that nobody does not have.
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody.gid) != 0 || ::setuid(kNobody.uid) != 0)
            result = "could not become nobody";
        else
            result = command();
        (void)!::write(pipeFds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string result;
    char buffer[512];
    // Reading goes on until end of file, which comes only when no write end is open any more; that
    // is why the parent closes its own copy first. Waiting for the child before reading could hang
    // on a result larger than the pipe holds.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// A fresh folder everyone may enter, removed with all it holds.
class Sandbox {
public:
    Sandbox() {
        // mkdtemp replaces the six X in the string itself, so it needs a writable buffer. It
        // creates the folder with mode 0700, and without the chmod that follows, the child running
        // as nobody could not reach any file inside.
        std::string pattern = (fs::temp_directory_path() / "vardel-files-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        ::chmod(root_.c_str(), 0755);
    }
    ~Sandbox() {
        // A destructor must not throw, so errors go into this variable and are dropped.
        std::error_code ignored;
        // Folders get their rights back first, since one without write or search permission could
        // not be emptied. Links are left out because chmod follows them and would change a folder
        // outside the sandbox.
        for (const auto& entry : fs::recursive_directory_iterator(root_, ignored))
            if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) ::chmod(entry.path().c_str(), 0755);
        fs::remove_all(root_, ignored);
    }
    std::string In(const std::string& name) const { return root_ + "/" + name; }
    // mkdir's mode is cut by the umask: with 022, a wanted 0777 would become 0755. The chmod
    // afterwards sets the exact bits, including the sticky bit in 01777.
    std::string Folder(const std::string& name, mode_t mode) const {
        const std::string path = In(name);
        ::mkdir(path.c_str(), 0755);
        ::chmod(path.c_str(), mode);
        return path;
    }
    const std::string& root() const { return root_; }

private:
    std::string root_;
};

// A regression that blocks in open() must fail the test, not hang the run.
class FileAccess : public testing::Test {
protected:
    // After 60 seconds SIGALRM ends the whole test process. A forked child does not inherit the
    // alarm, but a parent waiting for that child still has it. A fixture that overrides SetUp or
    // TearDown must call these, or the guard is missing or stays armed.
    void SetUp() override { ::alarm(60); }
    void TearDown() override { ::alarm(0); }
    // googletest builds a new fixture object for each test, so no test sees files of another. The
    // folder is removed after TearDown has run.
    Sandbox box;
};

// The effective user id is what counts for file access.
bool IsRoot() { return ::geteuid() == 0; }

// ---- open

struct OpenCase {
    const char* name;
    // Runs inside the test, not when the table is built, as the sandbox does not exist before
    // that.
    std::function<std::string(const Sandbox&)> make;  // the path the user opens
    const char* message;                              // "" when it loads
    bool loadsSolved;
};

// Apart from the first entry, each case is a refusal with its full message. "E/A-Fehler 36" is
// Linux's ENAMETOOLONG: the name has 300 + 5 = 305 bytes, and a file name may have at most 255.
const OpenCase kOpenCases[] = {
    {"SavedFile", [](const Sandbox& b) { Put(b.In("a.cube"), kNew); return b.In("a.cube"); }, "", true},
    {"Fifo",
     [](const Sandbox& b) {
         ::mkfifo(b.In("x.cube").c_str(), 0644);
         return b.In("x.cube");
     },
     kNotCubeFifo, false},
    {"DevZero", [](const Sandbox&) { return std::string("/dev/zero"); }, kNotCubeDevice, false},
    {"LinkToDevZero",
     [](const Sandbox& b) {
         ::symlink("/dev/zero", b.In("z.cube").c_str());
         return b.In("z.cube");
     },
     kNotCubeDevice, false},
    {"Socket",
     [](const Sandbox& b) {
         // The address starts out as zeros and at most size - 1 bytes are copied, so the path ends
         // in a NUL. bind creates the socket file, which outlives its descriptor.
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         const std::string path = b.In("s.cube");
         std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr);
         ::close(fd);  // the socket file stays
         return path;
     },
     kNotCubeSocket, false},
    {"Folder", [](const Sandbox& b) { return b.Folder("box.cube", 0755); }, "Dateizugriff verweigert", false},
    {"Missing", [](const Sandbox& b) { return b.In("none.cube"); }, "Datei nicht gefunden", false},
    {"MissingFolder", [](const Sandbox& b) { return b.In("gone/x.cube"); }, "Ungültiger Dateiname", false},
    {"NulInDataLine",
     [](const Sandbox& b) {
         std::string line = kSolvedLine;
         // Index 12 is the twelfth sticker, in the middle of the data line. The NUL has to be
         // reported as a bad digit; code that treats the line as a C string would see it end here.
         line[12] = '\0';
         Put(b.In("nul.cube"), "#\r\n" + line + "\r\n");
         return b.In("nul.cube");
     },
     "'#0' ist kein gültiger Integerwert", false},
    {"Byte0x81InDataLine",
     [](const Sandbox& b) {
         std::string line = kSolvedLine;
         // 0x81 is 129. The message must show that number, not the -127 a signed char would give.
         line[40] = '\x81';
         Put(b.In("x81.cube"), "#\r\n" + line + "\r\n");
         return b.In("x81.cube");
     },
     "'#129' ist kein gültiger Integerwert", false},
    {"NameTooLong", [](const Sandbox& b) { return b.In(std::string(300, 'n') + ".cube"); }, "E/A-Fehler 36", false},
};

// googletest calls this to print a parameter; without it a failure would show the raw bytes of the
// struct.
void PrintTo(const OpenCase& k, std::ostream* os) { *os << k.name; }

class OpenFile : public FileAccess, public testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFile, TellsTheUserAndKeepsTheCube) {
    const OpenCase& k = GetParam();
    const std::string path = k.make(box);
    CubeFaces cube = Before();
    // The assignment happens only if the read returns. When it throws, `cube` keeps its value, and
    // the next check confirms that.
    EXPECT_EQ(MessageOf([&] { cube = ReadCubeFileAt(path, cube); }), k.message);
    EXPECT_EQ(cube, k.loadsSolved ? Solved() : Before()) << "all or nothing";
}

// The last argument turns the case name into the end of the test name, so names in the table have
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, OpenFile, testing::ValuesIn(kOpenCases),
                         [](const testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

// The kernel's log is a "regular" file that has no end: each read takes what
// came since the last, and once that is taken it waits for the next message.
// Read without blocking, the wait is a refusal.
TEST_F(FileAccess, KernelLogIsReadWithoutWaitingForData) {
    if (!IsRoot()) GTEST_SKIP() << "/proc/kmsg can be read by root only";
    // Being root is not always enough, in a container for example, so a trial open decides whether
    // the test can run. O_NONBLOCK keeps the trial from waiting.
    const int probe = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) GTEST_SKIP() << "/proc/kmsg cannot be opened here: " << std::strerror(errno);
    ::close(probe);
    CubeFaces cube = Before();
    EXPECT_EQ(MessageOf([&] { cube = ReadCubeFileAt("/proc/kmsg", cube); }),
              "Das ist keine Würfeldatei, sondern eine Sonderdatei");
    EXPECT_EQ(cube, Before());
}

// The 8 GB sparse file of the report: read to its very end, for the last data
// line after gigabytes of nothing is the one that counts; its holes are NUL
// bytes the reader is told of rather than reads.
class HugeFile : public FileAccess {
protected:
    // 8 * 2^30 = 8,589,934,592 bytes, beyond what a 32-bit size or offset can hold.
    static constexpr std::uint64_t kHole = 8ull << 30;
    void SetUp() override {
        FileAccess::SetUp();
        path = box.In("huge.cube");
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // The file starts with a valid line for the empty cube, so a reader that stops at the
        // first data line returns the wrong cube instead of an error.
        const std::string head = kEmptyLine + "\r\n";
        // The leading line break ends the long run of NUL bytes. Without it the solved cube's line
        // would be the tail of that run and not a line of its own.
        const std::string tail = "\r\n" + kSolvedLine + "\r\n";
        ASSERT_EQ(::pwrite(fd, head.data(), head.size(), 0), static_cast<ssize_t>(head.size()));
        // Writing at an offset far past the end leaves a hole that takes no disk space. The full
        // size is kHole + 59: two bytes of line break, 55 of data and two more of line break.
        ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), kHole), static_cast<ssize_t>(tail.size()));
        ::close(fd);
        size = kHole + tail.size();
    }
    std::string path;
    std::uint64_t size = 0;
};

TEST_F(HugeFile, LastDataLineCountsAfterGigabytesOfHoles) {
    std::uint64_t last = 0;
    const CubeFaces cube = ReadCubeFileAt(path, Before(), [&](std::uint64_t done, std::uint64_t total) {
        // The total must be the full length from the first call on, holes included, or a progress
        // bar would jump.
        EXPECT_EQ(total, size);
        last = done;
        return true;
    });
    EXPECT_EQ(cube, Solved());
    // The last report has to reach the end even though the gigabytes before it were holes.
    EXPECT_EQ(last, size);
}

TEST_F(HugeFile, HoleInsideADataLineIsANulByte) {
    const std::string cut = kSolvedLine.substr(0, 20);
    // O_TRUNC drops the content SetUp wrote; the file is rebuilt with "w" and 19 digits.
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_EQ(::pwrite(fd, cut.data(), cut.size(), 0), static_cast<ssize_t>(cut.size()));
    // Growing the file to 1 GiB adds a hole right behind the nineteenth digit, so the twentieth
    // reads as NUL. A reader that skips holes without a trace would miss it and report a line that
    // is too short.
    ASSERT_EQ(::ftruncate(fd, 1 << 30), 0);
    ::close(fd);
    CubeFaces cube = Before();
    EXPECT_EQ(MessageOf([&] { cube = ReadCubeFileAt(path, cube); }), "'#0' ist kein gültiger Integerwert");
    EXPECT_EQ(cube, Before());
}

// Real bytes, so the progress comes block by block and a cancel lands midway.
class LongFile : public FileAccess {
protected:
    void SetUp() override {
        FileAccess::SetUp();
        path = box.In("long.cube");
        // Each line has 1 + 97 + 2 = 100 bytes and is a comment, so only the last line of the file
        // sets the cube.
        const std::string comment = "#" + std::string(97, 'c') + "\r\n";
        std::string block;
        while (block.size() < (1u << 20)) block += comment;
        std::ofstream out(path, std::ios::binary);
        // A block is 10,486 lines or 1,048,600 bytes, just over 1 MiB. 64 of them and the 57 bytes
        // of the data line make 67,110,457 bytes.
        for (int i = 0; i < 64; ++i) out << block;
        out << kSolvedLine << "\r\n";
        // The stream has to be closed before the size is taken, or bytes still in its buffer would
        // be missing from it.
        out.close();
        size = Stat(path).st_size;
    }
    std::string path;
    std::uint64_t size = 0;
};

TEST_F(LongFile, ProgressComesBlockByBlock) {
    std::vector<std::uint64_t> seen;
    const CubeFaces cube = ReadCubeFileAt(path, Before(), [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, size);
        seen.push_back(done);
        return true;
    });
    EXPECT_EQ(cube, Solved());
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), size);
    // Equal neighbours pass; only a step backwards fails.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // 67,110,457 >> 20 is 64, so at least one report per MiB is asked for.
    EXPECT_GE(seen.size(), size >> 20) << "too few signs of life for a progress dialog";
}

TEST_F(LongFile, CancelStopsAtOnceAndChangesNothing) {
    std::uint64_t last = 0;
    CubeFaces cube = Before();
    try {
        cube = ReadCubeFileAt(path, cube, [&](std::uint64_t done, std::uint64_t) {
            last = done;
            // Returning false asks for the cancel. It happens at the first report at or past a
            // quarter of the file, 16,777,614 bytes.
            return done < size / 4;
        });
        // Reached only when the read returned normally. Only ReadCancelled is caught below, so any
        // other exception fails the test too.
        ADD_FAILURE() << "the load was not cancelled";
    } catch (const ReadCancelled&) {
    }
    EXPECT_EQ(cube, Before());
    EXPECT_GE(last, size / 4);
    // A reader that kept reporting after the refusal would push `last` further; it has to stay
    // below half the file.
    EXPECT_LT(last, size / 2) << "went on reading after the cancel";
}

// ---- save

// What a shell command prints; the ACL and attribute tools are the outside
// judges of what a save kept.
std::string Output(const std::string& command) {
    std::string out;
    // Error output is merged into the result, so a set-up command expected to print "" also fails
    // the test with its own message when the tool is missing or refuses.
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// -c leaves out the header with file name and owner, so the text can be compared with a constant.
// The path stands in single quotes and must not contain one.
std::string AclOf(const std::string& path) { return Output("getfacl -cp '" + path + "'"); }
// Every extended attribute but the ACL, as "name=value" lines.
std::string AttributesOf(const std::string& path) {
    // "-m -" asks for attributes of all name spaces instead of just "user.". The greps remove the
    // header, the ACL, which has its own check, and blank lines; -a keeps grep from treating odd
    // bytes as a binary file.
    return Output("getfattr -h --absolute-names -d -m - -e text '" + path + "' | grep -av '^#' | grep -av '^system.posix_acl' | grep -a .");
}

// The file of the report: another user may write it through its ACL, and it
// carries a user attribute.
constexpr char kSharedAcl[] = "user::rw-\nuser:nobody:rw-\ngroup::r--\nmask::rw-\nother::---\n\n";
constexpr char kOrigin[] = "user.origin=\"painted\"\n";
// The file has to come in with mode 0640, since owner and group entries are taken from it. The
// mask limits what a named user really gets, so it is set to rw- along with nobody's entry.
void ShareWithNobody(const std::string& path) {
    EXPECT_EQ(Output("setfacl -m u:nobody:rw-,m::rw-,o::--- '" + path + "' && setfattr -n user.origin -v painted '" + path + "'"), "");
    EXPECT_EQ(AclOf(path), kSharedAcl) << "the case's own setup";
}

// Who saves: the test's own user, or nobody in a child process; some cases
// need root to give a file to another user first.
enum class Saver { Self, Nobody, RootForOthersFile };

struct SaveCase {
    const char* name;
    Saver saver;
    // Runs with the test's own rights even when nobody does the saving, so it can create root's
    // files and give files away.
    std::function<std::string(const Sandbox&)> make;  // the path the user saves to
    const char* message;                              // "" when it is saved
    // Also runs in the test process, after the save has ended. It can therefore look into folders
    // and files that the saver could not.
    std::function<void(const Sandbox&)> check;        // every file afterwards
};

// The inode a test remembers, so in-place saves can be told from renames.
ino_t gInode = 0;

// The cases differ in which way of saving is possible. Where a rename would lose something, such
// as an owner, a label or a second name, or is not permitted, the file has to be overwritten in
// place, and the inode number shows that it was.
const SaveCase kSaveCases[] = {
    {"NewFile", Saver::Self, [](const Sandbox& b) { return b.In("new.cube"); }, "",
     [](const Sandbox& b) { EXPECT_EQ(Slurp(b.In("new.cube")), kNew); }},
    {"OverFileKeepsMode", Saver::Self,
     [](const Sandbox& b) {
         Put(b.In("old.cube"), kOld, 0640);
         return b.In("old.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_EQ(Slurp(b.In("old.cube")), kNew);
         // The mask 07777 removes the file type from st_mode and leaves the permission, set-id and
         // sticky bits.
         EXPECT_EQ(Stat(b.In("old.cube")).st_mode & 07777, 0640u);
     }},
    {"SymlinkStaysItsFileGetsTheCube", Saver::Self,
     [](const Sandbox& b) {
         Put(b.In("real.cube"), kOld);
         ::symlink("real.cube", b.In("link.cube").c_str());
         return b.In("link.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_TRUE(S_ISLNK(Stat(b.In("link.cube"), false).st_mode));
         // The link must still be there with its old text. Renaming a new file over the path the
         // user gave would have replaced the link and left the real file old.
         EXPECT_EQ(fs::read_symlink(b.In("link.cube")), "real.cube");
         EXPECT_EQ(Slurp(b.In("real.cube")), kNew);
     }},
    {"SymlinkChainIntoOtherFolder", Saver::Self,
     [](const Sandbox& b) {
         b.Folder("sub", 0755);
         // The chain mixes both kinds of link: a.cube has an absolute target, b.cube a relative
         // one that counts from b.cube's own folder.
         Put(b.In("sub/real.cube"), kOld);
         ::symlink("sub/real.cube", b.In("b.cube").c_str());
         ::symlink(b.In("b.cube").c_str(), b.In("a.cube").c_str());
         return b.In("a.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_EQ(fs::read_symlink(b.In("a.cube")), b.In("b.cube"));
         EXPECT_EQ(fs::read_symlink(b.In("b.cube")), "sub/real.cube");
         EXPECT_EQ(Slurp(b.In("sub/real.cube")), kNew);
         // The test body searches only the sandbox root for leftovers, so the folder of the real
         // file is searched here.
         EXPECT_TRUE(Temporaries(b.In("sub")).empty());
     }},
    {"DanglingSymlinkCreatesItsFile", Saver::Self,
     [](const Sandbox& b) {
         ::symlink("made.cube", b.In("link.cube").c_str());
         return b.In("link.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_TRUE(S_ISLNK(Stat(b.In("link.cube"), false).st_mode));
         EXPECT_EQ(Slurp(b.In("made.cube")), kNew);
     }},
    {"WritableFileInFolderNobodyMayWrite", Saver::Nobody,
     [](const Sandbox& b) {
         b.Folder("locked", 0755);  // root's
         // Mode 0666 lets nobody write the file, while the folder's 0755 allows no new name in it.
         // That leaves only writing into the existing file.
         Put(b.In("locked/f.cube"), kOld, 0666);
         gInode = Stat(b.In("locked/f.cube")).st_ino;
         return b.In("locked/f.cube");
     },
     "",
     [](const Sandbox& b) {
         const struct stat st = Stat(b.In("locked/f.cube"));
         EXPECT_EQ(Slurp(b.In("locked/f.cube")), kNew);
         EXPECT_EQ(st.st_ino, gInode) << "written in place";
         EXPECT_EQ(st.st_uid, 0u);
         EXPECT_EQ(st.st_mode & 07777, 0666u);
     }},
    {"StickyFolderOfAnotherOwner", Saver::Nobody,
     [](const Sandbox& b) {
         // The sticky bit lets anyone add files but lets only the owner of a file or of the folder
         // replace it. A temporary can be created here, yet the rename over root's file is
         // refused.
         b.Folder("tmp", 01777);  // like /tmp, root's
         Put(b.In("tmp/f.cube"), kOld, 0666);
         gInode = Stat(b.In("tmp/f.cube")).st_ino;
         return b.In("tmp/f.cube");
     },
     "",
     [](const Sandbox& b) {
         const struct stat st = Stat(b.In("tmp/f.cube"));
         EXPECT_EQ(Slurp(b.In("tmp/f.cube")), kNew);
         EXPECT_EQ(st.st_ino, gInode);
         EXPECT_EQ(st.st_uid, 0u);
         // The attempt that could not be finished must not leave its temporary behind.
         EXPECT_TRUE(Temporaries(b.In("tmp")).empty());
     }},
    {"FileOfAnotherUserSavedByRoot", Saver::RootForOthersFile,
     [](const Sandbox& b) {
         Put(b.In("theirs.cube"), kOld, 0640);
         EXPECT_EQ(::chown(b.In("theirs.cube").c_str(), kNobody.uid, kNobody.gid), 0);
         return b.In("theirs.cube");
     },
     "",
     [](const Sandbox& b) {
         const struct stat st = Stat(b.In("theirs.cube"));
         EXPECT_EQ(Slurp(b.In("theirs.cube")), kNew);
         // A file newly created by root would belong to root, and with mode 0640 its owner could
         // then no longer open it.
         EXPECT_EQ(st.st_uid, kNobody.uid);
         EXPECT_EQ(st.st_gid, kNobody.gid);
         EXPECT_EQ(st.st_mode & 07777, 0640u);
     }},
    {"FileOfAnotherUserInOpenFolder", Saver::Nobody,
     [](const Sandbox& b) {
         b.Folder("open", 0777);  // a rename would work here, and make the file nobody's
         Put(b.In("open/root.cube"), kOld, 0666);
         // Owner and group are set to different users' ids, so the check notices when either of
         // them changes.
         EXPECT_EQ(::chown(b.In("open/root.cube").c_str(), 0, kNobody.gid), 0);
         gInode = Stat(b.In("open/root.cube")).st_ino;
         return b.In("open/root.cube");
     },
     "",
     [](const Sandbox& b) {
         const struct stat st = Stat(b.In("open/root.cube"));
         EXPECT_EQ(Slurp(b.In("open/root.cube")), kNew);
         EXPECT_EQ(st.st_uid, 0u);
         EXPECT_EQ(st.st_gid, kNobody.gid);
         EXPECT_EQ(st.st_mode & 07777, 0666u);
         EXPECT_EQ(st.st_ino, gInode);
         EXPECT_TRUE(Temporaries(b.In("open")).empty());
     }},
    {"AclAndUserAttributeKept", Saver::Self,
     [](const Sandbox& b) {
         Put(b.In("shared.cube"), kOld, 0640);
         // The mode of 0640 set just before supplies the owner's rw- and the group's r-- in the
         // expected ACL.
         ShareWithNobody(b.In("shared.cube"));
         return b.In("shared.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_EQ(Slurp(b.In("shared.cube")), kNew);
         EXPECT_EQ(AclOf(b.In("shared.cube")), kSharedAcl) << "nobody keeps write access, the group gains none";
         EXPECT_EQ(AttributesOf(b.In("shared.cube")), kOrigin);
         EXPECT_EQ(Stat(b.In("shared.cube")).st_mode & 07777, 0660u) << "the group bits show the mask";
         // This asks the kernel and not just the ACL text: access returns 0 when nobody may write.
         // Switching to nobody needs root, so the check is left out otherwise.
         if (IsRoot())
             EXPECT_EQ(AsNobody([&] { return std::to_string(::access(b.In("shared.cube").c_str(), W_OK)); }), "0");
     }},
    {"FolderDefaultAclNotAddedToAFileWithout", Saver::Self,
     [](const Sandbox& b) {
         const std::string folder = b.Folder("inherit", 0755);
         // Files created in this folder now inherit an entry for nobody, and that includes a
         // temporary written for the save.
         EXPECT_EQ(Output("setfacl -d -m u:nobody:rwx '" + folder + "'"), "");
         Put(b.In("inherit/plain.cube"), kOld, 0644);
         // The file itself was created under that default and inherited the entry too. It is
         // stripped here, so that any entry found afterwards came from the save.
         EXPECT_EQ(Output("setfacl -b '" + b.In("inherit/plain.cube") + "'"), "");
         return b.In("inherit/plain.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_EQ(Slurp(b.In("inherit/plain.cube")), kNew);
         EXPECT_EQ(AclOf(b.In("inherit/plain.cube")), "user::rw-\ngroup::r--\nother::r--\n\n");
         EXPECT_EQ(Stat(b.In("inherit/plain.cube")).st_mode & 07777, 0644u);
     }},
    {"AttributeTheSaverMayNotSetKeptInPlace", Saver::Nobody,
     [](const Sandbox& b) {
         // Nobody's own file in a folder nobody may write to, so a rename
         // would work; only root may set a "security." attribute.
         b.Folder("open", 0777);
         const std::string path = b.In("open/labelled.cube");
         Put(path, kOld, 0640);
         EXPECT_EQ(::chown(path.c_str(), kNobody.uid, kNobody.gid), 0);
         ShareWithNobody(path);
         EXPECT_EQ(Output("setfattr -n security.vardel -v label '" + path + "'"), "");
         gInode = Stat(path).st_ino;
         return path;
     },
     "",
     [](const Sandbox& b) {
         const std::string path = b.In("open/labelled.cube");
         EXPECT_EQ(Slurp(path), kNew);
         EXPECT_EQ(Stat(path).st_ino, gInode) << "written in place";
         // The label can survive only in the old inode, since nobody could not set it on a new
         // file.
         EXPECT_EQ(AttributesOf(path), std::string("security.vardel=\"label\"\n") + kOrigin);
         EXPECT_EQ(AclOf(path), kSharedAcl);
         EXPECT_TRUE(Temporaries(b.In("open")).empty());
     }},
    {"HardLinkBothNamesGetTheCube", Saver::Self,
     [](const Sandbox& b) {
         Put(b.In("a.cube"), kOld);
         ::link(b.In("a.cube").c_str(), b.In("b.cube").c_str());
         return b.In("a.cube");
     },
     "",
     [](const Sandbox& b) {
         EXPECT_EQ(Slurp(b.In("a.cube")), kNew);
         EXPECT_EQ(Slurp(b.In("b.cube")), kNew);
         // Two names for one inode is what a rename would destroy: a.cube would become a new file
         // and b.cube would keep the old cube.
         EXPECT_EQ(Stat(b.In("a.cube")).st_nlink, 2u);
         EXPECT_EQ(Stat(b.In("a.cube")).st_ino, Stat(b.In("b.cube")).st_ino);
     }},
    {"InPlaceOverLongerFileIsCutToLength", Saver::Self,
     [](const Sandbox& b) {
         // The second name makes this an in-place save. The new text has 90 bytes, so without
         // cutting, 9,910 old '#' bytes would remain behind it.
         Put(b.In("a.cube"), std::string(10000, '#'));
         ::link(b.In("a.cube").c_str(), b.In("b.cube").c_str());
         return b.In("a.cube");
     },
     "", [](const Sandbox& b) { EXPECT_EQ(Slurp(b.In("b.cube")), kNew); }},
    {"InPlaceOverShorterFile", Saver::Self,
     [](const Sandbox& b) {
         // The opposite case: the file has to grow from 1 byte to 90.
         Put(b.In("a.cube"), "#");
         ::link(b.In("a.cube").c_str(), b.In("b.cube").c_str());
         return b.In("a.cube");
     },
     "", [](const Sandbox& b) { EXPECT_EQ(Slurp(b.In("b.cube")), kNew); }},
    {"Fifo", Saver::Self,
     [](const Sandbox& b) {
         ::mkfifo(b.In("x.cube").c_str(), 0644);
         // Opening a pipe for writing normally waits for a reader. None exists here, so the
         // refusal has to come without such a wait.
         return b.In("x.cube");
     },
     kCannotHoldFifo, [](const Sandbox& b) { EXPECT_TRUE(S_ISFIFO(Stat(b.In("x.cube")).st_mode)); }},
    {"DeviceThroughLink", Saver::Self,
     [](const Sandbox& b) {
         ::symlink("/dev/null", b.In("null.cube").c_str());
         return b.In("null.cube");
     },
     kCannotHoldDevice, [](const Sandbox& b) { EXPECT_TRUE(S_ISLNK(Stat(b.In("null.cube"), false).st_mode)); }},
    {"FolderOfTheSameName", Saver::Self, [](const Sandbox& b) { return b.Folder("box.cube", 0755); },
     "Dateizugriff verweigert", [](const Sandbox& b) { EXPECT_TRUE(fs::is_empty(b.In("box.cube"))); }},
    {"ReadOnlyFile", Saver::Nobody,
     [](const Sandbox& b) {
         b.Folder("mine", 0777);
         // The folder is open to all, so a rename would succeed whatever the file's own mode says.
         // The refusal shows that the write protection of the old file is respected.
         Put(b.In("mine/ro.cube"), kOld, 0444);
         EXPECT_EQ(::chown(b.In("mine/ro.cube").c_str(), kNobody.uid, kNobody.gid), 0);
         return b.In("mine/ro.cube");
     },
     "Dateizugriff verweigert",
     [](const Sandbox& b) {
         EXPECT_EQ(Slurp(b.In("mine/ro.cube")), kOld);
         EXPECT_TRUE(Temporaries(b.In("mine")).empty());
     }},
    {"NewFileInFolderNobodyMayWrite", Saver::Nobody,
     [](const Sandbox& b) { return b.Folder("locked", 0755) + "/new.cube"; }, "Dateizugriff verweigert",
     [](const Sandbox& b) { EXPECT_TRUE(fs::is_empty(b.In("locked"))); }},
    {"MissingFolder", Saver::Self, [](const Sandbox& b) { return b.In("gone/x.cube"); }, "Ungültiger Dateiname",
     [](const Sandbox& b) { EXPECT_FALSE(fs::exists(b.In("gone"))); }},
    {"NameTooLong", Saver::Self, [](const Sandbox& b) { return b.In(std::string(300, 'n') + ".cube"); }, "E/A-Fehler 36",
     [](const Sandbox& b) { EXPECT_TRUE(fs::is_empty(b.root())); }},
};

void PrintTo(const SaveCase& k, std::ostream* os) { *os << k.name; }

class SaveFile : public FileAccess, public testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFile, TellsTheUserAndKeepsEveryFile) {
    const SaveCase& k = GetParam();
    // The skips stand before `make`, which already gives files to other users and would fail
    // without root.
    if (k.saver == Saver::Nobody && !IsRoot()) GTEST_SKIP() << "acting as nobody needs root";
    if (k.saver == Saver::RootForOthersFile && !IsRoot()) GTEST_SKIP() << "giving a file to another user needs root";
    const std::string path = k.make(box);
    const auto save = [&] { return MessageOf([&] { SaveCubeFileAt(path, kNew); }); };
    // Both ways run the same lambda, and it returns the message as a string, the one thing
    // AsNobody can hand back from its child.
    EXPECT_EQ(k.saver == Saver::Nobody ? AsNobody(save) : save(), k.message);
    k.check(box);
    EXPECT_TRUE(Temporaries(box.root()).empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SaveFile, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// A pid no process has: a child that has ended and been waited for.
pid_t EndedPid() {
    const pid_t child = ::fork();
    // _exit leaves without running exit handlers or flushing buffers copied from the parent, so no
    // test output appears twice.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(FileAccess, KilledSaveLeavesTheOldFileAndItsTemporaryGoesAtTheNextSave) {
    const std::string path = box.In("k.cube");
    Put(path, kOld);
    // Through this pipe the child names its temporary file and at the same time signals that it
    // has reached the hook.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // Stops for good once the new file is complete, before it replaces the old one.
        SetSaveHookForTesting([&](const std::string& temp) {
            (void)!::write(pipeFds[1], temp.data(), temp.size());
            ::close(pipeFds[1]);
            // The child never leaves the hook by itself. SIGKILL cannot be caught, so none of its
            // clean-up code runs, just as in a real crash.
            for (;;) ::pause();
        });
        SaveCubeFileAt(path, kNew);
        ::_exit(1);
    }
    ::close(pipeFds[1]);
    char buffer[PATH_MAX];
    // Blocks until the child has written the name. If the child ends without reaching the hook,
    // the pipe closes and n is 0.
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Checked only after the child has been killed and waited for, so a failure here leaves no
    // process behind.
    ASSERT_GT(n, 0);
    const std::string temp(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(Slurp(temp), kNew) << "the killed save's complete temporary file";
    EXPECT_EQ(Slurp(path), kOld) << "the old file survives the kill";

    // Look-alikes stay, and so does a temporary its writer holds under a lock
    // although its process id is one no process here has: a save in another
    // PID namespace. One named after a running process but held by nobody is
    // as stale as the killed save's.
    const pid_t dead = EndedPid();
    // Each name misses the pattern in one place: something after ".tmp", a letter for the process
    // id, no leading dot, and process id 0.
    const std::vector<std::string> keep{".vardel-" + std::to_string(dead) + "-1.tmp.bak", ".vardel-x-1.tmp",
                                        "vardel-" + std::to_string(dead) + "-1.tmp", ".vardel-0-1.tmp"};
    for (const auto& name : keep) Put(box.In(name), "keep");
    const std::string held = box.In(".vardel-" + std::to_string(dead) + "-7.tmp");
    Put(held, "written this moment");
    const int holder = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    // The lock belongs to this open descriptor and not to the process, so the clean-up is shut out
    // even though it runs in the same process.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    // One name carries the id of an ended process, the other that of process 1, which is running.
    // Both have to go, so it is the lock that decides and not the id.
    const std::vector<std::string> stale{".vardel-" + std::to_string(dead) + "-9.tmp", ".vardel-1-3.tmp"};
    for (const auto& name : stale) Put(box.In(name), "stale");

    EXPECT_EQ(MessageOf([&] { SaveCubeFileAt(path, kNew); }), "");
    EXPECT_EQ(Slurp(path), kNew);
    EXPECT_FALSE(fs::exists(temp));
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(box.In(name))) << name;
    for (const auto& name : keep) EXPECT_EQ(Slurp(box.In(name)), "keep") << name;
    EXPECT_EQ(Slurp(held), "written this moment") << "a locked temporary is someone's save under way";

    // Once its writer lets go, it is stale too.
    ::close(holder);
    // Exactly one is removed: `held` is the last real temporary, and the four look-alikes are
    // still there but not counted.
    EXPECT_EQ(RemoveStaleTemporaries(box.root()), 1u);
    EXPECT_FALSE(fs::exists(held));
}

// A save holds its own temporary under the lock the cleanup respects, from
// its creation until the rename.
TEST_F(FileAccess, OwnTemporaryIsLockedUntilItReplacesTheFile) {
    const std::string path = box.In("l.cube");
    Put(path, kOld);
    // -1 means the hook never ran, 0 that the lock was free, and any other value is the errno of
    // the refused attempt.
    int lockedByUs = -1;
    SetSaveHookForTesting([&](const std::string& temp) {
        const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        // A second open gives a descriptor of its own, so flock conflicts with the save's lock
        // within one process. LOCK_NB returns at once; waiting here would never end, as the save
        // goes on only after the hook returns.
        lockedByUs = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
        ::close(fd);
        EXPECT_EQ(RemoveStaleTemporaries(box.root()), 0u);
        EXPECT_TRUE(fs::exists(temp));
    });
    EXPECT_EQ(MessageOf([&] { SaveCubeFileAt(path, kNew); }), "");
    // The hook outlives this test and refers to its local variables, so it has to be cleared
    // before they go out of scope.
    SetSaveHookForTesting({});
    EXPECT_EQ(lockedByUs, EWOULDBLOCK);
    EXPECT_EQ(Slurp(path), kNew);
}

// A small tmpfs filled to the last byte, in a mount namespace of this process
// alone, so nothing outside sees it.
class FullDisk : public FileAccess {
protected:
    void SetUp() override {
        FileAccess::SetUp();
        if (!IsRoot()) GTEST_SKIP() << "mounting a small tmpfs needs root";
        // A skip in SetUp also skips the test body, but TearDown still runs. The new mount
        // namespace stays with the process after the test.
        if (::unshare(CLONE_NEWNS) != 0) GTEST_SKIP() << "no mount namespace: " << std::strerror(errno);
        // A fresh namespace can still share mount events with the one it was copied from. Making
        // all mounts private first keeps the tmpfs from showing up outside.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "mounts cannot be made private: " << std::strerror(errno);
        disk = box.Folder("disk", 0755);
        if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "tmpfs cannot be mounted: " << std::strerror(errno);
        // Set only once the tmpfs is really mounted, so that TearDown after an early skip does not
        // try to unmount a path that was never set up.
        mounted = true;
        // Both files must exist before the disk is filled. The first then owns a block that can be
        // written again, the empty one owns none.
        Put(disk + "/old.cube", kOld);
        Put(disk + "/empty.cube", "");
        // Fill every block that is left.
        const int fd = ::open((disk + "/filler").c_str(), O_WRONLY | O_CREAT, 0644);
        // Large writes go first for speed; single bytes then use up what a last partial block left
        // over. Each loop ends when write returns an error.
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, "f", 1) > 0) {
        }
        ::close(fd);
    }
    void TearDown() override {
        // The tmpfs has to go before the sandbox is destroyed, since a mount point cannot be
        // removed. MNT_DETACH works even if something still holds a file open.
        if (mounted) ::umount2(disk.c_str(), MNT_DETACH);
        FileAccess::TearDown();
    }
    std::string disk;
    bool mounted = false;
};

TEST_F(FullDisk, ExistingFileIsSavedInPlace) {
    const ino_t inode = Stat(disk + "/old.cube").st_ino;
    // There is no room for a temporary, but the new 90 bytes fit into the block that the old 70
    // already occupy. The inner EXPECT_EQ checks the way the save reports, the outer one that it
    // did not throw.
    EXPECT_EQ(MessageOf([&] { EXPECT_EQ(SaveCubeFileAt(disk + "/old.cube", kNew), SaveWay::InPlace); }), "");
    EXPECT_EQ(Slurp(disk + "/old.cube"), kNew);
    EXPECT_EQ(Stat(disk + "/old.cube").st_ino, inode);
    EXPECT_TRUE(Temporaries(disk).empty());
}

TEST_F(FullDisk, NoRoomAnywhereIsReportedAndTheOldFileStays) {
    // A new file, and an empty one that holds no block it could reuse.
    EXPECT_EQ(MessageOf([&] { SaveCubeFileAt(disk + "/new.cube", kNew); }), "Zu wenig Speicherplatz");
    // The file exists and may be written, but its first byte would need a new block. The failed
    // save must leave it empty and still present.
    EXPECT_EQ(MessageOf([&] { SaveCubeFileAt(disk + "/empty.cube", kNew); }), "Zu wenig Speicherplatz");
    EXPECT_FALSE(fs::exists(disk + "/new.cube"));
    EXPECT_EQ(Slurp(disk + "/empty.cube"), "");
    // A save that fails for lack of space must not make room by touching a neighbouring file.
    EXPECT_EQ(Slurp(disk + "/old.cube"), kOld);
    EXPECT_TRUE(Temporaries(disk).empty());
}

}  // namespace
