#pragma once
// The text form of a level (assets/levels/LevelPack_N/level_K.txt, described in
// assets/levels/README.md) and its compiler into the level record that the game's level writer
// saves. A source is a header (size, backdrop, floor), a legend that gives each grid character a
// block (style, colour, texture, bonus, move), one character grid per layer and optional single
// bonus placements. Every mistake is reported as "file:line: what is wrong".

#include <string>
#include <string_view>
#include <vector>

#include "field/level_record.h"

namespace datagen::levels {

struct CompiledLevel {
    std::string name;    // the level's title, for the reader of the sources
    LevelRecord record;  // blocks in grid order: layer, then row, then column
};

struct CompileResult {
    bool ok = false;
    CompiledLevel level;
    std::vector<std::string> errors;  // "file:line: message", in source order
};

// Compiles the text of one level source; `file` names it in the messages.
CompileResult CompileLevelSource(std::string_view text, const std::string& file);

// The style code of a style name of the legend ("plain", "solid", "generator", ...), or of a
// number 0..311; -1 when the word is neither.
int StyleFromWord(std::string_view word);

}  // namespace datagen::levels
