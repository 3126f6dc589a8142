// Every kind of fixed-function program variant builds on this GL: a variant is built the first
// time the game draws with its states, so one that does not compile would only show as a
// missing draw in some rarely seen corner of the game.

#include <vector>

#include "gl_fixture.h"
#include "platform/gfx/gl_program.h"

namespace gfxtest {
namespace {

using gfx::gl::ColorSource;
using gfx::gl::ShaderKey;
using gfx::gl::StageArg;
using gfx::gl::StageOp;

class GlVariants : public GlFixture {};

TEST_F(GlVariants, EveryStateCombinationBuilds) {
    std::vector<ShaderKey> keys;
    // The vertex side: the placement, lighting and point choices in every combination.
    for (int bits = 0; bits < (1 << 10); ++bits) {
        ShaderKey k;
        k.rhw = bits & 1;
        k.lighting = !k.rhw && (bits & 2);
        k.lightOn = k.lighting && (bits & 4);
        k.pointLight = k.lightOn && (bits & 8);
        k.localViewer = k.lightOn && (bits & 16);
        k.normalizeNormals = k.lighting && (bits & 16);
        k.points = bits & 32;
        k.pointScale = k.points && !k.rhw && (bits & 64);
        k.stage = bits & 128;
        k.pointSprite = k.points && k.stage && (bits & 256);
        k.texTransform = k.stage && (bits & 512);
        k.flat = bits & 256;
        k.remapDepth = bits & 512;
        if (k.lighting)
            for (int i = 0; i < 4; ++i)
                k.sources[i] = static_cast<ColorSource>((bits / 4 + i) % 3);
        k.colorOp = StageOp::Modulate;
        k.colorArg1 = StageArg::Texture;
        keys.push_back(k);
    }
    // The pixel side: each stage operation and argument, each alpha test, specular.
    const StageOp ops[] = {StageOp::Select1, StageOp::Select2, StageOp::Modulate};
    const StageArg args[] = {StageArg::Diffuse, StageArg::Texture, StageArg::TFactor,
                             StageArg::Specular};
    for (StageOp op : ops)
        for (StageArg a : args)
            for (StageArg b : args)
                for (StageOp alphaOp : {StageOp::Disable, op}) {
                    ShaderKey k;
                    k.stage = true;
                    k.colorOp = op;
                    k.colorArg1 = a;
                    k.colorArg2 = b;
                    k.alphaOp = alphaOp;
                    k.alphaArg1 = b;
                    k.alphaArg2 = a;
                    k.specular = a == StageArg::Specular;
                    keys.push_back(k);
                }
    for (uint8_t func = 0; func <= 7; ++func)
        for (int shading = 0; shading < 4; ++shading) {
            ShaderKey k;
            k.alphaFunc = func;
            k.specular = func % 2 == 1;
            k.flat = shading & 1;
            k.remapDepth = shading & 2;
            keys.push_back(k);
        }

    // The packed bits tell the variants apart (they key the device's programs).
    std::vector<ShaderKey> distinct;
    for (const ShaderKey& k : keys) {
        bool known = false;
        for (const ShaderKey& d : distinct) {
            ASSERT_EQ(k == d, k.Bits() == d.Bits()) << std::hex << k.Bits() << " " << d.Bits();
            known = known || k == d;
        }
        if (!known) distinct.push_back(k);
    }
    for (const ShaderKey& k : distinct) {
        std::string error;
        const GLuint program = gfx::gl::BuildProgram(k, error);
        ASSERT_NE(program, 0u) << "key " << std::hex << k.Bits() << ": " << error;
        glDeleteProgram(program);
    }
}

}  // namespace
}  // namespace gfxtest
