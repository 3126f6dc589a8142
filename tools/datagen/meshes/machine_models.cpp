// The player's machine: the bar, the hovering pad with its wings, the four weapon mounts and
// the rotor blade. Placements follow how the machine's drawing sets each model: the pad, the
// mounts and the missiles are placed from the pad origin, 11 below the bar's centre.

#include <cmath>

#include "meshes/model.h"
#include "meshes/shapes.h"

namespace datagen::meshes {

namespace {

// Reference colours of the subsets the game colours itself.
constexpr std::uint32_t kGrey = 0xFFDDDDDD, kBlue = 0xFF0044FF, kRedOrange = 0xFFFF2200;

Material Shiny(std::uint32_t argb, float specular = 0.8f, float power = 40) {
    return Colour(argb, specular, power);
}

Material Glowing(std::uint32_t argb, float glow) {
    Material m = Colour(argb, 0.9f, 60);
    m.er = m.r * glow;
    m.eg = m.g * glow;
    m.eb = m.b * glow;
    return m;
}

Model Bar() {
    Model model;
    model.path = "machine/rocket.x";
    Mesh& m = model.mesh;
    // Hull: a slim capsule-ended beam, a little deeper than high.
    m.Add(Mapped(AlongX(Cylinder(1.3f, 1.3f, -12.4f, 12.4f, 24))).Apply(Scale(1, 1, 1.1f)), 0);
    // Trim: nose caps at both ends and two collars.
    for (float s : {-1.0f, 1.0f}) {
        Mesh cap = Round({{0, 2.6f}, {0.8f, 2.3f}, {1.25f, 1.3f}, {1.4f, 0}, {0, 0}}, 24);
        cap.Apply(RotZ(-s * kPi / 2)).Apply(Scale(1, 1, 1.07f)).Apply(Translate(s * 12.4f, 0, 0));
        m.Add(Mapped(cap), 2);
        m.Add(Mapped(AlongX(Cylinder(1.4f, 1.4f, -0.5f, 0.5f, 24))
                         .Apply(Scale(1, 1, 1.07f))
                         .Apply(Translate(s * 6.5f, 0, 0))),
              2);
    }
    // Magnet indicator: a light strip along the front of the hull.
    m.Add(BoxAt({0, 0, -1.3f}, {5.2f, 0.45f, 0.2f}, 0.1f), 1);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(Sphere(0.45f, 10, 6).Apply(Translate(s * 9.5f, 0, -1.2f))), 1);
    }
    model.materials = {Shiny(0xFFB8C4D8, 0.9f, 50), Glowing(0xFFFF2070, 0.6f),
                       Shiny(0xFFFFB000, 0.9f, 60)};
    return model;
}

Model Pad() {
    Model model;
    model.path = "machine/pad.x";
    Mesh& m = model.mesh;
    // Fixed: chassis (3), charge ring (4) and its glowing core (11).
    m.Add(Mapped(Extrude({{-7, -1}, {-5, -3.5f}, {5, -3.5f}, {7, -1}, {6.5f, 2.2f}, {-6.5f, 2.2f}},
                         -3, 3, 0.8f)),
          3);
    m.Add(Mapped(AlongZ(Torus(2.1f, 0.5f, 24, 8)).Apply(Translate(0, -0.6f, -3.1f))), 4);
    m.Add(Mapped(Sphere(1.7f, 16, 8).Apply(Scale(1, 1, 0.6f)).Apply(Translate(0, -0.6f, -2.9f))),
          11);
    // Tilting group: upper fairing (0), side pods (6), pod rings (1), struts (5), fins (2).
    m.Add(Mapped(Extrude({{-6, 0}, {6, 0}, {3.6f, 4.2f}, {-3.6f, 4.2f}}, -2.2f, 2.2f, 0.6f)
                     .Apply(Translate(0, 2.2f, 0))),
          0);
    for (float s : {-1.0f, 1.0f}) {
        m.Add(Mapped(AlongZ(Capsule(1.9f, -3.8f, 3.6f, 16)).Apply(Translate(s * 8.6f, -1, 0))), 6);
        m.Add(Mapped(AlongZ(Torus(1.35f, 0.38f, 16, 6)).Apply(Translate(s * 8.6f, -1, -3.3f))), 1);
        m.Add(BoxAt({s * 5.2f, -4, 0}, {0.6f, 0.8f, 1.6f}, 0.2f), 5);
        m.Add(Mapped(Rod({s * 5.2f, -4.5f, 0}, {s * 7.2f, -6.5f, 0}, 0.35f, 8)), 5);
        m.Add(Mapped(Extrude({{0, 0}, {1.4f, 0}, {0.4f, 2.2f}}, -0.25f, 0.25f, 0.05f)
                         .Apply(RotY(kPi / 2))
                         .Apply(Translate(s * 8.6f, 0.8f, 1.2f))),
              2);
    }
    m.Add(BoxAt({0, 4.4f, -2.25f}, {2.8f, 0.6f, 0.15f}, 0.05f), 2);
    // Wings: swept plates rising to hold the bar's ends (9), nacelles (7), root joints (10),
    // lights (8).
    for (float s : {-1.0f, 1.0f}) {
        std::vector<Vec2> wing{{s * 7.5f, -0.8f},
                               {s * 13.6f, 7.2f},
                               {s * 13.6f, 8.8f},
                               {s * 11.8f, 8.8f},
                               {s * 7.2f, 2.6f}};
        m.Add(Mapped(Extrude(wing, -1.1f, 1.1f, 0.4f)), 9);
        m.Add(Mapped(Capsule(1.05f, 6.2f, 10.0f, 14).Apply(Translate(s * 13.4f, 0, 0))), 7);
        m.Add(
            Mapped(
                AlongZ(Cylinder(1.2f, 1.2f, -1.5f, 1.5f, 14)).Apply(Translate(s * 7.6f, 0.9f, 0))),
            10);
        m.Add(Mapped(Sphere(0.5f, 10, 6).Apply(Translate(s * 13.4f, 8.9f, -0.95f))), 8);
        m.Add(
            BoxAt({s * 10.6f, 4.1f, -1.15f}, {0.35f, 2.0f, 0.12f}, 0.05f).Apply(Translate(0, 0, 0)),
            8);
    }
    const std::uint32_t ref[12] = {kGrey, 0xFFFFFFFF, kBlue,      kGrey, 0xFFFFFFFF, kGrey,
                                   kGrey, kGrey,      kRedOrange, kGrey, kGrey,      0xFFBBFFFF};
    for (std::uint32_t c : ref)
        model.materials.push_back(Colour(c));
    return model;
}

Model Launcher() {
    Model model;
    model.path = "machine/upgrade_launcher.x";
    Mesh& m = model.mesh;
    // Frame (0): a mount on the pad's front and a rail running toward the camera under the
    // three missiles at z -8.25, -11.25 and -14.25 (their tails at y 3.5).
    m.Add(BoxAt({0, 1.5f, -4}, {2.4f, 2.6f, 1.2f}, 0.4f), 0);
    m.Add(BoxAt({0, 2.4f, -10.6f}, {1.5f, 0.55f, 6.2f}, 0.25f), 0);
    // Rails (1): two side rails.
    for (float s : {-1.0f, 1.0f})
        m.Add(Mapped(AlongZ(Cylinder(0.35f, 0.35f, -16.6f, -4.5f, 8))
                         .Apply(Translate(s * 1.6f, 3.1f, 0))),
              1);
    // Clamps (2): a cradle ring under each missile.
    for (float z : {-8.25f, -11.25f, -14.25f}) {
        m.Add(Mapped(Torus(1.1f, 0.3f, 16, 6).Apply(Translate(0, 3.7f, z))), 2);
        m.Add(BoxAt({0, 3.1f, z}, {0.5f, 0.5f, 0.5f}, 0.1f), 2);
    }
    // Warning lights (3) at the rail's tip and on the mount.
    m.Add(Mapped(Sphere(0.55f, 10, 6).Apply(Translate(0, 2.4f, -16.9f))), 3);
    for (float s : {-1.0f, 1.0f})
        m.Add(Mapped(Sphere(0.45f, 10, 6).Apply(Translate(s * 1.8f, 3.9f, -5.2f))), 3);
    model.materials = {Shiny(0xFF505A68, 0.6f, 30), Shiny(0xFFC8D0D8, 0.9f, 60),
                       Shiny(0xFFFF9900, 0.8f, 40), Glowing(0xFFFF1010, 0.8f)};
    return model;
}

Model Gun() {
    Model model;
    model.path = "machine/upgrade_gun.x";
    Mesh& m = model.mesh;
    const float x = 7, z = -3;
    // Base: housing (0), mount plate (1), cheeks (5), pivot (9) with own-coloured parts:
    // dark collar (2), gold bands (6), red light (7), vents (8).
    m.Add(Mapped(Sphere(2.6f, 18, 10).Apply(Scale(1, 0.85f, 1)).Apply(Translate(x, 6.2f, z))), 0);
    m.Add(BoxAt({x, 3.8f, z}, {3.2f, 0.6f, 2.4f}, 0.25f), 1);
    for (float s : {-1.0f, 1.0f})
        m.Add(BoxAt({x + s * 2.5f, 6.4f, z}, {0.35f, 1.8f, 1.6f}, 0.15f), 5);
    m.Add(Mapped(AlongX(Cylinder(0.8f, 0.8f, -3.2f, 3.2f, 12)).Apply(Translate(x, 6.6f, z))), 9);
    m.Add(Mapped(Cylinder(1.7f, 1.7f, 7.8f, 8.8f, 16).Apply(Translate(x, 0, z))), 2);
    m.Add(Mapped(Torus(2.6f, 0.25f, 20, 6).Apply(Translate(x, 5.7f, z))), 6);
    m.Add(Mapped(Sphere(0.45f, 10, 6).Apply(Translate(x, 6.2f, z - 2.3f))), 7);
    for (float s : {-1.0f, 1.0f})
        m.Add(BoxAt({x + s * 1.4f, 4.7f, z - 2.0f}, {0.5f, 0.3f, 0.3f}, 0.05f), 8);
    // Barrel: tube (10), muzzle brake (4), recoil sleeve (11), blue band (3); muzzle at y 17.5.
    m.Add(Mapped(Cylinder(0.75f, 0.65f, 8.8f, 16.3f, 14).Apply(Translate(x, 0, z))), 10);
    m.Add(Mapped(Cylinder(1.05f, 1.05f, 16.3f, 17.5f, 14).Apply(Translate(x, 0, z))), 4);
    m.Add(Mapped(Cylinder(1.15f, 1.0f, 8.8f, 11.2f, 14).Apply(Translate(x, 0, z))), 11);
    m.Add(Mapped(Cylinder(0.9f, 0.9f, 13.0f, 13.8f, 14).Apply(Translate(x, 0, z))), 3);
    const Material own[12] = {Colour(kGrey),
                              Colour(kGrey),
                              Shiny(0xFF3A4048, 0.5f, 20),
                              Colour(kBlue),
                              Shiny(0xFF30343A, 0.7f, 30),
                              Colour(kGrey),
                              Shiny(0xFFFFC020, 0.9f, 60),
                              Glowing(0xFFFF2020, 0.8f),
                              Shiny(0xFF202020, 0.3f, 10),
                              Colour(kGrey),
                              Colour(kGrey),
                              Shiny(0xFFE0A030, 0.9f, 50)};
    model.materials.assign(own, own + 12);
    return model;
}

Model MachineGun() {
    Model model;
    model.path = "machine/upgrade_machine_gun.x";
    Mesh& m = model.mesh;
    const float z = -2.7f;
    // Body: crossbar (0) over the pad, housings (1), ammo drums (2), sights (3), lights (4).
    m.Add(BoxAt({0, 7.2f, z}, {10.5f, 0.6f, 0.8f}, 0.25f), 0);
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * 10.5f;
        m.Add(BoxAt({x, 9.2f, z}, {1.4f, 2.4f, 1.4f}, 0.4f), 1);
        m.Add(Mapped(AlongX(Cylinder(1.3f, 1.3f, -0.7f, 0.7f, 16))
                         .Apply(Translate(x - s * 2.1f, 8.8f, z))),
              2);
        m.Add(BoxAt({x, 11.9f, z + 0.9f}, {0.3f, 0.4f, 0.3f}, 0.05f), 3);
        m.Add(Mapped(Sphere(0.4f, 8, 5).Apply(Translate(x, 9.6f, z - 1.4f))), 4);
    }
    // Barrels (5) inside perforated shrouds (6), muzzles at y 17.5.
    for (float s : {-1.0f, 1.0f}) {
        const float x = s * 10.5f;
        for (float dx : {-0.45f, 0.45f})
            m.Add(Mapped(Cylinder(0.3f, 0.3f, 11.4f, 17.5f, 8).Apply(Translate(x + dx, 0, z))), 5);
        m.Add(Mapped(Cylinder(1.0f, 1.0f, 11.4f, 14.6f, 12).Apply(Translate(x, 0, z))), 6);
        m.Add(Mapped(Cylinder(1.1f, 1.1f, 16.6f, 17.2f, 12).Apply(Translate(x, 0, z))), 6);
    }
    model.materials = {Shiny(0xFF46505C, 0.6f, 30),
                       Colour(kGrey),
                       Shiny(0xFF806030, 0.5f, 20),
                       Shiny(0xFF181818, 0.4f, 10),
                       Glowing(0xFF30FF40, 0.8f),
                       Colour(kGrey),
                       Colour(kGrey)};
    return model;
}

Model IonCannon() {
    Model model;
    model.path = "machine/upgrade_ion_cannon.x";
    Mesh& m = model.mesh;
    // Mount (0) from the pad's belly down and forward to the dish at (0, -6, -7.8), joints (1).
    m.Add(BoxAt({0, -3.4f, -2.4f}, {1.6f, 0.8f, 1.6f}, 0.3f), 0);
    m.Add(Mapped(Rod({0, -3.6f, -3.2f}, {0, -5.4f, -7.0f}, 0.55f, 10)), 0);
    m.Add(Mapped(Sphere(0.8f, 12, 6).Apply(Translate(0, -3.6f, -3.2f))), 1);
    m.Add(Mapped(Sphere(0.7f, 12, 6).Apply(Translate(0, -5.6f, -7.4f))), 1);
    // Dish around the model origin, opening toward +y: bowl (2), rim and struts (3), emitter (4).
    // The bowl is a solid shell: up the inside (a profile running outward and up faces +y),
    // over the rim and down the outside.
    m.Add(Mapped(Round({{0, 0.25f},
                        {1.0f, 0.35f},
                        {2.4f, 0.85f},
                        {3.5f, 1.6f},
                        {3.6f, 1.6f},
                        {2.4f, 0.6f},
                        {0.9f, 0.1f},
                        {0, 0}},
                       24)),
          2);
    m.Add(Mapped(Torus(3.6f, 0.25f, 24, 6).Apply(Translate(0, 1.55f, 0))), 3);
    for (int i = 0; i < 3; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / 3;
        m.Add(Mapped(Rod({3.3f * std::cos(a), 1.5f, 3.3f * std::sin(a)}, {0, 3.6f, 0}, 0.12f, 6)),
              3);
    }
    m.Add(Mapped(Cylinder(0.35f, 0.2f, 0, 3.6f, 8)), 4);
    m.Add(Mapped(Sphere(0.55f, 10, 6).Apply(Translate(0, 3.8f, 0))), 4);
    const std::uint32_t ref[5] = {kGrey, kRedOrange, kBlue, kGrey, 0xFF00BB00};
    for (std::uint32_t c : ref)
        model.materials.push_back(Colour(c));
    return model;
}

Model Blade() {
    Model model;
    model.path = "machine/blade.x";
    Mesh& m = model.mesh;
    m.Add(Mapped(Cylinder(0.7f, 0.5f, -0.4f, 0.4f, 12)));
    for (int i = 0; i < 3; ++i) {
        m.Add(Mapped(BoxAt({2.9f, 0, 0}, {2.3f, 0.08f, 0.55f}, 0.04f)
                         .Apply(RotX(0.25f))
                         .Apply(RotY(2 * kPi * static_cast<float>(i) / 3))));
    }
    model.materials = {Colour(0xFF00FFFF)};
    return model;
}

}  // namespace

void AddMachineModels(std::vector<Model>& out) {
    out.push_back(Bar());
    out.push_back(Pad());
    out.push_back(Launcher());
    out.push_back(Gun());
    out.push_back(MachineGun());
    out.push_back(IonCannon());
    out.push_back(Blade());
}

}  // namespace datagen::meshes
