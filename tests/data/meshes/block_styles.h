#pragma once
// The block style table as the data tests see it: every style code with its kind (mesh id),
// rotation and half sizes, and the number of subsets its drawing uses.

#include <vector>

namespace meshtest {

struct BlockStyle {
    int code = 0;
    int kind = 0;
    float yaw = 0, pitch = 0, roll = 0;
    float hx = 6, hy = 3, hz = 3;
};

const std::vector<BlockStyle>& BlockStyles();  // codes 0 to 311
int StylePasses(int code);                     // subsets drawn for a style

}  // namespace meshtest
