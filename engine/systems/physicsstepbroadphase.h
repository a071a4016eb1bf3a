#pragma once
// The pairs of bodies the physics step looks at: every pair i < j in which at least one
// body can move and whose boxes overlap or which both carry a pole, in the order of
// (i, j), exactly as a loop over all pairs would meet them.
//
// Bodies that cannot move and stayed where they were ("settled") are kept in a grid that
// is built again only when one of them moves, changes or leaves, or when enough others
// have settled since (a body's pole is read afresh at every search); the other bodies
// are swept along x among themselves and looked up in the grid. The cost then follows
// the number of moving bodies and their neighbours, not settled x moving.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class physicsBroadPhase
{
public:
    // What the search reads of the bodies, one array per field, by body index. No box
    // holds NaN: a body that touches nothing has an empty box (min +inf, max -inf), one
    // whose box is not finite a box that overlaps everything.
    struct bodies
    {
        std::vector<float> minX, minY, maxX, maxY;
        std::vector<uint8_t> pole;    // carries a magnetic pole
        std::vector<uint8_t> movable; // has a nonzero inverse mass
        std::vector<uint8_t> settled; // cannot move, a finite box, not moved since the last search
        // (a body that can move is never taken as settled)
        void Resize(size_t n);
        void Set(size_t i, float x0, float y0, float x1, float y1, bool hasPole, bool canMove, bool isSettled);
        void Add(float x0, float y0, float x1, float y1, bool hasPole, bool canMove, bool isSettled);
        size_t Size() const { return minX.size(); }
    };

    // The boxes overlap (touching counts).
    static bool Overlap(const bodies& b, size_t i, size_t j)
    {
        return b.maxX[j] >= b.minX[i] && b.maxX[i] >= b.minX[j] && b.maxY[j] >= b.minY[i] &&
               b.maxY[i] >= b.minY[j];
    }

    // The pairs as (i << 32) | j, ascending. `sameBodies`: index for index, the bodies are
    // those of the last call (only their boxes and flags may differ).
    void Find(const bodies& b, bool sameBodies, std::vector<uint64_t>& pairs);

    // How often the grid has been built, for measurement and tests.
    size_t gridBuilds = 0;

private:
    bool GridHolds(const bodies& b, bool sameBodies) const;
    void BuildGrid(const bodies& b);
    void FindAmongOthers(const bodies& b, std::vector<uint64_t>& out);
    void FindInGrid(const bodies& b, std::vector<uint64_t>& out);
    void Order(size_t n, const std::vector<uint64_t>& found, std::vector<uint64_t>& pairs);

    // The grid of settled bodies: cells of `cell` x `cell` from (x0, y0), nx by ny, each
    // listing the settled bodies whose box reaches into it.
    bool gridValid_ = false;
    size_t gridBodyCount_ = 0;
    float x0_ = 0.0f, y0_ = 0.0f, cell_ = 1.0f;
    size_t nx_ = 0, ny_ = 0;
    std::vector<uint32_t> cellStart_, cellItems_;
    std::vector<uint32_t> large_;     // settled bodies over too many cells: tried by every query
    std::vector<uint32_t> gridPoles_; // settled bodies with a pole
    std::vector<uint8_t> inGrid_;
    std::vector<uint32_t> stamp_; // the query that last met each body
    uint32_t query_ = 0;

    // The bodies outside the grid, in index order; the same by where their boxes start
    // along x; those with a pole.
    std::vector<uint32_t> others_;
    std::vector<std::pair<float, uint32_t>> order_;
    std::vector<uint32_t> otherPoles_;
    std::vector<uint64_t> found_, sorted_;
    std::vector<uint32_t> bucketStart_, cursor_;
};
