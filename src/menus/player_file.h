#pragma once
// Reading a player's file of the settings folder (the settings file, the high-score table). A
// file that exists but cannot be read whole is not taken as missing: it is reported once,
// naming it, and renamed with the ".unreadable" suffix, so the next save cannot write over the
// player's data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The bytes of folder + name; nullopt when there is no file, or when it could not be read
// (reported and moved aside).
std::optional<std::vector<uint8_t>> ReadPlayerFile(const std::string& folder,
                                                   const std::string& name, std::size_t maxBytes);
