// Scene models of the machine's model list (balls, backdrop, floor, towers, flying objects,
// parachute, splinters, ion-cannon strips and rings) and the shadow quad of the bonus list.
// Each is centred and oriented as the code that draws it places it.

#include <cmath>

#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

namespace {

Model Make(const char* path, Mesh mesh, std::initializer_list<std::uint32_t> colours) {
    Model model;
    model.path = path;
    model.mesh = std::move(mesh);
    for (std::uint32_t c : colours)
        model.materials.push_back(Colour(c, 0.5f, 30));
    return model;
}

// Sphere of radius 2.5 cut about z into `parts` equal sectors, sector i in subset i % parts.
Mesh SectoredBall(int parts, int sectors) {
    Mesh m;
    for (int i = 0; i < sectors; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sectors);
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sectors);
        m.Add(SphereSector(2.5f, a0, a1, 24 / sectors + 2, 12), i % parts);
    }
    return AlongZ(std::move(m));  // the sectors turn about the view axis
}

// A wall of the landscape box: a square of half size h at +z facing the centre, mapped
// 0..1 left to right and top to bottom as seen from inside; v limited to [v0, v1].
Mesh Wall(float h, float v0, float v1) {
    Mesh m = Panel(h, h, false);
    for (Vertex& v : m.vertices)
        v.uv.y = v0 + (v1 - v0) * v.uv.y;
    return m.Apply(Translate(0, 0, h));
}

Model SkyboxCube() {
    const float h = 4;
    Mesh m;
    m.Add(Wall(h, 0, 1), 0);                               // far wall (+z)
    m.Add(Wall(h, 0, 1), 1);                               // far wall, shown turned to -z
    m.Add(Wall(h, 0, 1).Apply(RotY(kPi / 2)), 2);          // right wall (+x)
    m.Add(Wall(h, 0, 1).Apply(RotY(-kPi / 2)), 3);         // left wall (-x)
    m.Add(Wall(h, 0, 1).Apply(RotX(-kPi / 2)), 4);         // sky (+y)
    m.Add(Wall(h, 0.78f, 0.99f).Apply(RotX(kPi / 2)), 5);  // ground: the picture's low band
    Model model = Make("scene/skybox_cube.x", std::move(m),
                       {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    model.insetUv = false;
    return model;
}

Model SkyboxSphere() {
    Mesh m = Sphere(50, 32, 16);
    m.FlipInside();
    for (Vertex& v : m.vertices)
        v.uv.x *= 2;  // u 0..2 around (mirrored addressing)
    Model model = Make("scene/skybox_sphere.x", std::move(m), {0xFFFFFFFF});
    model.insetUv = false;
    return model;
}

Model Floor() {
    Mesh m;
    const float h = 63, rim = 4;
    // The floor: 6 x 6 tiles in two alternating subsets, each tile one repeat of the picture.
    const int n = 6;
    const float tile = 2 * h / n;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Mesh t = Panel(tile / 2, tile / 2, false);
            t.Apply(Translate(-h + tile * (static_cast<float>(i) + 0.5f),
                              -h + tile * (static_cast<float>(j) + 0.5f), 0));
            m.Add(t, 1 + (i + j) % 2);
        }
    }
    // The rim: four strips around the floor, outside it, repeating every 8 units along.
    auto strip = [&](float hx, float hy, float cx, float cy, bool alongX) {
        Mesh r = Panel(hx, hy, false).Apply(Translate(cx, cy, 0));
        for (Vertex& v : r.vertices)
            v.uv.x = ((alongX ? v.p.x : v.p.y) + h + rim) / 8;
        m.Add(r, 0);
    };
    strip(h + rim, rim / 2, 0, h + rim / 2, true);
    strip(h + rim, rim / 2, 0, -h - rim / 2, true);
    strip(rim / 2, h, h + rim / 2, 0, false);
    strip(rim / 2, h, -h - rim / 2, 0, false);
    Model model = Make("scene/plane.x", std::move(m), {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    model.insetUv = false;
    return model;
}

Model TowerHead() {
    Mesh m;
    // Housing (0) around the pivot, the gun (2) pointing along -y to the muzzle 16 away.
    m.Add(Mapped(Sphere(3.6f, 20, 10).Apply(Scale(1, 1.1f, 1))), 0);
    m.Add(Mapped(BoxAt({0, 0, 2.8f}, {2.6f, 2.6f, 1.2f}, 0.5f)), 0);
    m.Add(Mapped(Cylinder(1.0f, 1.3f, -15, -3, 14)), 2);
    m.Add(Mapped(Cylinder(1.5f, 1.5f, -16, -14.5f, 14)), 2);
    // Red-orange parts (1): a collar, the muzzle ring and the radar mast.
    m.Add(Mapped(Torus(1.45f, 0.35f, 16, 6).Apply(Translate(0, -4, 0))), 1);
    m.Add(Mapped(Torus(1.5f, 0.3f, 16, 6).Apply(Translate(0, -16, 0))), 1);
    m.Add(Mapped(Rod({1.8f, 2.4f, 0}, {4.1f, 6.2f, 0.8f}, 0.35f, 8)), 1);
    // Radar dish (3) modelled at the origin facing -z; the game puts it on the mast.
    // A solid shell: up the inside, over the rim and down the outside.
    Mesh dish =
        Round({{0, 0.3f}, {1.2f, 0.5f}, {2.3f, 0.95f}, {2.4f, 0.9f}, {1.2f, 0.2f}, {0, 0}}, 20);
    m.Add(Mapped(dish.Apply(RotX(-kPi / 2))), 3);
    m.Add(Mapped(Rod({0, 0, -0.3f}, {0, 0, -1.6f}, 0.15f, 6)), 3);
    return Make("scene/dot.x", std::move(m), {0xFFFFFFFF, 0xFFFF2200, 0xFFFFFFFF, 0xFFFFFFFF});
}

Model TowerBody() {
    Mesh m;
    // Body at the origin; an arm reaching 18.5 toward the camera, to the head's pivot.
    m.Add(Cells({4.5f, 8, 4}, 1, 3, 1, 0.6f, 0.3f).Apply(Translate(0, -2, 0)), 0);
    m.Add(Mapped(BoxAt({0, 0, -9.5f}, {1.6f, 1.6f, 6.5f}, 0.4f)), 0);
    m.Add(Mapped(BoxAt({0, -1.6f, -8}, {1.1f, 0.5f, 4.5f}, 0.2f)), 1);
    m.Add(Mapped(AlongZ(Cylinder(2.2f, 2.2f, -16.3f, -15.3f, 16))), 1);
    for (float y : {-7.0f, 3.0f})
        m.Add(BoxAt({0, y, -4.1f}, {4.6f, 0.4f, 0.2f}, 0.05f), 1);
    return Make("scene/tower.x", std::move(m), {0xFFFFFFFF, 0xFFFF2200});
}

Model TowerBase() {
    Mesh m;
    // A column from y -95.5 to 30.3 and z -16.5 to 0 in stacked segments, each textured once.
    const float y0 = -95.5f, y1 = 30.3f;
    const int n = 14;
    const float seg = (y1 - y0) / n;
    for (int i = 0; i < n; ++i) {
        const float a = y0 + seg * static_cast<float>(i), b = a + seg;
        m.Add(BoxAt({0, (a + b) / 2, -8.25f},
                    {4, seg / 2 - (i == 0 || i == n - 1 ? 0 : 0.15f), 8.25f}, 0.7f)
                  .Apply(Translate(0, 0, 0)));
    }
    return Make("scene/tower_base.x", std::move(m), {0xFFFFFFFF});
}

Model Missile() {
    Mesh m;
    // Pointing +y, 8 long: body and nozzle (0), fins (1), nose (2).
    m.Add(Mapped(Cylinder(0.75f, 0.75f, -3.2f, 2.0f, 14)), 0);
    m.Add(Mapped(Cylinder(0.45f, 0.65f, -4.0f, -3.2f, 12)), 0);
    for (int i = 0; i < 4; ++i) {
        m.Add(Mapped(Extrude({{0.6f, -3.6f}, {2.0f, -3.8f}, {1.9f, -2.8f}, {0.6f, -1.2f}}, -0.12f,
                             0.12f)
                         .Apply(RotY(kPi / 4 + static_cast<float>(i) * kPi / 2))),
              1);
    }
    m.Add(Mapped(Round({{0, 4.0f}, {0.35f, 3.6f}, {0.65f, 2.8f}, {0.75f, 2.0f}, {0, 2.0f}}, 14)),
          2);
    return Make("scene/single_missile.x", std::move(m), {0xFFFF2200, 0xFFFF2200, 0xFFFFFFFF});
}

Model Shell() {
    // A round shot (it flies without turning to its course), 4 across: a smooth ball girdled
    // by a raised driving band, with a thinner band on either side of it.
    Mesh m = Mapped(Sphere(1.84f, 32, 16));
    m.Add(Mapped(Torus(1.82f, 0.18f, 40, 10)));
    for (float y : {-0.75f, 0.75f}) {
        const float r = std::sqrt(1.84f * 1.84f - y * y);
        m.Add(Mapped(Torus(r, 0.09f, 36, 8).Apply(Translate(0, y, 0))));
    }
    return Make("scene/shell.x", std::move(m), {0xFFFFFFFF});
}

Model Bullet() {
    Mesh m = Mapped(
        Round({{0, 2}, {0.35f, 1.6f}, {0.6f, 0.8f}, {0.65f, -1.6f}, {0.55f, -2}, {0, -2}}, 12));
    return Make("scene/bullet.x", std::move(m), {0xFFFFFF00});
}

// A four-sailed mill facing -z: sails (0), spars (1), body (2), hub (3).
Mesh MillFigure(float radius) {
    Mesh m;
    for (int i = 0; i < 4; ++i) {
        const float a = static_cast<float>(i) * kPi / 2 + kPi / 4;
        Mesh sail = Extrude({{radius * 0.25f, 0.2f},
                             {radius, 0.45f},
                             {radius * 0.95f, radius * 0.38f},
                             {radius * 0.25f, radius * 0.2f}},
                            -0.15f, 0.15f);
        m.Add(Mapped(sail.Apply(RotZ(a)).Apply(Translate(0, 0, -1.4f))), 0);
        m.Add(Mapped(BoxAt({radius * 0.5f, 0, 0}, {radius * 0.5f, 0.18f, 0.18f}, 0.05f)
                         .Apply(RotZ(a))
                         .Apply(Translate(0, 0, -1.1f))),
              1);
    }
    m.Add(Mapped(Cylinder(radius * 0.32f, radius * 0.22f, -radius * 0.55f, radius * 0.35f, 8)
                     .Apply(Translate(0, 0, 1.2f))),
          2);
    m.Add(Mapped(AlongZ(Cylinder(0.55f, 0.55f, -1.9f, 0.6f, 10))), 3);
    m.Add(Mapped(Sphere(0.75f, 10, 6).Apply(Translate(0, 0, -1.9f))), 3);
    return m;
}

Model FlyingMill() {
    Model model =
        Make("scene/mill.x", MillFigure(6), {0xFFFFFFFF, 0xFFFFFF00, 0xFF0000FF, 0xFFFF0000});
    return model;
}

// A propeller-engined aircraft seen from above: nose toward -y, top toward -z.
struct PlaneParts {
    int fuselage, wings, canopy, tail, fin, engines, stripes, tips;
};

Model Bomber() {
    Mesh m;
    // Airframe (0 fuselage, 1 wings and tail), canopy (2), red (3), yellow (4).
    m.Add(
        Mapped(
            Round(
                {{0, 0}, {1.6f, -0.6f}, {2.6f, -3}, {2.9f, -8}, {2.4f, -16}, {1.2f, -22}, {0, -23}},
                16)
                .Apply(RotZ(kPi))
                .Apply(Translate(0, -11, 0))
                .Apply(Scale(1, 1, 0.9f))),
        0);
    m.Add(Mapped(Extrude({{-28, -1},
                          {-3, -5.5f},
                          {3, -5.5f},
                          {28, -1},
                          {28, 2},
                          {3, 1.5f},
                          {-3, 1.5f},
                          {-28, 2}},
                         -0.5f, 0.5f, 0.2f)),
          1);
    m.Add(Mapped(Extrude({{-9, 10}, {-2, 8.5f}, {2, 8.5f}, {9, 10}, {9, 12}, {-9, 12}}, -0.4f, 0.4f,
                         0.15f)),
          1);
    m.Add(Mapped(Extrude({{-0.3f, 8}, {0.3f, 8}, {0.3f, 12}, {-0.3f, 12}}, -4.5f, -0.5f, 0.1f)), 1);
    m.Add(Mapped(Sphere(1.8f, 14, 8).Apply(Scale(1, 2.2f, 1)).Apply(Translate(0, -7.5f, -1.8f))),
          2);
    for (float s : {-1.0f, 1.0f}) {
        for (float x : {8.5f, 17.0f}) {
            m.Add(Mapped(Capsule(1.5f, -7.5f, 1.5f, 14).Apply(Translate(s * x, 0, -0.6f))), 3);
            m.Add(Mapped(Sphere(0.8f, 10, 6).Apply(Translate(s * x, -7.6f, -0.6f))), 4);
        }
        m.Add(BoxAt({s * 26.5f, 0.5f, -0.55f}, {1.5f, 1.5f, 0.1f}, 0.05f), 4);
    }
    return Make("scene/airplane.x", std::move(m),
                {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFF0000, 0xFFFFDD00});
}

Model Bomb() {
    Mesh m;
    // Lying with its nose along -y: body (0), tail fins (1).
    m.Add(Mapped(Round({{0, 4.0f},
                        {0.6f, 3.3f},
                        {1.2f, 1.5f},
                        {1.4f, 0},
                        {1.3f, -1.8f},
                        {0.9f, -3.0f},
                        {0, -3.6f}},
                       16)),
          0);
    for (int i = 0; i < 4; ++i) {
        m.Add(Mapped(Extrude({{0.3f, 2.6f}, {1.9f, 3.4f}, {1.9f, 4.2f}, {0.3f, 4.2f}}, -0.1f, 0.1f)
                         .Apply(RotY(kPi / 4 + static_cast<float>(i) * kPi / 2))),
              1);
    }
    m.Add(Mapped(Torus(1.6f, 0.14f, 16, 6).Apply(Translate(0, 4.1f, 0))), 1);
    return Make("scene/bomb.x", std::move(m), {0xFF222222, 0xFFFF0000});
}

Model Line() {
    return Make("scene/line.x", Box({31.5f, 0.5f, 0.5f}, 0), {0xFFFFFFFF});
}

Model CargoPlane() {
    Mesh m;
    // Nose toward -y, top toward -z. Textured airframe: fuselage (1), wings (2), nacelles (6),
    // tailplane (7), fin (9), belly door (10); windows (8); untextured struts (0) and spinners
    // (4); yellow stripes (3); the propeller (5) at the origin, drawn by the game at the
    // engine fronts (+-13, -17.5, -2.5).
    m.Add(Mapped(Round({{0, 0},
                        {2.0f, -0.8f},
                        {3.6f, -4},
                        {4.0f, -10},
                        {3.8f, -24},
                        {2.2f, -33},
                        {0.8f, -36},
                        {0, -36.3f}},
                       18)
                     .Apply(RotZ(kPi))
                     .Apply(Translate(0, -20, 0))
                     .Apply(Scale(1, 1, 0.95f))),
          1);
    m.Add(Mapped(Extrude({{-29, -10.5f}, {29, -10.5f}, {29, -6.5f}, {-29, -6.5f}}, -3.4f, -2.4f,
                         0.3f)),
          2);
    m.Add(Mapped(Extrude({{-10, 11}, {10, 11}, {10, 14.5f}, {-10, 14.5f}}, -0.5f, 0.3f, 0.2f)), 7);
    m.Add(Mapped(
              Extrude({{-0.4f, 9}, {0.4f, 9}, {0.4f, 15.5f}, {-0.4f, 15.5f}}, -8.5f, -2.5f, 0.15f)),
          9);
    m.Add(BoxAt({0, 2, 3.1f}, {2.2f, 7.5f, 0.6f}, 0.3f), 10);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(Capsule(1.8f, -17.4f, -6.0f, 14).Apply(Translate(s * 13, 0, -2.5f))), 6);
        m.Add(Mapped(Rod({s * 6, -8.5f, -2.4f}, {s * 3.2f, -8.5f, 2.2f}, 0.35f, 8)), 0);
        m.Add(Mapped(Cone(1.0f, -17.2f, -18.6f, 12).Apply(Translate(s * 13, 0, -2.5f))), 4);
        m.Add(BoxAt({s * 24, -8.5f, -3.45f}, {2.2f, 2.0f, 0.1f}, 0.05f), 3);
    }
    m.Add(
        Mapped(Sphere(2.0f, 14, 8).Apply(Scale(1, 1.3f, 0.8f)).Apply(Translate(0, -16.5f, -3.0f))),
        8);
    for (int i = 0; i < 3; ++i) {
        m.Add(Mapped(BoxAt({2.6f, 0, 0}, {2.4f, 0.12f, 0.55f}, 0.05f)
                         .Apply(RotX(0.3f))
                         .Apply(RotY(2 * kPi * static_cast<float>(i) / 3))),
              5);
    }
    m.Add(Mapped(Cylinder(0.6f, 0.6f, -0.4f, 0.4f, 10)), 5);
    return Make("scene/airplane_1.x", std::move(m),
                {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFDD00, 0xFFFFFFFF, 0xFFFF0000, 0xFFFFFFFF,
                 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
}

Model Parachute() {
    Mesh m;
    // Canopy along +y, symmetric about it, in eight gores; the cords (4) meet at the origin.
    const int gores = 8;
    const int subsets[4] = {0, 1, 3, 2};
    // The cloth is a solid shell: down the outside, round the hem and up the inside.
    const std::vector<Vec2> cloth{{0, 14},       {2.6f, 13.6f}, {4.8f, 12.6f}, {6.4f, 11},
                                  {7.2f, 9},     {7.0f, 8.2f},  {6.7f, 8.4f},  {6.9f, 9},
                                  {6.1f, 10.8f}, {4.6f, 12.3f}, {2.5f, 13.3f}, {0, 13.7f}};
    for (int g = 0; g < gores; ++g) {
        const float a0 = 2 * kPi * static_cast<float>(g) / gores;
        const float a1 = 2 * kPi * static_cast<float>(g + 1) / gores;
        Mesh gore = Lathe(cloth, 3, 60, a0, a1);
        PlanarMapUv(gore);
        m.Add(gore, subsets[g % 4]);
        const float a = a0;
        m.Add(Mapped(Rod({0, 0, 0}, {7.0f * std::cos(a), 8.3f, 7.0f * std::sin(a)}, 0.08f, 4)), 4);
    }
    m.Add(Mapped(Sphere(0.35f, 8, 4)), 4);
    return Make("scene/parachute.x", std::move(m),
                {0xFFFFFFFF, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF, 0xFF444444});
}

Model Splinter(int i) {
    Mesh m;
    switch (i) {
        case 0:  // sliver of a three-sided pyramid
            m = Mapped(
                Lathe({{0, 0.8f}, {0.55f, -0.5f}, {0, -0.5f}}, 3, 10).Apply(Scale(1, 1, 0.6f)));
            break;
        case 1:  // thin wedge
            m = Mapped(Extrude({{-0.7f, -0.35f}, {0.75f, -0.2f}, {-0.5f, 0.45f}}, -0.15f, 0.15f));
            break;
        case 2:  // chunk with a slanted face
            m = Mapped(Extrude(
                {{-0.5f, -0.4f}, {0.55f, -0.45f}, {0.6f, 0.1f}, {0.1f, 0.5f}, {-0.45f, 0.3f}},
                -0.3f, 0.25f));
            break;
        default:  // long shard
            m = Mapped(Extrude({{-0.75f, 0}, {0, -0.22f}, {0.7f, 0.05f}, {0.1f, 0.2f}}, -0.2f, 0.2f)
                           .Apply(RotY(0.4f)));
            break;
    }
    // The debris turns every shard about its origin: centre the shard's box on it.
    Vec3 lo, hi;
    m.Bounds(lo, hi);
    m.Apply(Translate((lo + hi) * -0.5f));
    Model model = Make("", std::move(m), {0xFFFFFFFF});
    model.path = "scene/splinter_" + std::to_string(i + 1) + ".x";
    return model;
}

Model TargetLine() {
    Mesh m;
    for (int i = 0; i < 4; ++i) {  // four lengths, each mapped once
        const float y0 = 41.0f * static_cast<float>(i) / 4;
        m.Add(Panel(0.25f, 41.0f / 8, false).Apply(Translate(0, y0 + 41.0f / 8, 0)));
    }
    return Make("scene/target_line.x", std::move(m), {0xFFFF0000});
}

Model Beam() {
    Mesh m;
    m.Add(Mapped(Cylinder(0.35f, 0.2f, 0, 180, 8)), 0);
    m.Add(Mapped(Cylinder(1.0f, 1.0f, -0.05f, 0.05f, 24)), 1);
    return Make("scene/beam.x", std::move(m), {0xFF00FFFF, 0xFF00FFFF});
}

Model Rings() {
    return Make("scene/rings.x", Ring(0.82f, 1.0f, 32, false), {0xFF00FFFF});
}

}  // namespace

void AddSceneModels(std::vector<Model>& out) {
    out.push_back(Make("scene/ball_1.x", Sphere(2.5f, 24, 12), {0xFFFFFFFF}));
    out.push_back(Make("scene/ball_2.x", SectoredBall(3, 6), {0xFF0000FF, 0xFFFFFF00, 0xFFFF0000}));
    out.push_back(SkyboxCube());
    out.push_back(SkyboxSphere());
    out.push_back(Floor());
    out.push_back(Make("scene/ball_3.x", SectoredBall(2, 2), {0xFF0000FF, 0xFF00DDFF}));
    out.push_back(TowerHead());
    out.push_back(TowerBody());
    out.push_back(TowerBase());
    out.push_back(Missile());
    out.push_back(Shell());
    out.push_back(Bullet());
    out.push_back(FlyingMill());
    out.push_back(Bomber());
    out.push_back(Bomb());
    out.push_back(Line());
    out.push_back(CargoPlane());
    out.push_back(Parachute());
    for (int i = 0; i < 4; ++i)
        out.push_back(Splinter(i));
    out.push_back(TargetLine());
    out.push_back(Beam());
    out.push_back(Rings());
    out.push_back(Make("scene/shadow.x", Panel(5, 5, false), {0xFFFFFFFF}));
}

}  // namespace datagen::meshes
