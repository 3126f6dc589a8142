#pragma once
// Three floats: positions, sizes, cells and directions of the playing field, laid out as the
// game's records hold them (x, y, z).

#include <array>

using Float3 = std::array<float, 3>;
