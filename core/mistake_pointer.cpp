// Trying every single-piece repair of a twist, a flip or a parity error and naming the one our solver finishes fastest.
#include "core/mistake_pointer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/methods/stages.h"
#include "core/solver/solver.h"

namespace {

// What a check may take at most, whatever the cube.
constexpr std::chrono::milliseconds kCheckLimit{35};

// Within a face's grid as the net shows it: "oben links", "oben", "Mitte" …
std::string PlaceOnFace(ShownCell c) {
    static constexpr const char* rows[]{"oben", "", "unten"};
    static constexpr const char* columns[]{"links", "", "rechts"};
    const std::string row = rows[c.row - 1], column = columns[c.column - 1];
    if (row.empty()) return column;
    if (column.empty()) return row;
    return row + " " + column;
}

// The piece's stickers starting at the one nearest the middle of the net, then round the piece in its order
// (clockwise for a corner, seen from outside).
std::vector<ShownCell> Named(const std::vector<StickerAddress>& stickers) {
    static constexpr int preference[6]{3, 5, 2, 1, 4, 6};
    std::size_t first = 0;
    for (int f : preference) {
        const auto it = std::find_if(stickers.begin(), stickers.end(), [f](const StickerAddress& s) { return s.face == f; });
        if (it != stickers.end()) {
            first = static_cast<std::size_t>(it - stickers.begin());
            break;
        }
    }
    std::vector<ShownCell> out;
    for (std::size_t k = 0; k < stickers.size(); ++k) out.push_back(ShownCellOf(stickers[(first + k) % stickers.size()]));
    return out;
}

std::string Where(const std::vector<ShownCell>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += i + 1 == cells.size() ? " und " : ", ";
        out += "Fläche " + std::to_string(cells[i].face) + " " + PlaceOnFace(cells[i]);
    }
    return out;
}

int At(const CubeFaces& c, StickerAddress a) { return c(a.face, a.column, a.row); }
void Set(CubeFaces& c, StickerAddress a, int v) { c(a.face, a.column, a.row) = v; }

std::vector<PieceRepair> Candidates(const CubeFaces& cube, CheckProblemKind fault) {
    std::vector<PieceRepair> out;
    if (fault == CheckProblemKind::CornerTwist) {
        for (int place = 0; place < 8; ++place) {
            const auto s = methods::CornerStickers(place);  // U/D sticker first, then clockwise
            for (int clockwise = 1; clockwise <= 2; ++clockwise) {
                PieceRepair r{PieceRepairKind::TwistCorner, {place}, clockwise, Named(s), {}, cube, 0};
                for (int k = 0; k < 3; ++k) Set(r.repaired, s[static_cast<std::size_t>((k + clockwise) % 3)], At(cube, s[static_cast<std::size_t>(k)]));
                r.text = "Die Ecke an " + Where(r.cells) + " ist verdreht: einmal " +
                         (clockwise == 1 ? "im" : "gegen den") + " Uhrzeigersinn drehen.";
                out.push_back(std::move(r));
            }
        }
    } else if (fault == CheckProblemKind::EdgeFlip) {
        for (int place = 0; place < 12; ++place) {
            const auto s = methods::EdgeStickers(place);
            PieceRepair r{PieceRepairKind::FlipEdge, {place}, 0, Named(s), {}, cube, 0};
            Set(r.repaired, s[0], At(cube, s[1]));
            Set(r.repaired, s[1], At(cube, s[0]));
            r.text = "Die Kante an " + Where(r.cells) + " ist gekippt: umdrehen.";
            out.push_back(std::move(r));
        }
    } else {
        const auto swaps = [&](PieceRepairKind kind, int places, auto stickersOf, const char* word) {
            for (int p = 0; p < places; ++p)
                for (int q = p + 1; q < places; ++q) {
                    const auto a = stickersOf(p), b = stickersOf(q);
                    PieceRepair r{kind, {p, q}, 0, Named(a), {}, cube, 0};
                    const auto nb = Named(b);
                    r.cells.insert(r.cells.end(), nb.begin(), nb.end());
                    for (std::size_t k = 0; k < a.size(); ++k) Set(r.repaired, a[k], At(cube, b[k])), Set(r.repaired, b[k], At(cube, a[k]));
                    r.text = std::string("Die ") + word + " an " + Where(Named(a)) + " und die " + word + " an " + Where(nb) +
                             " sind vertauscht: gegeneinander tauschen.";
                    out.push_back(std::move(r));
                }
        };
        swaps(PieceRepairKind::SwapCorners, 8, methods::CornerStickers, "Ecke");
        swaps(PieceRepairKind::SwapEdges, 12, methods::EdgeStickers, "Kante");
    }
    return out;
}

bool Solved(const CubeFaces& c) {
    for (int f = 1; f <= 6; ++f)
        for (int col = 1; col <= 3; ++col)
            for (int r = 1; r <= 3; ++r)
                if (c(f, col, r) != c(f, 2, 2)) return false;
    return true;
}

}  // namespace

std::optional<PointedMistake> PointAtMistake(const solver::Tables& tables, const CubeFaces& cube, const CheckResult& check,
                                             std::stop_token stop) {
    if (check.valid || check.problems.size() != 1) return std::nullopt;
    const CheckProblemKind fault = check.problems[0].kind;
    if (fault != CheckProblemKind::CornerTwist && fault != CheckProblemKind::EdgeFlip && fault != CheckProblemKind::Parity)
        return std::nullopt;
    std::vector<PieceRepair> candidates = Candidates(cube, fault);
    std::erase_if(candidates, [](const PieceRepair& r) { return !IsValidCube(r.repaired); });
    // A repair that leaves the cube solved is as short as any can be: then only such repairs count.
    std::vector<PieceRepair> tied;
    std::size_t ties = 0;
    for (PieceRepair& r : candidates)
        if (Solved(r.repaired) && ++ties <= 3) tied.push_back(r);
    if (ties == 0) {
        // The whole check keeps to a time limit: a watch stops the solver at the deadline, and candidates not
        // reached by then are left out (they matter on cubes far from solved, where no repair stands out).
        std::stop_source limit;
        const std::stop_callback forward(stop, [&limit] { limit.request_stop(); });
        std::mutex mutex;
        std::condition_variable_any finished;
        std::jthread watch([&](std::stop_token done) {
            std::unique_lock lock(mutex);
            if (!finished.wait_for(lock, done, kCheckLimit, [] { return false; })) limit.request_stop();
        });
        int best = 21;
        const auto budget = std::chrono::microseconds(200);
        for (PieceRepair& r : candidates) {
            if (limit.stop_requested()) break;
            // The shortest solution found within the budget: taking the first one short enough would judge
            // the candidates by luck.
            const solver::SolveOptions options{.maxLength = 0, .budget = budget};
            const auto moves = solver::Solve(tables, r.repaired, options, limit.get_token());
            if (!moves) continue;
            r.distance = static_cast<int>(moves->size());
            if (r.distance < best) best = r.distance, tied.clear(), ties = 0;
            if (r.distance == best && ++ties <= 3) tied.push_back(std::move(r));
        }
        watch.request_stop();
        if (stop.stop_requested()) return std::nullopt;
    }
    if (tied.empty()) return std::nullopt;
    PointedMistake out{std::move(tied), ties, {}};
    if (out.ties == 1) {
        out.text = out.best[0].text;
    } else {
        out.text = std::to_string(out.ties) + " Reparaturen passen gleich gut" + (out.ties > 3 ? ", zum Beispiel:" : ":");
        for (const auto& r : out.best) out.text += "\n• " + r.text;
    }
    return out;
}

std::string PointedMessage(const PointedMistake& pointed) { return pointed.text; }
