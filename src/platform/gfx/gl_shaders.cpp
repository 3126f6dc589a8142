/*
 * Holds the GLSL source text of the two stages that imitate the fixed-function pipeline; nothing
 * is compiled here. The vertex stage turns a vertex into a clip position, two colours and a
 * texture coordinate, lighting it or expanding it into a point quad on the way. The fragment stage
 * takes these, runs one texture stage, adds the specular colour and applies the alpha test. Both
 * stages take their settings from the same uniform block, so a change of state needs new block
 * contents, not another program.
 */
#include "platform/gfx/gl_shaders.h"

namespace gfx::gl {

// The block's member order and types must match FixedUniforms in gl_shaders.h, since no compiler
// compares the two and a mismatch would silently shift every later value. With only mat4, vec4 and
// ivec4 members std140 adds no padding: the four matrices take 256 bytes, so u_matDiffuse starts
// at byte 256, and the fifteen vec4 after them put u_light at byte 496. Keeping the text in one
// macro gives both stages the identical declaration that linking requires.
#define ZL_FIXED_BLOCK                                                         \
    "layout(std140) uniform Fixed {\n"                                         \
    "  mat4 u_wvp; mat4 u_worldView; mat4 u_normalMatrix; mat4 u_texMatrix;\n" \
    "  vec4 u_matDiffuse, u_matAmbient, u_matSpecular, u_matEmissive;\n"       \
    "  vec4 u_lightDiffuse, u_lightSpecular, u_lightAmbient;\n"                \
    "  vec4 u_lightPos; vec4 u_lightAtten; vec4 u_globalAmbient;\n"            \
    "  vec4 u_textureFactor; vec4 u_pointSize; vec4 u_pointScale;\n"           \
    "  vec4 u_viewport; vec4 u_misc;\n"                                        \
    "  ivec4 u_light; ivec4 u_sources; ivec4 u_geometry;\n"                    \
    "  ivec4 u_stageA; ivec4 u_stageB; ivec4 u_pixel; ivec4 u_shading;\n"      \
    "};\n"

const char* const kVertexShader = "#version 330 core\n" ZL_FIXED_BLOCK
                                  R"(
layout(location = 0) in vec4 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_pointSize;
layout(location = 3) in vec4 a_diffuse;
layout(location = 4) in vec4 a_specular;
layout(location = 5) in vec2 a_texCoord;
layout(location = 6) in vec2 a_corner;

out vec4 v_diffuse;
out vec4 v_specular;
flat out vec4 v_diffuseFlat;
flat out vec4 v_specularFlat;
out vec2 v_texCoord;

vec4 Source(int which, vec4 material) {
    if (which == 1) return a_diffuse;
    if (which == 2) return a_specular;
    return material;
}

void Light(vec3 eye, out vec4 diffuse, out vec4 specular) {
    vec4 cd = Source(u_sources.x, u_matDiffuse);
    vec4 ca = Source(u_sources.y, u_matAmbient);
    vec4 cs = Source(u_sources.z, u_matSpecular);
    vec4 ce = Source(u_sources.w, u_matEmissive);
    vec3 n = mat3(u_normalMatrix) * a_normal;
    if (u_light.z != 0 && dot(n, n) > 0.0) n = normalize(n);
    vec3 ambient = u_globalAmbient.rgb;
    vec3 lit = vec3(0.0);
    vec3 shine = vec3(0.0);
    if (u_light.y != 0) {
        vec3 l;
        float atten = 1.0;
        if (u_lightPos.w != 0.0) {
            vec3 toLight = u_lightPos.xyz - eye;
            float d = length(toLight);
            l = d > 0.0 ? toLight / d : vec3(0.0);
            float denom = u_lightAtten.x + u_lightAtten.y * d + u_lightAtten.z * d * d;
            atten = d > u_lightAtten.w ? 0.0 : (denom > 0.0 ? 1.0 / denom : 1.0);
        } else {
            l = u_lightPos.xyz;
        }
        ambient += atten * u_lightAmbient.rgb;
        float ndl = dot(n, l);
        if (ndl > 0.0) {
            lit = u_lightDiffuse.rgb * ndl * atten;
            vec3 v = u_light.w != 0 ? -normalize(eye) : vec3(0.0, 0.0, -1.0);
            vec3 h = normalize(l + v);
            float ndh = dot(n, h);
            if (ndh > 0.0) {
                float power = u_misc.x;
                float f = power > 0.0 ? pow(ndh, power) : 1.0;
                shine = u_lightSpecular.rgb * f * atten;
            }
        }
    }
    diffuse = clamp(vec4(ce.rgb + ca.rgb * ambient + cd.rgb * lit, cd.a), 0.0, 1.0);
    specular = clamp(vec4(cs.rgb * shine, 0.0), 0.0, 1.0);
}

void main() {
    vec4 diffuse = a_diffuse;
    vec4 specular = a_specular;
    vec2 tex = a_texCoord;
    vec4 clip;
    vec3 eye = vec3(0.0);
    if (u_geometry.x != 0) {
        // Screen pixels from the top-left corner, depth and 1 / w.
        float w = a_position.w != 0.0 ? 1.0 / a_position.w : 1.0;
        vec2 ndc = vec2(a_position.x / u_viewport.x * 2.0 - 1.0,
                        1.0 - a_position.y / u_viewport.y * 2.0);
        clip = vec4(ndc * w, a_position.z * w, w);
    } else {
        vec4 p = vec4(a_position.xyz, 1.0);
        eye = (u_worldView * p).xyz;
        clip = u_wvp * p;
        if (u_light.x != 0) Light(eye, diffuse, specular);
    }
    if (u_geometry.z != 0) {
        float size = a_pointSize;
        if (u_geometry.w != 0) {
            float d = length(eye);
            float q = u_pointScale.x + u_pointScale.y * d + u_pointScale.z * d * d;
            size = q > 0.0 ? u_viewport.y * size * sqrt(1.0 / q) : u_pointSize.z;
        }
        size = clamp(size, u_pointSize.y, u_pointSize.z);
        if (clip.z < 0.0 || clip.z > clip.w) {
            clip = vec4(2.0, 2.0, 2.0, 1.0);  // the centre is clipped: no point
        } else {
            clip.x += a_corner.x * size * 2.0 / u_viewport.x * clip.w;
            clip.y -= a_corner.y * size * 2.0 / u_viewport.y * clip.w;
        }
        if (u_stageA.x != 0) tex = a_corner + vec2(0.5);
    }
    if (u_geometry.y != 0) tex = (u_texMatrix * vec4(tex, 1.0, 0.0)).xy;
    // Direct3D 9 puts pixel centres on whole coordinates.
    clip.x += clip.w / u_viewport.x;
    clip.y -= clip.w / u_viewport.y;
    if (u_misc.y != 0.0) clip.z = clip.z * 2.0 - clip.w;
    gl_Position = clip;
    v_diffuse = diffuse;
    v_specular = specular;
    v_diffuseFlat = diffuse;
    v_specularFlat = specular;
    v_texCoord = tex;
}
)";

// Without a bound texture the whole stage is skipped, even for operations that would not sample,
// and the diffuse colour passes on. A disabled alpha operation keeps the diffuse alpha while the
// colour operation still applies. Operations other than the two selects multiply, and compare
// functions outside 1 to 7 pass. Specular is added to rgb only and capped at 1, so it can't affect
// the alpha test. That test works on rounded integers: alpha 0.5 becomes int(127.5 + 0.5) = 128,
// which passes function 5 (greater) against 127.
const char* const kFragmentShader = "#version 330 core\n" ZL_FIXED_BLOCK
                                    R"(
uniform sampler2D u_texture;
in vec4 v_diffuse;
in vec4 v_specular;
flat in vec4 v_diffuseFlat;
flat in vec4 v_specularFlat;
in vec2 v_texCoord;
out vec4 o_color;

const int OP_DISABLE = 1, OP_SELECT1 = 2, OP_SELECT2 = 3, OP_MODULATE = 4;
const int ARG_DIFFUSE = 0, ARG_CURRENT = 1, ARG_TEXTURE = 2, ARG_TFACTOR = 3, ARG_SPECULAR = 4;

vec4 Arg(int arg, vec4 diffuse, vec4 specular, vec4 texel) {
    if (arg == ARG_TEXTURE) return texel;
    if (arg == ARG_TFACTOR) return u_textureFactor;
    if (arg == ARG_SPECULAR) return specular;
    return diffuse;  // DIFFUSE, and CURRENT on the first stage
}

vec4 Op(int op, vec4 a, vec4 b) {
    if (op == OP_SELECT1) return a;
    if (op == OP_SELECT2) return b;
    return a * b;
}

bool Compare(int func, int a, int ref) {
    if (func == 1) return false;
    if (func == 2) return a < ref;
    if (func == 3) return a == ref;
    if (func == 4) return a <= ref;
    if (func == 5) return a > ref;
    if (func == 6) return a != ref;
    if (func == 7) return a >= ref;
    return true;
}

void main() {
    vec4 diffuse = u_shading.x != 0 ? v_diffuseFlat : v_diffuse;
    vec4 specular = u_shading.x != 0 ? v_specularFlat : v_specular;
    vec4 color = diffuse;
    int colorOp = u_stageA.y;
    if (colorOp != OP_DISABLE && u_stageB.w != 0) {
        vec4 texel = texture(u_texture, v_texCoord);
        color.rgb = Op(colorOp, Arg(u_stageA.z, diffuse, specular, texel),
                       Arg(u_stageA.w, diffuse, specular, texel)).rgb;
        int alphaOp = u_stageB.x;
        if (alphaOp != OP_DISABLE)
            color.a = Op(alphaOp, Arg(u_stageB.y, diffuse, specular, texel),
                         Arg(u_stageB.z, diffuse, specular, texel)).a;
    }
    if (u_pixel.x != 0) color.rgb = min(color.rgb + specular.rgb, vec3(1.0));
    if (u_pixel.y != 0 && !Compare(u_pixel.z, int(color.a * 255.0 + 0.5), u_pixel.w)) discard;
    o_color = color;
}
)";

#undef ZL_FIXED_BLOCK

}  // namespace gfx::gl
