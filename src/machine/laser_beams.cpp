// The list of laser beams: firing, the update with the removal of one expired beam, drawing.
#include "machine/laser_beams.h"

#include "field/ball_set.h"
#include "framework/app_timer.h"
#include "framework/font.h"
#include "game/game_app.h"
#include "platform/os/message_box.h"

// Fire appends a beam only once its Init has succeeded, Update steps the beams and then drops at
// most one, and Render draws them between a set and a restore of the render states. m_BeamCount is
// kept by hand beside m_Beams, and its parity decides when a lost ball goes.
ZL_DEFINE_STATIC_OBJECT(CLaserBeamList, g_LaserBeams);

bool CLaserBeamList::Init(gfx::Device* device) {
    (void)device;
    return true;
}

bool CLaserBeamList::Fire(gfx::Device* device, float sx, float sy, float sz, float ex, float ey,
                          float ez, CBlock* target) {
    auto* beam = new CLaserBeam;
    if (!beam->Init(device, sx, sy, sz, ex, ey, ez, target, m_ColourSet)) {
        os::MessageBox("Can't create explosion", kGameTitle);
        delete beam;
        return false;
    }
    m_Beams.AppendElement(beam);
    ++m_BeamCount;
    return true;
}

void CLaserBeamList::Update(float dt) {
    for (auto* node = m_Beams.head; node != nullptr; node = node->next)
        node->element->Update(dt);
    // Runs after the steps, so a beam that has just arrived can go in this same update.
    RemoveOneExpired();
}

void CLaserBeamList::RemoveOneExpired() {
    const float now = static_cast<float>(AppTimer());
    for (auto* node = m_Beams.head; node != nullptr; node = node->next) {
        CLaserBeam& beam = *node->element;
        if (!beam.Expired(now)) continue;
        // Parity is read before the decrement: with two targetless beams alone, the first leaves
        // at count 2 without effect, the second at 1 and takes the ball.
        if (m_BeamCount % 2 != 0 && beam.m_pTarget == nullptr) g_BallSet.RemoveLostBall();
        beam.ReleaseParticles();
        m_Beams.Remove(node);
        if (m_BeamCount > 0) --m_BeamCount;
        // The node is gone, so the walk must not go on to node->next.
        return;
    }
}

bool CLaserBeamList::Render(gfx::Device* device) {
    if (device == nullptr) return true;
    SetEffectRenderStates(*device);
    device->SetTexture(0, g_Font.m_pParticleSprites[0].get());
    // A beam whose buffer cannot be filled is left out; the others are drawn.
    for (auto* node = m_Beams.head; node != nullptr; node = node->next)
        node->element->Render(*device);
    RestoreEffectRenderStates(*device);
    return true;
}

bool CLaserBeamList::Clear() {
    m_Beams.Clear();
    // Must go with the list, or the next pair would start on the wrong parity.
    m_BeamCount = 0;
    return true;
}

bool CLaserBeamList::Destroy() {
    return Clear();
}
