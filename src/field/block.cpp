/*
 * Builds a block's materials from its colours and its switch state; they are stored results, so a
 * change of m_Active shows only after SetSwitchMaterial is called again.
 */
#include "field/block.h"

#include "field/device_material.h"

namespace {
// The box block's parachute colours: white, blue, red, dark grey.
constexpr uint32_t kBoxColours[4] = {0xFFFFFFFF, 0xFF0000FF, 0xFFFF0000, 0xFF111111};
}  // namespace

CBlock::CBlock() {
    SetColourMaterial(m_Colour);
    SetSwitchMaterial();
    ResetBoxMaterials();
}

// Leaves m_Colour as it was, so the block's stored colour and its material can differ until
// SetColour sets both.
void CBlock::SetColourMaterial(uint32_t argb) {
    m_Material = field::MaterialFromArgb(argb, 0.15f);
}

void CBlock::SetColour(uint32_t argb) {
    m_Colour = argb;
    SetColourMaterial(argb);
}

void CBlock::SetSwitchMaterial() {
    const float on = m_Active != 0 ? 1.0f : 0.0f;
    m_SwitchMaterial = gfx::Material{};
    m_SwitchMaterial.Diffuse = {1.0f - on, on, 0.0f, 1.0f};
    m_SwitchMaterial.Ambient = m_SwitchMaterial.Diffuse;
    m_SwitchMaterial.Specular = {1.0f, 1.0f, 1.0f, 0.0f};
    m_SwitchMaterial.Power = 100.0f;
}

void CBlock::ResetBoxMaterials() {
    for (int i = 0; i < 4; ++i)
        m_BoxMaterials[i] = field::MaterialFromArgb(kBoxColours[i], 1.0f);
}
