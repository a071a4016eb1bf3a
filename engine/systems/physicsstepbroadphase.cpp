#include "engine/systems/physicsstepbroadphase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
// A grid of more cells than this per settled body would cost more to clear than it saves.
constexpr size_t cCellsPerBody = 4;
// A settled body over more cells than this is tried by every query instead.
constexpr size_t cMostCellsPerBody = 16;

uint64_t PairKey(size_t i, size_t j)
{
    return i < j ? (static_cast<uint64_t>(i) << 32) | j : (static_cast<uint64_t>(j) << 32) | i;
}

// The cell of a coordinate, clamped into 0..count-1 (the infinities of empty and
// unbounded boxes included).
size_t CellOf(float v, float origin, float cell, size_t count)
{
    const double at = std::floor((static_cast<double>(v) - origin) / cell);
    const double last = static_cast<double>(count - 1);
    return static_cast<size_t>(std::clamp(at, 0.0, last));
}
} // namespace

void physicsBroadPhase::bodies::Clear()
{
    minX.clear();
    minY.clear();
    maxX.clear();
    maxY.clear();
    pole.clear();
    movable.clear();
    settled.clear();
}

void physicsBroadPhase::bodies::Add(float x0, float y0, float x1, float y1, bool hasPole, bool canMove,
                                    bool isSettled)
{
    minX.push_back(x0);
    minY.push_back(y0);
    maxX.push_back(x1);
    maxY.push_back(y1);
    pole.push_back(hasPole ? 1 : 0);
    movable.push_back(canMove ? 1 : 0);
    settled.push_back(isSettled && !canMove ? 1 : 0);
}

bool physicsBroadPhase::GridHolds(const bodies& b, bool sameBodies) const
{
    if (!gridValid_ || !sameBodies || inGrid_.size() != b.Size())
        return false;
    size_t settledOutside = 0;
    for (size_t i = 0; i < b.Size(); ++i)
    {
        if (inGrid_[i] && !b.settled[i])
            return false;
        settledOutside += !inGrid_[i] && b.settled[i];
    }
    // Bodies that settled since are found all the same, only more slowly.
    return settledOutside <= gridBodyCount_ / 8 + 16;
}

void physicsBroadPhase::BuildGrid(const bodies& b)
{
    ++gridBuilds;
    const size_t n = b.Size();
    gridValid_ = true;
    inGrid_.assign(n, 0);
    stamp_.assign(n, 0);
    query_ = 0;
    large_.clear();
    cellItems_.clear();

    double gx0 = INFINITY, gy0 = INFINITY, gx1 = -INFINITY, gy1 = -INFINITY;
    double width = 0.0, height = 0.0;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
    {
        if (!b.settled[i])
            continue;
        inGrid_[i] = 1;
        ++count;
        gx0 = std::min<double>(gx0, b.minX[i]);
        gy0 = std::min<double>(gy0, b.minY[i]);
        gx1 = std::max<double>(gx1, b.maxX[i]);
        gy1 = std::max<double>(gy1, b.maxY[i]);
        width += static_cast<double>(b.maxX[i]) - b.minX[i];
        height += static_cast<double>(b.maxY[i]) - b.minY[i];
    }
    gridBodyCount_ = count;
    if (count == 0)
    {
        nx_ = ny_ = 0;
        cellStart_.assign(1, 0);
        return;
    }

    // Cells about as large as the average body, fewer when the bodies are spread thinly.
    double cell = std::max(width, height) / static_cast<double>(count);
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = 1.0;
    const double limit = static_cast<double>(cCellsPerBody * count + 64);
    while ((std::floor((gx1 - gx0) / cell) + 1.0) * (std::floor((gy1 - gy0) / cell) + 1.0) > limit)
        cell *= 2.0;
    // Kept in float so that the cell of a point is found the same way at every query.
    cell_ = static_cast<float>(cell);
    x0_ = static_cast<float>(gx0);
    y0_ = static_cast<float>(gy0);
    nx_ = static_cast<size_t>(std::floor((gx1 - gx0) / cell)) + 1;
    ny_ = static_cast<size_t>(std::floor((gy1 - gy0) / cell)) + 1;

    // Counted, then filled: one array for all cells.
    cellStart_.assign(nx_ * ny_ + 1, 0);
    for (int fill = 0; fill < 2; ++fill)
    {
        for (size_t i = 0; i < n; ++i)
        {
            if (!inGrid_[i])
                continue;
            const size_t cx0 = CellOf(b.minX[i], x0_, cell_, nx_), cx1 = CellOf(b.maxX[i], x0_, cell_, nx_);
            const size_t cy0 = CellOf(b.minY[i], y0_, cell_, ny_), cy1 = CellOf(b.maxY[i], y0_, cell_, ny_);
            if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > cMostCellsPerBody)
            {
                if (fill == 0)
                    large_.push_back(static_cast<uint32_t>(i));
                continue;
            }
            for (size_t cy = cy0; cy <= cy1; ++cy)
                for (size_t cx = cx0; cx <= cx1; ++cx)
                {
                    const size_t c = cy * nx_ + cx;
                    if (fill == 0)
                        ++cellStart_[c + 1];
                    else
                        cellItems_[cellStart_[c]++] = static_cast<uint32_t>(i);
                }
        }
        if (fill == 0)
        {
            for (size_t c = 1; c < cellStart_.size(); ++c)
                cellStart_[c] += cellStart_[c - 1];
            cellItems_.resize(cellStart_.back());
        }
    }
    // The fill moved every start onto the next cell's.
    for (size_t c = cellStart_.size() - 1; c > 0; --c)
        cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

void physicsBroadPhase::FindAmongOthers(const bodies& b, std::vector<uint64_t>& out)
{
    otherViews_.Clear();
    for (uint32_t i : others_)
        otherViews_.Add(b.minX[i], b.minY[i], b.maxX[i], b.maxY[i], b.pole[i], b.movable[i], false);
    const size_t m = others_.size();
    mask_.resize(m);

    // Each body against the later ones, in one pass without branches (so that it
    // vectorises) into `mask`, which is then read eight entries at a time, most of them
    // being zero. No box holds NaN, so >= is the negation of <.
    const float* __restrict minX = otherViews_.minX.data();
    const float* __restrict minY = otherViews_.minY.data();
    const float* __restrict maxX = otherViews_.maxX.data();
    const float* __restrict maxY = otherViews_.maxY.data();
    const uint8_t* __restrict pole = otherViews_.pole.data();
    const uint8_t* __restrict movable = otherViews_.movable.data();
    uint8_t* __restrict mask = mask_.data();
    for (size_t p = 0; p < m; ++p)
    {
        const float ax0 = minX[p], ay0 = minY[p], ax1 = maxX[p], ay1 = maxY[p];
        const uint8_t aPole = pole[p];
        const uint8_t aMovable = movable[p];
        for (size_t q = p + 1; q < m; ++q)
        {
            const bool overlap = (maxX[q] >= ax0) & (ax1 >= minX[q]) & (maxY[q] >= ay0) & (ay1 >= minY[q]);
            mask[q] = (static_cast<uint8_t>(overlap) | (pole[q] & aPole)) & (movable[q] | aMovable);
        }
        size_t q = p + 1;
        for (; q + 8 <= m; q += 8)
        {
            uint64_t eight = 0;
            std::memcpy(&eight, mask + q, sizeof eight);
            if (eight == 0)
                continue;
            for (size_t r = q; r < q + 8; ++r)
                if (mask[r])
                    out.push_back(PairKey(others_[p], others_[r]));
        }
        for (; q < m; ++q)
            if (mask[q])
                out.push_back(PairKey(others_[p], others_[q]));
    }
}

void physicsBroadPhase::FindInGrid(const bodies& b, std::vector<uint64_t>& out)
{
    if (gridBodyCount_ == 0)
        return;
    for (uint32_t q : others_)
    {
        if (!b.movable[q])
            continue;
        if (++query_ == 0)
        {
            std::fill(stamp_.begin(), stamp_.end(), 0);
            query_ = 1;
        }
        // An empty box gives an empty range of cells.
        const size_t cx0 = CellOf(b.minX[q], x0_, cell_, nx_), cx1 = CellOf(b.maxX[q], x0_, cell_, nx_);
        const size_t cy0 = CellOf(b.minY[q], y0_, cell_, ny_), cy1 = CellOf(b.maxY[q], y0_, cell_, ny_);
        for (size_t cy = cy0; cy <= cy1 && cy < ny_; ++cy)
            for (size_t cx = cx0; cx <= cx1 && cx < nx_; ++cx)
            {
                const size_t c = cy * nx_ + cx;
                for (uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k)
                {
                    const uint32_t s = cellItems_[k];
                    if (stamp_[s] == query_)
                        continue;
                    stamp_[s] = query_;
                    if (Overlap(b, q, s))
                        out.push_back(PairKey(q, s));
                }
            }
        for (uint32_t s : large_)
            if (Overlap(b, q, s))
                out.push_back(PairKey(q, s));
        if (b.pole[q])
            for (uint32_t s : gridPoles_)
                out.push_back(PairKey(q, s));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

void physicsBroadPhase::Find(const bodies& b, bool sameBodies, std::vector<uint64_t>& pairs)
{
    if (!GridHolds(b, sameBodies))
        BuildGrid(b);
    // Poles may be switched on and off without a move, so they are read at every call.
    others_.clear();
    gridPoles_.clear();
    for (size_t i = 0; i < b.Size(); ++i)
    {
        if (!inGrid_[i])
            others_.push_back(static_cast<uint32_t>(i));
        else if (b.pole[i])
            gridPoles_.push_back(static_cast<uint32_t>(i));
    }

    // The pairs among the others come in order; those with a settled body are sorted.
    // No pair is in both: one holds a settled body, the other none.
    amongOthers_.clear();
    fromGrid_.clear();
    FindAmongOthers(b, amongOthers_);
    FindInGrid(b, fromGrid_);
    pairs.clear();
    std::merge(amongOthers_.begin(), amongOthers_.end(), fromGrid_.begin(), fromGrid_.end(),
               std::back_inserter(pairs));
}
