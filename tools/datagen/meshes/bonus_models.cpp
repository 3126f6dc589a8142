// The falling-bonus figures. "Lying" figures are tipped a quarter turn by the game, so their
// native +y side faces the camera and native z is their height on screen; "upright" ones show
// their native -z side. Every subset is textured through an atlas cell, so all coordinates
// stay in [0, 1]. Subset numbers and colours follow the bonus rig.

#include <algorithm>
#include <cmath>

#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

namespace {

// Palette colours, for reference in the files (the game applies its own).
enum : std::uint32_t {
    kCream = 0xFFFFFFBB,
    kYellow = 0xFFFFFF00,
    kOrange = 0xFFFFBB00,
    kRed = 0xFFFF0000,
    kBlue = 0xFF0000FF,
    kCyan = 0xFF00FFFF,
    kMidBlue = 0xFF0066FF,
    kSkyBlue = 0xFF00BBFF,
    kGreen = 0xFF00FF00,
    kDarkGreen = 0xFF00BB00,
    kLightGrey = 0xFFBBBBBB,
    kGrey = 0xFF888888,
    kDarkGrey = 0xFF444444,
    kWhite = 0xFFFFFFFF,
};

Model Make(const char* file, Mesh mesh, std::initializer_list<std::uint32_t> colours) {
    Model model;
    model.path = std::string("bonuses/") + file;
    model.mesh = std::move(mesh);
    for (std::uint32_t c : colours)
        model.materials.push_back(Colour(c, 0.25f, 30));
    return model;
}

// Lathe about native z (for lying figures: the screen's vertical axis).
Mesh RoundZ(const std::vector<Vec2>& profile, int segments = 20) {
    return AlongZ(Round(profile, segments));
}

// A capsule along x lying on the screen plane: two yellow shells, a grey band, end caps.
void Capsule4(Mesh& m, int shellL, int shellR, int band, int caps) {
    m.Add(Mapped(AlongX(Cylinder(2.1f, 2.1f, -4.6f, 0, 18))), shellL);
    m.Add(Mapped(AlongX(Cylinder(2.1f, 2.1f, 0, 4.6f, 18))), shellR);
    m.Add(Mapped(AlongX(Cylinder(2.25f, 2.25f, -0.6f, 0.6f, 18))), band);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(Round({{0, 1.5f}, {1.2f, 1.2f}, {2.0f, 0.3f}, {2.1f, 0}, {0, 0}}, 18)
                         .Apply(RotZ(-s * kPi / 2))
                         .Apply(Translate(s * 4.6f, 0, 0))),
              caps);
    }
}

// The back plate of the capsule figures, behind them (native -y).
void BackPlate(Mesh& m, int plate, int rim) {
    m.Add(Mapped(Extrude(RoundedRect(6.6f, 2.9f, 2.6f, 5), -0.4f, 0.4f, 0.15f)
                     .Apply(RotX(-kPi / 2))
                     .Apply(Translate(0, -2.4f, 0))),
          plate);
    m.Add(Mapped(Extrude(RoundedRect(6.9f, 3.2f, 2.9f, 5), -0.2f, 0.2f, 0.05f)
                     .Apply(RotX(-kPi / 2))
                     .Apply(Translate(0, -2.9f, 0))),
          rim);
}

Model Magnet() {
    Mesh m;
    // Horseshoe in the x-y plane, poles down: left arm red (1), right arm blue (2), pole
    // shoes white (0), a yellow band over the bend (3), a green spark between the poles (6).
    auto arm = [](float s) {
        std::vector<Vec2> o;
        const float ro = 3.6f, ri = 1.7f, cy = 0.8f;
        for (int i = 0; i <= 8; ++i) {  // outer arc from the top to the side
            const float a = kPi / 2 - s * (kPi / 2) * static_cast<float>(i) / 8;
            o.push_back({ro * std::cos(a), cy + ro * std::sin(a)});
        }
        o.push_back({s * ro, -2.6f});
        o.push_back({s * ri, -2.6f});
        for (int i = 8; i >= 0; --i) {
            const float a = kPi / 2 - s * (kPi / 2) * static_cast<float>(i) / 8;
            o.push_back({ri * std::cos(a), cy + ri * std::sin(a)});
        }
        return o;
    };
    m.Add(Mapped(Extrude(arm(1), -1.2f, 1.2f, 0.12f)), 2);
    m.Add(Mapped(Extrude(arm(-1), -1.2f, 1.2f, 0.12f)), 1);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(BoxAt({s * 2.65f, -3.3f, 0}, {0.98f, 0.7f, 1.25f}, 0.25f), 0);
    }
    m.Add(Mapped(AlongZ(TorusArc(2.65f, 0.45f, 0.2f * kPi, 0.8f * kPi, 12, 8))
                     .Apply(Translate(0, 0.8f, 0))),
          3);
    m.Add(Mapped(
              Sphere(0.8f, 10, 6).Apply(Scale(0.7f, 1.3f, 0.7f)).Apply(Translate(0, -2.8f, -0.2f))),
          6);
    // The field ring turning the other way: red half (4), blue half (5).
    m.Add(Mapped(AlongZ(TorusArc(5.3f, 0.35f, 0.05f, kPi - 0.05f, 20, 8))), 4);
    m.Add(Mapped(AlongZ(TorusArc(5.3f, 0.35f, kPi + 0.05f, 2 * kPi - 0.05f, 20, 8))), 5);
    return Make("magnet.x", std::move(m), {kWhite, kRed, kBlue, kYellow, kRed, kBlue, kGreen});
}

Model RocketLauncher() {
    Mesh m;
    Capsule4(m, 0, 2, 1, 7);
    // Three rockets riding on the capsule's front: bodies white (10), noses red (5, 11, 12),
    // flames orange (6), window rings cyan (8), fins dark green (9).
    const int noses[3] = {5, 11, 12};
    for (int i = 0; i < 3; ++i) {
        const float z = -1.4f + 1.4f * static_cast<float>(i);
        const float x = i == 1 ? 0.6f : -0.6f;
        Mesh body = AlongX(Cylinder(0.55f, 0.55f, -3.2f, 2.4f, 10));
        m.Add(Mapped(body.Apply(Translate(x, 2.3f, z))), 10);
        m.Add(Mapped(AlongX(Cone(0.55f, 2.4f, 3.8f, 10)).Apply(Translate(x, 2.3f, z))), noses[i]);
        m.Add(Mapped(AlongX(Cone(0.45f, -3.2f, -4.4f, 8)).Apply(Translate(x, 2.3f, z))), 6);
        m.Add(Mapped(AlongX(Torus(0.55f, 0.14f, 10, 5)).Apply(Translate(x + 1.2f, 2.3f, z))), 8);
        m.Add(BoxAt({x - 2.6f, 2.3f, z}, {0.5f, 0.12f, 0.8f}, 0.04f), 9);
    }
    BackPlate(m, 3, 4);
    return Make("rocket_launcher.x", std::move(m),
                {kYellow, kGrey, kYellow, kDarkGrey, kLightGrey, kRed, kOrange, kYellow, kCyan,
                 kDarkGreen, kWhite, kRed, kRed});
}

Model Triple() {
    Mesh m;
    Capsule4(m, 0, 2, 1, 8);
    // Three balls on the capsule's front, two-tone with a ring each.
    const int halves[3][2] = {{3, 10}, {6, 12}, {11, 14}};
    const int rings[3] = {7, 9, 13};
    for (int i = 0; i < 3; ++i) {
        const float x = -3.2f + 3.2f * static_cast<float>(i);
        m.Add(SphereSector(1.35f, 0, kPi, 8, 8).Apply(RotX(kPi / 2)).Apply(Translate(x, 2.6f, 0)),
              halves[i][0]);
        m.Add(SphereSector(1.35f, kPi, 2 * kPi, 8, 8)
                  .Apply(RotX(kPi / 2))
                  .Apply(Translate(x, 2.6f, 0)),
              halves[i][1]);
        m.Add(Mapped(Torus(1.4f, 0.18f, 14, 5).Apply(Translate(x, 2.6f, 0))), rings[i]);
    }
    for (float s : {-1.0f, 1.0f})
        m.Add(Mapped(Sphere(0.45f, 8, 5).Apply(Translate(s * 6.1f, 0, 0))), 15);
    BackPlate(m, 4, 5);
    return Make("triple.x", std::move(m),
                {kYellow, kGrey, kYellow, kBlue, kDarkGrey, kLightGrey, kRed, kOrange, kYellow,
                 kCyan, kWhite, kBlue, kWhite, kDarkGreen, kWhite, kRed});
}

Model Lamp() {
    Mesh m;
    // A hurricane lantern standing along native z: a red foot (0), a round glowing globe (3),
    // a yellow chimney cap with four guard wires (1) and a green bail handle (2). The pinched
    // necks above and below the globe keep it from reading as a plain drum.
    m.Add(
        Mapped(RoundZ(
            {{0, -3.3f}, {1.7f, -3.3f}, {2.9f, -3.8f}, {3.1f, -4.5f}, {2.6f, -5.0f}, {0, -5.0f}})),
        0);
    m.Add(Mapped(RoundZ({{0, 2.6f},
                         {1.1f, 2.5f},
                         {2.3f, 1.5f},
                         {2.8f, -0.3f},
                         {2.4f, -2.3f},
                         {1.5f, -3.2f},
                         {0, -3.3f}})),
          3);
    m.Add(Mapped(RoundZ({{0, 4.4f},
                         {0.7f, 4.4f},
                         {0.8f, 3.6f},
                         {2.3f, 2.9f},
                         {2.5f, 2.5f},
                         {1.0f, 2.4f},
                         {0, 2.4f}})),
          1);
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + static_cast<float>(i) * kPi / 2;
        const float c = std::cos(a), sn = std::sin(a);
        m.Add(Mapped(Rod({3.05f * c, 3.05f * sn, -3.6f}, {2.45f * c, 2.45f * sn, 2.6f}, 0.2f, 8)),
              1);
    }
    m.Add(
        Mapped(
            TorusArc(2.0f, 0.26f, 0, kPi, 14, 6).Apply(RotX(kPi / 2)).Apply(Translate(0, 0, 4.0f))),
        2);
    return Make("lamp.x", std::move(m), {kRed, kYellow, kGreen, kWhite});
}

Model ColdLamp() {
    Mesh m;
    // A light bulb, glass up along native z: the pear-shaped glass (1), the screw base (3) with
    // its thread (2) and the yellow contact (0). Its outline is the bulb's, not the lantern's.
    m.Add(Mapped(RoundZ({{0, 4.8f},
                         {1.5f, 4.5f},
                         {2.6f, 3.4f},
                         {2.9f, 1.9f},
                         {2.5f, 0.4f},
                         {1.6f, -0.8f},
                         {1.3f, -1.6f},
                         {0, -1.6f}})),
          1);
    m.Add(Mapped(AlongZ(Cylinder(1.25f, 1.1f, -4.0f, -1.5f, 18))), 3);
    for (float z : {-1.9f, -2.6f, -3.3f})
        m.Add(Mapped(AlongZ(Torus(1.25f, 0.22f, 18, 6)).Apply(Translate(0, 0, z))), 2);
    m.Add(Mapped(RoundZ({{0, -3.9f}, {1.0f, -3.9f}, {0.55f, -4.8f}, {0, -4.8f}}, 12)), 0);
    return Make("cold_lamp.x", std::move(m), {kYellow, kWhite, kSkyBlue, kMidBlue});
}

Model MachineGunBonus() {
    Mesh m;
    // A rotary gun seen muzzle-on (the barrels point at the camera, native +y): the frame (0)
    // behind with a white ring (1); five barrels in five colours (2 to 6) turning about y.
    m.Add(Mapped(Box({3.6f, 1.5f, 3.4f}, 0.8f).Apply(Translate(0, -1.6f, 0))), 0);
    m.Add(Mapped(Torus(3.0f, 0.4f, 20, 6).Apply(Translate(0, 0.4f, 0))), 1);
    m.Add(BoxAt({0, -2.2f, -3.9f}, {1.2f, 0.6f, 0.7f}, 0.2f), 1);
    for (int i = 0; i < 5; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 5;
        const float x = 1.7f * std::cos(a), z = 1.7f * std::sin(a);
        m.Add(Mapped(Cylinder(0.6f, 0.6f, -0.2f, 3.8f, 10).Apply(Translate(x, 0, z))), 2 + i);
    }
    return Make("machine_gun.x", std::move(m),
                {kDarkGreen, kWhite, kYellow, kGreen, kWhite, kRed, kCyan});
}

Model Cannon() {
    Mesh m;
    // A field gun seen from the side (the game turns it so that native +x points up): the
    // carriage (0), the wheel (1) and its hub (2); the barrel pointing +x from the pivot at
    // the origin: tube (3), muzzle (4), band (5).
    m.Add(Mapped(Extrude({{-4.2f, -3.4f}, {0.6f, -1.2f}, {0.6f, 1.2f}, {-4.2f, 3.4f}}, -1.4f, 1.4f,
                         0.3f)
                     .Apply(RotX(-kPi / 2))),
          0);
    m.Add(Mapped(Torus(2.3f, 0.55f, 20, 8).Apply(Translate(-1.2f, 1.6f, 0))), 1);
    m.Add(Mapped(Cylinder(0.9f, 0.9f, 1.0f, 2.3f, 12).Apply(Translate(-1.2f, 0, 0))), 2);
    for (int i = 0; i < 3; ++i) {
        m.Add(Mapped(BoxAt({0, 1.6f, 0}, {2.0f, 0.2f, 0.2f}, 0.05f)
                         .Apply(RotY(static_cast<float>(i) * kPi / 3))
                         .Apply(Translate(-1.2f, 0, 0))),
              2);
    }
    m.Add(Mapped(AlongX(Cylinder(1.1f, 0.8f, -1.0f, 5.2f, 14)).Apply(Translate(0, -0.2f, 0))), 3);
    m.Add(Mapped(AlongX(Cylinder(1.05f, 1.05f, 5.0f, 6.0f, 14)).Apply(Translate(0, -0.2f, 0))), 4);
    m.Add(Mapped(AlongX(Cylinder(1.2f, 1.2f, 1.2f, 1.8f, 14)).Apply(Translate(0, -0.2f, 0))), 5);
    return Make("bak.x", std::move(m), {kDarkGrey, kDarkGreen, kWhite, kGreen, kGreen, kRed});
}

Model SmallBall() {
    Mesh m;
    // Jaws: left (0) and right (1) C-shaped clamps in the x-y plane; core: a small ball in
    // three bands (2 yellow top, 4 white middle, 3 blue bottom).
    m.Add(Mapped(AlongZ(TorusArc(3.6f, 0.75f, 0.62f * kPi, 1.38f * kPi, 12, 8))), 0);
    m.Add(Mapped(AlongZ(TorusArc(3.6f, 0.75f, -0.38f * kPi, 0.38f * kPi, 12, 8))), 1);
    m.Add(Mapped(SphereZone(2.6f, 2.6f, 0.9f)), 2);
    m.Add(Mapped(SphereZone(2.6f, 0.9f, -0.9f)), 4);
    m.Add(Mapped(SphereZone(2.6f, -0.9f, -2.6f)), 3);
    return Make("normal.x", std::move(m), {kRed, kRed, kYellow, kBlue, kWhite});
}

Model LargeBall() {
    Mesh m;
    // Still shell: yellow equator ring (0), dark green meridian ring (1), red pole caps (4);
    // the inner ball turning about z in blue (2) and white (3) sectors.
    m.Add(Mapped(Torus(4.3f, 0.38f, 28, 8)), 0);
    m.Add(Mapped(AlongX(Torus(4.3f, 0.38f, 28, 8))), 1);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(Cylinder(0.9f, 0.9f, -0.4f, 0.4f, 12).Apply(Translate(0, s * 4.4f, 0))), 4);
    }
    for (int i = 0; i < 6; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / 6, a1 = a0 + kPi / 3;
        m.Add(SphereSector(4.0f, a0, a1, 6, 14).Apply(RotX(kPi / 2)), i % 2 == 0 ? 2 : 3);
    }
    return Make("large_ball.x", std::move(m), {kYellow, kDarkGreen, kBlue, kWhite, kRed});
}

// Arrow half along +x (mirrored for -x): shaft from x0, ring, head to the tip.
void ArrowHalf(Mesh& m, float s, int shaft, int ring, int head) {
    Xform mirror = s > 0 ? Xform{} : Scale(-1, 1, 1);
    m.Add(Mapped(AlongX(Cylinder(1.5f, 1.5f, 0.3f, 2.4f, 16)).Apply(mirror)), shaft);
    m.Add(Mapped(AlongX(Torus(1.55f, 0.35f, 16, 6)).Apply(Translate(1.4f, 0, 0)).Apply(mirror)),
          ring);
    m.Add(Mapped(AlongX(Cone(2.5f, 2.4f, 4.6f, 16)).Apply(mirror)), head);
}

Model Increase() {
    Mesh m;
    ArrowHalf(m, 1, 0, 1, 4);
    ArrowHalf(m, -1, 3, 2, 5);
    return Make("increase.x", std::move(m),
                {kYellow, kDarkGreen, kDarkGreen, kYellow, kBlue, kBlue});
}

Model Decrease() {
    Mesh m;
    // Centre: a white drum (0) with a blue band (1); the ends: red heads pointing inward (2, 4)
    // on yellow discs (3, 5), right then left.
    m.Add(Mapped(AlongX(Cylinder(1.3f, 1.3f, -1.4f, 1.4f, 16))), 0);
    m.Add(Mapped(AlongX(Torus(1.35f, 0.3f, 16, 6))), 1);
    for (float s : {1.0f, -1.0f}) {
        const Xform mirror = s > 0 ? Xform{} : Scale(-1, 1, 1);
        m.Add(Mapped(AlongX(Cone(2.3f, 4.6f, 2.2f, 16)).Apply(mirror)), s > 0 ? 2 : 4);
        m.Add(Mapped(AlongX(Cylinder(2.3f, 2.3f, 4.6f, 5.3f, 16)).Apply(mirror)), s > 0 ? 3 : 5);
    }
    return Make("decrease.x", std::move(m), {kWhite, kBlue, kRed, kYellow, kRed, kYellow});
}

Model Boot() {
    Mesh m;
    // One winged boot seen from the side, toe to +x, in the x-z plane (lying): the boot (3) with
    // a round shaft and a rounded foot, its cuff (0), three red feathers of a speed wing sweeping
    // back and up from the ankle (1) and the sole with its heel (2). The game draws two side by
    // side.
    m.Add(Mapped(AlongZ(Capsule(1.05f, -1.6f, 2.5f, 16))
                     .Apply(Scale(1.1f, 1, 1))
                     .Apply(Translate(-0.7f, 0, 0))),
          3);
    m.Add(Mapped(AlongX(Capsule(1.0f, -0.7f, 1.9f, 16))
                     .Apply(Scale(1, 1, 0.8f))
                     .Apply(Translate(0, 0, -1.95f))),
          3);
    m.Add(Mapped(AlongZ(Torus(1.15f, 0.38f, 18, 8))
                     .Apply(Scale(1.1f, 1, 1))
                     .Apply(Translate(-0.7f, 0, 2.9f))),
          0);
    // The feathers lie on the boot's outer side (+y, toward the camera), rooted on the shaft.
    for (int i = 0; i < 3; ++i) {
        const float f = static_cast<float>(i);
        const float z0 = -0.5f + 0.85f * f;
        m.Add(PrismY({{-0.3f, z0},
                      {-0.3f, z0 + 0.75f},
                      {-3.6f - 0.4f * f, z0 + 1.7f + 0.3f * f},
                      {-4.0f - 0.4f * f, z0 + 1.0f + 0.3f * f}},
                     0.85f, 1.3f, 0.08f),
              1);
    }
    m.Add(Mapped(BoxAt({0.5f, 0, -2.95f}, {2.6f, 1.1f, 0.3f}, 0.2f)), 2);
    m.Add(Mapped(BoxAt({-1.35f, 0, -2.45f}, {0.7f, 1.0f, 0.45f}, 0.2f)), 2);
    return Make("boots.x", std::move(m), {kCream, kRed, kDarkGrey, kWhite});
}

Model Snail() {
    Mesh m;
    // Lying, seen from the side: the spiral shell (0), the body (1), two eye stalks (2, 3).
    m.Add(Mapped(Sphere(2.9f, 18, 10).Apply(Scale(1, 0.7f, 1)).Apply(Translate(-0.6f, 0, 0.6f))),
          0);
    m.Add(Mapped(AlongX(Torus(1.7f, 0.45f, 18, 6))
                     .Apply(RotZ(kPi / 2))
                     .Apply(Translate(-0.6f, 2.0f, 0.6f))),
          0);
    m.Add(Mapped(AlongX(Torus(0.7f, 0.35f, 14, 6))
                     .Apply(RotZ(kPi / 2))
                     .Apply(Translate(-0.6f, 2.2f, 0.6f))),
          0);
    m.Add(Mapped(AlongX(Capsule(1.15f, -4.2f, 4.3f, 14))
                     .Apply(Scale(1, 0.9f, 1))
                     .Apply(Translate(0, 0, -2.3f))),
          1);
    m.Add(Mapped(Rod({3.4f, -0.4f, -1.6f}, {3.9f, -0.5f, 1.4f}, 0.22f, 6)), 2);
    m.Add(Mapped(Sphere(0.45f, 8, 5).Apply(Translate(3.9f, -0.5f, 1.5f))), 2);
    m.Add(Mapped(Rod({3.4f, 0.4f, -1.6f}, {4.4f, 0.5f, 1.2f}, 0.22f, 6)), 3);
    m.Add(Mapped(Sphere(0.45f, 8, 5).Apply(Translate(4.4f, 0.5f, 1.3f))), 3);
    return Make("snail.x", std::move(m), {kLightGrey, kDarkGreen, kYellow, kYellow});
}

Model BomberBonus() {
    Mesh m;
    // A small bomber seen from above, nose up (+y), about 37 x 33: fuselage (0), wings (1),
    // tailplane (3), engines (4) take the whole airplane picture; canopy (2), markings (5) and
    // propeller tips (6) take an atlas cell.
    m.Add(Round({{0, 16}, {1.6f, 14.5f}, {3.0f, 10}, {3.4f, 3}, {2.8f, -8}, {1.6f, -15}, {0, -17}},
                16)
              .Apply(Scale(1, 1, 0.8f)),
          0);
    m.Add(Extrude({{-18.5f, 1},
                   {-3, 5.5f},
                   {3, 5.5f},
                   {18.5f, 1},
                   {18.5f, -2},
                   {3, -1.5f},
                   {-3, -1.5f},
                   {-18.5f, -2}},
                  -0.5f, 0.5f, 0.2f),
          1);
    m.Add(Extrude({{-8, -13}, {-2, -11.5f}, {2, -11.5f}, {8, -13}, {8, -15.5f}, {-8, -15.5f}},
                  -0.4f, 0.4f, 0.15f),
          3);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Capsule(1.5f, -4.0f, 6.5f, 12).Apply(Translate(s * 8, 0, -0.5f)), 4);
        m.Add(Mapped(Sphere(0.8f, 10, 6).Apply(Translate(s * 8, 6.8f, -0.6f))), 6);
        // Roundels: thin discs standing on the wings' upper side, solid so no edge shows a back.
        m.Add(Mapped(AlongZ(Cylinder(1.6f, 1.6f, -0.6f, -0.5f, 16))
                         .Apply(Translate(s * 13.5f, 0.5f, 0))),
              5);
    }
    m.Add(Mapped(Sphere(1.7f, 14, 8).Apply(Scale(1, 2.2f, 1)).Apply(Translate(0, 8.5f, -1.6f))), 2);
    // Whole-picture mapping for the airframe: a top view projection.
    for (std::size_t f = 0; f < m.faces.size(); ++f) {
        const int mat = m.materials[f];
        if (mat == 0 || mat == 1 || mat == 3 || mat == 4) {
            for (std::uint32_t i : m.faces[f]) {
                Vertex& v = m.vertices[i];
                v.uv = {std::clamp((v.p.x + 18.5f) / 37, 0.0f, 1.0f),
                        std::clamp((16.5f - v.p.y) / 33.5f, 0.0f, 1.0f)};
            }
        }
    }
    return Make("bomber.x", std::move(m), {kWhite, kWhite, kCyan, kWhite, kWhite, kRed, kYellow});
}

std::vector<Vec2> HeartOutline(float size) {
    std::vector<Vec2> o;
    for (int i = 0; i < 40; ++i) {
        const float t = 2 * kPi * static_cast<float>(i) / 40;
        const float x = 16 * std::pow(std::sin(t), 3.0f);
        const float y =
            13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        o.push_back({x * size / 16, (y + 2.5f) * size / 16});
    }
    return o;
}

Model Life() {
    Mesh m;
    // A puffy heart in the x-z plane (lying): red heart (3), green rim (0), yellow plus on the
    // front (1), blue plus on the back (2).
    m.Add(PrismY(HeartOutline(4.4f), -1.2f, 1.2f, 0), 3);
    m.Add(PrismY(HeartOutline(4.75f), -0.35f, 0.35f, 0), 0);
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? 1.35f : -1.35f;
        for (int k = 0; k < 2; ++k) {
            m.Add(Mapped(BoxAt({0, y, 0.2f},
                               k == 0 ? Vec3{1.7f, 0.3f, 0.5f} : Vec3{0.5f, 0.3f, 1.7f}, 0.1f)),
                  side == 0 ? 1 : 2);
        }
    }
    return Make("life.x", std::move(m), {kGreen, kYellow, kBlue, kRed});
}

Model Wave() {
    Mesh m;
    // Three rolling wave bands (blue 2, cyan 5, green 4) with white foam (0) on the crests and
    // a yellow sun (1) and a red buoy (3).
    auto band = [](float z0, float amp, float phase) {
        std::vector<Vec2> top;
        for (int i = 0; i <= 24; ++i) {
            const float x = -5.5f + 11 * static_cast<float>(i) / 24;
            top.push_back({x, z0 + 0.9f + amp * std::sin(x * 1.1f + phase)});
        }
        std::vector<Vec2> r;
        for (int i = 0; i <= 24; ++i)
            r.push_back(
                {top[static_cast<std::size_t>(i)].x, top[static_cast<std::size_t>(i)].y - 1.5f});
        for (int i = 24; i >= 0; --i)
            r.push_back(top[static_cast<std::size_t>(i)]);
        return r;
    };
    m.Add(PrismY(band(-2.6f, 0.45f, 0.0f), -0.9f, 0.9f, 0.2f), 2);
    m.Add(PrismY(band(-1.0f, 0.5f, 1.2f), -0.7f, 0.7f, 0.2f), 5);
    m.Add(PrismY(band(0.6f, 0.55f, 2.4f), -0.5f, 0.5f, 0.2f), 4);
    for (float x : {-4.2f, -1.35f, 1.5f, 4.35f}) {
        const float z = 0.6f + 0.9f + 0.55f * std::sin(x * 1.1f + 2.4f);
        m.Add(Mapped(Sphere(0.45f, 8, 5).Apply(Translate(x, 0, z + 0.2f))), 0);
    }
    m.Add(Mapped(Sphere(0.9f, 12, 6).Apply(Translate(3.6f, 0, 3.2f))), 1);
    m.Add(Mapped(Sphere(0.6f, 10, 5).Apply(Translate(-4.6f, 0.9f, -2.4f))), 3);
    return Make("wave.x", std::move(m), {kWhite, kYellow, kBlue, kRed, kGreen, kCyan});
}

Model Radar() {
    Mesh m;
    // Dish facing the camera (native +y). Fast part: yellow bowl (1), red feed (0), green
    // struts (2). Slow part behind: white base disc (4), blue ring (3), dark green cross (5).
    // The bowl is a solid shell: up the inside, over the rim and down the outside.
    m.Add(Mapped(Round(
              {{0, 0.25f}, {1.8f, 0.55f}, {2.8f, 1.2f}, {2.9f, 1.1f}, {1.8f, 0.35f}, {0, 0}}, 20)),
          1);
    m.Add(Mapped(Sphere(0.45f, 10, 6).Apply(Translate(0, 2.5f, 0))), 0);
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 3 + kPi / 2;
        m.Add(Mapped(Rod({2.6f * std::cos(a), 1.0f, 2.6f * std::sin(a)}, {0, 2.4f, 0}, 0.1f, 5)),
              2);
    }
    m.Add(Mapped(Cylinder(2.0f, 2.0f, -1.2f, -0.6f, 20)), 4);
    m.Add(Mapped(Torus(3.1f, 0.25f, 24, 6).Apply(Translate(0, -0.9f, 0))), 3);
    for (int k = 0; k < 2; ++k) {
        m.Add(Mapped(BoxAt({0, -0.9f, 0}, {3.2f, 0.18f, 0.3f}, 0.05f)
                         .Apply(RotY(static_cast<float>(k) * kPi / 2))),
              5);
    }
    return Make("radar.x", std::move(m), {kRed, kYellow, kGreen, kBlue, kWhite, kDarkGreen});
}

Model Randomize() {
    Mesh m;
    // A die in bevelled white (0) with a yellow frame (1), red pips (2) and a green bump at the
    // middle of every face (3, a sphere about the centre that pulses).
    const float h = 4.8f;
    m.Add(Box({h, h, h}, 0.9f), 0);
    m.Add(Mapped(Frame({h + 0.15f, h + 0.15f, h + 0.15f}, 0.7f)), 1);
    for (int axis = 0; axis < 3; ++axis) {
        for (float s : {-1.0f, 1.0f}) {
            for (float u : {-2.4f, 2.4f}) {
                for (float w : {-2.4f, 2.4f}) {
                    Vec3 p = axis == 0   ? Vec3{s * h, u, w}
                             : axis == 1 ? Vec3{u, s * h, w}
                                         : Vec3{u, w, s * h};
                    m.Add(Mapped(Sphere(0.75f, 8, 5).Apply(Translate(p))), 2);
                }
            }
        }
    }
    // Only its caps show through the faces, but the sphere stays whole: a cut-off cap would
    // open a hole into its back faces as soon as the pulse grows it.
    m.Add(Mapped(Sphere(h + 0.55f, 24, 12)), 3);
    return Make("randomize.x", std::move(m), {kWhite, kYellow, kRed, kGreen});
}

Model MillBonus() {
    Mesh m;
    // A windmill standing along native z (lying), its sails in the x-z plane so they face the
    // camera: four white sails on their spars (0), centred on the upright axis above the roof
    // so that they can turn about it on their own; a yellow tapered tower (1), a blue roof (2)
    // and the red hub and door (3).
    const Vec3 hub{0, 0, 2.7f};
    for (int i = 0; i < 4; ++i) {
        const float a = kPi / 4 + static_cast<float>(i) * kPi / 2;
        Mesh arm = PrismY({{0.9f, 0.1f}, {4.4f, 0.1f}, {4.4f, 1.35f}, {0.9f, 1.0f}}, -0.1f, 0.1f);
        arm.Add(BoxAt({2.3f, 0, 0}, {2.3f, 0.16f, 0.16f}, 0.05f));
        m.Add(Mapped(arm.Apply(RotY(a)).Apply(Translate(hub))), 0);
    }
    m.Add(Mapped(RoundZ(
              {{0, 1.4f}, {1.0f, 1.4f}, {1.7f, -4.2f}, {2.1f, -4.4f}, {2.1f, -4.7f}, {0, -4.7f}},
              12)),
          1);
    m.Add(Mapped(RoundZ({{0, 2.4f}, {1.4f, 1.2f}, {0, 1.2f}}, 12)), 2);
    m.Add(Mapped(Sphere(0.55f, 10, 6).Apply(Translate(hub))), 3);
    m.Add(Mapped(BoxAt({0, 1.5f, -3.7f}, {0.45f, 0.2f, 0.75f}, 0.1f)), 3);
    return Make("mill.x", std::move(m), {kWhite, kYellow, kBlue, kRed});
}

Model Score() {
    Mesh m;
    // A medal: yellow star (4) in a dark green ring (0) on a white disc (1), a blue gem on the
    // front (2) and a red one on the back (3).
    m.Add(Mapped(Extrude(StarOutline(5, 3.6f, 1.5f), -0.9f, 0.9f, 0.3f)), 4);
    m.Add(Mapped(AlongZ(Torus(4.1f, 0.45f, 28, 8))), 0);
    m.Add(Mapped(AlongZ(Cylinder(3.9f, 3.9f, -0.3f, 0.3f, 28))), 1);
    m.Add(Mapped(Sphere(0.8f, 10, 6).Apply(Scale(1, 1, 0.6f)).Apply(Translate(0, 0, -0.9f))), 2);
    m.Add(Mapped(Sphere(0.8f, 10, 6).Apply(Scale(1, 1, 0.6f)).Apply(Translate(0, 0, 0.9f))), 3);
    return Make("score.x", std::move(m), {kDarkGreen, kWhite, kBlue, kRed, kYellow});
}

Model Cup() {
    Mesh m;
    // Trophy along native z: bowl and handles (0), stem and foot (1), green plinth (2).
    // The bowl is a solid shell: up the inside, over the rim and down the outside.
    m.Add(Mapped(RoundZ({{0, 1.2f},
                         {1.8f, 1.6f},
                         {2.6f, 3.0f},
                         {2.7f, 4.0f},
                         {3.0f, 4.2f},
                         {2.9f, 2.6f},
                         {2.2f, 0.9f},
                         {1.0f, 0.2f},
                         {0, 0.1f}},
                        22)),
          0);
    m.Add(Mapped(AlongZ(Torus(2.85f, 0.18f, 22, 5)).Apply(Translate(0, 0, 4.1f))), 0);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(TorusArc(1.2f, 0.3f, -kPi / 2, kPi / 2, 10, 6)
                         .Apply(RotX(kPi / 2))
                         .Apply(Scale(s, 1, 1))
                         .Apply(Translate(s * 2.7f, 0, 2.6f))),
              0);
    }
    m.Add(Mapped(RoundZ(
              {{0, 0.2f}, {0.5f, 0.1f}, {0.45f, -2.0f}, {1.6f, -2.6f}, {1.7f, -2.9f}, {0, -2.9f}},
              16)),
          1);
    m.Add(Mapped(Box({2.3f, 1.6f, 0.6f}, 0.2f).Apply(Translate(0, 0, -3.5f))), 2);
    return Make("cup.x", std::move(m), {kYellow, kCream, kGreen});
}

Model Top() {
    Mesh m;
    // Spinning top, axis along native z: red and blue sectors of the body (0, 1), a yellow
    // band (2), dark green stem toward -z and tip toward +z (3).
    for (int i = 0; i < 6; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / 6, a1 = a0 + kPi / 3;
        Mesh sector =
            Lathe({{0, 1.6f}, {3.2f, 0.9f}, {4.4f, 0}, {3.0f, -1.4f}, {0.6f, -3.0f}, {0, -3.1f}}, 4,
                  40, a0, a1);
        m.Add(Mapped(AlongZ(sector).Apply(Scale(1, 1, -1))), i % 2);
    }
    m.Add(Mapped(AlongZ(Torus(4.35f, 0.35f, 24, 6))), 2);
    m.Add(Mapped(AlongZ(Cylinder(0.5f, 0.5f, -4.2f, -1.4f, 10))), 3);
    m.Add(Mapped(Sphere(0.7f, 10, 6).Apply(Translate(0, 0, -4.3f))), 3);
    m.Add(Mapped(AlongZ(Cone(0.55f, 2.9f, 3.8f, 10))), 3);
    return Make("top.x", std::move(m), {kRed, kBlue, kYellow, kDarkGreen});
}

Model ShieldBonus() {
    Mesh m;
    // Heraldic shield in the x-z plane (lying): mid blue face (3), white rim (0), blue cross
    // (1) on the front, dark green boss (2).
    std::vector<Vec2> outline{{-4.5f, 4.5f},  {4.5f, 4.5f},   {4.5f, 0.5f},
                              {3.6f, -2.2f},  {1.8f, -4.2f},  {0, -5.2f},
                              {-1.8f, -4.2f}, {-3.6f, -2.2f}, {-4.5f, 0.5f}};
    m.Add(PrismY(outline, -0.7f, 0.7f, 0.3f), 3);
    std::vector<Vec2> rim;
    for (const Vec2& p : outline)
        rim.push_back({p.x * 1.1f, p.y * 1.08f + 0.1f});
    m.Add(PrismY(rim, -0.3f, 0.3f, 0.1f), 0);
    m.Add(Mapped(BoxAt({0, 0.85f, 0.3f}, {0.7f, 0.25f, 4.0f}, 0.1f)), 1);
    m.Add(Mapped(BoxAt({0, 0.85f, 1.6f}, {3.6f, 0.25f, 0.7f}, 0.1f)), 1);
    m.Add(Mapped(Sphere(1.2f, 12, 6).Apply(Scale(1, 0.6f, 1)).Apply(Translate(0, 1.0f, 1.6f))), 2);
    return Make("shield.x", std::move(m), {kWhite, kBlue, kDarkGreen, kMidBlue});
}

Model Coin(const char* file, bool euro) {
    Mesh m;
    // A coin standing in the x-y plane, so the game's tumble about x starts with a face to the
    // camera: orange rim (0), the front face toward -z (1) and the back face (2), each with a
    // bold raised sign in the rim's orange, so the star and the euro read against the face.
    // Built lying with the faces on +y and -y, then stood up.
    m.Add(Mapped(Cylinder(4.6f, 4.6f, -0.55f, 0.55f, 32)), 0);
    m.Add(Mapped(Torus(4.6f, 0.45f, 32, 6)), 0);
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        Mesh face = Cylinder(4.0f, 4.0f, 0.0f, 0.15f, 32);
        Mesh sign;
        if (euro) {
            sign.Add(TorusArc(2.3f, 0.5f, 0.3f * kPi, 1.7f * kPi, 14, 6)
                         .Apply(Scale(1, 0.6f, 1))
                         .Apply(Translate(0.3f, 0.3f, 0)));
            sign.Add(BoxAt({-0.5f, 0.35f, 0.55f}, {2.1f, 0.25f, 0.3f}, 0.06f));
            sign.Add(BoxAt({-0.5f, 0.35f, -0.55f}, {2.1f, 0.25f, 0.3f}, 0.06f));
        } else {
            sign.Add(Extrude(StarOutline(5, 3.0f, 1.3f), -0.35f, 0.35f, 0.12f)
                         .Apply(RotX(-kPi / 2))
                         .Apply(Translate(0, 0.3f, 0)));
        }
        face.Apply(Scale(1, s, 1)).Apply(Translate(0, s * 0.55f, 0));
        sign.Apply(Scale(1, s, 1)).Apply(Translate(0, s * 0.55f, 0));
        m.Add(Mapped(face), 1 + side);
        m.Add(Mapped(sign), 0);
    }
    m.Apply(RotX(-kPi / 2));
    return Make(file, std::move(m), {kOrange, kYellow, euro ? kBlue : kRed});
}

Model DoubleBall() {
    Mesh m;
    // Two balls on a dark green bar (1) with a red knob (7): left ball red and white (3, 0)
    // with an orange ring (2); right ball blue and white (5, 6) with a yellow ring (4).
    m.Add(Mapped(AlongX(Cylinder(0.55f, 0.55f, -2.2f, 2.2f, 10))), 1);
    m.Add(Mapped(Sphere(0.9f, 10, 6)), 7);
    const int parts[2][3] = {{3, 0, 2}, {5, 6, 4}};
    for (int b = 0; b < 2; ++b) {
        const float x = b == 0 ? -3.0f : 3.0f;
        m.Add(SphereZone(2.0f, 2.0f, 0).Apply(Translate(x, 0, 0)), parts[b][0]);
        m.Add(SphereZone(2.0f, 0, -2.0f).Apply(Translate(x, 0, 0)), parts[b][1]);
        m.Add(Mapped(Torus(2.05f, 0.25f, 18, 6).Apply(Translate(x, 0, 0))), parts[b][2]);
    }
    for (std::size_t i = 0; i < m.vertices.size(); ++i) {  // keep the sphere mapping in range
        m.vertices[i].uv = {std::clamp(m.vertices[i].uv.x, 0.0f, 1.0f),
                            std::clamp(m.vertices[i].uv.y, 0.0f, 1.0f)};
    }
    return Make("double_ball.x", std::move(m),
                {kWhite, kDarkGreen, kOrange, kRed, kYellow, kBlue, kWhite, kRed});
}

// One flat triangle of a solid round the origin, wound and lit to face away from it.
Mesh Facet(Vec3 a, Vec3 b, Vec3 c) {
    Vec3 n = Cross(b - a, c - a);
    if (Dot(n, a + b + c) < 0) {
        std::swap(b, c);
        n = n * -1.0f;
    }
    n = Normalize(n);
    Mesh m;
    m.vertices = {{a, n, {0.05f, 0.95f}}, {b, n, {0.5f, 0.05f}}, {c, n, {0.95f, 0.95f}}};
    m.faces = {{0, 1, 2}};
    m.materials = {0};
    return m;
}

Model Polyhedron() {
    Mesh m;
    // A hexagonal gem with a zig-zag waist: a crown of six facets alternating white and blue
    // (0, 1) to the top point, a band of twelve triangles between two rings turned half a facet
    // against each other (red points up, white points down, so the band zig-zags round the
    // gem), and a pavilion alternating the other way to the bottom point.
    const Vec3 top{0, 5.0f, 0}, bottom{0, -5.0f, 0};
    auto ring = [](int i, float y, float turn) {
        const float a = 2 * kPi * (static_cast<float>(i) + turn) / 6;
        return Vec3{5.6f * std::cos(a), y, 5.6f * std::sin(a)};
    };
    for (int i = 0; i < 6; ++i) {
        const Vec3 u0 = ring(i, 1.3f, 0), u1 = ring(i + 1, 1.3f, 0);
        const Vec3 l0 = ring(i, -1.3f, 0.5f), l1 = ring(i + 1, -1.3f, 0.5f);
        m.Add(Facet(top, u0, u1), i % 2);
        m.Add(Facet(u0, u1, l0), 0);  // points down
        m.Add(Facet(l0, l1, u1), 2);  // points up
        m.Add(Facet(bottom, l0, l1), 1 - i % 2);
    }
    return Make("polyhedron.x", std::move(m), {kWhite, kBlue, kRed});
}

Model Satellite() {
    Mesh m;
    // Upright, facing -z: white body (1) with a dark green band (3), blue solar panels (0 left,
    // 4 right) in white frames (5), a red dish (2).
    m.Add(Mapped(AlongZ(Cylinder(1.7f, 1.7f, -2.2f, 2.2f, 8))), 1);
    m.Add(Mapped(AlongZ(Torus(1.75f, 0.3f, 16, 6))), 3);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(Rod({s * 1.6f, 0, 0}, {s * 2.6f, 0, 0}, 0.25f, 6)), 3);
        m.Add(Cells({2.0f, 1.6f, 0.15f}, 2, 2, 1, 0.05f, 0.25f).Apply(Translate(s * 4.7f, 0, 0)),
              s < 0 ? 0 : 4);
        m.Add(Mapped(FlatFrame(2.2f, 1.8f, 0.35f, -0.22f, 0.22f).Apply(Translate(s * 4.7f, 0, 0))),
              5);
    }
    // The dish is a solid shell: up the inside, over the rim and down the outside.
    m.Add(
        Mapped(Round({{0, 0.15f}, {0.8f, 0.35f}, {1.5f, 0.95f}, {1.6f, 0.9f}, {0.8f, 0.2f}, {0, 0}},
                     16)
                   .Apply(RotX(-kPi / 2))
                   .Apply(Translate(0, 0, -2.6f))),
        2);
    m.Add(Mapped(Rod({0, 0, -2.3f}, {0, 0, -3.6f}, 0.12f, 6)), 2);
    return Make("satellite.x", std::move(m), {kBlue, kWhite, kRed, kDarkGreen, kBlue, kWhite});
}

Model Battery() {
    Mesh m;
    // A cell lying along x: red positive half (0) with a red plus (3), blue negative half (1)
    // with a blue minus (4), white terminals (2) and white bands (5).
    m.Add(Mapped(AlongX(Cylinder(2.2f, 2.2f, 0, 4.6f, 20))), 0);
    m.Add(Mapped(AlongX(Cylinder(2.2f, 2.2f, -4.6f, 0, 20))), 1);
    m.Add(Mapped(AlongX(Cylinder(0.9f, 0.9f, 4.6f, 5.6f, 14))), 2);
    m.Add(Mapped(AlongX(Cylinder(1.4f, 1.4f, -5.0f, -4.6f, 14))), 2);
    for (float x : {-4.4f, 0.0f, 4.4f}) {
        m.Add(Mapped(AlongX(Cylinder(2.3f, 2.3f, x - 0.25f, x + 0.25f, 20))), 5);
    }
    m.Add(BoxAt({2.4f, 0, -2.25f}, {1.0f, 0.28f, 0.15f}, 0.05f), 3);
    m.Add(BoxAt({2.4f, 0, -2.25f}, {0.28f, 1.0f, 0.15f}, 0.05f), 3);
    m.Add(BoxAt({-2.4f, 0, -2.25f}, {1.0f, 0.28f, 0.15f}, 0.05f), 4);
    return Make("battery.x", std::move(m), {kRed, kBlue, kWhite, kRed, kBlue, kWhite});
}

}  // namespace

void AddBonusModels(std::vector<Model>& out) {
    // Load order of the bonus list; position 20 is the scene's shadow quad.
    out.push_back(Magnet());
    out.push_back(RocketLauncher());
    out.push_back(Triple());
    out.push_back(Lamp());
    out.push_back(MachineGunBonus());
    out.push_back(Cannon());
    out.push_back(SmallBall());
    out.push_back(LargeBall());
    out.push_back(Increase());
    out.push_back(Decrease());
    out.push_back(Boot());
    out.push_back(Snail());
    out.push_back(BomberBonus());
    out.push_back(Life());
    out.push_back(Wave());
    out.push_back(Radar());
    out.push_back(Randomize());
    out.push_back(MillBonus());
    out.push_back(Score());
    out.push_back(Cup());
    out.push_back(ColdLamp());
    out.push_back(Top());
    out.push_back(ShieldBonus());
    out.push_back(Coin("coin.x", false));
    out.push_back(Coin("coin_euro.x", true));
    out.push_back(DoubleBall());
    out.push_back(Polyhedron());
    out.push_back(Satellite());
    out.push_back(Battery());
}

}  // namespace datagen::meshes
