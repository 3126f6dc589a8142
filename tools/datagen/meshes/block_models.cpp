// The 100 block meshes. Each fills (or sits centred in) its kind's native box, the largest box
// that fits every style of the kind once rotated; collisions use the style's box, so the shapes
// are free to vary. Asymmetric shapes go to the kinds whose styles turn them many ways. Every
// face is textured with the block's atlas cell; large blocks are built from cell-sized bricks.

#include <algorithm>
#include <cmath>
#include <string>

#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

namespace {

int Cols(Vec3 h) {
    return std::max(1, static_cast<int>(std::lround(h.x / 6)));
}
int Rows(Vec3 h) {
    return std::max(1, static_cast<int>(std::lround(h.y / 3)));
}
int Layers(Vec3 h) {
    return std::max(1, static_cast<int>(std::lround(h.z / 3)));
}

Mesh CellsFor(Vec3 h, float bevel = 0.6f) {
    return Cells(h, Cols(h), Rows(h), Layers(h), bevel);
}

// A brick whose front face (-z) carries a raised pattern: the body steps back by `depth`.
Mesh FrontBody(Vec3 h, float depth, float bevel = 0.5f) {
    return BoxAt({0, 0, depth / 2}, {h.x, h.y, h.z - depth / 2}, bevel);
}

// Quarter disc of radius r about the corner (cx, cy), spanning the quadrant toward (dx, dy).
std::vector<Vec2> QuarterDisc(float cx, float cy, float r, float dx, float dy, int steps = 8) {
    std::vector<Vec2> o{{cx, cy}};
    for (int i = 0; i <= steps; ++i) {
        const float a = (kPi / 2) * static_cast<float>(i) / static_cast<float>(steps);
        o.push_back({cx + dx * r * std::cos(a), cy + dy * r * std::sin(a)});
    }
    return o;
}

// Chevron pointing down (-y) in the x-y plane.
std::vector<Vec2> Chevron(float w, float h, float t) {
    return {{0, -h}, {w, 0}, {w - t, 0}, {0, -h + t}, {-w + t, 0}, {-w, 0}};
}

Mesh Arrow(float len, float width, float head, float z0, float z1) {
    const float hw = width / 2;
    return Extrude({{-len / 2, -hw},
                    {len / 2 - head, -hw},
                    {len / 2 - head, -hw * 2.2f},
                    {len / 2, 0},
                    {len / 2 - head, hw * 2.2f},
                    {len / 2 - head, hw},
                    {-len / 2, hw}},
                   z0, z1, 0.15f);
}

Mesh Stud(float r, float x, float y, float zFront, float height) {
    // A round stud on a -z face: a short capped cylinder along z, narrower at its tip.
    return AlongZ(Cylinder(r * 0.85f, r, -height, 0, 14)).Apply(Translate(x, y, zFront + height));
}

// A dome or pyramid on a -z face: a lathe profile (radius, height) turned to point at -z, its
// base at zBase.
Mesh FrontCap(std::vector<Vec2> profile, int segments, float zBase) {
    profile.push_back({0, 0});
    Mesh m = Round(profile, segments);
    if (segments == 4) m.Apply(RotY(kPi / 4));
    return Mapped(m.Apply(RotX(-kPi / 2)).Apply(Translate(0, 0, zBase)));
}

Mesh Block(int kind, Vec3 h) {
    Mesh m;
    switch (kind) {
        case 0:  // classic bevelled brick
            return Box(h, 0.8f);
        case 1:  // ramp brick: the top falls toward the front
            return PrismX({{-3, -3}, {3, -3}, {3, 3}, {-1, 3}, {-3, 1}}, -6, 6, 0.4f);
        case 2:  // brick with the top right corner cut away
            return Mapped(Extrude({{-6, -3}, {6, -3}, {6, 0}, {3, 3}, {-6, 3}}, -3, 3, 0.5f));
        case 3:  // step brick: the top right quarter removed
            return Mapped(
                Extrude({{-6, -3}, {6, -3}, {6, 0.2f}, {1, 0.2f}, {1, 3}, {-6, 3}}, -3, 3, 0.4f));
        case 4: {  // brick with a rounded top right corner
            std::vector<Vec2> o{{-6, -3}, {6, -3}};
            for (int i = 0; i <= 8; ++i) {
                const float a = (kPi / 2) * static_cast<float>(i) / 8;
                o.push_back({1 + 5 * std::cos(a), -2 + 5 * std::sin(a)});
            }
            o.push_back({-6, 3});
            for (auto& p : o)
                p.y = std::min(p.y, 3.0f);
            return Mapped(Extrude(o, -3, 3, 0.4f));
        }
        case 5: {  // D-shaped brick: the front rounded
            std::vector<Vec2> zy{{3, -3}, {3, 3}};
            for (int i = 0; i <= 10; ++i) {
                const float a = kPi * static_cast<float>(i) / 10;
                zy.push_back({-3 * std::sin(a), 3 * std::cos(a)});
            }
            return PrismX(zy, -6, 6, 0.4f);
        }
        case 6:  // two hits: a core inside a pale blue cage
            m.Add(Box({5.3f, 2.3f, 2.3f}, 0.5f), 0);
            m.Add(Mapped(Frame(h, 0.9f)), 1);
            return m;
        case 7:  // octagonal bar
            return PrismX(CircleOutline(3, 8, kPi / 8), -6, 6, 0.5f);
        case 8:  // brick with two studs on the front
            m.Add(FrontBody(h, 0.9f));
            m.Add(Mapped(Stud(1.4f, -3, 0, -3, 0.9f)));
            m.Add(Mapped(Stud(1.4f, 3, 0, -3, 0.9f)));
            return m;
        case 9:  // ribbed brick
            m.Add(FrontBody(h, 0.8f));
            for (float x : {-4.0f, -1.35f, 1.35f, 4.0f})
                m.Add(BoxAt({x, 0, -2.6f}, {0.8f, 2.6f, 0.4f}, 0.2f));
            return m;
        case 10:  // pillow brick
            return Box(h, 1.9f);
        case 11:  // roofed bar: a ridge along the top
            return PrismX({{-3, -3}, {3, -3}, {3, 0.5f}, {0, 3}, {-3, 0.5f}}, -6, 6, 0.4f);
        case 12:  // hexagonal bar
            return PrismX(CircleOutline(3, 6, kPi / 2), -6, 6, 0.4f);
        case 13:  // brick with a round boss (also the emitter's base)
            m.Add(FrontBody(h, 1.0f));
            m.Add(Mapped(AlongZ(Cylinder(1.6f, 2.4f, -1.0f, 0, 20)).Apply(Translate(0, 0, -2))));
            return m;
        case 14: {  // spinner: a spool that rolls about x, round in y-z
            m.Add(Mapped(AlongX(Cylinder(2.3f, 2.3f, -4.6f, 4.6f, 20))));
            for (float x : {-5.3f, 5.3f}) {
                m.Add(Mapped(
                    AlongX(Cylinder(2.95f, 2.95f, -0.7f, 0.7f, 20)).Apply(Translate(x, 0, 0))));
            }
            m.Add(Mapped(AlongX(Torus(2.3f, 0.45f, 20, 8)).Apply(Translate(0, 0, 0))));
            return m;
        }
        case 15:  // wobbler: front and back halves that slide apart
            m.Add(BoxAt({0, 0, -1.5f}, {6, 3, 1.5f}, 0.5f), 0);
            m.Add(BoxAt({0, 0, 1.5f}, {5.4f, 2.6f, 1.5f}, 0.5f), 1);
            return m;
        case 16:  // wedge: a slope from the front foot to the back top
            return PrismX({{-3, -3}, {3, -3}, {3, 3}, {1.6f, 3}, {-3, -1.6f}}, -6, 6, 0.35f);
        case 17:  // quarter round bar
            return PrismX(QuarterDisc(3, -3, 6, -1, 1, 10), -6, 6, 0.35f);
        case 18:  // gem brick: pointed ends
            return Mapped(Extrude({{-6, 0}, {-3.5f, -3}, {3.5f, -3}, {6, 0}, {3.5f, 3}, {-3.5f, 3}},
                                  -3, 3, 0.6f));
        case 19:  // three hits: core, pale blue cage, green bands
        case 24:  // emitter with three hits: the same, with a nozzle on top
            m.Add(Box({5.2f, 2.2f, 2.2f}, 0.5f), 0);
            if (kind == 24) m.Add(Mapped(Cylinder(1.6f, 1.2f, 2.0f, 2.75f, 16)), 0);
            m.Add(Mapped(Frame(h, 0.8f)), 1);
            for (float x : {-2.8f, 2.8f})
                m.Add(BoxAt({x, 0, 0}, {0.5f, 2.55f, 2.55f}, 0.15f), 2);
            return m;
        case 20: {  // explosive: a bundle of three charges with a band
            for (auto [y, z] : {std::pair{-1.5f, -1.5f}, {-1.5f, 1.5f}, {1.4f, 0.0f}}) {
                m.Add(Mapped(AlongX(Capsule(1.45f, -5.9f, 5.9f, 16)).Apply(Translate(0, y, z))));
            }
            m.Add(BoxAt({0, -0.1f, 0}, {1.1f, 2.9f, 2.95f}, 0.3f));
            return m;
        }
        case 21:  // explosive: a capsule with two bands
            m.Add(Mapped(AlongX(Capsule(2.7f, -6, 6, 20))));
            for (float x : {-2.2f, 2.2f}) {
                m.Add(Mapped(AlongX(Torus(2.65f, 0.33f, 20, 8)).Apply(Translate(x, 0, 0))));
            }
            return m;
        case 22: {  // indestructible: armour plate with rivets
            m.Add(FrontBody(h, 0.5f, 0.7f));
            for (float x : {-4.8f, 4.8f}) {
                for (float y : {-1.8f, 1.8f})
                    m.Add(Mapped(Sphere(0.5f, 10, 5).Apply(Translate(x, y, -2.5f))));
            }
            return m;
        }
        case 23:  // trapezoid brick: narrower at the top
            return Mapped(Extrude({{-6, -3}, {6, -3}, {4.2f, 3}, {-4.2f, 3}}, -3, 3, 0.5f));
        case 25:  // brick with the front top edge rounded off
            return PrismX(
                {{3, -3}, {3, 3}, {0, 3}, {-1.5f, 2.6f}, {-2.6f, 1.5f}, {-3, 0}, {-3, -3}}, -6, 6,
                0.35f);
        case 26:
        case 27:
        case 28:
        case 29:
        case 30:
        case 31:  // rows of bricks
        case 44:
        case 47:
        case 48:
        case 50:
        case 69:
        case 70:
        case 71:
        case 98:
            return CellsFor(h);
        case 32:  // pusher: body with a piston at +x
            m.Add(BoxAt({-1, 0, 0}, {5, 3, 3}, 0.5f), 0);
            m.Add(Mapped(AlongX(Cylinder(1.2f, 1.2f, 3.6f, 5.4f, 14))), 1);
            m.Add(BoxAt({5.7f, 0, 0}, {0.3f, 2.2f, 2.2f}, 0.1f), 1);
            return m;
        case 33:  // drop block: tapered underside and a downward chevron
            m.Add(
                Mapped(Extrude({{-6, -1.5f}, {-4.5f, -3}, {4.5f, -3}, {6, -1.5f}, {6, 3}, {-6, 3}},
                               -2.4f, 3, 0.4f)));
            m.Add(Mapped(
                Extrude(Chevron(3.2f, 2.6f, 1.1f), -3, -2.4f, 0.1f).Apply(Translate(0, 1.2f, 0))));
            return m;
        case 34:  // switch: body and a lamp that shows on top and bottom
            m.Add(Box({6, 2.25f, 3}, 0.5f), 0);
            m.Add(Mapped(Cylinder(1.9f, 1.9f, -3, 3, 18)), 1);
            return m;
        case 35:  // cube of bricks with a dome on the front
            m.Add(Cells({6, 6, 5.2f}, 1, 2, 2).Apply(Translate(0, 0, 0.8f)));
            m.Add(FrontCap({{0, 1.6f}, {2.4f, 1.2f}, {3.6f, 0}}, 20, -4.4f));
            return m;
        case 36:  // big bevelled cube
            return Box(h, 1.4f);
        case 37:  // cube with a pale blue arrow overlay pointing up
            m.Add(Cells({6, 6, 5.5f}, 1, 2, 2).Apply(Translate(0, 0, 0.5f)), 0);
            m.Add(Mapped(Arrow(10, 2.2f, 3.6f, -6, -5.5f).Apply(RotZ(kPi / 2))), 1);
            return m;
        case 38:  // two-step stair block
            return PrismX({{-6, -6}, {6, -6}, {6, 6}, {0, 6}, {0, 0}, {-6, 0}}, -6, 6, 0.5f);
        case 39:  // cube with a pyramid front
            m.Add(BoxAt({0, 0, 1.5f}, {6, 6, 4.5f}, 0.6f));
            m.Add(FrontCap({{0, 3}, {5.2f, 0}}, 4, -3));
            return m;
        case 40:  // studded panel
            m.Add(CellsFor({12, 9, 2.7f}).Apply(Translate(0, 0, 0.3f)));
            for (float x : {-6.0f, 6.0f}) {
                for (float y : {-6.0f, 0.0f, 6.0f})
                    m.Add(Mapped(Stud(1.5f, x, y, -3, 0.6f)));
            }
            return m;
        case 41:  // rounded-corner panel
            return Mapped(Extrude(RoundedRect(12, 9, 4, 5), -3, 3, 0.8f));
        case 42:  // panel with a pale blue frame overlay
            m.Add(CellsFor({12, 9, 2.6f}).Apply(Translate(0, 0, 0.4f)), 0);
            m.Add(Mapped(FlatFrame(11.4f, 8.4f, 1.4f, -3, -2.6f)), 1);
            return m;
        case 43:  // panel with a pale blue diamond overlay
            m.Add(CellsFor({12, 9, 2.6f}).Apply(Translate(0, 0, 0.4f)), 0);
            m.Add(Mapped(Extrude({{-8, 0}, {0, -6.5f}, {8, 0}, {0, 6.5f}}, -3, -2.2f, 0.2f)), 1);
            return m;
        case 45:  // auger: two rails and a yellow screw that spins about y
            for (float x : {-4.6f, 4.6f})
                m.Add(BoxAt({x, 0, 0}, {1.4f, 12, 3}, 0.4f), 0);
            m.Add(BoxAt({0, 11.2f, 0}, {3.2f, 0.8f, 2.2f}, 0.2f), 0);
            m.Add(BoxAt({0, -11.2f, 0}, {3.2f, 0.8f, 2.2f}, 0.2f), 0);
            m.Add(Mapped(Cylinder(0.8f, 0.8f, -10.4f, 10.4f, 12)), 1);
            for (int i = 0; i < 8; ++i) {
                const float y = -9 + 2.55f * static_cast<float>(i);
                m.Add(Mapped(BoxAt({0, 0, 0}, {2.9f, 0.35f, 0.7f}, 0.1f)
                                 .Apply(RotY(static_cast<float>(i) * kPi / 4))
                                 .Apply(Translate(0, y, 0))),
                      1);
            }
            return m;
        case 46:  // pole of four segments
            for (int i = 0; i < 4; ++i) {
                const float y = -9 + 6 * static_cast<float>(i);
                m.Add(Mapped(Cylinder(2.6f, 2.6f, y - 2.6f, y + 2.6f, 16)));
                m.Add(Mapped(Cylinder(2.95f, 2.95f, y - 0.6f, y + 0.6f, 16)));
            }
            return m;
        case 49:  // panel of rounded bricks
            return Cells(h, Cols(h), Rows(h), Layers(h), 1.4f, 0.3f);
        case 51:  // panel with a big round boss
            m.Add(CellsFor({12, 6, 2.4f}).Apply(Translate(0, 0, 0.6f)));
            m.Add(Mapped(AlongZ(Cylinder(3.6f, 4.5f, -1.2f, 0, 24)).Apply(Translate(0, 0, -1.8f))));
            return m;
        case 52:  // slatted panel
            for (int i = 0; i < 4; ++i) {
                m.Add(BoxAt({0, -4.5f + 3 * static_cast<float>(i), 0}, {12, 1.35f, 3}, 0.5f));
            }
            return m;
        case 53:  // panel with a sloped right end
            return Mapped(Extrude({{-12, -6}, {12, -6}, {12, 0}, {6, 6}, {-12, 6}}, -3, 3, 0.5f));
        case 54:  // panel with a stepped top
            return Mapped(Extrude({{-12, -6}, {12, -6}, {12, 0.2f}, {0, 0.2f}, {0, 6}, {-12, 6}},
                                  -3, 3, 0.5f));
        case 55:  // panel wedge: thick at the bottom, thin at the top
            return PrismX({{-3, -6}, {3, -6}, {3, 6}, {0, 6}}, -12, 12, 0.4f);
        case 56:  // panel whose top front edge is rounded
            return PrismX(
                {{3, -6}, {3, 6}, {0, 6}, {-1.6f, 5.4f}, {-2.6f, 4.2f}, {-3, 3}, {-3, -6}}, -12, 12,
                0.4f);
        case 57:  // three slats
            for (int i = 0; i < 3; ++i) {
                m.Add(BoxAt({0, -2 + 2 * static_cast<float>(i), 0}, {6, 0.9f, 3}, 0.35f));
            }
            return m;
        case 58:  // dog-bone brick
            return Mapped(Extrude({{-6, -3},
                                   {-3.5f, -3},
                                   {-3.5f, -1.6f},
                                   {3.5f, -1.6f},
                                   {3.5f, -3},
                                   {6, -3},
                                   {6, 3},
                                   {3.5f, 3},
                                   {3.5f, 1.6f},
                                   {-3.5f, 1.6f},
                                   {-3.5f, 3},
                                   {-6, 3}},
                                  -3, 3, 0.4f));
        case 59:  // L-shaped bar: the back top quarter removed
            return PrismX({{-3, -3}, {3, -3}, {3, 0}, {0, 0}, {0, 3}, {-3, 3}}, -6, 6, 0.35f);
        case 60:  // wedge bar with a square end at +x
            m.Add(PrismX({{-3, -3}, {3, -3}, {3, 3}, {-3, -1}}, -6, 2.5f, 0.35f));
            m.Add(BoxAt({4.25f, 0, 0}, {1.75f, 3, 3}, 0.4f));
            return m;
        case 61:  // crate (also the parachute crate of the help page)
        case 83: {
            m.Add(Box({5.4f, 5.4f, 5.4f}, 0.2f));
            m.Add(Mapped(Frame(h, 1.4f)));
            for (float s : {-1.0f, 1.0f}) {  // diagonal braces on front and back
                m.Add(Mapped(BoxAt({0, 0, 0}, {6.2f, 0.6f, 0.3f}, 0.1f)
                                 .Apply(RotZ(kPi / 4))
                                 .Apply(Translate(0, 0, s * 5.55f))));
            }
            return m;
        }
        case 62:  // cube with a groove cross
            for (float x : {-3.1f, 3.1f}) {
                for (float y : {-3.1f, 3.1f})
                    m.Add(BoxAt({x, y, 0}, {2.9f, 2.9f, 6}, 0.6f));
            }
            return m;
        case 63:  // cube with a cylinder running through along x
            m.Add(BoxAt({0, 0, 0}, {4.8f, 5.6f, 5.6f}, 0.8f));
            m.Add(Mapped(AlongX(Cylinder(3.6f, 3.6f, -6, 6, 20))));
            return m;
        case 64:  // cube with a corner cut on the top front
            return PrismX({{-6, -6}, {6, -6}, {6, 6}, {-1, 6}, {-6, 1}}, -6, 6, 0.6f);
        case 65: {  // fan housing with a yellow fan spinning about z
            m.Add(BoxAt({0, 0, 1.5f}, {6, 6, 4.5f}, 0.8f), 0);
            m.Add(Mapped(AlongZ(Cylinder(1.2f, 1.2f, -2.8f, 0, 12)).Apply(Translate(0, 0, -3))), 1);
            for (int i = 0; i < 4; ++i) {
                m.Add(Mapped(BoxAt({2.9f, 0, 0}, {2.6f, 1.0f, 0.25f}, 0.1f)
                                 .Apply(RotX(0.35f))
                                 .Apply(RotZ(static_cast<float>(i) * kPi / 2))
                                 .Apply(Translate(0, 0, -5.2f))),
                      1);
            }
            return m;
        }
        case 66:  // thick slab of two bricks
            return Cells(h, 1, 1, 2, 0.6f, 0.25f);
        case 67: {  // turntable: a round base and a pale blue cross spinning about y
            m.Add(Mapped(Cylinder(5.95f, 5.95f, -3, 1, 28)), 0);
            m.Add(Mapped(Cylinder(1.5f, 1.5f, 1, 2, 12)), 1);
            for (int i = 0; i < 2; ++i) {
                m.Add(Mapped(BoxAt({0, 2.1f, 0}, {5.4f, 0.9f, 0.9f}, 0.3f)
                                 .Apply(RotY(static_cast<float>(i) * kPi / 2))),
                      1);
            }
            return m;
        }
        case 68: {  // generator: square housing and a turbine rotor on top
            m.Add(Box({6, 1.8f, 6}, 0.7f).Apply(Translate(0, -1.2f, 0)), 0);
            m.Add(Mapped(Torus(4.8f, 0.6f, 24, 8).Apply(Translate(0, 0.6f, 0))), 0);
            m.Add(Mapped(Cylinder(1.6f, 1.0f, 0.6f, 3, 14)), 1);
            for (int i = 0; i < 6; ++i) {
                m.Add(Mapped(BoxAt({2.6f, 0, 0}, {1.9f, 0.9f, 0.25f}, 0.1f)
                                 .Apply(RotX(0.5f))
                                 .Apply(Translate(0, 1.8f, 0))
                                 .Apply(RotY(static_cast<float>(i) * kPi / 3))),
                      1);
            }
            return m;
        }
        case 72:  // L of three bricks
            m.Add(Cells({12, 3, 3}, 2, 1, 1).Apply(Translate(0, -3, 0)));
            m.Add(BoxAt({-6, 3.1f, 0}, {6, 2.9f, 3}, 0.6f));
            return m;
        case 73:  // double brick with a ramp at its right end
            m.Add(BoxAt({-3, 0, 0}, {9, 3, 3}, 0.6f));
            m.Add(PrismX({{-3, -3}, {3, -3}, {3, 3}, {-3, -1}}, 6.2f, 12, 0.35f));
            return m;
        case 74:  // square tile of two bricks with a stud
            m.Add(Cells({6, 6, 2.7f}, 1, 2, 1).Apply(Translate(0, 0, 0.3f)));
            m.Add(Mapped(Stud(2.2f, 0, 0, -3, 0.6f)));
            return m;
        case 75:  // tile with a rounded top
            return Mapped(Extrude(
                {{-6, -6}, {6, -6}, {6, 1}, {4.3f, 4.3f}, {1, 6}, {-1, 6}, {-4.3f, 4.3f}, {-6, 1}},
                -3, 3, 0.5f));
        case 76:  // tile with a sloped front
            return PrismX({{-3, -6}, {3, -6}, {3, 6}, {-1, 6}}, -6, 6, 0.4f);
        case 77:  // deep slab with a front lip
            m.Add(Cells({6, 3, 5}, 1, 1, 2).Apply(Translate(0, 0, 1)));
            m.Add(BoxAt({0, 0, -5.25f}, {5.4f, 2.4f, 0.75f}, 0.3f));
            return m;
        case 78:  // L block: one quarter of the cube missing
            m.Add(BoxAt({0, -3, 0}, {6, 3, 6}, 0.6f));
            m.Add(BoxAt({-3, 3.1f, 0}, {3, 2.9f, 6}, 0.6f));
            return m;
        case 79:  // quarter cylinder
            return Mapped(Extrude(QuarterDisc(-6, -6, 12, 1, 1, 12), -6, 6, 0.6f));
        case 80:  // drum: a cylinder along z
            m.Add(Mapped(AlongZ(Cylinder(5.9f, 5.9f, -6, 6, 28))));
            return m;
        case 81:  // triangular prism
            return Mapped(Extrude({{-6, -6}, {6, -6}, {-6, 6}}, -6, 6, 0.6f));
        case 84: {  // quarter round on a back plate
            m.Add(Mapped(Extrude(QuarterDisc(-6, -6, 12, 1, 1, 10), -6, 2, 0.5f)));
            m.Add(BoxAt({0, 0, 4}, {6, 6, 2}, 0.5f));
            return m;
        }
        case 85:  // three-step stairs
            return Mapped(
                Extrude({{-6, -6}, {6, -6}, {6, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, 6}, {-6, 6}},
                        -6, 6, 0.5f));
        case 86: {  // cube with a dome on its front face
            m.Add(BoxAt({0, 0, 1.5f}, {6, 6, 4.5f}, 0.8f));
            m.Add(FrontCap({{0, 3}, {2.8f, 2.3f}, {4.3f, 1}, {4.8f, 0}}, 20, -3));
            return m;
        }
        case 87:  // square tube along z
            m.Add(BoxAt({0, 4.5f, 0}, {6, 1.5f, 6}, 0.5f));
            m.Add(BoxAt({0, -4.5f, 0}, {6, 1.5f, 6}, 0.5f));
            m.Add(BoxAt({4.5f, 0, 0}, {1.5f, 3, 6}, 0.5f));
            m.Add(BoxAt({-4.5f, 0, 0}, {1.5f, 3, 6}, 0.5f));
            return m;
        case 88:  // wedge with a notch
            m.Add(Mapped(Extrude({{-6, -6}, {6, -6}, {6, -2}, {-2, 6}, {-6, 6}}, -6, 6, 0.6f)));
            return m;
        case 89:  // chamfered cube with a back flange
            m.Add(Mapped(Extrude({{-6, -6}, {6, -6}, {6, 1}, {1, 6}, {-6, 6}}, -6, 3.5f, 0.6f)));
            m.Add(BoxAt({0, 0, 4.75f}, {6, 6, 1.25f}, 0.4f));
            return m;
        case 90: {  // cube with a pyramid on its front face
            m.Add(BoxAt({0, 0, 1}, {6, 6, 5}, 0.7f));
            m.Add(FrontCap({{0, 2}, {5.6f, 0}}, 4, -4));
            return m;
        }
        case 91:  // octagonal prism
            return Mapped(Extrude(CircleOutline(5.95f, 8, kPi / 8), -6, 6, 0.6f));
        case 92: {  // gear
            std::vector<Vec2> o;
            for (int i = 0; i < 40; ++i) {
                const float a = 2 * kPi * static_cast<float>(i) / 40;
                const float r = (i % 4 < 2) ? 5.95f : 4.9f;
                o.push_back({r * std::cos(a), r * std::sin(a)});
            }
            m.Add(Mapped(Extrude(o, -6, 6, 0.4f, 20)));
            return m;
        }
        case 93:  // octagon with a pale blue ring overlay
            m.Add(Mapped(Extrude(CircleOutline(5.95f, 8, kPi / 8), -5.4f, 6, 0.6f)), 0);
            m.Add(Mapped(AlongZ(Torus(3.6f, 0.6f, 24, 8))).Apply(Translate(0, 0, -5.4f)), 1);
            return m;
        case 94:  // disc tile
            return Mapped(AlongZ(Round(
                {{0, 3}, {5.4f, 3}, {5.95f, 2.4f}, {5.95f, -2.4f}, {5.4f, -3}, {0, -3}}, 32)));
        case 95: {  // hexagon tile with a pale blue star overlay
            m.Add(Mapped(Extrude(CircleOutline(5.95f, 6, kPi / 6), -2.4f, 3, 0.5f)), 0);
            std::vector<Vec2> star;
            for (int i = 0; i < 10; ++i) {
                const float a = kPi / 2 + 2 * kPi * static_cast<float>(i) / 10;
                const float r = i % 2 == 0 ? 4.6f : 2.0f;
                star.push_back({r * std::cos(a), r * std::sin(a)});
            }
            m.Add(Mapped(Extrude(star, -3, -2.4f, 0.1f)), 1);
            return m;
        }
        case 96:  // tile of four studs
            m.Add(Cells({6, 6, 2.7f}, 1, 2, 1).Apply(Translate(0, 0, 0.3f)));
            for (float x : {-3.0f, 3.0f}) {
                for (float y : {-3.0f, 3.0f})
                    m.Add(Mapped(Stud(1.5f, x, y, -3, 0.6f)));
            }
            return m;
        case 97:  // quarter disc tile
            return Mapped(Extrude(QuarterDisc(-6, -6, 12, 1, 1, 12), -3, 3, 0.5f));
        case 82:  // arrow brick pointing right
            m.Add(Mapped(Extrude({{-6, -1.8f},
                                  {1.5f, -1.8f},
                                  {1.5f, -3},
                                  {6, 0},
                                  {1.5f, 3},
                                  {1.5f, 1.8f},
                                  {-6, 1.8f}},
                                 -3, 3, 0.4f)));
            return m;
        case 99: {  // crystal: a faceted spindle along x
            Mesh g = Round({{0, 6}, {2.9f, 3}, {2.9f, -3}, {0, -6}}, 6);
            m.Add(Mapped(AlongX(g.Apply(RotY(kPi / 6)))));
            return m;
        }
        default:
            return Box(h, 0.6f);
    }
}

Vec3 NativeHalf(int kind) {
    if (kind <= 25 || (kind >= 32 && kind <= 34) || (kind >= 57 && kind <= 60) || kind == 82 ||
        kind == 99) {
        return {6, 3, 3};
    }
    switch (kind) {
        case 26:
            return {6, 6, 3};
        case 27:
            return {6, 9, 3};
        case 28:
            return {6, 12, 3};
        case 29:
            return {12, 3, 3};
        case 30:
            return {12, 6, 3};
        case 31:
            return {12, 9, 3};
        case 40:
        case 41:
        case 42:
        case 43:
            return {12, 9, 3};
        case 44:
        case 45:
        case 47:
            return {6, 12, 3};
        case 46:
            return {3, 12, 3};
        case 48:
        case 49:
        case 50:
            return {6, 9, 3};
        case 51:
        case 52:
        case 53:
        case 54:
        case 55:
        case 56:
            return {12, 6, 3};
        case 66:
        case 67:
        case 68:
        case 77:
            return {6, 3, 6};
        case 69:
            return {18, 9, 3};
        case 70:
        case 98:
            return {12, 12, 3};
        case 71:
        case 72:
            return {12, 6, 3};
        case 73:
            return {12, 3, 3};
        case 74:
        case 75:
        case 76:
        case 94:
        case 95:
        case 96:
        case 97:
            return {6, 6, 3};
        default:
            return {6, 6, 6};
    }
}

int Subsets(int kind) {
    switch (kind) {
        case 6:
        case 15:
        case 32:
        case 34:
        case 37:
        case 42:
        case 43:
        case 45:
        case 65:
        case 67:
        case 68:
        case 93:
        case 95:
            return 2;
        case 19:
        case 24:
            return 3;
        default:
            return 1;
    }
}

std::string BlockFile(int kind) {
    auto n = [](int i) { return std::to_string(i); };
    if (kind <= 25) return "blocks/block_" + n(kind + 1) + ".x";
    if (kind <= 31) return "blocks/panel_" + n(kind - 25) + ".x";
    if (kind <= 34) return "blocks/block_" + n(kind - 5) + ".x";
    if (kind <= 56) return "blocks/panel_" + n(kind - 28) + ".x";
    if (kind <= 60) return "blocks/block_" + n(kind - 27) + ".x";
    if (kind <= 81) return "blocks/panel_" + n(kind - 32) + ".x";
    if (kind == 82) return "blocks/block_34.x";
    if (kind == 83) return "blocks/box.x";
    if (kind <= 98) return "blocks/panel_" + n(kind - 34) + ".x";
    return "blocks/block_35.x";
}

}  // namespace

void AddBlockModels(std::vector<Model>& out) {
    // Reference colours only: the game draws every subset with its own materials.
    const std::uint32_t colours[3] = {0xFFFFFFFF, 0xFFBBBBFF, 0xFF00FF00};
    for (int kind = 0; kind < 100; ++kind) {
        Model model;
        model.path = BlockFile(kind);
        model.mesh = Block(kind, NativeHalf(kind));
        for (int s = 0; s < Subsets(kind); ++s)
            model.materials.push_back(Colour(colours[s], 0.15f));
        out.push_back(std::move(model));
    }
}

}  // namespace datagen::meshes
