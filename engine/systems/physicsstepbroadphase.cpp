#include "engine/systems/physicsstepbroadphase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

void physicsBroadPhase::bodies::Resize(size_t n)
{
    minX.resize(n);
    minY.resize(n);
    maxX.resize(n);
    maxY.resize(n);
    pole.resize(n);
    movable.resize(n);
    settled.resize(n);
}

void physicsBroadPhase::bodies::Set(size_t i, float x0, float y0, float x1, float y1, bool hasPole, bool canMove,
                                    bool isSettled)
{
    minX[i] = x0;
    minY[i] = y0;
    maxX[i] = x1;
    maxY[i] = y1;
    pole[i] = hasPole ? 1 : 0;
    movable[i] = canMove ? 1 : 0;
    settled[i] = isSettled && !canMove ? 1 : 0;
}

void physicsBroadPhase::bodies::Add(float x0, float y0, float x1, float y1, bool hasPole, bool canMove,
                                    bool isSettled)
{
    Resize(Size() + 1);
    Set(Size() - 1, x0, y0, x1, y1, hasPole, canMove, isSettled);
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
    // Swept along x: each body meets the ones whose box starts before its own ends.
    order_.clear();
    otherPoles_.clear();
    for (uint32_t i : others_)
    {
        order_.push_back({b.minX[i], i});
        if (b.pole[i])
            otherPoles_.push_back(i);
    }
    std::sort(order_.begin(), order_.end(),
              [](const std::pair<float, uint32_t>& l, const std::pair<float, uint32_t>& r)
              { return l.first < r.first || (l.first == r.first && l.second < r.second); });
    const size_t m = order_.size();
    for (size_t p = 0; p < m; ++p)
    {
        const uint32_t i = order_[p].second;
        const float reach = b.maxX[i];
        for (size_t q = p + 1; q < m && order_[q].first <= reach; ++q)
        {
            const uint32_t j = order_[q].second;
            if ((b.movable[i] | b.movable[j]) && Overlap(b, i, j))
                out.push_back(PairKey(i, j));
        }
    }
    // Two poles meet whatever their distance.
    for (size_t p = 0; p < otherPoles_.size(); ++p)
        for (size_t q = p + 1; q < otherPoles_.size(); ++q)
            if (b.movable[otherPoles_[p]] | b.movable[otherPoles_[q]])
                out.push_back(PairKey(otherPoles_[p], otherPoles_[q]));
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
}

void physicsBroadPhase::Order(size_t n, const std::vector<uint64_t>& found, std::vector<uint64_t>& pairs)
{
    // By first body (counted into place), then by second within each first body's few
    // pairs, dropping the pairs found twice.
    bucketStart_.assign(n + 1, 0);
    for (const uint64_t key : found)
        ++bucketStart_[(key >> 32) + 1];
    for (size_t i = 1; i <= n; ++i)
        bucketStart_[i] += bucketStart_[i - 1];
    sorted_.resize(found.size());
    cursor_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
    for (const uint64_t key : found)
        sorted_[cursor_[key >> 32]++] = key;
    pairs.clear();
    for (size_t i = 0; i < n; ++i)
    {
        uint64_t* first = sorted_.data() + bucketStart_[i];
        uint64_t* last = sorted_.data() + bucketStart_[i + 1];
        for (uint64_t* k = first + 1; k < last; ++k)
            for (uint64_t* l = k; l > first && l[-1] > l[0]; --l)
                std::swap(l[-1], l[0]);
        for (uint64_t* k = first; k < last; ++k)
            if (k == first || k[-1] != k[0])
                pairs.push_back(*k);
    }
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

    found_.clear();
    FindAmongOthers(b, found_);
    FindInGrid(b, found_);
    Order(b.Size(), found_, pairs);
}
