#pragma once
// Fixed-depth search with the three-best random choice at the root. Up to the designed depth 4
// every root move gets exactly the score of a plain full-width negamax; inside a root move we
// prune with alpha-beta, whose value is exact for a full window, so no result changes. Deeper,
// only the moves that can be chosen are scored exactly (the choice stays the same).
#include "Evaluate.h"
#include "MoveGen.h"

#include <cstdint>

namespace bw {

constexpr int MaxPlies = 6;

// The board under search and the move list of every ply above the horizon.
struct SearchState {
    Board board;
    int32_t ply = 0;
    int32_t maxDepth = 1;
    MoveList moves[MaxPlies];
};

// How think talks to its caller between two root moves.
class ThinkControl {
public:
    virtual ~ThinkControl() = default;
    virtual void publishProgress(int value) = 0;
    // True when think must end at once without a result (quit or abort).
    virtual bool stopRequested() = 0;
};

// The deepest of the designed levels; deeper searches keep exact scores only for the moves that
// can be chosen.
constexpr int DesignedMaxDepth = 4;

class Engine {
public:
    using TickFunction = uint32_t (*)();
    Engine();
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Chooses a move for p at `depth` plies (clamped to 1..6). Returns false when control asked
    // to stop; result is then left unchanged.
    bool think(const Position &p, int depth, const ThinkerParams &params, Move &result,
               ThinkControl *control = nullptr);

    // Score of a move for the side making it, in the loaded state (ply and maxDepth as set).
    int search(int slot, int x, int y);

    int pickRandom(int n);

    // Scores every root move exactly at every depth, as the designed levels do (tests compare
    // the deeper levels' choice with it).
    bool exactRootScores = false;

    uint32_t randomState() const { return randomState_; }
    void setRandomState(uint32_t s) { randomState_ = s; }
    void setTickFunction(TickFunction f) { tick_ = f; }

    // Scores of the root moves of the last completed think, in generation order (capture
    // adjustment included), and the moves themselves. Above DesignedMaxDepth a score that is
    // not above the third best is only an upper bound.
    int rootCount() const { return rootCount_; }
    int rootScore(int i) const { return rootScores_[i]; }
    Move rootMove(int i) const { return state_.moves[0].move[i]; }

    // Nodes visited by the last think (every position reached below the root), for the benchmark.
    uint64_t nodeCount() const { return nodes_; }

    void setParams(const ThinkerParams &p) { params_ = p; }

private:
    int child(int slot, int x, int y, int alpha, int beta);
    // Added to a root move's score when it captures: the designed root prefers quiet moves a
    // little (a chariot's worth / 18).
    int captureAdjustment(Move m) const;
    bool thinkBestOnly(int n, ThinkControl *control);
    int node(int alpha, int beta);
    void orderMoves(int ply, uint8_t *order) const;
    int cachedEvaluate();
    uint64_t positionKey() const;

    // Leaves recur through transpositions; evaluate is a pure function of the pieces and the
    // side to move, so a verified cache (full placement compared) changes no score.
    struct EvalEntry {
        uint64_t key = 0;
        uint32_t generation = 0;
        int32_t value = 0;
        Square piece[32];
    };
    static constexpr int EvalCacheBits = 16;
    EvalEntry *evalCache_ = nullptr; // allocated once with the engine, never during a search
    uint32_t generation_ = 0;
    uint64_t key_ = 0; // Zobrist key of the board, kept in step with every move

    SearchState state_;
    AttackTable table_;
    ThinkerParams params_;
    uint32_t randomState_ = 0;
    TickFunction tick_;
    int rootScores_[MaxMovesPerPly] = {};
    int rootCount_ = 0;
    uint64_t nodes_ = 0;
    Move killers_[MaxPlies + 1][2] = {};
    struct RootEntry {
        int score;
        int index; // in generation order; -1 for the empty starting entries
        Move move;
    };
    RootEntry best_[3];
    static constexpr int ShallowDepth = 3;
};

// Picks among the three best root moves exactly as the game always has: a relative band of
// +-0.1 around the best scores, computed in floating point.
Move chooseAmongBest(int s1, int s2, int s3, Move m1, Move m2, Move m3, Engine &rng);

} // namespace bw
