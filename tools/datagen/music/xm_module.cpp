#include "music/xm_module.h"

#include <algorithm>

namespace datagen::xm {

namespace {

class Writer {
public:
    void U8(uint32_t v) { m_Out.push_back(static_cast<char>(v & 0xFF)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    // A fixed-size text field, padded with zeros (or with `pad`).
    void Text(const std::string& s, size_t size, char pad = '\0') {
        for (size_t i = 0; i < size; ++i)
            m_Out.push_back(i < s.size() ? s[i] : pad);
    }
    void Zeros(size_t n) { m_Out.append(n, '\0'); }
    void Bytes(const std::string& s) { m_Out += s; }
    std::string Take() { return std::move(m_Out); }

private:
    std::string m_Out;
};

// Packed pattern data: each cell starts with a byte whose high bit is set and whose low five
// bits say which of note, instrument, volume, effect and parameter follow.
std::string PackPattern(const Pattern& pattern) {
    Writer w;
    for (const Cell& cell : pattern.cells) {
        uint8_t mask = 0x80;
        if (cell.note) mask |= 0x01;
        if (cell.instrument) mask |= 0x02;
        if (cell.volume) mask |= 0x04;
        if (cell.effect) mask |= 0x08;
        if (cell.param) mask |= 0x10;
        w.U8(mask);
        if (cell.note) w.U8(cell.note);
        if (cell.instrument) w.U8(cell.instrument);
        if (cell.volume) w.U8(cell.volume);
        if (cell.effect) w.U8(cell.effect);
        if (cell.param) w.U8(cell.param);
    }
    return w.Take();
}

void WriteInstrument(Writer& w, const Instrument& ins) {
    const size_t sampleCount = ins.samples.size();
    w.U32(sampleCount ? 263 : 29);  // header size, this field included
    w.Text(ins.name, 22);
    w.U8(0);  // type
    w.U16(static_cast<uint32_t>(sampleCount));
    if (sampleCount == 0) return;

    w.U32(40);  // size of each sample header
    for (uint8_t s : ins.keymap)
        w.U8(s);
    const Envelope& env = ins.volumeEnvelope;
    const size_t points = std::min<size_t>(env.points.size(), 12);
    for (size_t i = 0; i < 12; ++i) {
        w.U16(i < points ? env.points[i].tick : 0);
        w.U16(i < points ? env.points[i].value : 0);
    }
    w.Zeros(48);  // panning envelope: unused
    w.U8(static_cast<uint32_t>(points));
    w.U8(0);  // panning points
    w.U8(env.sustain >= 0 ? env.sustain : 0);
    w.U8(0);     // volume loop start
    w.U8(0);     // volume loop end
    w.Zeros(3);  // panning sustain and loop
    w.U8((points ? 1 : 0) | (points && env.sustain >= 0 ? 2 : 0));
    w.U8(0);  // panning envelope type
    w.U8(ins.vibratoType);
    w.U8(ins.vibratoSweep);
    w.U8(ins.vibratoDepth);
    w.U8(ins.vibratoRate);
    w.U16(ins.fadeout);
    w.Zeros(22);  // reserved, to the 263-byte header

    for (const Sample& s : ins.samples) {
        w.U32(static_cast<uint32_t>(s.data.size() * 2));  // lengths are in bytes
        w.U32(s.loopLength ? s.loopStart * 2 : 0);
        w.U32(s.loopLength * 2);
        w.U8(s.volume);
        w.U8(static_cast<uint8_t>(s.finetune));
        w.U8((s.loopLength ? 0x01 : 0x00) | 0x10);  // forward loop, 16-bit
        w.U8(s.panning);
        w.U8(static_cast<uint8_t>(s.relativeNote));
        w.U8(0);
        w.Text(s.name, 22);
    }
    // Sample data: each 16-bit value is stored as the difference to the one before.
    for (const Sample& s : ins.samples) {
        int16_t previous = 0;
        for (int16_t v : s.data) {
            w.U16(static_cast<uint16_t>(v - previous));
            previous = v;
        }
    }
}

}  // namespace

std::string Serialize(const Module& module) {
    Writer w;
    w.Text("Extended Module: ", 17);
    w.Text(module.name, 20);
    w.U8(0x1A);
    w.Text("zl_datagen", 20, ' ');
    w.U16(0x0104);
    w.U32(276);  // header size from this field: 20 bytes of fields and the order table
    w.U16(static_cast<uint32_t>(module.orders.size()));
    w.U16(static_cast<uint32_t>(module.restartOrder));
    w.U16(static_cast<uint32_t>(module.channels));
    w.U16(static_cast<uint32_t>(module.patterns.size()));
    w.U16(static_cast<uint32_t>(module.instruments.size()));
    w.U16(1);  // linear frequency table
    w.U16(static_cast<uint32_t>(module.speed));
    w.U16(static_cast<uint32_t>(module.bpm));
    for (size_t i = 0; i < 256; ++i)
        w.U8(i < module.orders.size() ? module.orders[i] : 0);

    for (const Pattern& pattern : module.patterns) {
        const std::string packed = PackPattern(pattern);
        w.U32(9);  // pattern header size
        w.U8(0);   // packing type
        w.U16(static_cast<uint32_t>(pattern.rows));
        w.U16(static_cast<uint32_t>(packed.size()));
        w.Bytes(packed);
    }
    for (const Instrument& ins : module.instruments)
        WriteInstrument(w, ins);
    return w.Take();
}

}  // namespace datagen::xm
