/*
 * Writes the GLSL text of one program variant from a key of render states. Both stages start with
 * the same header (version, interpolation qualifier, uniform block), then take the key's states as
 * preprocessor defines, then a fixed body that tests those defines. Texture stage operations and
 * the alpha test become expressions in the defines, so the body holds no run-time switch for them.
 * The packed form of the key is made here too, and a state that changes the text has to be part of
 * both.
 */
#include "platform/gfx/gl_shaders.h"

namespace gfx::gl {

namespace {

// The members stand in the order of FixedUniforms, whose bytes fill this block, so a change to one
// needs the same change in the other. With only 16-byte vectors and a matrix of four, std140 adds
// no padding: u_proj takes bytes 0 to 63, u_lightDiffuse starts at 64, u_lightPos at 112 and
// u_alphaRef at 224.
const char* const kFixedBlock = R"(
layout(std140) uniform Fixed {
  mat4 u_proj;
  vec4 u_lightDiffuse, u_lightSpecular, u_lightAmbient;
  vec4 u_lightPos; vec4 u_lightAtten; vec4 u_globalAmbient;
  vec4 u_textureFactor; vec4 u_pointSize; vec4 u_pointScale;
  vec4 u_viewport; ivec4 u_alphaRef;
};
)";

// The vertex stage; the defines before it choose the variant.
const char* const kVertexBody = R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_pointSize;
layout(location = 3) in vec4 a_diffuse;
layout(location = 4) in vec4 a_specular;
layout(location = 5) in vec2 a_texCoord;
layout(location = 6) in vec2 a_corner;
// The instance's own values (InstanceAttributes).
layout(location = 7) in mat4 a_worldView;
layout(location = 11) in vec4 a_matDiffuse;
layout(location = 12) in vec4 a_matAmbient;
layout(location = 13) in vec4 a_matSpecular;
layout(location = 14) in vec4 a_matEmissive;
layout(location = 15) in vec4 a_texMatrix;

INTERPOLATION out vec4 v_diffuse;
INTERPOLATION out vec4 v_specular;
out vec2 v_texCoord;

#if LIGHTING
// The inverse transpose of `m`, as the cofactors over the determinant (identity when singular).
mat3 NormalMatrix(mat3 m) {
    vec3 c0 = cross(m[1], m[2]);
    vec3 c1 = cross(m[2], m[0]);
    vec3 c2 = cross(m[0], m[1]);
    float det = dot(m[0], c0);
    return det != 0.0 ? mat3(c0, c1, c2) * (1.0 / det) : mat3(1.0);
}

vec4 Source(int which, vec4 material) {
    if (which == 1) return a_diffuse;
    if (which == 2) return a_specular;
    return material;
}

void Light(vec3 eye, mat3 normalMatrix, out vec4 diffuse, out vec4 specular) {
    vec4 cd = Source(SRC_DIFFUSE, a_matDiffuse);
    vec4 ca = Source(SRC_AMBIENT, a_matAmbient);
    vec4 cs = Source(SRC_SPECULAR, a_matSpecular);
    vec4 ce = Source(SRC_EMISSIVE, a_matEmissive);
    vec3 n = normalMatrix * a_normal;
#if NORMALIZE
    if (dot(n, n) > 0.0) n = normalize(n);
#endif
    vec3 ambient = u_globalAmbient.rgb;
    vec3 lit = vec3(0.0);
    vec3 shine = vec3(0.0);
#if LIGHT_ON
    vec3 l;
    float atten = 1.0;
#if POINT_LIGHT
    vec3 toLight = u_lightPos.xyz - eye;
    float d = length(toLight);
    l = d > 0.0 ? toLight / d : vec3(0.0);
    float denom = u_lightAtten.x + u_lightAtten.y * d + u_lightAtten.z * d * d;
    atten = d > u_lightAtten.w ? 0.0 : (denom > 0.0 ? 1.0 / denom : 1.0);
#else
    l = u_lightPos.xyz;
#endif
    ambient += atten * u_lightAmbient.rgb;
    float ndl = dot(n, l);
    if (ndl > 0.0) {
        lit = u_lightDiffuse.rgb * ndl * atten;
#if LOCAL_VIEWER
        vec3 v = -normalize(eye);
#else
        vec3 v = vec3(0.0, 0.0, -1.0);
#endif
        vec3 h = normalize(l + v);
        float ndh = dot(n, h);
        if (ndh > 0.0) {
            float power = a_matEmissive.w;
            float f = power > 0.0 ? pow(ndh, power) : 1.0;
            shine = u_lightSpecular.rgb * f * atten;
        }
    }
#endif
    diffuse = clamp(vec4(ce.rgb + ca.rgb * ambient + cd.rgb * lit, cd.a), 0.0, 1.0);
    specular = clamp(vec4(cs.rgb * shine, 0.0), 0.0, 1.0);
}
#endif

void main() {
    vec4 diffuse = a_diffuse;
    vec4 specular = a_specular;
    vec2 tex = a_texCoord;
    vec4 clip;
    vec3 eye = vec3(0.0);
#if RHW
    // Screen pixels from the top-left corner, depth and 1 / w.
    float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
    vec2 ndc = vec2(a_position.x / u_viewport.x * 2.0 - 1.0,
                    1.0 - a_position.y / u_viewport.y * 2.0);
    clip = vec4(ndc * w, a_position.z * w, w);
#else
    // Every variant places a vertex the same way, so passes over the same geometry meet.
    vec4 view = a_worldView * vec4(a_position.xyz, 1.0);
    eye = view.xyz;
    clip = u_proj * view;
#if LIGHTING
    Light(eye, NormalMatrix(mat3(a_worldView)), diffuse, specular);
#endif
#endif
#if POINTS
    float size = a_pointSize;
#if POINT_SCALE
    float d = length(eye);
    float q = u_pointScale.x + u_pointScale.y * d + u_pointScale.z * d * d;
    size = q > 0.0 ? u_viewport.y * size * sqrt(1.0 / q) : u_pointSize.z;
#endif
    size = clamp(size, u_pointSize.y, u_pointSize.z);
    if (clip.z < 0.0 || clip.z > clip.w) {
        clip = vec4(2.0, 2.0, 2.0, 1.0);  // the centre is clipped: no point
    } else {
        clip.x += a_corner.x * size * 2.0 / u_viewport.x * clip.w;
        clip.y -= a_corner.y * size * 2.0 / u_viewport.y * clip.w;
    }
#if POINT_SPRITE
    tex = a_corner + vec2(0.5);
#endif
#endif
#if TEX_TRANSFORM
    tex = a_texMatrix.xy * tex.x + a_texMatrix.zw * tex.y + vec2(a_matAmbient.w, a_matSpecular.w);
#endif
    // Direct3D 9 puts pixel centres on whole coordinates.
    clip.x += clip.w / u_viewport.x;
    clip.y -= clip.w / u_viewport.y;
#if REMAP_DEPTH
    clip.z = clip.z * 2.0 - clip.w;
#endif
    gl_Position = clip;
    v_diffuse = diffuse;
    v_specular = specular;
    v_texCoord = tex;
}
)";

// COLOR_RESULT, ALPHA_RESULT and ALPHA_PASSES are whole expressions pasted in here, and they name
// this main's locals. The brackets around them matter: with `texel * diffuse` the .rgb must apply
// to the product, not to `diffuse` alone. Without ALPHA_RESULT the alpha stays the interpolated
// diffuse one. The alpha test reads the colour after the stage has run, and specular changes only
// rgb, so it has no say in that test.
const char* const kFragmentBody = R"(
uniform sampler2D u_texture;
INTERPOLATION in vec4 v_diffuse;
INTERPOLATION in vec4 v_specular;
in vec2 v_texCoord;
out vec4 o_color;

void main() {
    vec4 diffuse = v_diffuse;
    vec4 specular = v_specular;
    vec4 color = diffuse;
#if STAGE
    vec4 texel = texture(u_texture, v_texCoord);
    color.rgb = (COLOR_RESULT).rgb;
#ifdef ALPHA_RESULT
    color.a = (ALPHA_RESULT).a;
#endif
#endif
#if SPECULAR
    color.rgb = min(color.rgb + specular.rgb, vec3(1.0));
#endif
#ifdef ALPHA_PASSES
    if (!(ALPHA_PASSES)) discard;
#endif
    o_color = color;
}
)";

// Takes the key's bools as well, which become 0 or 1: a set `lighting` gives "#define LIGHTING 1".
void Define(std::string& s, const char* name, int value) {
    s += "#define ";
    s += name;
    s += ' ';
    s += std::to_string(value);
    s += '\n';
}

// String literals land here too, since a pointer does not convert to the int overload.
void Define(std::string& s, const char* name, const std::string& value) {
    s += "#define ";
    s += name;
    s += ' ';
    s += value;
    s += '\n';
}

// What both stages begin with. GLSL wants #version ahead of all other code, so nothing may be put
// before this text.
std::string Header(const ShaderKey& key) {
    std::string s = "#version 330 core\n";
    // Both stages get the qualifier from this one place, so the vertex outputs and the fragment
    // inputs agree on it.
    Define(s, "INTERPOLATION", key.flat ? "flat" : "");
    s += kFixedBlock;
    return s;
}

// The GLSL name that holds an argument's value: a local of the fragment body's main, or a member
// of the uniform block. Renaming one there means renaming it here.
const char* ArgText(StageArg a) {
    switch (a) {
        case StageArg::Texture:
            return "texel";
        case StageArg::TFactor:
            return "u_textureFactor";
        case StageArg::Specular:
            return "specular";
        case StageArg::Diffuse:
            break;
    }
    return "diffuse";
}

// Select1 and Select2 give one argument unchanged; everything else becomes a product, so Modulate
// of Texture and Diffuse is "texel * diffuse". Disable has no text of its own and must be sorted
// out by the caller.
std::string OpText(StageOp op, StageArg a, StageArg b) {
    if (op == StageOp::Select1) return ArgText(a);
    if (op == StageOp::Select2) return ArgText(b);
    return std::string(ArgText(a)) + " * " + ArgText(b);
}

// The alpha test as a condition on `a` (the 0..255 alpha); empty when every pixel passes.
std::string AlphaPasses(uint8_t func) {
    // Indexed by the key's alphaFunc, 1 to 7; entry 0 only fills the place of "no test".
    const char* const kCompare[] = {nullptr, "false", "<", "==", "<=", ">", "!=", ">="};
    if (func == 0 || func >= 8) return {};
    // Rounds to the nearest step of 0..255 so the comparison with the integer reference is exact:
    // an alpha of 0.5 gives 127.5 + 0.5, thus 128. With func 5 and a reference of 128 the test
    // `128 > 128` fails and the pixel is discarded; with func 7 it passes.
    const std::string a = "int(color.a * 255.0 + 0.5)";
    // Nothing passes, so the bare constant does and neither the alpha nor the reference is read.
    if (func == 1) return "false";
    return a + ' ' + kCompare[func] + " u_alphaRef.x";
}

}  // namespace

// Each field gets bits of its own, so two keys have the same word only when they are equal. The
// fields take 38 of the 64 bits; a state added to the key needs a `put` here, or variants that
// differ in it would share a word.
uint64_t ShaderKey::Bits() const {
    uint64_t bits = 0;
    int shift = 0;
    // Appends `value` above the bits already used. It does not mask, so a value must fit its width
    // or it would run into the next field. The 64-bit parameter keeps shifts beyond bit 31 valid.
    auto put = [&](uint64_t value, int width) {
        bits |= value << shift;
        shift += width;
    };
    put(rhw, 1);
    put(lighting, 1);
    put(lightOn, 1);
    put(pointLight, 1);
    put(normalizeNormals, 1);
    put(localViewer, 1);
    // Two bits hold the three colour sources; the four entries fill bits 6 to 13.
    for (ColorSource c : sources)
        put(static_cast<uint64_t>(c), 2);
    put(texTransform, 1);
    put(points, 1);
    put(pointScale, 1);
    put(pointSprite, 1);
    put(stage, 1);
    // Stage operations and arguments have four values each, which two bits just hold. This one
    // starts at bit 19, so Modulate (3) adds 3 << 19.
    put(static_cast<uint64_t>(colorOp), 2);
    put(static_cast<uint64_t>(colorArg1), 2);
    put(static_cast<uint64_t>(colorArg2), 2);
    put(static_cast<uint64_t>(alphaOp), 2);
    put(static_cast<uint64_t>(alphaArg1), 2);
    put(static_cast<uint64_t>(alphaArg2), 2);
    put(specular, 1);
    // Four bits, 32 to 35, for the values 0 to 8 and a little room.
    put(alphaFunc, 4);
    put(flat, 1);
    put(remapDepth, 1);
    return bits;
}

// Defines every switch, the ones that are off included, because GLSL does not take an unknown name
// in an #if as 0 the way C does. The defines must come before the body that tests them.
std::string VertexShaderSource(const ShaderKey& key) {
    std::string s = Header(key);
    Define(s, "RHW", key.rhw);
    Define(s, "LIGHTING", key.lighting);
    Define(s, "LIGHT_ON", key.lightOn);
    Define(s, "POINT_LIGHT", key.pointLight);
    Define(s, "NORMALIZE", key.normalizeNormals);
    Define(s, "LOCAL_VIEWER", key.localViewer);
    // The numbers are the ColorSource values, which the body's Source() compares with 1 (vertex
    // diffuse) and 2 (vertex specular), taking the material for the rest. Reordering the enum
    // would change the colours without a compile error.
    Define(s, "SRC_DIFFUSE", static_cast<int>(key.sources[0]));
    Define(s, "SRC_AMBIENT", static_cast<int>(key.sources[1]));
    Define(s, "SRC_SPECULAR", static_cast<int>(key.sources[2]));
    Define(s, "SRC_EMISSIVE", static_cast<int>(key.sources[3]));
    Define(s, "TEX_TRANSFORM", key.texTransform);
    Define(s, "POINTS", key.points);
    Define(s, "POINT_SCALE", key.pointScale);
    Define(s, "POINT_SPRITE", key.pointSprite);
    // When set, the body turns clip z into z * 2 - w as its last step on the position: a depth of
    // 0.25 at w = 1 becomes -0.5. The point clipping before it still works on the 0..w range.
    Define(s, "REMAP_DEPTH", key.remapDepth);
    s += kVertexBody;
    return s;
}

// Unlike the vertex stage, some defines here are left out on purpose, as the body asks with #ifdef
// whether they exist.
std::string FragmentShaderSource(const ShaderKey& key) {
    std::string s = Header(key);
    Define(s, "STAGE", key.stage);
    // With the stage off the body's #if STAGE drops the code that names COLOR_RESULT, so it needs
    // no definition.
    if (key.stage) {
        Define(s, "COLOR_RESULT", OpText(key.colorOp, key.colorArg1, key.colorArg2));
        // A disabled alpha operation must leave ALPHA_RESULT undefined: defined even as a product,
        // it would replace the diffuse alpha.
        if (key.alphaOp != StageOp::Disable)
            Define(s, "ALPHA_RESULT", OpText(key.alphaOp, key.alphaArg1, key.alphaArg2));
    }
    Define(s, "SPECULAR", key.specular);
    const std::string passes = AlphaPasses(key.alphaFunc);
    // Leaving the define out removes the discard from the shader altogether, not just its effect.
    if (!passes.empty()) Define(s, "ALPHA_PASSES", passes);
    s += kFragmentBody;
    return s;
}

}  // namespace gfx::gl
