#pragma once
// One ball: its position, radius, direction and speed, its three states (held on the machine,
// in play, lost) and its own trail. CBall::Update is the whole life of a ball during one fixed
// update step: clamps, walls, the ride on the machine, the timed modes, the flight, the first
// block it penetrates, the machine bounce, the mixers and the trail.

#include <cstdint>

#include "effects/ball_trail.h"
#include "field/collision.h"
#include "platform/math/matrix.h"

class CBlock;
struct CMixer;

class CBall {
public:
    // The faces of a block the ball can hit, in the order the ties go.
    enum Face { FACE_NONE = -1, FACE_LEFT = 0, FACE_RIGHT = 1, FACE_BOTTOM = 2, FACE_TOP = 3 };

    // One update step of dt seconds (at most 0.02).
    void Update(float dt);

    // Steps the ball back along its direction by 0.005 x speed until the contact ends, at most
    // 200 tested steps and one more: against a wall edge, the machine's rectangle, a mixer.
    // After an exhausted back-off from an edge or the machine the ball is put back inside the
    // field, or out of play below it.
    void BackOffUntilClear(const field::Edge& edge);
    void BackOffUntilClear(const field::Rect& rect);
    void BackOffUntilClear(const field::Sphere& other);
    // The mirror reflection of the direction on a wall's normal.
    void Reflect(const math::Vec3& normal);
    // The zig-zag mode's turn after a bounce: the count steps 0..5 and the direction turns by
    // half its side vector, toward it for counts below 3, away from it otherwise.
    void ZigZagTurn();

    field::Sphere Body() const;

    math::Vec3 m_Position{};
    float m_Radius = 2.5f;
    math::Vec3 m_Direction{};      // unit vector of motion
    math::Vec3 m_TwinDirection{};  // scratch of the double-ball split; zero otherwise
    float m_SpinAngle = 0.0f;      // rolling angle of the drawing
    float m_Speed = 0.0f;          // world units per second
    uint8_t m_Stuck = 0;           // held on the machine
    uint8_t m_InPlay = 1;          // cleared when the ball is lost through the bottom
    uint8_t m_Fresh = 0;           // created held on the machine, until it first touches it
    int32_t m_ZigZagCount = 0;
    CBallTrail m_Trail;
    math::Vec3 m_CurveSide{};
    math::Vec3 m_ZigZagSide{};

    // The first block the ball penetrates in list order, with the face, hit position and hit
    // cell; false when there is none.
    struct BlockHit {
        CBlock* block = nullptr;
        int face = FACE_NONE;
        math::Vec3 position{};
        math::Vec3 cell{};
    };
    // Found through the block field's index: the same answer as walking the list
    // (FindFirstBlockHitInList), at the cost of the few blocks near the ball.
    bool FindFirstBlockHit(BlockHit& hit) const;
    bool FindFirstBlockHitInList(BlockHit& hit) const;
    // The contact test of one block; fills the hit when the ball touches it.
    bool TestBlockHit(CBlock& block, BlockHit& hit) const;

private:
    void UpdateWalls();
    void UpdateStuck(int& mixersHit);
    void UpdateBlocks();
    void UpdateMachine();
    void UpdateMixers(int& mixersHit);
    void ClampAfterExhaustedBackOff();
    void TakeOutOfPlay();
    template <typename Contact>
    bool BackOff(Contact touching);

    void BounceOffFace(const CBlock& block, int face);
    // The hit's outcome on the block; returns how many blocks were destroyed.
    int ApplyBlockHit(const BlockHit& hit);
    int ExplodeNeighbours(const math::Vec3& cell);
};
