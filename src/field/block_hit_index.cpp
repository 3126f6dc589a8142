/*
 * Remembers for every filed block the range of buckets it was put in, so it can be taken out of
 * exactly those even after it has moved. File compares the block's current range with the
 * remembered one and touches the buckets only when they differ. The order number is given at the
 * first filing and survives refiling and EmptyBuckets. Buckets and records hold bare pointers, so
 * a block has to be removed here before it is freed.
 */
#include "field/block_hit_index.h"

#include <algorithm>
#include <cmath>

#include "field/block.h"

// Values beyond the grid land in the border buckets, and clamping the float first keeps the cast
// to int in range. With origin -192 and size 12, v = -6 gives 186 / 12 = 15.5, so bucket 15.
int BlockHitIndex::Bucket(float v, float origin, float size, int count) {
    const float cell = std::floor((v - origin) / size);
    if (cell <= 0.0f) return 0;
    if (cell >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(cell);
}

BlockHitIndex::Range BlockHitIndex::RangeOf(const CBlock& b) {
    const float bx = b.m_Position[0], by = b.m_Position[1], bz = b.m_Position[2];
    const float hx = b.m_HalfSize[0], hy = b.m_HalfSize[1];
    const float left = bx - 6.0f, right = bx + 2.0f * hx - 6.0f;
    const float bottom = by - 2.0f * hy + 3.0f, top = by + 3.0f;
    Range r;
    const float all = left + right + bottom + top + bz;
    // The difference is 0 only for a finite sum. NaN, infinity and a reversed box go to the
    // overflow list, because the bucket loops could pass over them.
    if (!(all - all == 0.0f) || right < left || top < bottom) {
        r.overflow = true;
        return r;
    }
    r.x0 = Bucket(left, kX0, kDx, kNx);
    r.x1 = Bucket(right, kX0, kDx, kNx);
    r.y0 = Bucket(bottom, kY0, kDy, kNy);
    r.y1 = Bucket(top, kY0, kDy, kNy);
    r.z = Bucket(bz, kZ0, kDz, kNz);
    return r;
}

void BlockHitIndex::EmptyBuckets() {
    for (auto& bucket : m_Buckets)
        bucket.clear();
    m_Overflow.clear();
    for (auto& [block, filing] : m_Filed)
        filing.inBuckets = false;
}

void BlockHitIndex::Clear() {
    EmptyBuckets();
    m_Filed.clear();
}

void BlockHitIndex::Insert(const Entry& entry, const Range& r) {
    if (r.overflow) {
        m_Overflow.push_back(entry);
        return;
    }
    if (m_Buckets.empty()) m_Buckets.resize(static_cast<std::size_t>(kNx * kNy * kNz));
    for (int x = r.x0; x <= r.x1; ++x)
        for (int y = r.y0; y <= r.y1; ++y)
            At(x, y, r.z).push_back(entry);
}

void BlockHitIndex::Erase(const CBlock* block, const Range& r) {
    const auto drop = [block](std::vector<Entry>& bucket) {
        for (size_t i = 0; i < bucket.size(); ++i) {
            if (bucket[i].block != block) continue;
            // Order inside a bucket does not matter, since each entry carries its own, so the last
            // entry fills the gap.
            bucket[i] = bucket.back();
            bucket.pop_back();
            return;
        }
    };
    if (r.overflow) {
        drop(m_Overflow);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int y = r.y0; y <= r.y1; ++y)
            drop(At(x, y, r.z));
}

void BlockHitIndex::File(CBlock& block) {
    const Range range = RangeOf(block);
    auto found = m_Filed.find(&block);
    if (found == m_Filed.end()) {
        const Filing filing{range, m_NextOrder++};
        m_Filed.emplace(&block, filing);
        Insert({&block, filing.order}, range);
        return;
    }
    Filing& filing = found->second;
    // After EmptyBuckets an unchanged range still has to be inserted again, so inBuckets is tested
    // before the ranges are compared.
    if (filing.inBuckets) {
        if (filing.range == range) return;
        Erase(&block, filing.range);
    }
    filing.range = range;
    filing.inBuckets = true;
    Insert({&block, filing.order}, range);
}

void BlockHitIndex::Remove(const CBlock& block) {
    auto found = m_Filed.find(&block);
    if (found == m_Filed.end()) return;
    if (found->second.inBuckets) Erase(&block, found->second.range);
    m_Filed.erase(found);
}
