// The flight of the machine's flying objects (step 10 of the machine's update): movement, the
// objects that leave through the walls, each type's own rule (the mills' turn, the bomber's
// bombs, the bombs' blast, the wave, the ion beam, the plane's parachute boxes), the mixers they
// kill and the blocks they hit, the removal of the dead ones, and the machine's own effects that
// follow them (trails, exhausts and the gun smoke).

#include <cmath>

#include "editor/editor.h"
#include "effects/debris.h"
#include "effects/effects_scene.h"
#include "effects/explosion_manager.h"
#include "field/block_field.h"
#include "field/block_style.h"
#include "field/collision.h"
#include "field/collision_views.h"
#include "field/field.h"
#include "field/vector_ops.h"
#include "framework/audio.h"
#include "framework/font.h"
#include "machine/machine.h"
#include "machine/mixer_manager.h"
#include "platform/os/clock.h"
#include "platform/os/crt_rand.h"

namespace {

constexpr int kSoundBulletGone = 0;
constexpr int kSoundMixerKilled = 1;
constexpr int kSoundBlast = 21;
constexpr uint32_t kBlastColour = 0xFFFF4400;
constexpr float kFarAway = 350.0f;    // bombers and planes die beyond this distance
constexpr float kMillGone = -141.0f;  // mills die below this y
constexpr int kBoxLayer = 12;         // the plane's boxes start in this layer
constexpr int kMaxBoxes = 2;

float Length(const math::Vec3& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

float SignOf(float v) {
    return v < 0.0f ? -1.0f : 1.0f;
}

// Bombers and planes only count as inside while the whole body is within the walls (the bottom
// by its full size).
bool InsideField(const CFlyingObject& o, float w, float h) {
    const float x = o.m_Position[0], y = o.m_Position[1], s = o.m_Size;
    return x + s / 2.0f < w && x - s / 2.0f > -w && y + s / 2.0f < h && y - s > -h;
}

// The bomber's heading for its bombs, from the climb of its direction.
float BomberHeading(const math::Vec3& d) {
    const float r = std::asin(std::clamp(d[1], -1.0f, 1.0f));
    const float halfPi = CMachine::kPi / 2.0f;
    if (d[1] > 0.0f && d[0] > 0.0f) return r - halfPi;
    if (d[1] > 0.0f && d[0] < 0.0f) return r + halfPi;
    if (d[1] < 0.0f && d[0] > 0.0f) return r + halfPi;
    if (d[1] < 0.0f && d[0] < 0.0f) return -r - halfPi;
    return 0.0f;
}

// The class of each bonus kind in a parachute box's draw: 0 kept half the time, 1 a quarter,
// 3 a tenth, 5 always, 2 never, 4 turns into the machine gun.
constexpr int kBoxBonusClass[29] = {0, 1, 5, 5, 0, 0, 2, 1, 5, 2, 5, 2, 0, 3, 0,
                                    5, 5, 5, 5, 4, 2, 2, 5, 5, 5, 2, 5, 5, 2};
constexpr int kBonusMachineGun = 4;

}  // namespace

int32_t CMachine::ChooseBoxBonus() {
    uint32_t seed = os::TimeGetTime();
    os::Srand(seed);
    for (uint32_t tries = 1;; ++tries) {
        const int kind = os::Rand() % 29;
        const int r = os::Rand() % 1000;
        switch (kBoxBonusClass[kind]) {
            case 0:
                if (r < 500) return kind;
                break;
            case 1:
                if (r < 250) return kind;
                break;
            case 3:
                if (r < 100) return kind;
                break;
            case 4:
                return kBonusMachineGun;
            case 5:
                return kind;
            default:
                break;
        }
        // A new seed for the next draw. The seed is the clock times the tries; when that gives
        // the seed of the last draw again (a clock at 0) the draws go on from where they are,
        // or the same rejected kind would come back for ever.
        const uint32_t next = os::TimeGetTime() * (tries + 1);
        if (next != seed) {
            seed = next;
            os::Srand(seed);
        }
    }
}

void CMachine::DropParachuteBox(const CFlyingObject& plane) {
    const float w = g_Field.m_HalfWidth, h = g_Field.m_HalfHeight, border = g_Field.m_Border;
    CBlock* box = g_GameBlockField.AddBlock(0.0f, 0.0f, 0.0f);
    const int column = static_cast<int>((w + plane.m_Position[0] - border) / 12.0f);
    const int row = static_cast<int>((h - plane.m_Position[1] - border) / 6.0f);
    box->m_Cell = {static_cast<float>(column), static_cast<float>(row),
                   static_cast<float>(kBoxLayer)};
    box->m_Style = STYLE_BOX;
    box->m_Kind = BLOCK_KIND_BOX;
    box->m_TextureWord = 0;
    box->m_TexCell[0] = 4;
    box->m_TexCell[1] = 7;
    box->m_Scale = 0.25f;  // it grows to full size while it falls
    box->m_FallSpeed = 18.0f;
    box->ResetBoxMaterials();
    box->m_ParachuteFade = 1.0f;
    for (gfx::Material& m : box->m_BoxMaterials) {
        m.Diffuse.a = 1.0f;
        m.Ambient.a = 1.0f;
    }
    box->m_HopCount = 3;
    box->m_HopsLeft = -2;  // not yet landed
    box->m_HopHeight = 0.0f;
    box->m_HopDir = {0.0f, 0.0f, -1.0f};
    box->m_Rotation = {0.0f, 0.0f, 0.0f};
    box->m_HalfSize = {6.0f, 6.0f, 6.0f};  // one column, two rows, two layers
    box->SetColour(CBlock::kWhite);
    box->m_Position = {12.0f * static_cast<float>(column) - w + border + 6.0f,
                       h - border - 3.0f - 6.0f * static_cast<float>(row),
                       -6.0f * static_cast<float>(kBoxLayer)};
    for (int r = 0; r < 2; ++r)
        for (int l = 0; l < 2; ++l)
            g_GameBlockField.SetGridCell(column, row + r, kBoxLayer + l,
                                         CBlockField::kCellOccupied);
    box->m_Bonus = ChooseBoxBonus();
    g_GameBlockField.RefileBlock(*box);
}

void CMachine::UpdateFlyingObjects(float dt) {
    m_PropellerAngle += 8.0f * dt;
    m_BomberFlying = 0;
    m_MissileFlying = 0;
    m_IonBeamFlying = 0;

    const float w = g_Field.m_HalfWidth, h = g_Field.m_HalfHeight;
    const float rows = static_cast<float>(g_Editor.m_Rows);
    int died = 0;
    int killedMixers = 0;
    // The gun smoke of a dead shell: the alive shells are counted in list order until the first
    // shell dies on a mixer or a block (or a mill or a bomber dies far away).
    int shellsCounted = 0;
    bool smokeEvent = false;
    const auto kill = [&died](CFlyingObject& o) {
        if (o.m_Alive == 0) return;
        o.m_Alive = 0;
        ++died;
    };

    for (auto* node = m_FlyingObjects.head; node != nullptr; node = node->next) {
        CFlyingObject& o = *node->element;
        if (o.m_Alive == 0) continue;
        if (o.m_Type == FLYING_SHELL && !smokeEvent) ++shellsCounted;

        // 1. Presence.
        if (o.m_Type == FLYING_BOMBER) m_BomberFlying = 1;
        if (o.m_Type == FLYING_MISSILE) m_MissileFlying = 1;
        if (o.m_Type == FLYING_ION_BEAM) m_IonBeamFlying = 1;

        // 2. Movement.
        for (int i = 0; i < 3; ++i)
            o.m_Position[i] += o.m_Direction[i] * o.m_Speed * dt;
        o.m_Age += dt;
        math::Vec3& p = o.m_Position;

        // 3. Missiles, shells, bullets and the wave end at the walls.
        const bool stopsAtWalls = o.m_Type == FLYING_MISSILE || o.m_Type == FLYING_SHELL ||
                                  o.m_Type == FLYING_BULLET || o.m_Type == FLYING_WAVE;
        if (stopsAtWalls && (p[1] > h - o.m_Size || p[0] > w - o.m_Size || p[0] < o.m_Size - w)) {
            kill(o);
            g_Audio.Play(o.m_Type == FLYING_BULLET ? kSoundBulletGone : kSoundBlast, false, true);
            if (o.m_Type != FLYING_WAVE)
                g_Explosions.Create(EffectsDevice(), p[0], p[1], p[2], kBlastColour, 0, 0);
            if (o.m_Type == FLYING_BULLET)
                g_Debris.Spawn(EffectsDevice(), p[0], p[1], p[2], kBlastColour, 0, 0, 0, 2);
            else if (o.m_Type != FLYING_WAVE)
                g_Debris.Spawn(EffectsDevice(), p[0], p[1], p[2], 0xFFBBFFFF, 0, 0, 0, 3);
        }

        // 4. The type's own rule.
        switch (o.m_Type) {
            case FLYING_MILL: {
                if (p[1] > 0.8f * h) {
                    const math::Vec3 d = o.m_Direction;
                    const float turn = 1.85f * dt * o.m_Side;
                    o.m_Direction =
                        field::Normalised({d[0] + d[1] * turn, d[1] - d[0] * turn, d[2]});
                }
                if (p[1] < kMillGone) {
                    kill(o);
                    smokeEvent = true;
                }
                break;
            }
            case FLYING_BOMBER: {
                if (Length(p) > kFarAway) {
                    kill(o);
                    smokeEvent = true;
                    break;
                }
                o.m_Side = SignOf(o.m_Direction[0]);
                if (InsideField(o, w, h)) {
                    o.m_DropTimer += dt;
                    if (o.m_DropTimer > 0.45f) {
                        o.m_DropTimer = 0.0f;
                        // Spawn appends behind this node; the bomb flies from this step on.
                        Spawn(BomberHeading(o.m_Direction), 0.0f, 1.0f, p[0], p[1], p[2] + 6.0f,
                              FLYING_BOMB);
                    }
                }
                break;
            }
            case FLYING_BOMB: {
                o.m_BombScale = std::min(o.m_BombScale + 2.0f * dt, 1.0f);
                if (p[2] >= -1.0f) {
                    // It has reached the play layer.
                    kill(o);
                    g_Audio.Play(kSoundBlast, false, true);
                    g_Explosions.Create(EffectsDevice(), p[0], p[1], p[2], kBlastColour, 0, 0);
                    g_Explosions.Create(EffectsDevice(), p[0], p[1], p[2], 0xFF00FFFF, 1, 2);
                    g_Debris.Spawn(EffectsDevice(), p[0], p[1], p[2], 0xFFFFAA00, 0, 0, 0, 4);
                }
                break;
            }
            case FLYING_WAVE: {
                CFont::PingPong(o.m_PulseADirection, 0.0f, 0.7f, 3.5f, o.m_PulseA, dt);
                o.m_Speed += 1000.0f * dt;
                if (m_Position[1] + 20.0f <= p[1] && o.m_PulseA <= 0.01f) {
                    if (o.m_Side == 1.0f && o.m_WaveCount > 20)
                        kill(o);
                    else
                        o.m_Side = -1.0f;
                }
                break;
            }
            case FLYING_ION_BEAM: {
                CFont::PingPong(o.m_PulseADirection, 0.0f, 0.9f, 3.0f, o.m_PulseA, dt);
                CFont::PingPong(o.m_PulseBDirection, 0.0f, 0.55f, 1.25f, o.m_PulseB, dt);
                o.m_PulseA = std::clamp(o.m_PulseA, 0.0f, 1.0f);
                o.m_PulseB = std::clamp(o.m_PulseB, 0.0f, 1.0f);
                if (o.m_PulseA == 0.0f) o.m_Side = 1.0f;
                if (o.m_PulseB == 0.0f) o.m_Side = 0.0f;
                o.m_IonAge += dt;
                if (p[2] > 3.0f) {
                    // The beam stops at the play layer.
                    p[2] = 3.0f;
                    o.m_Speed = 0.0f;
                }
                if (o.m_Side == 0.0f) kill(o);
                break;
            }
            case FLYING_PLANE: {
                if (Length(p) > kFarAway) {
                    kill(o);
                    break;
                }
                o.m_Side = SignOf(o.m_Direction[0]);
                if (InsideField(o, w, h)) {
                    o.m_DropTimer += dt;
                    if (o.m_DropTimer > 0.6f && p[1] >= -1.5f * rows && o.m_Drops < kMaxBoxes) {
                        ++o.m_Drops;
                        o.m_DropTimer = 0.0f;
                        DropParachuteBox(o);
                    }
                }
                break;
            }
            default:
                break;
        }

        // 5. Mixers, also for an object that died in this step; then blocks.
        const field::Sphere body = field::SphereAt(o.m_Position, o.m_Size);
        for (auto* mn = g_Mixers.m_List.head; mn != nullptr; mn = mn->next) {
            CMixer& mixer = *mn->element;
            if (mixer.m_Alive == 0) continue;
            bool killed = false;
            if (o.m_Type == FLYING_WAVE) {
                killed = mixer.m_Position[1] <= p[1] + 3.0f;
            } else if (field::CirclesOverlapXY(body,
                                               field::SphereAt(mixer.m_Position, mixer.m_Radius))) {
                killed = true;
                if ((o.m_Type == FLYING_SHELL || o.m_Type == FLYING_BULLET) && o.m_Alive != 0) {
                    kill(o);
                    if (o.m_Type == FLYING_SHELL) {
                        smokeEvent = true;
                        g_Debris.Spawn(EffectsDevice(), p[0], p[1], p[2], 0xFFBBFFFF, 0, 0, 0, 3);
                    }
                }
            }
            if (!killed) continue;
            mixer.m_Alive = 0;
            ++killedMixers;
            g_Explosions.Create(EffectsDevice(), mixer.m_Position[0], mixer.m_Position[1],
                                mixer.m_Position[2], 0xFFFFBB00, 0, 0);
            g_Audio.Play(kSoundMixerKilled, false, true);
        }
        if (o.m_Alive != 0) {
            HitBlocks(o, dt);
            if (o.m_Alive == 0) {
                ++died;
                if (o.m_Type == FLYING_SHELL) smokeEvent = true;
            }
        }
    }

    // Removal: one dead record per death, each time the first one of the list.
    for (int i = 0; i < died; ++i) {
        for (auto* node = m_FlyingObjects.head; node != nullptr; node = node->next) {
            if (node->element->m_Alive == 0) {
                m_FlyingObjects.Remove(node);
                break;
            }
        }
    }
    for (int i = 0; i < killedMixers; ++i)
        g_Mixers.RemoveOneDestroyed();

    FollowFlyingObjects(dt, smokeEvent ? shellsCounted : 0);
}

void CMachine::FollowFlyingObjects(float dt, int deadShellSmoke) {
    const float w = g_Field.m_HalfWidth, h = g_Field.m_HalfHeight;
    const auto running = [](const CExplosion& e) { return e.m_StartTime != STOPPED_TIME; };

    // The effects live at half the world coordinates.
    for (auto* node = m_Effects.m_Effects.head; node != nullptr; node = node->next) {
        CExplosion& e = *node->element;
        math::Vec3& origin = e.m_Origin;
        math::Vec3& second = e.m_SecondPoint;
        math::Vec3& d = e.m_EmitDirection;
        switch (e.m_Type) {
            case 5:  // missile exhaust
                origin[1] += 37.5f * dt;
                break;
            case 6:  // gun smoke
                if (running(e))
                    for (int i = 0; i < 3; ++i)
                        origin[i] += d[i] * 75.0f * dt;
                break;
            case 10: {  // mill trail
                if (!running(e)) break;
                for (int i = 0; i < 3; ++i)
                    second[i] += d[i] * 75.0f * dt;
                if (second[1] > 0.4f * h) {
                    const float turn = 1.85f * dt * e.m_Side;
                    d = field::Normalised({d[0] + d[1] * turn, d[1] - d[0] * turn, d[2]});
                    const math::Vec3 n = field::Normalised({d[1], -d[0], 0.0f});
                    const float s = e.m_Flag != 0 ? 2.65f : -2.65f;
                    origin = {second[0] + s * n[0], second[1] + s * n[1], second[2] + s * n[2]};
                } else {
                    for (int i = 0; i < 3; ++i)
                        origin[i] += d[i] * 75.0f * dt;
                }
                break;
            }
            case 11: {  // bomber trail
                if (!running(e)) break;
                for (int i = 0; i < 3; ++i)
                    second[i] += d[i] * 25.0f * dt;
                const math::Vec3 n = field::Normalised({d[1], -d[0], 0.0f});
                const math::Vec3 offset{7.5f * n[0], 7.5f * n[1], 7.5f * n[2] + 7.0f * m_SwayAngle};
                const float s = e.m_Flag != 0 ? 1.0f : -1.0f;
                for (int i = 0; i < 3; ++i)
                    origin[i] = second[i] + s * offset[i] - d[i];
                break;
            }
            default:
                break;
        }
        if ((e.m_Type == 5 || e.m_Type == 6) &&
            (origin[1] > 0.5f * h || std::fabs(origin[0]) > 0.5f * w))
            e.m_StartTime = STOPPED_TIME;
    }

    int smokeSeen = 0;
    for (auto* node = m_Effects.m_Effects.head; node != nullptr; node = node->next) {
        CExplosion& e = *node->element;
        if (e.m_Type == 10 && e.m_SecondPoint[1] < -71.0f) e.m_StartTime = STOPPED_TIME;
        if (e.m_Type == 11 && Length(e.m_SecondPoint) > 175.0f) e.m_StartTime = STOPPED_TIME;
        if (deadShellSmoke != 0 && e.m_Type == 6 && running(e) && ++smokeSeen == deadShellSmoke) {
            // The smoke of the shell that died; the rest waits for the next step.
            e.m_StartTime = STOPPED_TIME;
            break;
        }
    }
}
