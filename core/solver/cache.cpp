// Where the solver's tables are kept between runs, and loading or building them.
#include <cstdlib>

#include "core/solver/solver.h"
#include "core/solver/tables.h"

namespace solver {

std::filesystem::path DefaultCacheDir() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::filesystem::path(xdg) / "vardel-cube";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : "/tmp") / ".cache" / "vardel-cube";
}

std::filesystem::path TablesFile(const std::filesystem::path& cacheDir) { return cacheDir / "solver-tables.bin"; }

std::shared_ptr<const Tables> LoadOrBuildTables(const std::filesystem::path& cacheDir,
                                                std::function<void(double)> progress, std::stop_token stop) {
    const std::filesystem::path file = TablesFile(cacheDir);
    if (auto loaded = Tables::Load(file)) {
        if (progress) progress(1.0);
        return loaded;
    }
    auto built = Tables::Build(progress, stop);
    if (!built) return nullptr;
    std::error_code ec;
    std::filesystem::create_directories(cacheDir, ec);
    // A cache that cannot be written only costs the next start another build.
    built->Save(file);
    return built;
}

}  // namespace solver
