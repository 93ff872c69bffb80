// Trying every single-piece repair of a twist, a flip or a parity error and naming the one our solver finishes fastest.
#include "core/mistake_pointer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

#include "core/methods/stages.h"
#include "core/solver/solver.h"

namespace {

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
                                             std::stop_token stop, const PointOptions& options) {
    if (options.stats) *options.stats = PointStats{};
    if (check.valid || check.problems.size() != 1) return std::nullopt;
    const CheckProblemKind fault = check.problems[0].kind;
    if (fault != CheckProblemKind::CornerTwist && fault != CheckProblemKind::EdgeFlip && fault != CheckProblemKind::Parity)
        return std::nullopt;
    std::vector<PieceRepair> candidates = Candidates(cube, fault);
    std::erase_if(candidates, [](const PieceRepair& r) { return !IsValidCube(r.repaired); });
    PointStats stats;
    stats.candidates = candidates.size();
    // A repair that leaves the cube solved is as short as any can be: then only such repairs count.
    std::vector<PieceRepair> tied;
    std::size_t ties = 0;
    for (PieceRepair& r : candidates)
        if (Solved(r.repaired) && ++ties <= 3) tied.push_back(r);
    if (ties == 0) {
        // Each repair's length is what one thread finds in a fixed number of nodes, a function of the
        // repair alone. The repairs are tried by their lower bound, least first, and those whose bound
        // lies above the shortest found are left out: they cannot win or tie, so leaving them out
        // changes nothing, whichever order the threads happen to finish in.
        const std::size_t n = candidates.size();
        std::vector<int> bound(n), length(n, -1);
        for (std::size_t i = 0; i < n; ++i) bound[i] = solver::DistanceLowerBound(tables, candidates[i].repaired).value_or(21);
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return bound[a] < bound[b]; });
        const std::uint64_t share = std::max<std::uint64_t>(64, options.nodesPerCheck / std::max<std::size_t>(n, 1));
        std::atomic<int> best{21};
        std::atomic<std::size_t> next{0}, solved{0}, tried{0};
        std::atomic<std::uint64_t> nodes{0};
        const auto work = [&](std::size_t most) {
            for (std::size_t taken = 0; taken < most; ++taken) {
                const std::size_t k = next.fetch_add(1);
                if (k >= n || stop.stop_requested()) return;
                const std::size_t i = order[k];
                if (bound[i] > best.load()) continue;
                tried.fetch_add(1);
                solver::SolveStats searched;
                // Done at once when a solution as short as the bound turns up: none can be shorter.
                const solver::SolveOptions solve{.maxLength = bound[i], .threads = 1, .nodeBudget = share,
                                                 .endAtBudget = true, .stats = &searched};
                const auto moves = solver::Solve(tables, candidates[i].repaired, solve, stop);
                nodes.fetch_add(searched.nodes);
                if (!moves) continue;
                solved.fetch_add(1);
                length[i] = static_cast<int>(moves->size());
                for (int b = best.load(); length[i] < b && !best.compare_exchange_weak(b, length[i]);) {
                }
            }
        };
        static const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        const int threads = std::clamp(options.threads > 0 ? options.threads : cores, 1, static_cast<int>(std::max<std::size_t>(n, 1)));
        // The likeliest repair first, alone: where it leaves every other one cut (a cube near solved), starting
        // threads would cost more than the rest of the check.
        work(1);
        std::size_t open = 0;
        for (std::size_t k = next.load(); k < n; ++k) open += bound[order[k]] <= best.load();
        if (open > 0) {
            std::vector<std::jthread> helpers;
            for (int t = 1; t < std::min<int>(threads, static_cast<int>(open)); ++t) helpers.emplace_back(work, n);
            work(n);
        }
        if (stop.stop_requested()) return std::nullopt;
        stats.solved = solved.load(), stats.cut = n - tried.load(), stats.nodes = nodes.load();
        // The tied ones in the order the repairs are made, whichever thread found them.
        for (std::size_t i = 0; i < n; ++i) {
            if (length[i] < 0 || length[i] != best.load()) continue;
            candidates[i].distance = length[i];
            if (++ties <= 3) tied.push_back(std::move(candidates[i]));
        }
    }
    if (options.stats) *options.stats = stats;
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
