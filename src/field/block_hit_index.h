#pragma once
// A grid of buckets over the playing space that answers which blocks a ball's box may touch, so
// the ball's block contact tests a handful of blocks wherever the level has thousands. Each block
// is filed in every bucket its box overlaps (its own layer's bucket along z) with its place in
// the block list, so the caller can pick the first block in list order among the candidates.
//
// The block field files a block when it is added, files it again whenever it may have moved or
// changed size, and takes it out before it is freed. A block with a box that is not a number
// sits in a list every query returns.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CBlock;

class BlockHitIndex {
public:
    struct Entry {
        CBlock* block;
        uint64_t order;  // place in the block list: a later block has a larger order
    };

    void Clear();
    // Files the block at its current box; a block already filed keeps its order and moves
    // only when its box left its buckets.
    void File(CBlock& block);
    void Remove(const CBlock& block);
    // Empties the buckets but keeps every block's order: the caller files them all again
    // (cheaper than moving thousands of blocks one by one out of one crowded bucket).
    void EmptyBuckets();
    bool Empty() const { return m_Filed.empty(); }

    // Calls visit(entry) for every block filed where the box x0..x1, y0..y1 meets a block's
    // box and whose z lies in (z0, z1); a block may be visited more than once. False (nothing
    // visited) when the box is not a number.
    template <typename Visit>
    bool ForEachCandidate(float x0, float x1, float y0, float y1, float z0, float z1,
                          Visit&& visit) const;

private:
    struct Range {
        int x0 = 0, x1 = -1, y0 = 0, y1 = -1, z = 0;
        bool overflow = false;
        bool operator==(const Range&) const = default;
    };
    struct Filing {
        Range range;
        uint64_t order = 0;
        bool inBuckets = true;
    };

    static constexpr int kNx = 32, kNy = 48, kNz = 32;
    static constexpr float kX0 = -192.0f, kY0 = -150.0f, kZ0 = -150.0f;
    static constexpr float kDx = 12.0f, kDy = 6.0f, kDz = 6.0f;

    static int Bucket(float v, float origin, float size, int count);
    static Range RangeOf(const CBlock& block);
    void Insert(const Entry& entry, const Range& r);
    void Erase(const CBlock* block, const Range& r);
    std::vector<Entry>& At(int x, int y, int z) {
        return m_Buckets[static_cast<std::size_t>((x * kNy + y) * kNz + z)];
    }
    const std::vector<Entry>& At(int x, int y, int z) const {
        return m_Buckets[static_cast<std::size_t>((x * kNy + y) * kNz + z)];
    }

    // Made when the first block is filed in them: a field that never holds one (the
    // editor's, while nobody edits) takes no memory for them.
    std::vector<std::vector<Entry>> m_Buckets;
    std::vector<Entry> m_Overflow;
    std::unordered_map<const CBlock*, Filing> m_Filed;
    uint64_t m_NextOrder = 0;
};

template <typename Visit>
bool BlockHitIndex::ForEachCandidate(float x0, float x1, float y0, float y1, float z0, float z1,
                                     Visit&& visit) const {
    const float all = x0 + x1 + y0 + y1 + z0 + z1;
    if (!(all - all == 0.0f)) return false;  // not a number, or infinite
    for (const Entry& e : m_Overflow)
        visit(e);
    if (m_Buckets.empty()) return true;
    const int bx0 = Bucket(x0, kX0, kDx, kNx), bx1 = Bucket(x1, kX0, kDx, kNx);
    const int by0 = Bucket(y0, kY0, kDy, kNy), by1 = Bucket(y1, kY0, kDy, kNy);
    const int bz0 = Bucket(z0, kZ0, kDz, kNz), bz1 = Bucket(z1, kZ0, kDz, kNz);
    for (int x = bx0; x <= bx1; ++x)
        for (int y = by0; y <= by1; ++y)
            for (int z = bz0; z <= bz1; ++z)
                for (const Entry& e : At(x, y, z))
                    visit(e);
    return true;
}
