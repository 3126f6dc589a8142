#pragma once
// The passes the game draws for every block style, as its level loading sets them: a level
// holding one block of each style code is loaded with the game's own loader and each block's
// kind and passes are read back.

#include <optional>
#include <string>
#include <vector>

namespace meshtest {

struct StylePasses {
    int style = 0;
    int kind = -1;
    int passes = 0;
};

// One entry per style code 0..311, in code order; nullopt with a message in `error` when the
// level cannot be written or loaded.
std::optional<std::vector<StylePasses>> LoadStylePasses(std::string& error);

}  // namespace meshtest
