#pragma once
// The messages of the main window, in the shape the game's window procedure handles them:
// SDL's window events are translated into these by the platform window.

#include <cstdint>

namespace platform {

enum class MessageType {
    Close,       // the user asked to close the window
    Destroy,     // the window is being destroyed
    Quit,        // ends the message loop; wParam is the exit code
    Size,        // wParam: a SizeKind
    Activate,    // wParam: an ActivateKind
    SetCursor,   // the pointer moved over the window
    SysCommand,  // wParam: a SysCommandKind
    MouseMove,   // x, y: the pointer's client position
    Paint,
};

enum SizeKind : int64_t {
    kSizeRestored = 0,
    kSizeMinimized = 1,
    kSizeMaximized = 2,
    kSizeMaxHide = 4
};
enum ActivateKind : int64_t { kActivateInactive = 0, kActivateActive = 1, kActivateClick = 2 };
enum SysCommandKind : int64_t { kSysSize, kSysMove, kSysMaximize, kSysKeyMenu, kSysOther };

struct WindowMessage {
    MessageType type = MessageType::Paint;
    int64_t wParam = 0;
    int x = 0;
    int y = 0;
};

}  // namespace platform
