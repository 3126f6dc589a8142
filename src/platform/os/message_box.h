#pragma once
// Modal message boxes: SDL's, or stderr when there is no display. Tests install a sink that
// receives every box instead.

#include <functional>
#include <string>

namespace os {

enum class MessageBoxIcon { None, Warning, Error };

struct MessageBoxCall {
    std::string caption;
    std::string text;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

using MessageBoxSink = std::function<void(const MessageBoxCall&)>;

// Shows the box and returns when it is closed.
void MessageBox(const std::string& text, const std::string& caption,
                MessageBoxIcon icon = MessageBoxIcon::None);

// Replaces the display of boxes (null restores it); returns the previous sink.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);

// The window that owns the boxes (an SDL_Window*, set by the platform window).
void SetMessageBoxOwner(void* sdlWindow);

}  // namespace os
