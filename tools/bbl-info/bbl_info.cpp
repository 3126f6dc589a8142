// bbl-info FILE
//
// Prints what the game's level reader makes of a level file: the header on the first line, then
// one line per block in file (drawing) order, its style beside the id of the mesh it is drawn
// with. Values the reader puts right are listed on stderr.
// A file the reader rejects gives "rejected: <reason>" on stderr and exit status 1.

#include <cstdio>
#include <string>

#include "field/block_style.h"
#include "field/level_record.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bbl-info FILE\n");
        return 2;
    }
    const std::string path = argv[1];
    const auto bytes = ReadLevelBytes(path);
    if (!bytes) {
        std::fprintf(stderr, "bbl-info: cannot read %s\n", path.c_str());
        return 1;
    }
    const LevelParseResult level = ParseLevel(*bytes);
    if (!level.ok) {
        std::fprintf(stderr, "rejected: %s\n", level.error.c_str());
        return 1;
    }
    for (const std::string& note : level.adjustments)
        std::fprintf(stderr, "adjusted: %s\n", note.c_str());

    const LevelRecord& r = level.record;
    std::printf("columns %u rows %u layers %u blocks %zu backdrop %u floor %u%s\n", r.columns,
                r.rows, r.layers, r.blocks.size(), r.backdrop, r.floor,
                level.hasMoveArray ? "" : " (old form: no moves)");
    for (std::size_t i = 0; i < r.blocks.size(); ++i) {
        const LevelBlock& b = r.blocks[i];
        const BlockStyle* style = FindBlockStyle(b.style);
        std::printf(
            "%zu: cell %u %u %u style %u mesh %d bonus %d%s colour %08X texture %u %u%s move %d\n",
            i, b.column, b.row, b.layer, b.style, style != nullptr ? style->kind : -1,
            b.BonusKind(), b.BonusPinned() ? " pinned" : "", b.colour, b.TextureColumn(),
            b.TextureRow(), b.AltAtlas() ? " atlas 2" : "", b.Move());
    }
    return 0;
}
