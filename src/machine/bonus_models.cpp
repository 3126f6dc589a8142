// The bonus managers' models and palette: the 30 model files, the 16 colour materials their
// parts are painted with, loading and the final release.

#include <iterator>
#include <string>
#include <vector>

#include "field/device_material.h"
#include "machine/bonus_catalogue.h"
#include "machine/bonus_manager.h"

// The position in this list is the model id that ModelOfKind returns and DrawSubset takes, so an
// entry put in the middle shifts the models after it. The first three stand in a different order
// from kinds 0 to 2, and entry 20 is the shadow quad, which must stay equal to kShadowModel.
const char* const CBonusManager::kModelFiles[kModelCount] = {
    "graphics\\models\\bonuses\\magnet.x",      "graphics\\models\\bonuses\\rocket_launcher.x",
    "graphics\\models\\bonuses\\triple.x",      "graphics\\models\\bonuses\\lamp.x",
    "graphics\\models\\bonuses\\machine_gun.x", "graphics\\models\\bonuses\\bak.x",
    "graphics\\models\\bonuses\\normal.x",      "graphics\\models\\bonuses\\large_ball.x",
    "graphics\\models\\bonuses\\increase.x",    "graphics\\models\\bonuses\\decrease.x",
    "graphics\\models\\bonuses\\boots.x",       "graphics\\models\\bonuses\\snail.x",
    "graphics\\models\\bonuses\\bomber.x",      "graphics\\models\\bonuses\\life.x",
    "graphics\\models\\bonuses\\wave.x",        "graphics\\models\\bonuses\\radar.x",
    "graphics\\models\\bonuses\\randomize.x",   "graphics\\models\\bonuses\\mill.x",
    "graphics\\models\\bonuses\\score.x",       "graphics\\models\\bonuses\\cup.x",
    "graphics\\models\\scene\\shadow.x",        "graphics\\models\\bonuses\\cold_lamp.x",
    "graphics\\models\\bonuses\\top.x",         "graphics\\models\\bonuses\\shield.x",
    "graphics\\models\\bonuses\\coin.x",        "graphics\\models\\bonuses\\coin_euro.x",
    "graphics\\models\\bonuses\\double_ball.x", "graphics\\models\\bonuses\\polyhedron.x",
    "graphics\\models\\bonuses\\satellite.x",   "graphics\\models\\bonuses\\battery.x",
};

// Drawing code picks these by index, so their order matters: entries 1, 3, 4 and 15 (yellow, red,
// blue and white) also colour the mill.
const std::array<uint32_t, CBonusManager::kPaletteSize> CBonusManager::kPaletteColours{
    0xFFFFFFBB, 0xFFFFFF00, 0xFFFFBB00, 0xFFFF0000, 0xFF0000FF, 0xFF00FFFF, 0xFF00DDFF, 0xFF0066FF,
    0xFF00BBFF, 0xFF00FF00, 0xFF00BB00, 0xFF00DD00, 0xFFBBBBBB, 0xFF888888, 0xFF444444, 0xFFFFFFFF,
};

int32_t CBonusManager::ModelOfKind(int kind) {
    if (kind < 0 || kind >= kBonusKindCount) return -1;
    if (kind == BONUS_MISSILE) return 1;
    // With the shift, kind 19 draws model 19 (cup.x), kind 20 model 21 (cold_lamp.x) and kind 28
    // model 29 (battery.x), the last file.
    if (kind == BONUS_TRIPLE) return 2;
    if (kind == BONUS_MAGNET) return 0;
    // The shadow quad sits at 20, so the kinds from 20 on take the next model.
    return kind <= BONUS_NEXT ? kind : kind + 1;
}

void CBonusManager::InitColourMaterials() {
    constexpr float kSpecularGrey = 0.25f;
    for (std::size_t i = 0; i < m_Palette.size(); ++i)
        m_Palette[i] = field::MaterialFromArgb(kPaletteColours[i], kSpecularGrey);
}

bool CBonusManager::LoadModels() {
    // The palette needs no file, so it is filled even when a model then fails to load.
    InitColourMaterials();
    m_Models.DestroyAll();
    const std::vector<std::string> files(std::begin(kModelFiles), std::end(kModelFiles));
    return m_Models.LoadFiles(files, "Could't load the bonuses models");
}

// The count is reset together with the list it mirrors. Palette, catch box sizes and drop timer
// stay, but LoadModels must run again before anything is drawn.
bool CBonusManager::Release() {
    m_Models.DestroyAll();
    m_List.Clear();
    m_Count = 0;
    return true;
}
