// The six mixers: floating gadgets about 11 across, centred, facing -z, every part turning
// about the view axis. Subset n is the rig's part n; all are textured through one atlas cell.

#include <cmath>

#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

namespace {

constexpr std::uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kYellow = 0xFFFFFF00,
                        kGreen = 0xFF00FF00;

Model Make(int n, Mesh mesh, std::initializer_list<std::uint32_t> colours) {
    Model model;
    model.path = "mixers/m_" + std::to_string(n) + ".x";
    model.mesh = std::move(mesh);
    for (std::uint32_t c : colours)
        model.materials.push_back(Colour(c, 0.25f, 30));
    return model;
}

// A spike in the x-y plane pointing outward at angle a, from radius r0 to r1.
Mesh Spike(float a, float r0, float r1, float width) {
    Mesh m = Cone(width, 0, r1 - r0, 8).Apply(Translate(0, r0, 0)).Apply(RotZ(a - kPi / 2));
    return Mapped(m);
}

// Kind 0: a blue core, four red blades and yellow tips turning together; a green toothed
// ring turning the other way.
Model Mixer1() {
    Mesh m;
    m.Add(Mapped(Sphere(2.0f, 16, 8)), 0);
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2;
        m.Add(Mapped(Extrude({{1.2f, -0.6f}, {4.2f, -1.3f}, {4.2f, 0.9f}, {1.2f, 0.6f}}, -0.4f,
                             0.4f, 0.1f)
                         .Apply(RotX(0.4f))
                         .Apply(RotZ(a))),
              1);
        m.Add(Spike(a, 4.0f, 5.4f, 0.7f), 2);
    }
    m.Add(Mapped(AlongZ(Torus(4.9f, 0.35f, 32, 6))), 3);
    for (int i = 0; i < 8; ++i) {
        m.Add(Spike(static_cast<float>(i) * kPi / 4 + kPi / 8, 5.0f, 5.9f, 0.45f)
                  .Apply(Translate(0, 0, 0)),
              3);
    }
    return Make(1, std::move(m), {kBlue, kRed, kYellow, kGreen});
}

// Kind 1: two yellow pincer halves that open along x, a red cross rotor and a blue core.
Model Mixer2() {
    Mesh m;
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? 1.0f : -1.0f;
        Mesh half = AlongZ(TorusArc(3.6f, 0.9f, -0.42f * kPi, 0.42f * kPi, 12, 8));
        half.Add(
            Sphere(1.0f, 10, 6)
                .Apply(Translate(3.6f * std::cos(0.42f * kPi), 3.6f * std::sin(0.42f * kPi), 0)));
        if (s < 0) half.Apply(Scale(-1, 1, 1));
        m.Add(Mapped(half), side);
    }
    for (int i = 0; i < 2; ++i) {
        m.Add(Mapped(BoxAt({0, 0, -0.6f}, {2.4f, 0.45f, 0.3f}, 0.1f)
                         .Apply(RotZ(static_cast<float>(i) * kPi / 2 + kPi / 4))),
              2);
    }
    m.Add(Mapped(Sphere(1.7f, 14, 8)), 3);
    return Make(2, std::move(m), {kYellow, kYellow, kRed, kBlue});
}

// Kind 2: blue core, green ring and yellow prongs one way; an outer yellow ring with six red
// spikes (one part each) the other way.
Model Mixer3() {
    Mesh m;
    m.Add(Mapped(Sphere(1.6f, 14, 8)), 0);
    m.Add(Mapped(AlongZ(Torus(2.4f, 0.4f, 24, 6))), 1);
    for (int i = 0; i < 3; ++i) {
        m.Add(Spike(static_cast<float>(i) * 2 * kPi / 3, 2.6f, 4.0f, 0.55f), 2);
    }
    m.Add(Mapped(AlongZ(Torus(4.3f, 0.35f, 32, 6))), 3);
    for (int i = 0; i < 6; ++i) {
        m.Add(Spike(static_cast<float>(i) * kPi / 3 + kPi / 6, 4.1f, 5.8f, 0.6f), 4 + i);
    }
    return Make(3, std::move(m),
                {kBlue, kGreen, kYellow, kYellow, kRed, kRed, kRed, kRed, kRed, kRed});
}

// Kind 3: a yellow ball bristling with red spikes.
Model Mixer4() {
    Mesh m;
    m.Add(Mapped(Sphere(3.0f, 18, 10)), 0);
    const float phi = 1.618034f;
    const Vec3 dirs[12] = {{0, 1, phi}, {0, -1, phi}, {0, 1, -phi}, {0, -1, -phi},
                           {1, phi, 0}, {-1, phi, 0}, {1, -phi, 0}, {-1, -phi, 0},
                           {phi, 0, 1}, {-phi, 0, 1}, {phi, 0, -1}, {-phi, 0, -1}};
    for (const Vec3& d : dirs) {
        const Vec3 n = Normalize(d);
        m.Add(Mapped(Rod(n * 2.6f, n * 5.0f, 0.45f, 8)), 1);
        m.Add(Mapped(Sphere(0.6f, 8, 5).Apply(Translate(n * 5.1f))), 1);
    }
    return Make(4, std::move(m), {kYellow, kRed});
}

// Kind 4: a red front dome and a green back dome that part along z, a blue gear between.
Model Mixer5() {
    Mesh m;
    m.Add(Mapped(AlongZ(Round({{0, 2.6f}, {2.4f, 2.0f}, {3.4f, 0.8f}, {3.5f, 0}, {0, 0}}, 20))
                     .Apply(Translate(0, 0, 0.5f))),
          0);
    m.Add(Mapped(AlongZ(Round({{0, 2.6f}, {2.4f, 2.0f}, {3.4f, 0.8f}, {3.5f, 0}, {0, 0}}, 20))
                     .Apply(Scale(1, 1, -1))
                     .Apply(Translate(0, 0, -0.5f))),
          1);
    for (int i = 0; i < 4; ++i) {
        m.Add(
            Mapped(Cone(0.5f, 0, 1.4f, 8)
                       .Apply(RotX(-kPi / 2))
                       .Apply(Translate(1.6f * std::cos(static_cast<float>(i) * kPi / 2),
                                        1.6f * std::sin(static_cast<float>(i) * kPi / 2), -2.3f))),
            1);
    }
    std::vector<Vec2> gear;
    for (int i = 0; i < 48; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 48;
        const float r = (i % 4 < 2) ? 5.6f : 4.6f;
        gear.push_back({r * std::cos(a), r * std::sin(a)});
    }
    m.Add(Mapped(Extrude(gear, -0.5f, 0.5f, 0.15f, 20)), 2);
    return Make(5, std::move(m), {kGreen, kRed, kBlue});
}

// Kind 5: a yellow eye in front, a red cage behind it that draws back, a blue star around.
Model Mixer6() {
    Mesh m;
    m.Add(Mapped(Sphere(2.1f, 16, 8).Apply(Translate(0, 0, -1.2f))), 0);
    for (int i = 0; i < 3; ++i) {
        m.Add(Mapped(TorusArc(2.8f, 0.3f, 0, kPi, 14, 6)
                         .Apply(RotX(kPi / 2))
                         .Apply(RotZ(static_cast<float>(i) * kPi / 3))
                         .Apply(Scale(1, 1, 0.8f))),
              1);
    }
    m.Add(
        Mapped(Extrude(StarOutline(6, 5.8f, 3.4f), -0.6f, 0.6f, 0.2f).Apply(Translate(0, 0, 0.6f))),
        2);
    return Make(6, std::move(m), {kYellow, kRed, kBlue});
}

}  // namespace

void AddMixerModels(std::vector<Model>& out) {
    out.push_back(Mixer1());
    out.push_back(Mixer2());
    out.push_back(Mixer3());
    out.push_back(Mixer4());
    out.push_back(Mixer5());
    out.push_back(Mixer6());
}

}  // namespace datagen::meshes
