#pragma once
// A tiny software rasteriser that draws meshes flat-shaded into a contact sheet PNG, each
// subset in its own colour, seen from the front-left and a little above, so the generated
// models can be looked at without a GPU. Back faces are culled as the game culls them, so a
// face wound the wrong way shows as a hole.

#include <string>
#include <vector>

#include "platform/xfile/xfile.h"

namespace meshtest {

struct SheetEntry {
    const xfile::Mesh* mesh = nullptr;
    float yaw = -0.6f;     // turn of the view about y
    float pitch = -0.45f;  // tilt that shows the top
};

// Draws the entries in rows of `columns` cells of `cell` pixels, each cell labelled with its
// index; writes an RGB PNG. Returns false when the file cannot be written.
bool WriteContactSheet(const std::string& path, const std::vector<SheetEntry>& entries, int columns,
                       int cell);

}  // namespace meshtest
