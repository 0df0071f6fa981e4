#include "ReferenceSearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace bw;

namespace bwref {

namespace {

bool onBoard(int x, int y) { return x >= 1 && x <= 9 && y >= 1 && y <= 10; }

} // namespace

namespace {

// At most 17 squares (a chariot in the open); a fixed array keeps the reference quick enough.
struct Squares {
    std::pair<int, int> at[20];
    int count = 0;
    void push_back(std::pair<int, int> sq) { at[count++] = sq; }
    const std::pair<int, int> *begin() const { return at; }
    const std::pair<int, int> *end() const { return at + count; }
};

bool inPalace(int colour, int x, int y)
{
    return x >= 4 && x <= 6 && (colour == 0 ? y >= 8 && y <= 10 : y >= 1 && y <= 3);
}

Squares kingSquares(const Board &s, int colour, int x, int y)
{
    Squares out;
    const Square other = s.position.piece[colour == 0 ? 16 : 0];
    if (other.x == x && other.x != 0) {
        int between = 0;
        for (int yy = std::min<int>(y, other.y) + 1; yy < std::max<int>(y, other.y); ++yy)
            if (s.grid.at(x, yy) != EmptySquare)
                ++between;
        if (between == 0)
            out.push_back({x, other.y});
    }
    const int dxy[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    for (auto &d : dxy)
        if (inPalace(colour, x + d[0], y + d[1]))
            out.push_back({x + d[0], y + d[1]});
    return out;
}

Squares advisorSquares(int colour, int x, int y)
{
    Squares out;
    const int dxy[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (auto &d : dxy)
        if (inPalace(colour, x + d[0], y + d[1]))
            out.push_back({x + d[0], y + d[1]});
    return out;
}

Squares elephantSquares(const Board &s, int colour, int x, int y)
{
    Squares out;
    const int dxy[4][2] = {{2, 2}, {2, -2}, {-2, 2}, {-2, -2}};
    for (auto &d : dxy) {
        const int tx = x + d[0], ty = y + d[1];
        const bool half = tx >= 1 && tx <= 9 && (colour == 0 ? ty >= 6 && ty <= 10 : ty >= 1 && ty <= 5);
        if (half && s.grid.at(x + d[0] / 2, y + d[1] / 2) == EmptySquare)
            out.push_back({tx, ty});
    }
    return out;
}

Squares horseSquares(const Board &s, int x, int y)
{
    Squares out;
    const int dxy[8][4] = {{2, 1, 1, 0},  {2, -1, 1, 0},  {-2, 1, -1, 0}, {-2, -1, -1, 0},
                           {1, 2, 0, 1},  {-1, 2, 0, 1},  {1, -2, 0, -1}, {-1, -2, 0, -1}};
    for (auto &d : dxy) {
        const int tx = x + d[0], ty = y + d[1];
        if (onBoard(tx, ty) && s.grid.at(x + d[2], y + d[3]) == EmptySquare)
            out.push_back({tx, ty});
    }
    return out;
}

Squares lineSquares(const Board &s, bool chariot, int x, int y)
{
    Squares out;
    const int dxy[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (auto &d : dxy) {
        int screens = 0;
        for (int tx = x + d[0], ty = y + d[1]; onBoard(tx, ty); tx += d[0], ty += d[1]) {
            const bool occupied = s.grid.at(tx, ty) != EmptySquare;
            if (chariot) {
                out.push_back({tx, ty});
                if (occupied)
                    break;
            } else if (screens == 0) {
                if (occupied)
                    screens = 1;
                else
                    out.push_back({tx, ty});
            } else if (occupied) {
                out.push_back({tx, ty});
                break;
            }
        }
    }
    return out;
}

Squares pawnSquares(int colour, int x, int y)
{
    Squares out;
    const int fwd = colour == 0 ? -1 : 1;
    if (onBoard(x, y + fwd))
        out.push_back({x, y + fwd});
    if (colour == 0 ? y <= 5 : y >= 6) {
        if (onBoard(x + 1, y))
            out.push_back({x + 1, y});
        if (onBoard(x - 1, y))
            out.push_back({x - 1, y});
    }
    return out;
}

// Every square the piece of slot i reaches, empty or not.
Squares reachedSquares(const Board &s, int i)
{
    const int x = s.position.piece[i].x, y = s.position.piece[i].y;
    const int colour = i / 16;
    switch (pieceType(i)) {
    case King:
        return kingSquares(s, colour, x, y);
    case Advisor:
        return advisorSquares(colour, x, y);
    case Elephant:
        return elephantSquares(s, colour, x, y);
    case Horse:
        return horseSquares(s, x, y);
    case Chariot:
    case Cannon:
        return lineSquares(s, pieceType(i) == Chariot, x, y);
    case Pawn:
        return pawnSquares(colour, x, y);
    }
    return {};
}

} // namespace

void refBuildAttackTable(const Board &s, RefTable &t)
{
    std::memset(&t, 0, sizeof t);
    for (int i = 0; i < 32; ++i) {
        if (s.position.piece[i].x == 0)
            continue;
        for (const auto &[tx, ty] : reachedSquares(s, i)) {
            t.mobility[i] += 1;
            const int j = s.grid.at(tx, ty);
            if (j != EmptySquare)
                t.reach[i][j] = true;
        }
    }
}

int refEvaluate(const Board &s, const ThinkerParams &params)
{
    RefTable t;
    refBuildAttackTable(s, t);
    int worth[32], bonus[32] = {}, balance[32] = {};
    const int side = s.position.sideToMove, other = 1 - side;
    const int sKing = 16 * side, oKing = 16 * other;
    for (int i = side * 16; i < side * 16 + 16; ++i)
        if (t.reach[i][oKing])
            return 9700;
    for (int i = 0; i < 32; ++i) {
        const int ty = pieceType(i);
        worth[i] = params.at(ty) + params.at(7 + ty) * t.mobility[i];
        if (ty == Pawn && s.position.piece[i].x != 0)
            worth[i] += params.at(14 + pawnZone(i / 16, s.position.piece[i].y, s.position.piece[i].x));
    }
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j)
            if (t.reach[i][j]) {
                if (i / 16 == j / 16) {
                    bonus[i] += worth[j] / 32;
                    balance[j] += 1;
                } else {
                    bonus[i] += worth[j] / 8;
                    balance[j] -= 1;
                }
            }
    int score = 0;
    for (int i = side * 16; i < side * 16 + 16; ++i)
        if (s.position.piece[i].x != 0)
            score += worth[i] + bonus[i];
    auto largest = [&](int colour) {
        bool found = false;
        int best = 0;
        for (int k = colour * 16; k < colour * 16 + 16; ++k)
            if (s.position.piece[k].x != 0 && balance[k] < 0 && (!found || worth[k] > best)) {
                best = worth[k];
                found = true;
            }
        return best;
    };
    for (int i = other * 16; i < other * 16 + 16; ++i) {
        if (s.position.piece[i].x != 0)
            score -= worth[i] + bonus[i];
        if (t.reach[i][sKing]) {
            if (balance[i] < 0)
                return score;
            return score - largest(side);
        }
    }
    return score + largest(other);
}

namespace {

struct RefSearch {
    Board board;
    int ply = 0;
    int maxDepth = 1;
    MoveList lists[MaxPlies];
    ThinkerParams params;

    int search(int slot, int x, int y)
    {
        const int t = board.grid.at(x, y);
        if (t == 0 || t == 16)
            return 9999;
        const MoveRecord made = applyMove(board, slot, x, y);
        ply += 1;
        int score;
        if (ply == maxDepth) {
            score = refEvaluate(board, params);
        } else if (generateMoves(board, lists[ply])) {
            score = 9800;
        } else {
            score = -10000;
            const MoveList &list = lists[ply];
            for (int i = 0; i < list.count; ++i) {
                const Move m = list.move[i];
                const int v = search(m.slot, m.x, m.y);
                if (v > score)
                    score = v;
            }
        }
        ply -= 1;
        undoMove(board, made);
        return -score;
    }
};

int refPick(uint32_t &state, int n)
{
    state = (29 * state + 217) % 1024;
    return static_cast<int>(state * n / 1024);
}

} // namespace

RefResult refThink(const Position &p, int depth, const ThinkerParams &params, uint32_t randomState)
{
    static RefSearch r; // large; one at a time
    RefResult out;
    r.params = params;
    r.maxDepth = depth;
    r.ply = 0;
    r.board = makeBoard(p);
    generateMoves(r.board, r.lists[0]);
    int s1 = -10000, s2 = -10001, s3 = -10002;
    Move m1, m2, m3;
    for (int i = 0; i < r.lists[0].count; ++i) {
        const Move m = r.lists[0].move[i];
        int v = r.search(m.slot, m.x, m.y);
        if (r.board.grid.at(m.x, m.y) != EmptySquare)
            v += params.at(4) / (-18);
        out.rootScores.push_back(v);
        if (v > s1) {
            m3 = m2; s3 = s2; m2 = m1; s2 = s1; m1 = m; s1 = v;
        } else if (v > s2) {
            m3 = m2; s3 = s2; m2 = m; s2 = v;
        } else if (v > s3) {
            m3 = m; s3 = v;
        }
    }
    const double q3 = (s1 - s3) / ((s1 + s2 + s3) * 0.33333334);
    const double q2 = (s1 - s2) / ((s1 + s2) * 0.5);
    if (q3 > -0.1 && q3 < 0.1) {
        const int k = refPick(randomState, 3);
        out.move = k == 0 ? m1 : k == 1 ? m2 : m3;
    } else if (q2 > -0.1 && q2 < 0.1) {
        out.move = refPick(randomState, 2) == 0 ? m1 : m2;
    } else {
        out.move = m1;
    }
    out.randomStateAfter = randomState;
    return out;
}

} // namespace bwref
