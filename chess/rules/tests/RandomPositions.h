#pragma once
// Position sources for rule and engine tests: random play from the start and random set-ups.
#include "MoveGen.h"

#include <random>
#include <vector>

namespace bwtest {

// Plays `plies` random listed moves from the start (stops early when a king is taken); returns
// every position passed through.
inline std::vector<bw::Position> randomGame(uint32_t seed, int plies)
{
    std::mt19937 rng(seed);
    std::vector<bw::Position> out;
    bw::Board b = bw::makeBoard(bw::standardPosition());
    bw::MoveList list;
    for (int i = 0; i < plies; ++i) {
        out.push_back(b.position);
        bw::generateMoves(b, list);
        if (list.count == 0)
            break;
        const bw::Move m = list.move[rng() % list.count];
        const int t = b.grid.at(m.x, m.y);
        if (t == 0 || t == 16)
            break;
        bw::applyMove(b, m.slot, m.x, m.y);
    }
    return out;
}

// A random valid set-up: each slot is on a random legal square of its kind with probability
// `keep`, kings always present.
inline bw::Position randomSetup(uint32_t seed, double keep = 0.7)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    bw::Position p;
    bool used[10][11] = {};
    for (int s = 0; s < 32; ++s) {
        p.piece[s] = {0, 0};
        if (s != 0 && s != 16 && u(rng) > keep)
            continue;
        for (int tries = 0; tries < 200; ++tries) {
            const int x = 1 + static_cast<int>(rng() % 9), y = 1 + static_cast<int>(rng() % 10);
            if (used[x][y] || !bw::isLegalSquare(bw::pieceKind(s), x, y))
                continue;
            used[x][y] = true;
            p.piece[s] = {static_cast<int8_t>(x), static_cast<int8_t>(y)};
            break;
        }
    }
    p.sideToMove = static_cast<int>(rng() % 2);
    return p;
}

} // namespace bwtest
