// The machine's model list (which also holds the scene models other drawing code takes by id)
// and its colour materials.

#include <iterator>
#include <string>
#include <vector>

#include "field/device_material.h"
#include "field/scene_models.h"
#include "machine/machine.h"

namespace {

// The colours of m_Materials, by index.
constexpr uint32_t kMaterialColours[CMachine::kMaterialCount] = {
    0xFFFFEE00, 0xFFFFD000, 0xFFFFBB00, 0xFF0044FF, 0xFF00BB00, 0xFF880000, 0xFFFF2200,
    0xFFFF2200, 0xFFFF2200, 0x88FF2200, 0xFFFFFF00, 0xFFDDDDDD, 0xFFDDDDDD, 0xFFDDDDDD,
    0xFF00FF00, 0xFF888888, 0xFFDDDDDD, 0xFFBBBBFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000,
    0xFF00FFFF, 0xFFFFDD00, 0xFF222222, 0x88FFFFFF, 0x8800FF00, 0xFFFFFF00, 0xFF0000FF,
    0xFF111111, 0x8800FFFF, 0x0000FFFF, 0xFF00FFFF, 0xFFFFFFFF, 0xFFBBFFFF,
};

constexpr uint32_t kShieldColour = 0x44000000;
// The aiming line is blended with SrcAlpha and One, so the alpha byte scales the light it adds:
// 0x88 is 136 of 255, about 53 percent.
constexpr uint32_t kAimColour = 0x88FF0000;

}  // namespace

// Fills the caller's material and also returns a separate copy, so later changes to the returned
// value do not reach out.
gfx::Material CMachine::ColorToMaterial(gfx::Material& out, uint32_t argb) {
    return ColorToMaterialSpecular(out, argb, 1.0f);
}

gfx::Material CMachine::ColorToMaterialSpecular(gfx::Material& out, uint32_t argb, float s) {
    out = field::MaterialFromArgb(argb, s);
    return out;
}

// Also restores entry 32, whose green and blue Render overwrites with m_ChargePulse while it draws
// the body.
void CMachine::InitMaterials() {
    for (int k = 0; k < kMaterialCount; ++k)
        ColorToMaterial(m_Materials[static_cast<std::size_t>(k)], kMaterialColours[k]);
    m_ShieldMaterial = field::MaterialFromArgb(kShieldColour, 1.0f);
    m_AimMaterial = field::MaterialFromArgb(kAimColour, 1.0f);
}

bool CMachine::LoadModels() {
    // Empties the list first, so a repeated call does not load on top of the earlier models.
    m_Models.DestroyAll();
    const std::vector<std::string> files(std::begin(kSceneModelFiles), std::end(kSceneModelFiles));
    const bool loaded = m_Models.LoadFiles(files, "Could't load the machine models");
    // Runs even when loading failed: the colours do not depend on the model files, and the result
    // reports the models alone.
    InitMaterials();
    return loaded;
}
