#include "platform/gfx/gl_texture_residency.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/os/freed_memory.h"

namespace gfx::gl {

namespace {

// Each texture's texels from its source, a few at a time on threads of their own; every
// texture is touched by one thread only, and the caller waits for all.
void MakeTexelsAgain(std::vector<Texture*> textures) {
    // The largest first, so no thread starts a large picture when the others are done.
    std::ranges::sort(textures, std::greater{},
                      [](const Texture* t) { return uint64_t{t->Width()} * t->Height(); });
    if (textures.size() == 1) {
        textures[0]->EnsureLevelData();
        return;
    }
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < textures.size(); i = next++)
            textures[i]->EnsureLevelData();
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 1; t < std::min<size_t>(threads, textures.size()); ++t)
        workers.emplace_back(work);
    work();
}

}  // namespace

void TextureResidency::MakeAgain(Texture& texture) {
    const auto found = m_Released.find(&texture);
    if (found == m_Released.end()) return;
    const Entry released = found->second;
    std::vector<Texture*> company;
    for (auto it = m_Released.begin(); it != m_Released.end();) {
        const bool sameScreen =
            it->first == &texture ||
            (released.drawn && it->second.drawn && it->second.lastDrawn == released.lastDrawn);
        if (sameScreen) {
            company.push_back(it->second.texture);
            // Held again: if this screen does not draw it after all, it goes again when idle.
            m_Held[it->first] = {it->second.texture, m_Presents, m_FrameStart, true};
            it = m_Released.erase(it);
        } else {
            ++it;
        }
    }
    MakeTexelsAgain(std::move(company));
}

bool TextureResidency::Presented() {
    m_FrameStart = os::AppTimer();
    // Nothing told when the first frame began (start-up may have taken long): it is taken to
    // end now, so what it drew waits the idle time from here.
    if (m_Presents == 1)
        for (auto& [resource, entry] : m_Held)
            entry.lastDrawnAt = m_FrameStart;
    ++m_Presents;
    bool released = false;
    for (auto it = m_Held.begin(); it != m_Held.end();) {
        Texture& texture = *it->second.texture;
        const bool idle = it->second.lastDrawn + kIdlePresents <= m_Presents &&
                          it->second.lastDrawnAt + kIdleSeconds <= m_FrameStart;
        if (!idle || !texture.DropLevelDataToSource()) {
            ++it;
            continue;
        }
        texture.backend.reset();
        texture.backendRevision = 0;
        m_Released.insert(*it);
        it = m_Held.erase(it);
        released = true;
    }
    // The GL copies were large blocks amid the heap, which the allocator keeps for itself
    // unless asked to give them back.
    if (released) os::ReturnFreeHeapPages();
    return released;
}

void TextureResidency::Forget(const Resource* resource) {
    m_Held.erase(resource);
    m_Released.erase(resource);
}

}  // namespace gfx::gl
