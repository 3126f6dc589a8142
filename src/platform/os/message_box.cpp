/*
 * Sends each message to the installed sink if there is one, else to an SDL box, else to stderr.
 * The sink and the owner window are state shared by the whole process.
 */
#include "platform/os/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace os {
namespace {
MessageBoxSink& Sink() {
    static MessageBoxSink sink;
    return sink;
}
SDL_Window* g_Owner = nullptr;
}  // namespace

void MessageBox(const std::string& text, const std::string& caption, MessageBoxIcon icon) {
    if (Sink()) {
        Sink()(MessageBoxCall{caption, text, icon});
        return;
    }
    Uint32 flags = SDL_MESSAGEBOX_INFORMATION;
    if (icon == MessageBoxIcon::Warning) flags = SDL_MESSAGEBOX_WARNING;
    if (icon == MessageBoxIcon::Error) flags = SDL_MESSAGEBOX_ERROR;
    // Without either variable SDL isn't asked at all; a box that SDL fails to show also falls
    // through to stderr.
    const bool haveDisplay = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("WAYLAND_DISPLAY");
    if (haveDisplay &&
        SDL_ShowSimpleMessageBox(flags, caption.c_str(), text.c_str(), g_Owner) == 0) {
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", caption.c_str(), text.c_str());
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) {
    // The old sink is moved out before the new one goes in, so a test can put it back afterwards.
    MessageBoxSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

void SetMessageBoxOwner(void* sdlWindow) {
    g_Owner = static_cast<SDL_Window*>(sdlWindow);
}

}  // namespace os
