/*
 * Turns the textual score of a tune into module patterns. ArrangeTune sizes an Arranger for the
 * whole tune and AddSection fills its grid of cells section by section: melody text becomes a Line
 * directly, while chord text becomes Chord spans from which the bass, comp and pad lines are
 * derived. PutLine and PutDrums then write the cells. AddControl has to run after the sections,
 * which claim effect columns of their own, and before PatternAt, which copies the finished cells.
 * Errors are printed by Fail and travel up as false.
 */
#include "music/score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <sstream>

namespace datagen::music {

namespace {

// The markers stay at or below zero so that a positive value means a note; the lowest one
// ParseNote yields is C0, 12. kHold does not end up in a Line, since ParseMelody leaves such a row
// at kNothing.
constexpr int kNothing = 0;
constexpr int kRelease = -1;
constexpr int kHold = -2;  // only while parsing

// A voice rendered row by row: kNothing, kRelease or a MIDI note that starts there.
using Line = std::vector<int>;

// Advances `pos` past the letter and accidental, so the caller can read what follows: an octave
// digit or a chord quality. On failure `pos` is unchanged.
std::optional<int> ParsePitchClass(const std::string& s, size_t& pos) {
    static constexpr int kLetters[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pos >= s.size() || s[pos] < 'A' || s[pos] > 'G') return std::nullopt;
    int pc = kLetters[s[pos++] - 'A'];
    if (pos < s.size() && s[pos] == '#') {
        ++pc;
        ++pos;
    } else if (pos < s.size() && s[pos] == 'b') {
        --pc;
        ++pos;
    }
    // Adding 12 keeps the remainder from going negative: Cb is 0 - 1 and becomes 11, while B# is
    // 12 and becomes 0.
    return (pc + 12) % 12;
}

std::optional<int> ParseNote(const std::string& s) {
    size_t pos = 0;
    const std::optional<int> pc = ParsePitchClass(s, pos);
    // Exactly one digit has to remain, so "C", "C10" and "C4x" are all refused.
    if (!pc || pos + 1 != s.size() || !std::isdigit(static_cast<unsigned char>(s[pos]))) {
        return std::nullopt;
    }
    // Octaves start at C and C4 is MIDI 60: 12 * (4 + 1) + 0. Bb3 gives 12 * (3 + 1) + 10 = 58.
    return 12 * (s[pos] - '0' + 1) + *pc;
}

// Splits "WHAT:ROWS" and keeps the last length when ":ROWS" is missing.
bool SplitLength(const std::string& token, std::string& what, int& rows) {
    const size_t colon = token.find(':');
    what = token.substr(0, colon);
    // `rows` still holds the previous token's length here. Both parsers start it at 0, so a first
    // token without a length is an error.
    if (colon == std::string::npos) return rows > 0;
    // stoi throws when there is no number or it does not fit an int; both become an ordinary parse
    // failure.
    try {
        rows = std::stoi(token.substr(colon + 1));
    } catch (...) {
        return false;
    }
    return rows > 0;
}

// Returns false so that callers can report and give up in one statement.
bool Fail(const std::string& where, const std::string& what) {
    std::fprintf(stderr, "datagen: music: %s: %s\n", where.c_str(), what.c_str());
    return false;
}

bool ParseMelody(const std::string& text, int rows, const std::string& where, Line& line) {
    // Overwrites the key-off the caller preset on row 0, so a melody that opens with "-" lets the
    // previous section's note sound on.
    line.assign(rows, kNothing);
    std::istringstream in(text);
    std::string token;
    int row = 0;
    int length = 0;
    int barStart = 0;
    while (in >> token) {
        if (token == "|") {
            // Bars are measured only at a "|". A last bar without a closing line is covered by the
            // row count after the loop.
            if (row - barStart != kRowsPerBar) {
                return Fail(where, "a bar of " + std::to_string(row - barStart) + " rows before " +
                                       "bar line at row " + std::to_string(row));
            }
            barStart = row;
            continue;
        }
        std::string what;
        if (!SplitLength(token, what, length)) return Fail(where, "bad length in " + token);
        int value = kHold;
        if (what == "r") {
            value = kRelease;
        } else if (what != "-") {
            const std::optional<int> note = ParseNote(what);
            if (!note) return Fail(where, "bad note " + token);
            value = *note;
        }
        // Tested before the write below: a length is at least 1, so passing this also proves that
        // `row` is a valid index.
        if (row + length > rows) return Fail(where, "melody longer than the section");
        if (value != kHold) line[row] = value;
        row += length;
    }
    if (row != rows) {
        return Fail(where, "melody of " + std::to_string(row) + " rows in a section of " +
                               std::to_string(rows));
    }
    return true;
}

// A stretch of rows under one harmony. The spans follow each other without gaps, and `intervals`
// needs at least three entries because the arpeggio, the broken chord and the pads index into it.
struct Chord {
    int start = 0;
    int rows = 0;
    int root = 0;                // pitch class
    std::vector<int> intervals;  // above the root, the root's 0 first
};

bool ParseChords(const std::string& text, int rows, const std::string& where,
                 std::vector<Chord>& chords) {
    // The second and third intervals also have to stay below 16, since AddSection packs each into
    // four bits of the arpeggio parameter.
    static const std::pair<const char*, std::vector<int>> kQualities[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus4", {0, 5, 7}}, {"dim", {0, 3, 6}},
    };
    chords.clear();
    std::istringstream in(text);
    std::string token;
    int row = 0;
    int length = 0;
    while (in >> token) {
        // Bar lines are only for the reader here, unlike in a melody; a chord may last several
        // bars.
        if (token == "|") continue;
        std::string what;
        if (!SplitLength(token, what, length)) return Fail(where, "bad length in " + token);
        size_t pos = 0;
        const std::optional<int> root = ParsePitchClass(what, pos);
        if (!root) return Fail(where, "bad chord " + token);
        const std::string quality = what.substr(pos);
        const auto found = std::find_if(std::begin(kQualities), std::end(kQualities),
                                        [&](const auto& q) { return quality == q.first; });
        if (found == std::end(kQualities)) return Fail(where, "unknown chord quality " + token);
        chords.push_back({row, length, *root, found->second});
        row += length;
    }
    if (row != rows) return Fail(where, "chords do not fill the section");
    return true;
}

// Moves a note by scale steps within the tune's key.
int DiatonicShift(int note, int steps, int keyRoot, bool minor) {
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    static constexpr int kMinor[] = {0, 2, 3, 5, 7, 8, 10};
    const int* scale = minor ? kMinor : kMajor;
    const int relative = note - keyRoot;
    // Subtracting the non-negative remainder first makes this a floor division, so notes below the
    // key root land in the right octave.
    const int octave = (relative - ((relative % 12) + 12) % 12) / 12;
    const int pc = ((relative % 12) + 12) % 12;
    int degree = 0;
    while (degree + 1 < 7 && scale[degree + 1] <= pc)
        ++degree;  // chromatic notes round down
    // Counts scale steps from the key root. In C major, E5 (76) is octave 6, degree 2, so two
    // steps down gives 42 + 2 - 2 = 42, which is octave 6, degree 0: 72, or C5.
    const int target = octave * 7 + degree + steps;
    const int targetOctave = (target - ((target % 7) + 7) % 7) / 7;
    return keyRoot + targetOctave * 12 + scale[((target % 7) + 7) % 7];
}

// One step pattern per bar: 'x' strong, 'o' soft, 'O' the open hi-hat, '.' nothing.
struct GrooveBar {
    const char* kick;
    const char* snare;
    const char* hats;
};

// Each string needs one character per row of a bar, because PutDrums indexes it with steps 0 to
// 15.
GrooveBar GrooveFor(Groove groove) {
    switch (groove) {
        case Groove::None:
            break;
        case Groove::Intro:
            return {"x.......x.......", "................", "..o...o...o...o."};
        case Groove::Drive:
            return {"x...x...x...x...", "....x.......x...", "x.o.x.o.x.o.x.O."};
        case Groove::Break:
            return {"x.....x...x..x..", "....x.......x..o", "xoxoxoxoxoxoxOxo"};
        case Groove::Half:
            return {"x.........x.....", "........x.......", "x.o.x.o.x.o.x.o."};
        case Groove::HalfBusy:
            return {"x......x..x.....", "........x......o", "xoxoxoxoxoxoxoOo"};
    }
    return {"................", "................", "................"};
}

// Replaces all three parts of the groove in a section's last bar; the hats drop out halfway to
// leave room for the snare.
constexpr GrooveBar kFill = {"x.......x.......", "....x...x.x.xoxx", "x.o.x.o........."};

// Holds the cells of one whole tune, so sections need not line up with pattern borders. It keeps a
// reference to the tune, which has to outlive it.
class Arranger {
public:
    Arranger(const Tune& tune, int totalRows)
        : m_Tune(tune), m_Cells(totalRows, std::array<xm::Cell, kChannelCount>{}) {}

    // Writes one section's rows, starting at `firstRow`, on every channel. `index` serves only the
    // error messages, where sections count from 1.
    bool AddSection(const Section& s, int firstRow, int index) {
        const int rows = s.bars * kRowsPerBar;
        const std::string where = m_Tune.name + " section " + std::to_string(index + 1);
        std::vector<Chord> chords;
        if (!ParseChords(s.chords, rows, where, chords)) return false;

        // A voice that has nothing to play in this section is released on its first row.
        Line silent(rows, kNothing);
        silent[0] = kRelease;
        Line lead = silent;
        if (!s.lead.empty() && !ParseMelody(s.lead, rows, where + " lead", lead)) return false;
        Line counter = silent;
        // A written counter melody wins over harmonyDegrees. With neither, or with no lead to
        // follow, the voice stays released.
        if (!s.counter.empty()) {
            if (!ParseMelody(s.counter, rows, where + " counter", counter)) return false;
        } else if (s.harmonyDegrees != 0 && !s.lead.empty()) {
            counter = lead;
            for (int& n : counter) {
                // Only notes move; the releases copied from the lead stay, so both voices stop
                // together.
                if (n > 0) n = DiatonicShift(n, s.harmonyDegrees, m_Tune.keyRoot, m_Tune.minor);
            }
        }
        if (!PutLine(lead, kChLead, m_Tune.lead, m_Tune.leadVolume, firstRow, where)) return false;
        if (!PutLine(counter, kChCounter, m_Tune.counter, m_Tune.counterVolume, firstRow, where)) {
            return false;
        }

        Line bass(rows, kNothing), comp(rows, kNothing);
        std::array<Line, 3> pad;
        pad.fill(Line(rows, kNothing));
        std::vector<uint8_t> arp(rows, 0);
        for (const Chord& c : chords) {
            for (int r = c.start; r < c.start + c.rows; ++r) {
                // The step counts from the bar line, not from the chord's start, so a chord that
                // enters mid-bar carries on the rhythm. The last argument lets BassNote mark the
                // change.
                bass[r] = BassNote(s.bass, c, r % kRowsPerBar, r == c.start);
                comp[r] = CompNote(s.comp, c, r % kRowsPerBar);
                if (s.comp == CompStyle::ChipArp) {
                    // The high and low four bits are the semitones added to the struck note: 0x47
                    // for a major chord, 0x37 for a minor one. A seventh is left out.
                    arp[r] = static_cast<uint8_t>(c.intervals[1] << 4 | c.intervals[2]);
                }
            }
            if (s.pad) {
                const std::array<int, 3> voicing = PadVoicing(c);
                // Set only on the chord's first row; the empty rows after it let the tones ring
                // until the next chord.
                for (int v = 0; v < 3; ++v)
                    pad[v][c.start] = voicing[v];
            }
        }
        // An empty row means "keep sounding", so without this key-off the previous section's last
        // note would carry on into this one.
        if (s.bass == BassStyle::None) bass[0] = kRelease;
        if (s.comp == CompStyle::None) comp[0] = kRelease;
        if (!PutLine(bass, kChBass, m_Tune.bass, m_Tune.bassVolume, firstRow, where)) return false;
        const InstrumentId compInstrument = s.comp == CompStyle::Broken ? kBell : m_Tune.comp;
        if (!PutLine(comp, kChComp, compInstrument, m_Tune.compVolume, firstRow, where)) {
            return false;
        }
        // The effect acts only on the row that carries it, so it goes on the rows between the
        // struck notes too.
        for (int r = 0; r < rows; ++r) {
            if (arp[r]) {
                m_Cells[firstRow + r][kChComp].effect = xm::kFxArpeggio;
                m_Cells[firstRow + r][kChComp].param = arp[r];
            }
        }
        for (int v = 0; v < 3; ++v) {
            if (!s.pad) pad[v][0] = kRelease;
            if (!PutLine(pad[v], kChPad1 + v, kPad, m_Tune.padVolume, firstRow, where)) {
                return false;
            }
        }
        PutDrums(s, firstRow, rows);
        return true;
    }

    // Speed and tempo on the first row, the jump back to `firstOrder` on the last.
    bool AddControl(int firstOrder) {
        // Speed and tempo share one effect: the player takes parameters below 32 as ticks per row
        // and larger ones as tempo. The tune's speed and bpm have to stay on their own sides of
        // that limit.
        return PutEffect(0, xm::kFxSetSpeed, static_cast<uint8_t>(m_Tune.speed)) &&
               PutEffect(0, xm::kFxSetSpeed, static_cast<uint8_t>(m_Tune.bpm)) &&
               PutEffect(static_cast<int>(m_Cells.size()) - 1, xm::kFxPositionJump,
                         static_cast<uint8_t>(firstOrder));
    }

    // Copies the kRowsPerPattern rows from `firstRow`, which have to lie within the tune.
    xm::Pattern PatternAt(int firstRow) const {
        xm::Pattern p(kRowsPerPattern, kChannelCount);
        for (int r = 0; r < kRowsPerPattern; ++r) {
            for (int ch = 0; ch < kChannelCount; ++ch)
                p.At(r, ch) = m_Cells[firstRow + r][ch];
        }
        return p;
    }

private:
    // Returns the note to strike at this step of the bar, or kNothing to let the last one ring.
    static int BassNote(BassStyle style, const Chord& c, int step, bool chordStart) {
        const int root = 36 + c.root;  // C2 .. B2
        int note = kNothing;
        switch (style) {
            case BassStyle::None:
                return kNothing;
            case BassStyle::Octaves:
                if (step % 2 == 0) note = (step / 2) % 2 == 0 ? root : root + 12;
                break;
            case BassStyle::Drive:
                if (step % 2 == 0) note = step == 14 ? root + 12 : root;
                break;
            case BassStyle::Long:
                if (step == 0) note = root;
                if (step == 8) note = root + 7;
                break;
            case BassStyle::Pulse:
                if (step == 0 || step == 6) note = root;
                if (step == 8) note = root + 7;
                if (step == 14) note = root + 12;
                break;
        }
        // A chord that changes between the pattern's notes still gets its root.
        if (chordStart && note == kNothing) note = root;
        return note;
    }

    static int CompNote(CompStyle style, const Chord& c, int step) {
        if (step % 2 != 0) return kNothing;
        // Roots from G upwards drop an octave, which keeps chords in one register: G is 55, F# is
        // 66.
        const int base = 60 + c.root - (c.root >= 7 ? 12 : 0);  // G3 .. F#4
        switch (style) {
            case CompStyle::None:
                return kNothing;
            case CompStyle::ChipArp:
                // Only the root is struck, an octave up; the arpeggio effect adds the other tones.
                return base + 12;
            case CompStyle::Broken: {
                const int third = c.intervals[1];
                // Semitones above the base for the bar's eight eighths. A minor has base 57 and
                // third 3, giving 57, 64, 69, 72, 76, 69, 64, 60.
                const int pattern[8] = {0, 7, 12, 12 + third, 19, 12, 7, third};
                return base + pattern[(step / 2) % 8];
            }
        }
        return kNothing;
    }

    // The chord's lowest three tones in close position between G3 and F#4.
    static std::array<int, 3> PadVoicing(const Chord& c) {
        std::array<int, 3> notes{};
        for (int i = 0; i < 3; ++i) {
            const int pc = (c.root + c.intervals[i]) % 12;
            // Folds each tone into the twelve notes from 55 to 66. A minor becomes 57, 60, 64 and
            // F major 65, 57, 60.
            notes[i] = 55 + ((pc - 7 + 12) % 12);
        }
        // Sorting keeps each channel on the low, middle or high tone, so from A minor to F major
        // only the top voice moves, 64 to 65.
        std::sort(notes.begin(), notes.end());
        return notes;
    }

    // Rows with kNothing leave their cells alone, and effects are not touched.
    bool PutLine(const Line& line, int channel, InstrumentId instrument, int volume, int firstRow,
                 const std::string& where) {
        for (size_t r = 0; r < line.size(); ++r) {
            xm::Cell& cell = m_Cells[firstRow + r][channel];
            if (line[r] == kRelease) {
                cell.note = xm::kKeyOff;
            } else if (line[r] > 0) {
                const int note = line[r] - 11;  // MIDI 60 is the module's C-4 (49)
                // Accepts MIDI 12 to 107, the eight octaves a module can address.
                if (note < 1 || note > 96) return Fail(where, "note out of the module's range");
                cell.note = static_cast<uint8_t>(note);
                cell.instrument = instrument;
                // In the volume column 0x10 to 0x50 stand for volumes 0 to 64, so `volume` has to
                // stay in that range; 54 becomes 0x46.
                cell.volume = static_cast<uint8_t>(0x10 + volume);
            }
        }
        return true;
    }

    void PutHit(int row, int channel, InstrumentId instrument, int volume) {
        xm::Cell& cell = m_Cells[row][channel];
        // Drums are struck at C-4, whatever the tune's key.
        cell.note = 49;
        cell.instrument = instrument;
        cell.volume = static_cast<uint8_t>(0x10 + volume);
    }

    void PutDrums(const Section& s, int firstRow, int rows) {
        for (int r = 0; r < rows; ++r) {
            // In a section of 64 rows these are rows 48 to 63.
            const bool lastBar = r >= rows - kRowsPerBar;
            const GrooveBar bar = s.fill && lastBar ? kFill : GrooveFor(s.groove);
            const int step = r % kRowsPerBar;
            const int row = firstRow + r;
            if (bar.kick[step] != '.') PutHit(row, kChKick, kKick, bar.kick[step] == 'x' ? 60 : 40);
            if (bar.snare[step] != '.') {
                // The fill grows louder towards the downbeat.
                const int base = bar.snare[step] == 'x' ? 48 : 28;
                // An 'x' at step 4 gets 48 - 12 + 8 = 44; at step 15 the sum is 66 and is capped
                // at 64, the loudest volume.
                const int volume = s.fill && lastBar ? std::min(64, base - 12 + step * 2) : base;
                PutHit(row, kChSnare, kSnare, volume);
            }
            // Crash and hats share a channel, so the crash takes the place of the hat on the
            // section's first row.
            if (r == 0 && s.crash) {
                PutHit(row, kChHats, kCrash, 44);
            } else if (bar.hats[step] == 'O') {
                PutHit(row, kChHats, kOpenHat, 30);
            } else if (bar.hats[step] != '.') {
                PutHit(row, kChHats, kClosedHat, bar.hats[step] == 'x' ? 34 : 20);
            }
        }
    }

    // Puts a global effect into the row's first free effect column, from the last channel.
    bool PutEffect(int row, uint8_t effect, uint8_t param) {
        // Which channel carries a global effect makes no difference to the player. The cell's note
        // stays as it is.
        for (int ch = kChannelCount - 1; ch >= 0; --ch) {
            xm::Cell& cell = m_Cells[row][ch];
            if (!cell.HasEffect()) {
                cell.effect = effect;
                cell.param = param;
                return true;
            }
        }
        return Fail(m_Tune.name, "no free effect column for the tune's control effects");
    }

    const Tune& m_Tune;
    std::vector<std::array<xm::Cell, kChannelCount>> m_Cells;
};

}  // namespace

// `module` is left alone until every section and the control effects have succeeded, but the size
// check at the end comes after the appending, so a caller should drop the module on false.
bool ArrangeTune(const Tune& tune, xm::Module& module) {
    int totalRows = 0;
    for (const Section& s : tune.sections)
        totalRows += s.bars * kRowsPerBar;
    // Single sections may have an odd number of bars, as long as the sum is a multiple of
    // kRowsPerPattern.
    if (totalRows == 0 || totalRows % kRowsPerPattern != 0) {
        return Fail(tune.name, "the tune must fill whole patterns");
    }
    Arranger arranger(tune, totalRows);
    int row = 0;
    for (size_t i = 0; i < tune.sections.size(); ++i) {
        if (!arranger.AddSection(tune.sections[i], row, static_cast<int>(i))) return false;
        row += tune.sections[i].bars * kRowsPerBar;
    }
    // Taken before any order is appended, so it is where this tune begins and where its last row
    // jumps back to.
    const int firstOrder = static_cast<int>(module.orders.size());
    if (!arranger.AddControl(firstOrder)) return false;

    for (int first = 0; first < totalRows; first += kRowsPerPattern) {
        xm::Pattern pattern = arranger.PatternAt(first);
        // Repeated passages share one pattern.
        auto found = std::find(module.patterns.begin(), module.patterns.end(), pattern);
        if (found == module.patterns.end()) {
            module.patterns.push_back(std::move(pattern));
            // Set again because push_back may move the vector's storage and invalidate the
            // iterator. The search covers patterns of tunes added earlier, too.
            found = module.patterns.end() - 1;
        }
        module.orders.push_back(static_cast<uint8_t>(found - module.patterns.begin()));
    }
    // Orders hold pattern numbers, and the loop's jump an order number, in a single byte.
    if (module.orders.size() > 255 || module.patterns.size() > 255) {
        return Fail(tune.name, "too many orders or patterns");
    }
    return true;
}

}  // namespace datagen::music
