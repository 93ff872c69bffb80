// A save or an open of a cube file from the command line, as the file
// commands do them, for tests that kill a save at a system call of their
// choice and open what it left.
//   save_probe save PATH DIGITS   saves the cube of the 54 digits (after a
//                                 getppid call that marks the start in a
//                                 trace); prints how
//   save_probe open PATH          prints the data line of the cube the file
//                                 gives, "kein Würfel" or "abgelehnt: MESSAGE"
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "core/cube.h"
#include "core/cube_file.h"
#include "core/file_access.h"

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "save") == 0 && std::strlen(argv[3]) == 54) {
        CubeFaces cube;
        for (int k = 0; k < 54; ++k) cube(k / 9 + 1, k % 9 / 3 + 1, k % 3 + 1) = argv[3][k] - '0';
        // Marks the start of the save in a trace: the calls before it are the
        // start of the process.
        (void)::getppid();
        try {
            const SaveWay way = SaveCubeFileAt(argv[2], CubeFileText(cube, "03.01.2027 12:00:00"));
            std::puts(way == SaveWay::InPlace ? "in place" : "replaced");
            return 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    if (argc == 3 && std::strcmp(argv[1], "open") == 0) {
        CubeFaces nothing;
        for (auto& face : nothing.faces)
            for (int c = 1; c <= 3; ++c)
                for (int r = 1; r <= 3; ++r) face(c, r) = 9;  // no file can give a 9
        try {
            const CubeFaces cube = ReadCubeFileAt(argv[2], nothing);
            std::puts(cube == nothing ? "kein Würfel" : CubeDataLine(cube).c_str());
        } catch (const std::exception& e) {
            std::printf("abgelehnt: %s\n", e.what());
        }
        return 0;
    }
    std::fputs("Aufruf: save_probe save DATEI ZIFFERN | save_probe open DATEI\n", stderr);
    return 2;
}
