// The help pages' showcase bonuses and the shadows of the falling bonuses.

#include "framework/font.h"
#include "machine/bonus_manager.h"

namespace {

// The picture positions: a column of ten bonuses on the left, two columns on the right that
// serve different help pages (kinds 14 and 20 share a place).
constexpr float kShowcaseRows[10] = {45.65f, 34.8f,   23.95f, 13.1f,   2.25f,
                                     -8.6f,  -19.45f, -30.3f, -41.15f, -52.0f};
struct ShowcaseColumn {
    float x;
    int kinds[10];
};
constexpr ShowcaseColumn kShowcaseColumns[3] = {
    {-64.5f, {8, 9, 10, 11, 1, 12, 7, 6, 3, 18}},
    {21.0f, {14, 15, 5, 0, 4, 13, 2, 17, 19, 16}},
    {21.0f, {20, 21, 22, 23, 24, 25, 26, 27, 28, -1}},
};

}  // namespace

void PlaceShowcaseBonuses(CBonusManager& showcase) {
    for (const ShowcaseColumn& column : kShowcaseColumns) {
        for (int row = 0; row < 10; ++row) {
            showcase.AddBonusIfAny(column.x, kShowcaseRows[row], 0.0f, column.kinds[row], true);
        }
    }
}

void CBonusManager::AddShadowCasters(std::vector<CShadowCaster>& out) const {
    for (auto* node = m_List.head; node != nullptr; node = node->next) {
        const CBonus& b = *node->element;
        out.push_back(BonusShadow(b.m_Position[0], b.m_Position[1], b.m_Scale, b.m_ShadowPulse));
    }
}

void CBonusManager::DrawShadowModel() {
    m_Models.DrawSubset(kShadowModel, 0);
}
