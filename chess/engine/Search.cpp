#include "Search.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace bw {

namespace {

constexpr int Infinity = 1000000;

uint32_t steadyTick()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Capture ordering: most valuable victim first.
constexpr int VictimRank[7] = {0, 2, 2, 4, 5, 4, 1};

struct Zobrist {
    uint64_t piece[32][132];
    uint64_t side;
    Zobrist()
    {
        uint64_t v = 0x9E3779B97F4A7C15ull;
        auto next = [&v] {
            v ^= v << 13;
            v ^= v >> 7;
            v ^= v << 17;
            return v;
        };
        for (auto &row : piece)
            for (auto &k : row)
                k = next();
        side = next();
    }
};
const Zobrist zobrist;

} // namespace

Engine::Engine() : evalCache_(new EvalEntry[1u << EvalCacheBits]), tick_(&steadyTick) {}

Engine::~Engine() { delete[] evalCache_; }

uint64_t Engine::positionKey() const
{
    const Position &p = state_.board.position;
    uint64_t k = p.sideToMove ? zobrist.side : 0;
    for (int i = 0; i < 32; ++i)
        if (p.piece[i].x)
            k ^= zobrist.piece[i][p.piece[i].x * 12 + p.piece[i].y];
    return k;
}

int Engine::cachedEvaluate()
{
    const Board &b = state_.board;
    EvalEntry &e = evalCache_[key_ & ((1u << EvalCacheBits) - 1)];
    // Whole placement compared (a stale y of a taken piece can only cause a miss).
    if (e.generation == generation_ && e.key == key_ && std::memcmp(e.piece, b.position.piece, sizeof e.piece) == 0)
        return e.value;
    const int v = evaluate(b, params_, table_);
    e.key = key_;
    e.generation = generation_;
    e.value = v;
    std::memcpy(e.piece, b.position.piece, sizeof e.piece);
    return v;
}

int Engine::pickRandom(int n)
{
    if (randomState_ == 0)
        randomState_ = tick_();
    // Unsigned wrap-around keeps the residue mod 1024 correct for any seed.
    randomState_ = (29u * randomState_ + 217u) % 1024u;
    return static_cast<int>(randomState_ * static_cast<uint32_t>(n) / 1024u);
}

int Engine::child(int slot, int x, int y, int alpha, int beta)
{
    SearchState &s = state_;
    const int target = s.board.grid.at(x, y);
    if (target == 0 || target == 16) // the move takes a king
        return 9999;
    const uint64_t keyBefore = key_;
    const MoveRecord made = applyMove(s.board, slot, x, y);
    key_ ^= zobrist.piece[slot][made.fromX * 12 + made.fromY] ^ zobrist.piece[slot][x * 12 + y] ^ zobrist.side;
    if (target != EmptySquare)
        key_ ^= zobrist.piece[target][x * 12 + y];
    ++s.ply;
    const int score = node(-beta, -alpha);
    --s.ply;
    undoMove(s.board, made);
    key_ = keyBefore;
    return -score;
}

// The search order of the moves listed at `ply`: captures by victim, then the killers, then
// generation order (a stable insertion sort: the search allocates nothing).
void Engine::orderMoves(int ply, uint8_t *order) const
{
    const MoveList &list = state_.moves[ply];
    const BoardGrid &grid = state_.board.grid;
    int16_t key[MaxMovesPerPly];
    const Move k0 = killers_[ply][0], k1 = killers_[ply][1];
    for (int i = 0; i < list.count; ++i) {
        const Move m = list.move[i];
        const int t = grid.at(m.x, m.y);
        int k = 0;
        if (t != EmptySquare)
            k = 100 + 10 * VictimRank[SlotType[t]] - VictimRank[SlotType[m.slot]];
        else if (m == k0)
            k = 50;
        else if (m == k1)
            k = 49;
        int j = i;
        while (j > 0 && key[j - 1] < k) {
            key[j] = key[j - 1];
            order[j] = order[j - 1];
            --j;
        }
        key[j] = static_cast<int16_t>(k);
        order[j] = static_cast<uint8_t>(i);
    }
}

// Value of the node just reached, for its side to move: max(-10000, children), 9800 when the
// enemy king can be taken, the evaluation at the horizon. Fail-soft alpha-beta: exact inside the
// window, a bound outside it.
int Engine::node(int alpha, int beta)
{
    SearchState &s = state_;
    ++nodes_;
    const int ply = s.ply;
    if (ply == s.maxDepth)
        return cachedEvaluate();
    if (generateMoves(s.board, s.moves[ply]))
        return 9800; // the enemy king can be taken
    const int n = s.moves[ply].count;
    const Move *list = s.moves[ply].move;
    const BoardGrid &grid = s.board.grid;

    int best = -10000;
    if (best >= beta)
        return best;
    if (best > alpha)
        alpha = best;

    uint8_t order[MaxMovesPerPly];
    orderMoves(ply, order);

    // Children at the horizon are evaluated exactly whatever the window; above it the later moves
    // are first tried with a null window and searched again only when they might matter.
    const bool leafChildren = ply + 1 == s.maxDepth;
    for (int i = 0; i < n; ++i) {
        const Move m = list[order[i]];
        int v;
        if (i == 0 || leafChildren) {
            v = child(m.slot, m.x, m.y, alpha, beta);
        } else {
            v = child(m.slot, m.x, m.y, alpha, alpha + 1);
            if (v > alpha && v < beta)
                v = child(m.slot, m.x, m.y, alpha, beta);
        }
        if (v > best) {
            best = v;
            if (v > alpha) {
                alpha = v;
                if (alpha >= beta) {
                    if (grid.at(m.x, m.y) == EmptySquare && !(m == killers_[ply][0])) {
                        killers_[ply][1] = killers_[ply][0];
                        killers_[ply][0] = m;
                    }
                    break;
                }
            }
        }
    }
    return best;
}

int Engine::captureAdjustment(Move m) const
{
    return state_.board.grid.at(m.x, m.y) != EmptySquare ? params_.worth[Chariot] / -18 : 0;
}

int Engine::search(int slot, int x, int y)
{
    return child(slot, x, y, -Infinity, Infinity);
}

bool Engine::thinkBestOnly(int n, ThinkControl *control)
{
    // The designed loop keeps the three best by score, an earlier move ahead of a later one with
    // the same score, starting from three empty entries that are ahead of every move. Only those
    // three scores decide the move, so only they need to be exact: a move is searched with a
    // window that fails low when it cannot get past the third, and the likely best moves are
    // searched first (ordered by a shallow search) so that the window is narrow early.
    SearchState &s = state_;
    best_[0] = {-10000, -1, Move{}};
    best_[1] = {-10001, -1, Move{}};
    best_[2] = {-10002, -1, Move{}};
    int adjust[MaxMovesPerPly];
    int shallow[MaxMovesPerPly];
    uint8_t order[MaxMovesPerPly];
    const int depth = s.maxDepth;
    s.maxDepth = ShallowDepth;
    for (int i = 0; i < n; ++i) {
        const Move m = s.moves[0].move[i];
        adjust[i] = captureAdjustment(m);
        shallow[i] = search(m.slot, m.x, m.y) + adjust[i];
        order[i] = static_cast<uint8_t>(i);
    }
    s.maxDepth = depth;
    // Best shallow score first, ties in generation order: a stable insertion sort, since the
    // search allocates nothing (std::stable_sort would take a heap buffer).
    for (int k = 1; k < n; ++k) {
        const uint8_t key = order[k];
        int j = k;
        for (; j > 0 && shallow[order[j - 1]] < shallow[key]; --j)
            order[j] = order[j - 1];
        order[j] = key;
    }

    auto ahead = [](int score, int index, const RootEntry &e) {
        return score > e.score || (score == e.score && index < e.index);
    };
    int progress = 100;
    for (int k = 0; k < n; ++k) {
        const int i = order[k];
        const Move m = s.moves[0].move[i];
        const RootEntry &third = best_[2];
        // Scores at or below this cannot get past the third entry.
        const int floor = third.score - adjust[i] - (i < third.index ? 1 : 0);
        const int raw = child(m.slot, m.x, m.y, floor, Infinity);
        const int v = raw + adjust[i];
        rootScores_[i] = v; // exact when raw > floor, else an upper bound
        if (raw > floor) {
            RootEntry e{v, i, m};
            int at = 2;
            while (at > 0 && ahead(v, i, best_[at - 1]))
                --at;
            for (int j = 2; j > at; --j)
                best_[j] = best_[j - 1];
            best_[at] = e;
        }
        progress += 100;
        if (control) {
            control->publishProgress(progress / n);
            if (control->stopRequested())
                return false;
        }
    }
    rootCount_ = n;
    return true;
}

Move chooseAmongBest(int s1, int s2, int s3, Move m1, Move m2, Move m3, Engine &rng)
{
    // A zero divisor gives an infinite or undefined quotient, which never lies inside the band.
    const double d3 = static_cast<double>(s1 + s2 + s3) * 0.33333334;
    if (d3 != 0.0) {
        const double q3 = static_cast<double>(s1 - s3) / d3;
        if (q3 > -0.1 && q3 < 0.1) {
            const int r = rng.pickRandom(3);
            return r == 0 ? m1 : r == 1 ? m2 : m3;
        }
    }
    const double d2 = static_cast<double>(s1 + s2) * 0.5;
    if (d2 != 0.0) {
        const double q2 = static_cast<double>(s1 - s2) / d2;
        if (q2 > -0.1 && q2 < 0.1)
            return rng.pickRandom(2) == 0 ? m1 : m2;
    }
    return m1;
}

bool Engine::think(const Position &p, int depth, const ThinkerParams &params, Move &result, ThinkControl *control)
{
    int s1 = -10000, s2 = -10001, s3 = -10002;
    Move m1, m2, m3;
    params_ = params;
    // The move lists hold plies 0..5; a depth outside 1..6 is not searchable.
    state_.maxDepth = depth < 1 ? 1 : depth > MaxPlies ? MaxPlies : depth;
    state_.ply = 0;
    state_.board = makeBoard(p);
    key_ = positionKey();
    // A new generation empties the cache (the parameters may have changed).
    if (++generation_ == 0) {
        for (uint32_t i = 0; i < (1u << EvalCacheBits); ++i)
            evalCache_[i].generation = 0;
        generation_ = 1;
    }
    for (auto &k : killers_)
        k[0] = k[1] = Move{};
    generateMoves(state_.board, state_.moves[0]);
    const int n = state_.moves[0].count;
    rootCount_ = 0;
    nodes_ = 0;
    int progress = 100;
    if (state_.maxDepth > DesignedMaxDepth && !exactRootScores) {
        if (!thinkBestOnly(n, control))
            return false;
        result = chooseAmongBest(best_[0].score, best_[1].score, best_[2].score, best_[0].move, best_[1].move,
                                 best_[2].move, *this);
        return true;
    }
    for (int i = 0; i < n; ++i) {
        const Move m = state_.moves[0].move[i];
        const int v = search(m.slot, m.x, m.y) + captureAdjustment(m);
        rootScores_[i] = v;
        rootCount_ = i + 1;
        if (v > s1) {
            s3 = s2, m3 = m2;
            s2 = s1, m2 = m1;
            s1 = v, m1 = m;
        } else if (v > s2) {
            s3 = s2, m3 = m2;
            s2 = v, m2 = m;
        } else if (v > s3) {
            s3 = v, m3 = m;
        }
        progress += 100;
        if (control) {
            control->publishProgress(progress / n);
            if (control->stopRequested())
                return false;
        }
    }
    result = chooseAmongBest(s1, s2, s3, m1, m2, m3, *this);
    return true;
}

} // namespace bw
