#pragma once
// Which textures the GL device holds a copy of, and when each was last drawn. A texture whose
// texels its source (the file it was read from) makes again gives its GL copy up once it has not
// been drawn for a while: on the software renderer a GL copy is the process's own memory, and
// the menus' pictures would otherwise sit in it through a whole level. A picture read but not
// drawn yet keeps its texels for its first draw just as long. When one of them is
// drawn again, the others that were last drawn in the same frame (the rest of that screen) are
// made again with it, on worker threads, so a menu comes back in one short pause rather than
// one decode after another.

#include <cstdint>
#include <unordered_map>

#include "platform/gfx/resources.h"

namespace gfx::gl {

class TextureResidency {
public:
    // Idle means not drawn for this long (by the game's clock) and over this many frames: a
    // menu drawn hundreds of times a second keeps a screen's pictures as long as a slow one,
    // and one long frame frees nothing drawn just before it.
    static constexpr double kIdleSeconds = 3.0;
    static constexpr uint64_t kIdlePresents = 3;

    // The texture is drawn in the current frame; before its GL copy is made, call MakeAgain.
    void Drawn(Texture& texture) { m_Held[&texture] = {&texture, m_Presents, m_FrameStart, true}; }
    // The texture holds texels its source makes again, for a first draw that may not come: idle
    // from now like a drawn one, it frees them.
    void Kept(Texture& texture) {
        m_Held.try_emplace(&texture, Entry{&texture, m_Presents, m_FrameStart, false});
    }
    // A texture that gave its GL copy (or texels) up gets its texels back from its source, and
    // with it the others last drawn in the same frame.
    void MakeAgain(Texture& texture);
    // A frame was shown: the GL copies and texels of the idle textures whose source makes them
    // again are freed. True when any was (the caller's record of bound GL names is stale
    // then).
    bool Presented();
    // The texture is going away.
    void Forget(const Resource* resource);

private:
    struct Entry {
        Texture* texture = nullptr;
        uint64_t lastDrawn = 0;  // the frame it was last drawn in
        double lastDrawnAt = 0;  // and when that frame began (seconds)
        bool drawn = false;      // else: the frame it was made in, which shares no screen
    };
    uint64_t m_Presents = 1;
    double m_FrameStart = 0;
    // Textures with a GL copy or texels kept for one.
    std::unordered_map<const Resource*, Entry> m_Held;
    // Textures freed to their sources.
    std::unordered_map<const Resource*, Entry> m_Released;
};

}  // namespace gfx::gl
