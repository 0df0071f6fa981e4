#pragma once
// A plain, literal full-width search and evaluation, written straight from the rules and kept
// deliberately simple: the engine must give exactly its root scores and its choice.
#include "Evaluate.h"
#include "MoveGen.h"
#include "Search.h"

#include <cstdint>
#include <vector>

namespace bwref {

struct RefResult {
    std::vector<int> rootScores; // capture adjustment included
    bw::Move move;
    uint32_t randomStateAfter = 0;
};

// Literal 32 x 32 attack table and evaluation.
struct RefTable {
    bool reach[32][32];
    int mobility[32];
};
void refBuildAttackTable(const bw::Board &s, RefTable &t);
int refEvaluate(const bw::Board &s, const bw::ThinkerParams &p);

// Full-width think; randomState is used and advanced like the engine's (never 0 on entry).
RefResult refThink(const bw::Position &p, int depth, const bw::ThinkerParams &params, uint32_t randomState);

} // namespace bwref
