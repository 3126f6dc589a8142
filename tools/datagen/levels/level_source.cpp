/*
 * Compiles the text form of a level into a level record, or into a list of error messages that
 * carry file and line. CompileLevelSource gives the text to a Compiler used once: its line parsers
 * collect the size, a legend of keys, one character grid per layer and the bonus placements, and
 * Build then turns these into blocks. Parsing goes on after a bad line so that one run can report
 * several mistakes, but Build starts only when there were none, because it indexes the grids as
 * complete. The size must precede the layers; key and bonus lines may also follow the grids, since
 * they are looked up in Build.
 */
#include "datagen/levels/level_source.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <map>
#include <optional>

#include "field/block_style.h"

namespace datagen::levels {

namespace {

struct NamedValue {
    std::string_view name;
    int value;
};

// Names of the styles with rules of their own; any other style is written as its number.
constexpr NamedValue kStyleNames[] = {
    {"plain", 0},       {"tough", 6},        {"hard", 59},         {"spinner", 14},
    {"wobbler", 15},    {"emitter", 58},     {"emitter3", 66},     {"explosive", 61},
    {"explosive2", 62}, {"solid", 63},       {"pusher-left", 80},  {"pusher-right", 81},
    {"dropper", 82},    {"switch-left", 83}, {"switch-right", 84}, {"generator", 164},
};

// The bonus kinds 0..28 by name, in their numbering.
constexpr std::array<std::string_view, 29> kBonusNames = {
    "missile",   "triple",     "magnet",     "fireball",  "machinegun", "gun",
    "smallball", "largeball",  "wider",      "narrower",  "faster",     "slower",
    "bomber",    "life",       "wave",       "towers",    "random",     "mills",
    "score1000", "next",       "normalball", "curveball", "shield",     "score2000",
    "score3000", "doubleball", "hexagon",    "ioncannon", "battery"};

// These two replace the top byte of a key's colour, whatever alpha the colour option gave.
constexpr uint32_t kHiddenAlpha = 0x00;
constexpr uint32_t kGlassAlpha = 0x78;

// Accepts a word only when the number uses all of it: "12" gives 12, while "12x", "+3", an empty
// word and a value too large for int give nullopt. Negative numbers pass, so callers check the
// range.
std::optional<int> ParseInt(std::string_view word) {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// The length decides the form: "FF8000" becomes opaque 0xFFFF8000, while "40FF8000" keeps its own
// alpha 0x40. A prefix such as "0x" fails, because parsing stops at the x and the word is not used
// up.
std::optional<uint32_t> ParseHexColour(std::string_view word) {
    if (word.size() != 6 && word.size() != 8) return std::nullopt;
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, 16);
    if (ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return word.size() == 6 ? (0xFF000000u | value) : value;
}

// Tries the names first, then a number, so "life" and "13" give the same kind. Returns -1 for
// anything else, which callers test as a negative result.
int BonusFromWord(std::string_view word) {
    for (std::size_t i = 0; i < kBonusNames.size(); ++i)
        if (kBonusNames[i] == word) return static_cast<int>(i);
    const auto n = ParseInt(word);
    return n && *n >= 0 && *n <= 28 ? *n : -1;
}

// Cuts a line at spaces and tabs into views of that line, so nothing is copied and the line's text
// must outlive the words. A blank or comment line gives an empty list.
std::vector<std::string_view> SplitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        // Tested only where a word starts, so "a#b" stays one word and "a #b" ends after "a".
        if (i >= line.size() || line[i] == '#') break;  // the rest is a comment
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Strips the ends only; spaces inside stay, which a level name needs and which a grid row counts
// as cells.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// What a legend character stands for.
struct Key {
    LevelBlock block;  // style, colour, texture, move and bonus; the cell is filled in later
    int line = 0;
};

// One layer as drawn, with rows and lines filled in step, so lines[r] is where rows[r] stands in
// the source. A line of 0 means that the layer has not been given yet, which works because source
// lines count from 1.
struct GridLayer {
    std::vector<std::string> rows;
    std::vector<int> lines;  // source line of each row
    int line = 0;            // the "layer" line
};

struct Cell {
    int column, row, layer;
};

// Holds the state of one compilation. Run moves the result out and never clears the legend or the
// grids, so each source needs a new object.
class Compiler {
public:
    explicit Compiler(const std::string& file) : m_File(file) {}

    CompileResult Run(std::string_view text) {
        SplitLines(text);
        // The index is a member because ParseLayer moves it forward over the grid rows it reads;
        // the loop's own step then goes to the line after the last row.
        for (m_Index = 0; m_Index < m_Lines.size(); ++m_Index)
            ParseLine();
        // A layer that failed to parse may hold fewer rows than the size says, and Build would
        // index past them.
        if (m_Result.errors.empty()) Build();
        m_Result.ok = m_Result.errors.empty();
        return std::move(m_Result);
    }

private:
    void SplitLines(std::string_view text) {
        std::size_t start = 0;
        // With <= a text that ends in a newline gives one more, empty line, and an empty text
        // gives a single empty line; ParseLine skips both. The lines are views, so the text must
        // stay alive until Run returns.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            m_Lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
    }

    int LineNumber() const { return static_cast<int>(m_Index) + 1; }

    void Error(int line, const std::string& message) {
        m_Result.errors.push_back(m_File + ":" + std::to_string(line) + ": " + message);
    }
    // For the parsing pass only: in Build the current index is already past the last line, so
    // errors there must name their line.
    void Error(const std::string& message) { Error(LineNumber(), message); }

    // Reports the error itself, so callers just return on false. *out is written only on success,
    // and both limits are allowed values.
    bool ReadNumber(std::string_view word, int low, int high, const char* what, int* out) {
        const auto n = ParseInt(word);
        if (!n || *n < low || *n > high) {
            Error(std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                  std::to_string(high) + ", not '" + std::string(word) + "'");
            return false;
        }
        *out = *n;
        return true;
    }

    void ParseLine() {
        const std::vector<std::string_view> w = SplitWords(m_Lines[m_Index]);
        if (w.empty()) return;
        const std::string_view command = w[0];
        if (command == "name") {
            const std::string_view line = Trim(m_Lines[m_Index]);
            // Taken from the raw line instead of the split words, so the name keeps its inner
            // spacing and any '#'. The 4 is the length of "name", which the trimmed line is known
            // to start with here.
            m_Result.level.name = std::string(Trim(line.substr(4)));
        } else if (command == "size") {
            ParseSize(w);
        } else if (command == "backdrop" || command == "floor") {
            const bool backdrop = command == "backdrop";
            int value = 0;
            if (w.size() != 2) {
                Error(std::string(command) + " takes one number");
            } else if (ReadNumber(w[1], 0,
                                  backdrop ? LevelRecord::kMaxBackdrop : LevelRecord::kMaxFloor,
                                  backdrop ? "the backdrop" : "the floor", &value)) {
                (backdrop ? m_Result.level.record.backdrop : m_Result.level.record.floor) =
                    static_cast<uint16_t>(value);
            }
        } else if (command == "key") {
            ParseKey(w);
        } else if (command == "layer") {
            ParseLayer(w);
        } else if (command == "bonus") {
            ParseBonusPlacement(w);
        } else {
            Error("unknown line '" + std::string(command) +
                  "' (expected name, size, backdrop, floor, key, layer or bonus)");
        }
    }

    void ParseSize(const std::vector<std::string_view>& w) {
        if (w.size() != 4) {
            Error("size takes three numbers: columns rows layers");
            return;
        }
        int columns = 0, rows = 0, layers = 0;
        // The chain stops at the first bad number, so a size line gives at most one range error,
        // and nothing is stored unless all three numbers are good.
        if (!ReadNumber(w[1], 1, 20, "columns", &columns) ||
            !ReadNumber(w[2], 1, 20, "rows", &rows) || !ReadNumber(w[3], 1, 20, "layers", &layers))
            return;
        if (m_HaveSize) {
            Error("the size is given twice");
            return;
        }
        m_HaveSize = true;
        m_SizeLine = LineNumber();
        m_Result.level.record.columns = static_cast<uint32_t>(columns);
        m_Result.level.record.rows = static_cast<uint32_t>(rows);
        m_Result.level.record.layers = static_cast<uint32_t>(layers);
        // Fixes the number of layers that ParseLayer accepts; their rows are added as the grids
        // are read.
        m_Layers.assign(static_cast<std::size_t>(layers), GridLayer{});
    }

    // Builds the key in a local and stores it in the last line, so a line with any error leaves no
    // half-filled key in the legend. Options are read from left to right, and a later one
    // overrides an earlier one that sets the same value.
    void ParseKey(const std::vector<std::string_view>& w) {
        // The character must be a single byte, since the grids are compared byte by byte; a letter
        // that takes two bytes in UTF-8 is refused here.
        if (w.size() < 3 || w[1].size() != 1) {
            Error("a key line is: key <character> <style> [options]");
            return;
        }
        const char c = w[1][0];
        if (c == '.' || c == '#') {
            Error(std::string("'") + c + "' cannot be a key: '.' is an empty cell, '#' a comment");
            return;
        }
        if (m_Keys.count(c) != 0) {
            Error(std::string("key '") + c + "' is defined twice (first on line " +
                  std::to_string(m_Keys[c].line) + ")");
            return;
        }
        Key key;
        key.line = LineNumber();
        const int style = StyleFromWord(w[2]);
        if (style < 0) {
            Error("unknown style '" + std::string(w[2]) + "' (a style name or a number 0..311)");
            return;
        }
        if (style == STYLE_BOX) {
            Error("style 237 is the crate the cargo plane drops; it cannot stand in a level");
            return;
        }
        key.block.style = static_cast<uint16_t>(style);
        uint32_t colour = 0xFFFFFFFF;
        // Kept apart from the colour until all options are read, so "glass colour FF8000" and
        // "colour FF8000 glass" mean the same.
        std::optional<uint32_t> alpha;
        uint32_t texColumn = 0, texRow = 0;
        bool alt = false;
        for (std::size_t i = 3; i < w.size(); ++i) {
            const std::string_view option = w[i];
            const bool hasValue = i + 1 < w.size();
            if (option == "colour" || option == "color") {
                const auto value = hasValue ? ParseHexColour(w[i + 1]) : std::nullopt;
                if (!value) {
                    Error("colour takes RRGGBB or AARRGGBB in hexadecimal");
                    return;
                }
                colour = *value;
                ++i;
            } else if (option == "hidden") {
                alpha = kHiddenAlpha;
            } else if (option == "glass") {
                alpha = kGlassAlpha;
            } else if (option == "texture") {
                int col = 0, row = 0;
                // The length test comes first so that the words after it exist. ReadNumber has
                // already reported a bad number, so only missing words need a message of their own
                // below.
                if (i + 2 >= w.size() || !ReadNumber(w[i + 1], 0, 7, "the texture column", &col) ||
                    !ReadNumber(w[i + 2], 0, 7, "the texture row", &row)) {
                    if (i + 2 >= w.size()) Error("texture takes a column and a row, 0..7 each");
                    return;
                }
                texColumn = static_cast<uint32_t>(col);
                texRow = static_cast<uint32_t>(row);
                // Skips the two values; the loop's own step skips the option word.
                i += 2;
            } else if (option == "atlas2") {
                alt = true;
            } else if (option == "water") {
                texColumn = TEXTURE_COLUMN_WATER;
                texRow = 0;
            } else if (option == "bonus") {
                const int bonus = hasValue ? BonusFromWord(w[i + 1]) : -1;
                if (bonus < 0) {
                    Error("bonus takes a bonus name or a kind 0..28");
                    return;
                }
                // The offset keeps kind 0 apart from "no bonus", which is 0 in this field:
                // "missile" (0) is stored as 30 and "life" (13) as 43. Build adds the same 30 for
                // placed bonuses, so the two must change together.
                key.block.bonusField = static_cast<uint16_t>(bonus + 30);  // pinned by hand
                ++i;
            } else if (option == "move") {
                if (!hasValue || (w[i + 1] != "left" && w[i + 1] != "right")) {
                    Error("move takes left or right");
                    return;
                }
                // 9 is left and 11 is right; 10 is the value of a block that stays put, as the
                // test after the options relies on.
                key.block.moveWord = w[i + 1] == "left" ? 9 : 11;
                ++i;
            } else {
                Error("unknown key option '" + std::string(option) +
                      "' (colour, hidden, glass, texture, atlas2, water, bonus, move)");
                return;
            }
        }
        // Replaces only the top byte: colour FF8000 with glass goes from 0xFFFF8000 to 0x78FF8000.
        if (alpha) colour = (colour & 0x00FFFFFFu) | (*alpha << 24);
        // Looks at the merged colour, so it catches "hidden" as well as an explicit colour with
        // alpha 00. Any other alpha passes.
        if (style == STYLE_INDESTRUCTIBLE && (colour >> 24) == 0) {
            Error("a solid block cannot be hidden: the game always shows it opaque white");
            return;
        }
        if (key.block.moveWord != 10) {
            const math::Vec3 h = BlockStyleHalfSize(style);
            // Half sizes of 6, 3 and 3 are one cell, the same units that Build divides by to count
            // cells.
            if (h[0] > 6.0f || h[1] > 3.0f || h[2] > 3.0f) {
                Error("only one-cell blocks can move; style " + std::to_string(style) +
                      " covers more cells");
                return;
            }
        }
        key.block.colour = colour;
        key.block.textureWord = LevelBlock::MakeTextureWord(texColumn, texRow, alt);
        m_Keys[c] = key;
    }

    // Reads the layer line and then takes the next lines itself, one for each row of the level, so
    // rows never reach ParseLine unless the layer was refused.
    void ParseLayer(const std::vector<std::string_view>& w) {
        if (!m_HaveSize) {
            Error("the size must come before the first layer");
            return;
        }
        const int layers = static_cast<int>(m_Layers.size());
        int layer = 0;
        if (w.size() != 2) {
            Error("a layer line is: layer <number>");
            return;
        }
        if (!ReadNumber(w[1], 0, layers - 1, "the layer", &layer)) return;
        GridLayer& grid = m_Layers[static_cast<std::size_t>(layer)];
        if (grid.line != 0) {
            Error("layer " + std::to_string(layer) + " is given twice (first on line " +
                  std::to_string(grid.line) + ")");
            return;
        }
        grid.line = LineNumber();
        const std::size_t columns = m_Result.level.record.columns;
        const std::size_t rows = m_Result.level.record.rows;
        for (std::size_t r = 0; r < rows; ++r) {
            const bool more = m_Index + 1 < m_Lines.size();
            const std::string_view next = more ? Trim(m_Lines[m_Index + 1]) : std::string_view{};
            // Looks at the next line before moving on to it, so a blank or comment line ends the
            // grid early and is left for the main loop. Any other line is taken as a row, even if
            // it starts with a command word. Rows may be indented, but a comment after the cells
            // would count as cells.
            if (!more || next.empty() || next.front() == '#') {
                Error(grid.line, "layer " + std::to_string(layer) + " needs " +
                                     std::to_string(rows) + " rows, found " + std::to_string(r));
                return;
            }
            ++m_Index;
            const std::string_view row = Trim(m_Lines[m_Index]);
            // A row of the wrong width is reported but still stored, so the remaining rows are
            // read as rows and checked too; the error keeps Build from running on them.
            if (row.size() != columns) {
                Error("row " + std::to_string(r) + " of layer " + std::to_string(layer) + " has " +
                      std::to_string(row.size()) + " cells, the level has " +
                      std::to_string(columns) + " columns");
            }
            grid.rows.emplace_back(row);
            grid.lines.push_back(LineNumber());
        }
    }

    // Only records the placement, because the blocks do not exist until Build. The limit 19 is the
    // highest index of the largest level, as the size line may still be to come; Build checks
    // against the real size.
    void ParseBonusPlacement(const std::vector<std::string_view>& w) {
        if (w.size() != 6 || w[2] != "at") {
            Error("a bonus line is: bonus <name or kind> at <column> <row> <layer>");
            return;
        }
        const int kind = BonusFromWord(w[1]);
        if (kind < 0) {
            Error("unknown bonus '" + std::string(w[1]) + "' (a bonus name or a kind 0..28)");
            return;
        }
        int c = 0, r = 0, l = 0;
        if (!ReadNumber(w[3], 0, 19, "the column", &c) || !ReadNumber(w[4], 0, 19, "the row", &r) ||
            !ReadNumber(w[5], 0, 19, "the layer", &l))
            return;
        m_Placements.push_back({kind, {c, r, l}, LineNumber()});
    }

    // The layer and row must lie inside the level. Only a column past the end of the row is
    // caught, and reads as an empty cell.
    char CharAt(const Cell& cell) const {
        const GridLayer& grid = m_Layers[static_cast<std::size_t>(cell.layer)];
        const std::string& row = grid.rows[static_cast<std::size_t>(cell.row)];
        return static_cast<std::size_t>(cell.column) < row.size()
                   ? row[static_cast<std::size_t>(cell.column)]
                   : '.';
    }

    // Turns the grids into blocks: scanning layer by layer, row by row, column by column, every
    // unclaimed cell with a key character starts a block of that key, which claims the cells
    // its style covers; each of them must show the same character.
    void Build() {
        if (!m_HaveSize) {
            Error(1, "the level has no size line");
            return;
        }
        LevelRecord& record = m_Result.level.record;
        const int columns = static_cast<int>(record.columns);
        const int rows = static_cast<int>(record.rows);
        const int layers = static_cast<int>(record.layers);
        for (int l = 0; l < layers; ++l) {
            // Names every missing layer before giving up, all at the size line, since the layers
            // have no line of their own.
            if (m_Layers[static_cast<std::size_t>(l)].line == 0)
                Error(m_SizeLine, "layer " + std::to_string(l) + " is missing");
        }
        if (!m_Result.errors.empty()) return;

        // For each cell, the index in record.blocks of the block that covers it, or -1 while it is
        // unclaimed. In a level of 10 columns and 8 rows, the cell at column 3, row 2, layer 1 is
        // entry (1 * 8 + 2) * 10 + 3 = 103.
        std::vector<int> owner(static_cast<std::size_t>(columns * rows * layers), -1);
        auto ownerAt = [&](const Cell& c) -> int& {
            return owner[static_cast<std::size_t>((c.layer * rows + c.row) * columns + c.column)];
        };
        for (int l = 0; l < layers; ++l) {
            const GridLayer& grid = m_Layers[static_cast<std::size_t>(l)];
            for (int r = 0; r < rows; ++r) {
                const int line = grid.lines[static_cast<std::size_t>(r)];
                for (int c = 0; c < columns; ++c) {
                    const Cell cell{c, r, l};
                    const char ch = CharAt(cell);
                    // The scan meets a block first at its lowest column, row and layer, so blocks
                    // grow only towards higher numbers. With a style two columns wide, "AAAA"
                    // gives blocks at columns 0 and 2; the cells at 1 and 3 are already claimed
                    // and are skipped here.
                    if (ch == '.' || ownerAt(cell) >= 0) continue;
                    const auto key = m_Keys.find(ch);
                    if (key == m_Keys.end()) {
                        Error(line, std::string("'") + ch + "' at column " + std::to_string(c) +
                                        " is not a key of the legend");
                        continue;
                    }
                    const math::Vec3 h = BlockStyleHalfSize(key->second.block.style);
                    // Turns half sizes into cell counts: a half size of 12, 3, 3 covers 2 x 1 x 1
                    // cells.
                    const int w = static_cast<int>(h[0] / 6.0f);
                    const int d = static_cast<int>(h[1] / 3.0f);
                    const int z = static_cast<int>(h[2] / 3.0f);
                    // Must come before the cells are compared, because CharAt and ownerAt do not
                    // check the row and layer.
                    if (c + w > columns || r + d > rows || l + z > layers) {
                        Error(line, std::string("block '") + ch + "' at column " +
                                        std::to_string(c) + " covers " + std::to_string(w) + " x " +
                                        std::to_string(d) + " x " + std::to_string(z) +
                                        " cells and runs out of the level");
                        continue;
                    }
                    // The position the block will take when it is pushed below; nothing else is
                    // added in between.
                    const int index = static_cast<int>(record.blocks.size());
                    bool whole = true;
                    for (int dl = 0; dl < z && whole; ++dl)
                        for (int dr = 0; dr < d && whole; ++dr)
                            for (int dc = 0; dc < w && whole; ++dc) {
                                const Cell part{c + dc, r + dr, l + dl};
                                // The claimed test matters between blocks of the same key, where
                                // the character alone cannot tell a free cell from one of a
                                // neighbour.
                                if (CharAt(part) != ch || ownerAt(part) >= 0) whole = false;
                            }
                    if (!whole) {
                        Error(line,
                              std::string("block '") + ch + "' at column " + std::to_string(c) +
                                  " covers " + std::to_string(w) + " x " + std::to_string(d) +
                                  " x " + std::to_string(z) +
                                  " cells (columns x rows x layers); draw all of them with '" + ch +
                                  "'");
                        // A refused block claims no cells, so its other cells are tried as
                        // starting points in turn and may report errors of their own.
                        continue;
                    }
                    for (int dl = 0; dl < z; ++dl)
                        for (int dr = 0; dr < d; ++dr)
                            for (int dc = 0; dc < w; ++dc)
                                ownerAt({c + dc, r + dr, l + dl}) = index;
                    // A copy of the legend's block, so a bonus set on the key goes to every block
                    // drawn with it.
                    LevelBlock block = key->second.block;
                    block.column = static_cast<uint32_t>(c);
                    block.row = static_cast<uint32_t>(r);
                    block.layer = static_cast<uint32_t>(l);
                    record.blocks.push_back(block);
                }
            }
        }
        // Runs after all blocks are made, since any cell of a large block may name it, not just
        // its first. The range tests come before ownerAt, which would otherwise index outside the
        // table.
        for (const Placement& p : m_Placements) {
            if (p.cell.column >= columns || p.cell.row >= rows || p.cell.layer >= layers ||
                ownerAt(p.cell) < 0) {
                Error(p.line, "no block stands at column " + std::to_string(p.cell.column) +
                                  " row " + std::to_string(p.cell.row) + " layer " +
                                  std::to_string(p.cell.layer));
                continue;
            }
            LevelBlock& block = record.blocks[static_cast<std::size_t>(ownerAt(p.cell))];
            // True for a bonus from the key as well as for one placed by an earlier line, so a
            // block never gets two.
            if (block.bonusField != 0) {
                Error(p.line, "the block at column " + std::to_string(p.cell.column) + " row " +
                                  std::to_string(p.cell.row) + " layer " +
                                  std::to_string(p.cell.layer) + " already carries a bonus");
                continue;
            }
            block.bonusField = static_cast<uint16_t>(p.kind + 30);
        }
        // Solid and generator blocks do not count, so a level made only of those, or with no
        // blocks at all, is refused. This is reported only when nothing else failed, since refused
        // blocks could be the ones that count.
        bool counts = false;
        for (const LevelBlock& b : record.blocks)
            counts = counts || (b.style != STYLE_INDESTRUCTIBLE && b.style != STYLE_GENERATOR);
        if (m_Result.errors.empty() && !counts)
            Error(1, "the level has no block that counts toward finishing it");
    }

    struct Placement {
        int kind;
        Cell cell;
        int line;
    };

    std::string m_File;
    // Views into the text passed to Run, not copies.
    std::vector<std::string_view> m_Lines;
    std::size_t m_Index = 0;
    CompileResult m_Result;
    bool m_HaveSize = false;
    // Where Build reports layers that were never given.
    int m_SizeLine = 0;
    std::map<char, Key> m_Keys;
    std::vector<GridLayer> m_Layers;
    std::vector<Placement> m_Placements;
};

}  // namespace

// Names and numbers are interchangeable: "hard" and "59" both give 59. Returns -1 for an unknown
// word or a number out of range, so callers must test for a negative result before using it.
int StyleFromWord(std::string_view word) {
    for (const NamedValue& n : kStyleNames)
        if (n.name == word) return n.value;
    const auto number = ParseInt(word);
    return number && *number >= 0 && *number <= LevelRecord::kMaxStyle ? *number : -1;
}

// Makes a new Compiler for each call, so no keys or errors carry over from one level to the next.
// The file name is used only as the prefix of messages; nothing is opened here.
CompileResult CompileLevelSource(std::string_view text, const std::string& file) {
    return Compiler(file).Run(text);
}

}  // namespace datagen::levels
