/*
 * Manages the memory copy of textures and buffers: when it may be freed, and how it comes back.
 * For textures and vertex buffers m_Dropped says the copy is gone, and m_InBackend whether the
 * backend or the refill callback restores it; their locks restore it before handing out a pointer.
 * Unlocking raises the revision, by which a backend can tell that its own copy is old. LayoutOf
 * stands apart and turns a vertex format code into byte offsets.
 */
#include "platform/gfx/resources.h"

#include <algorithm>

#include "platform/gfx/device_link.h"

namespace gfx {

Resource::Resource(std::shared_ptr<DeviceLink> link, Pool pool, uint32_t usage)
    : m_Link(std::move(link)), m_Pool(pool), m_Usage(usage) {
    // Reads m_Link because the parameter has been moved from. The destructor takes the same count
    // back, so the pool must not change during the object's life.
    if (m_Pool == Pool::Default) ++m_Link->defaultPoolObjects;
}

Resource::~Resource() {
    if (m_Pool == Pool::Default) --m_Link->defaultPoolObjects;
    // The link is shared, so it can still be read here whatever was destroyed first; a null device
    // means there is nothing to unbind from.
    if (m_Link->device != nullptr) m_Link->device->Unbind(this);
}

int FormatBytesPerPixel(Format format) {
    switch (format) {
        case Format::A8R8G8B8:
        case Format::X8R8G8B8:
        case Format::A2B10G10R10:
        case Format::A2R10G10B10:
        case Format::D24S8:
        case Format::Index32:
            return 4;
        case Format::R8G8B8:
            return 3;
        case Format::R5G6B5:
        case Format::X1R5G5B5:
        case Format::A1R5G5B5:
        case Format::A4R4G4B4:
        case Format::X4R4G4B4:
        case Format::A8R3G3B2:
        case Format::D16:
        case Format::Index16:
            return 2;
        case Format::R3G3B2:
            return 1;
        case Format::Unknown:
            return 0;
    }
    // Reached only by a value outside the enumeration; like Unknown it gives 0, which makes a
    // texture's pitch and levels empty.
    return 0;
}

Texture::Texture(std::shared_ptr<DeviceLink> link, uint32_t width, uint32_t height, uint32_t levels,
                 uint32_t usage, Format format, Pool pool)
    : Resource(std::move(link), pool, usage), m_Width(width), m_Height(height), m_Format(format) {
    uint32_t w = width, h = height;
    const int bpp = FormatBytesPerPixel(format);
    // Zero levels asks for the full chain: 8 x 2 gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1. A larger
    // count than the chain has also stops at 1 x 1.
    for (uint32_t i = 0; levels == 0 || i < levels; ++i) {
        Level level;
        level.width = w;
        level.height = h;
        level.pitch = static_cast<int>(w) * bpp;
        level.data.assign(static_cast<size_t>(level.pitch) * h, 0);
        m_Levels.push_back(std::move(level));
        if (w == 1 && h == 1) break;
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
}

Result Texture::GetLevelDesc(uint32_t level, SurfaceDesc& desc) const {
    if (level >= m_Levels.size()) return Result::InvalidCall;
    desc = {m_Format, m_Levels[level].width, m_Levels[level].height};
    return Result::Ok;
}

bool Texture::FreeLevels(bool inBackend) {
    // All locks are checked before anything is freed, since a lock's pBits points into the data; a
    // refusal leaves every level whole.
    for (const Level& level : m_Levels)
        if (level.locked) return false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    for (Level& level : m_Levels)
        std::vector<uint8_t>().swap(level.data);
    m_Dropped = true;
    m_InBackend = inBackend;
    return true;
}

void Texture::DropLevelData() {
    if (m_Dropped || backend == nullptr) return;
    FreeLevels(true);
}

void Texture::KeepTheSource(Refill refill) {
    if (m_Dropped || !refill) return;
    m_Refill = std::move(refill);
    // Declares that the callback makes the texels held now, so the source has to be given after
    // the last writing unlock, which would clear this flag.
    m_SourceCurrent = true;
}

void Texture::KeepOnlyTheSource(Refill refill) {
    KeepTheSource(std::move(refill));
    // When a locked level prevents the freeing, the callback is let go and the texels in memory
    // remain the texture's own.
    if (!DropLevelDataToSource()) m_Refill = nullptr;
}

bool Texture::DropLevelDataToSource() {
    return SourceMakesTexels() && FreeLevels(false);
}

void Texture::RestoreLevelData() {
    if (!m_Dropped) return;
    for (uint32_t i = 0; i < m_Levels.size(); ++i) {
        Level& level = m_Levels[i];
        level.data.assign(static_cast<size_t>(level.pitch) * level.height, 0);
        if (m_InBackend && backend != nullptr) backend->ReadTextureLevel(i, m_Format, level.data);
    }
    // Must come before the refill: the callback writes through LockRect, which calls this method
    // again and would recurse without end if the flag were still set.
    m_Dropped = false;
    if (!m_InBackend && m_Refill) {
        // Keeps UnlockRect from taking the source's own writes for a caller's and marking the
        // source as out of date.
        m_Refilling = true;
        if (!m_Refill(*this)) m_SourceCurrent = false;
        m_Refilling = false;
    }
}

Result Texture::LockRect(uint32_t level, LockedRect& locked, uint32_t flags) {
    if (level >= m_Levels.size() || m_Levels[level].locked) return Result::InvalidCall;
    // Comes before pBits is read, because restoring allocates the level's data anew.
    RestoreLevelData();
    m_Levels[level].locked = true;
    m_Levels[level].readOnly = (flags & Lock::ReadOnly) != 0;
    locked.Pitch = m_Levels[level].pitch;
    locked.pBits = m_Levels[level].data.data();
    return Result::Ok;
}

Result Texture::UnlockRect(uint32_t level) {
    if (level >= m_Levels.size() || !m_Levels[level].locked) return Result::InvalidCall;
    m_Levels[level].locked = false;
    // What a caller wrote is not what the source makes.
    if (!m_Refilling && !m_Levels[level].readOnly) m_SourceCurrent = false;
    Touch();
    return Result::Ok;
}

VertexBuffer::VertexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage,
                           uint32_t fvf, Pool pool)
    : Resource(std::move(link), pool, usage), m_Data(size, 0), m_Size(size), m_Fvf(fvf) {}

void VertexBuffer::DropData() {
    // Only a buffer that is write-only and not dynamic is taken as filled once; others keep their
    // bytes in memory, ready for the next lock.
    const bool filledOnce =
        (GetUsage() & Usage::WriteOnly) != 0 && (GetUsage() & Usage::Dynamic) == 0;
    if (m_Dropped || m_Locked || !filledOnce || backend == nullptr) return;
    std::vector<uint8_t>().swap(m_Data);
    m_Dropped = true;
    m_InBackend = true;
}

// Unlike the texture, the buffer does not track whether later writes differ from the source, so
// the caller must give a refill that makes the bytes wanted from now on.
void VertexBuffer::KeepOnlyTheSource(Refill refill) {
    if (m_Dropped || m_Locked || !refill) return;
    std::vector<uint8_t>().swap(m_Data);
    m_Refill = std::move(refill);
    m_Dropped = true;
    m_InBackend = false;
}

void VertexBuffer::EnsureData() {
    if (!m_Dropped) return;
    // Sized from m_Size, as the vector is empty while dropped. The refill gets the full-size
    // vector directly and takes no lock, so m_Dropped can be cleared last here.
    m_Data.assign(m_Size, 0);
    if (m_InBackend) {
        if (backend != nullptr) backend->ReadBufferData(m_Data);
    } else if (m_Refill) {
        m_Refill(m_Data);
    }
    m_Dropped = false;
}

Result VertexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t /*flags*/) {
    if (data == nullptr || m_Locked || offset > m_Size) return Result::InvalidCall;
    // Subtracting avoids the wrap that offset + size could have. In a 64-byte buffer, offset 60
    // with size 8 fails because 8 > 4.
    if (size != 0 && size > m_Size - offset) return Result::InvalidCall;
    EnsureData();
    m_Locked = true;
    *data = m_Data.data() + offset;
    return Result::Ok;
}

Result VertexBuffer::Unlock() {
    if (!m_Locked) return Result::InvalidCall;
    m_Locked = false;
    Touch();
    return Result::Ok;
}

IndexBuffer::IndexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage,
                         Format format, Pool pool)
    : Resource(std::move(link), pool, usage), m_Data(size, 0), m_Format(format) {}

Result IndexBuffer::Lock(uint32_t offset, uint32_t size, void** data, uint32_t /*flags*/) {
    if (data == nullptr || m_Locked || offset > m_Data.size()) return Result::InvalidCall;
    if (size != 0 && size > m_Data.size() - offset) return Result::InvalidCall;
    m_Locked = true;
    // The cached maxima describe the old indices. Even a partial lock drops them all, as ranges
    // are not compared with the locked bytes.
    m_MaxIndexOfRange.clear();
    *data = m_Data.data() + offset;
    return Result::Ok;
}

uint32_t IndexBuffer::MaxIndex(uint32_t first, uint32_t count) const {
    // Packs both numbers without overlap, so different ranges never share an entry: first 6, count
    // 3 gives 0x0000000600000003.
    const uint64_t key = (uint64_t{first} << 32) | count;
    if (auto found = m_MaxIndexOfRange.find(key); found != m_MaxIndexOfRange.end())
        return found->second;
    // Also the answer for an empty range.
    uint32_t highest = 0;
    const uint8_t* idx = m_Data.data() + uint64_t{first} * IndexSize();
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t v = IndexSize() == 4 ? reinterpret_cast<const uint32_t*>(idx)[i]
                                            : reinterpret_cast<const uint16_t*>(idx)[i];
        highest = std::max(highest, v);
    }
    m_MaxIndexOfRange.emplace(key, highest);
    return highest;
}

Result IndexBuffer::Unlock() {
    if (!m_Locked) return Result::InvalidCall;
    m_Locked = false;
    Touch();
    return Result::Ok;
}

// Fields are packed in the fixed order tested below, each starting where the one before ended, so
// the order of the tests is part of the format. Xyz, Normal and one texture coordinate set give
// position 0, normal 12, texCoord0 24 and stride 32. Fields that are absent keep the defaults of
// VertexLayout.
VertexLayout LayoutOf(uint32_t fvf) {
    VertexLayout l;
    int offset = 0;
    const uint32_t pos = fvf & Fvf::PositionMask;
    if (pos == Fvf::Xyz) {
        l.position = offset;
        offset += 12;
    } else if (pos == Fvf::XyzRhw) {
        l.position = offset;
        l.rhw = true;
        offset += 16;
    }
    if (fvf & Fvf::Normal) {
        l.normal = offset;
        offset += 12;
    }
    if (fvf & Fvf::PSize) {
        l.pointSize = offset;
        offset += 4;
    }
    if (fvf & Fvf::Diffuse) {
        l.diffuse = offset;
        offset += 4;
    }
    if (fvf & Fvf::Specular) {
        l.specular = offset;
        offset += 4;
    }
    l.texCoordCount = static_cast<int>((fvf & Fvf::TexCountMask) >> Fvf::TexCountShift);
    if (l.texCoordCount > 0) l.texCoord0 = offset;
    // Every set counts as two floats, 8 bytes.
    offset += 8 * l.texCoordCount;
    l.stride = offset;
    return l;
}

}  // namespace gfx
