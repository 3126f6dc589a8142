#pragma once
// Scoped replacements of the process-wide services tests stand in for: the working folder, the
// message-box sink and the clock. Each puts the previous one back when it goes out of scope, so
// a fixture holds them as members and its TearDown runs before they are restored.

#include <filesystem>
#include <utility>

#include "platform/os/clock.h"
#include "platform/os/ini_file.h"
#include "platform/os/message_box.h"

namespace testsupport {

// Makes `folder` the working directory, as the game folder is for the game. The settings cache
// is dropped on entry and exit so INI files are read from the folder in use.
class ScopedWorkingFolder {
public:
    explicit ScopedWorkingFolder(const std::filesystem::path& folder)
        : m_Previous(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
        os::ClearProfileCache();
    }
    ~ScopedWorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(m_Previous, ignored);
        os::ClearProfileCache();
    }
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

private:
    std::filesystem::path m_Previous;
};

// Sends every message box to `sink` instead of the screen; by default the boxes are dropped.
class ScopedMessageBoxSink {
public:
    explicit ScopedMessageBoxSink(os::MessageBoxSink sink = [](const os::MessageBoxCall&) {})
        : m_Previous(os::SetMessageBoxSink(std::move(sink))) {}
    ~ScopedMessageBoxSink() { os::SetMessageBoxSink(m_Previous); }
    ScopedMessageBoxSink(const ScopedMessageBoxSink&) = delete;
    ScopedMessageBoxSink& operator=(const ScopedMessageBoxSink&) = delete;

private:
    os::MessageBoxSink m_Previous;
};

// Makes `clock` the time source of the process (AppTimer, TimeGetTime, LocalHour).
class ScopedClock {
public:
    explicit ScopedClock(os::ClockSource& clock) : m_Previous(os::SetClockSource(&clock)) {}
    ~ScopedClock() { os::SetClockSource(m_Previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    os::ClockSource* m_Previous;
};

}  // namespace testsupport
