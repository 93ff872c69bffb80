// The solver's tables shared by the test programs that need them, built once per build of the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/solver/solver.h"
#include "core/solver/tables.h"

// ctest runs each test in a process of its own: the first builds the tables into
// a folder beside the test program, under a lock, and the others load that file.
// The folder is named after the program's build time, so a rebuilt program never
// trusts tables written by an older one.
class SolverTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (tables_) return;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
        // Named after the program too: each test program clears away only its own older folders.
        const std::string prefix = "solver-test-tables-" + exe.filename().string() + "-";
        const std::string name = prefix + std::to_string(static_cast<std::uint64_t>(std::filesystem::last_write_time(exe).time_since_epoch().count()));
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(exe.parent_path(), ec))
            if (e.path().filename().string().starts_with(prefix) && e.path().filename() != name) std::filesystem::remove_all(e.path(), ec);
        dir_ = exe.parent_path() / name;
        std::filesystem::create_directories(dir_);
        const int lock = ::open((dir_ / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ::flock(lock, LOCK_EX);
        tables_ = solver::LoadOrBuildTables(dir_, {}, {});
        ::flock(lock, LOCK_UN);
        ::close(lock);
        ASSERT_TRUE(tables_);
        scratch_ = std::filesystem::temp_directory_path() / ("vardel-solver-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(scratch_);
        std::atexit([] { std::filesystem::remove_all(scratch_); });
    }
    static const solver::Tables& T() { return *tables_; }
    static inline std::shared_ptr<const solver::Tables> tables_;
    static inline std::filesystem::path dir_;      // the shared tables
    static inline std::filesystem::path scratch_;  // this process's own files
};
