// Reading a 100 MB cube file: half comment lines, half one data line whose
// characters after position 55 run on, loaded as the open command loads it.
// Against it, the bare read of the same bytes in blocks of the same size. Run with --peak FILE for the peak memory of one load in a process of
// its own, with --make FILE to write the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/cube.h"
#include "core/file_access.h"

namespace {

constexpr std::size_t kFileBytes = 100u * 1024 * 1024;

void MakeFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const std::string comment = "#" + std::string(97, 'c') + "\r\n";  // 100 bytes
    std::string block;
    while (block.size() < 1024 * 1024) block += comment;
    std::size_t written = 0;
    for (; written + block.size() <= kFileBytes / 2; written += block.size()) out << block;
    const std::string head = "w111111111222222222333333333444444444555555555666666666";
    out << head;
    written += head.size();
    const std::string tail(1024 * 1024, '9');
    while (written + tail.size() + 2 <= kFileBytes) {
        out << tail;
        written += tail.size();
    }
    out << std::string(kFileBytes - 2 - written, '9') << "\r\n";
}

CubeFaces Load(const std::string& path) {
    // With a progress callback, as the window will load it.
    return ReadCubeFileAt(path, CubeFaces{}, [](std::uint64_t, std::uint64_t) { return true; });
}

long VmHwmKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
    std::fclose(status);
    return kib;
}

struct TempFile {
    std::string folder, path;
    TempFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vardel-load-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        path = folder + "/big.cube";
        MakeFile(path);
    }
    ~TempFile() { std::filesystem::remove_all(folder); }
};

const std::string& BigFile() {
    static TempFile file;
    return file.path;
}

void BM_Load100MB(benchmark::State& state) {
    const std::string& path = BigFile();
    CubeFaces solved;
    FillStandardCube(solved);
    for (auto _ : state) {
        const CubeFaces cube = Load(path);
        if (!(cube == solved)) state.SkipWithError("the file did not load as the solved cube");
        benchmark::DoNotOptimize(cube);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_Load100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

// The floor: the same bytes read with the same system calls, nothing looked at.
void BM_ReadBare100MB(benchmark::State& state) {
    const std::string& path = BigFile();
    std::vector<char> buffer(kCubeReadBlock);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer.data(), buffer.size())) > 0;) total += static_cast<std::size_t>(n);
        ::close(fd);
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
}
BENCHMARK(BM_ReadBare100MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--make") == 0) {
        MakeFile(argv[2]);
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0) {
        const long before = VmHwmKiB();
        const CubeFaces cube = Load(argv[2]);
        const long after = VmHwmKiB();
        std::printf("peak_before_kib %ld\npeak_after_kib %ld\npeak_delta_kib %ld\nfirst_sticker %d\n", before, after,
                    after - before, cube(1, 1, 1));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
