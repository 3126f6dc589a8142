#pragma once
// Device resources: textures with lockable levels, vertex and index buffers. Each keeps its
// contents in memory (what a lock hands out); a backend copies them to the GPU when a draw
// needs them and they changed since the last copy. Resources are created by a Device and
// owned by the caller (std::unique_ptr); destroying one while it is bound unbinds it.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/types.h"

namespace gfx {

class Device;
struct DeviceLink;

// What a backend keeps beside a resource (a GL name, ...); destroyed with the resource.
class BackendResource {
public:
    virtual ~BackendResource() = default;
    // A texture's level as the backend holds it, in the texture's format and pitch; false when
    // the backend cannot give it back.
    virtual bool ReadTextureLevel(uint32_t /*level*/, Format /*format*/,
                                  std::vector<uint8_t>& /*texels*/) {
        return false;
    }
    // A buffer's bytes as the backend holds them; false when the backend cannot give them back.
    virtual bool ReadBufferData(std::vector<uint8_t>& /*bytes*/) { return false; }
};

class Resource {
public:
    virtual ~Resource();
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;

    Pool GetPool() const { return m_Pool; }
    uint32_t GetUsage() const { return m_Usage; }
    // Grows whenever the contents change (every unlock).
    uint64_t Revision() const { return m_Revision; }

    // Backend cache slot.
    std::unique_ptr<BackendResource> backend;
    uint64_t backendRevision = 0;

protected:
    Resource(std::shared_ptr<DeviceLink> link, Pool pool, uint32_t usage);
    void Touch() { ++m_Revision; }

private:
    std::shared_ptr<DeviceLink> m_Link;
    Pool m_Pool;
    uint32_t m_Usage;
    uint64_t m_Revision = 1;
};

// D3DLOCKED_RECT: the first byte of the locked level and the bytes per row.
struct LockedRect {
    int Pitch = 0;
    void* pBits = nullptr;
};

// A 2D texture with a chain of levels, each half the size of the one before (at least 1).
// Formats: A8R8G8B8 and X8R8G8B8 (one 32-bit ARGB word per texel) and A4R4G4B4 (16 bits).
class Texture : public Resource {
public:
    uint32_t Width() const { return m_Width; }
    uint32_t Height() const { return m_Height; }
    uint32_t GetLevelCount() const { return static_cast<uint32_t>(m_Levels.size()); }
    Format GetFormat() const { return m_Format; }
    Result GetLevelDesc(uint32_t level, SurfaceDesc& desc) const;

    // LockRect/UnlockRect of one level; the whole level is locked. What a lock without
    // Lock::ReadOnly leaves is taken as written.
    Result LockRect(uint32_t level, LockedRect& locked, uint32_t flags = 0);
    Result UnlockRect(uint32_t level);

    // The texels of a level as stored (rows of Pitch bytes, top row first); empty while the
    // texels live only in the backend.
    const std::vector<uint8_t>& LevelData(uint32_t level) const { return m_Levels[level].data; }
    // Called by a backend that has every level in its own memory: the texels held here are
    // freed (none while a level is locked) and read back from the backend by the next lock.
    void DropLevelData();
    bool HoldsLevelData() const { return !m_Dropped; }
    // A texture made from a file: `refill` (which writes every level through locks) makes its
    // texels again once they are freed, when the texture is next drawn or locked. A refill
    // that fails (the file gone or changed) answers false: the texels it left are the
    // texture's own from then on, and the source is not asked again.
    using Refill = std::function<bool(Texture&)>;
    // The texels stay until the backend has its copy or frees them (DropLevelDataToSource),
    // so a picture drawn soon after it is read is not read twice.
    void KeepTheSource(Refill refill);
    // The texels are freed now: for a device that draws none.
    void KeepOnlyTheSource(Refill refill);
    // The texels back where they were freed (from the backend or the source); for backends.
    void EnsureLevelData() { RestoreLevelData(); }
    // Whether `refill` makes exactly the texels the texture holds (nothing was written through
    // a lock since the source was given).
    bool SourceMakesTexels() const { return m_Refill && m_SourceCurrent; }
    // For a backend that holds only some levels (or none): the texels held here are freed and
    // the next lock, or EnsureLevelData, makes every level again from the source. False, and
    // nothing freed, while the source does not make the texels or a level is locked.
    bool DropLevelDataToSource();

    uint32_t LevelWidth(uint32_t level) const { return m_Levels[level].width; }
    uint32_t LevelHeight(uint32_t level) const { return m_Levels[level].height; }
    int LevelPitch(uint32_t level) const { return m_Levels[level].pitch; }

private:
    friend class Device;
    Texture(std::shared_ptr<DeviceLink> link, uint32_t width, uint32_t height, uint32_t levels,
            uint32_t usage, Format format, Pool pool);

    struct Level {
        uint32_t width = 0, height = 0;
        int pitch = 0;
        std::vector<uint8_t> data;
        bool locked = false;
        bool readOnly = false;  // the lock's
    };
    void RestoreLevelData();
    // Frees every level's texels unless one is locked; `inBackend`: the backend holds them.
    bool FreeLevels(bool inBackend);

    uint32_t m_Width, m_Height;
    Format m_Format;
    std::vector<Level> m_Levels;
    bool m_Dropped = false;
    bool m_InBackend = false;  // freed texels that the backend holds
    Refill m_Refill;
    bool m_SourceCurrent = false;  // m_Refill makes the texels
    bool m_Refilling = false;      // the locks are the source's own
};

class VertexBuffer : public Resource {
public:
    uint32_t Size() const { return m_Size; }
    uint32_t GetFvf() const { return m_Fvf; }
    // Lock(offset, size; size 0 = to the end): a pointer to the bytes. Discard is accepted
    // (the contents stay as they were, which callers must not rely on).
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags = 0);
    Result Unlock();
    // The bytes as stored; empty while they live only in the backend or the source.
    const std::vector<uint8_t>& Data() const { return m_Data; }
    // Called by a backend that holds the bytes in its own memory: a write-only buffer that is
    // not dynamic (filled once, as a mesh's) frees them here (not while locked); the next lock
    // reads them back from the backend.
    void DropData();
    bool HoldsData() const { return !m_Dropped; }
    // Bytes that their owner keeps elsewhere: they are freed now and written again (all Size()
    // of them) by `refill` when the buffer is first drawn or locked.
    using Refill = std::function<void(std::vector<uint8_t>&)>;
    void KeepOnlyTheSource(Refill refill);
    // The bytes back where they were freed (from the backend or the source); for devices.
    void EnsureData();

private:
    friend class Device;
    VertexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage, uint32_t fvf,
                 Pool pool);
    std::vector<uint8_t> m_Data;
    uint32_t m_Size;
    uint32_t m_Fvf;
    bool m_Locked = false;
    bool m_Dropped = false;
    bool m_InBackend = false;  // freed bytes that the backend holds
    Refill m_Refill;
};

class IndexBuffer : public Resource {
public:
    uint32_t Size() const { return static_cast<uint32_t>(m_Data.size()); }
    Format GetFormat() const { return m_Format; }  // Index16 or Index32
    uint32_t IndexSize() const { return m_Format == Format::Index32 ? 4u : 2u; }
    Result Lock(uint32_t offset, uint32_t size, void** data, uint32_t flags = 0);
    Result Unlock();
    const std::vector<uint8_t>& Data() const { return m_Data; }
    // The largest of `count` indices from index `first` (the caller keeps the range inside the
    // buffer). Each range is read once per change of the buffer: meshes draw the same subsets
    // every frame.
    uint32_t MaxIndex(uint32_t first, uint32_t count) const;

private:
    friend class Device;
    IndexBuffer(std::shared_ptr<DeviceLink> link, uint32_t size, uint32_t usage, Format format,
                Pool pool);
    std::vector<uint8_t> m_Data;
    Format m_Format;
    bool m_Locked = false;
    mutable std::unordered_map<uint64_t, uint32_t> m_MaxIndexOfRange;  // emptied by Lock
};

}  // namespace gfx
