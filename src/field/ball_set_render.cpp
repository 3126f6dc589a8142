// The ball set's drawing: hands its balls and modes over to the ball drawing.

#include <vector>

#include "field/ball_drawing.h"
#include "field/ball_set.h"
#include "game/scene_camera.h"
#include "machine/machine.h"

void CBallSet::Render(float dt) {
    std::vector<BallLook> looks;
    looks.reserve(static_cast<std::size_t>(m_BallCount));
    for (bool ok = m_Balls.First(); ok; ok = m_Balls.Next()) {
        CBall* ball = m_Balls.Current();
        BallLook look;
        look.position = ball->m_Position;
        look.radius = ball->m_Radius;
        look.direction = ball->m_Direction;
        look.speed = ball->m_Speed;
        look.stuck = ball->m_Stuck != 0;
        look.zigZagCount = ball->m_ZigZagCount;
        look.spinAngle = &ball->m_SpinAngle;
        looks.push_back(look);
    }
    BallSetLook set;
    set.material = m_Material;
    set.large = HasMode(MODE_LARGE);
    set.fire = HasMode(MODE_FIRE);
    set.curveTimer = m_CurveTimer;
    set.zigZagTimer = m_ZigZagTimer;
    RenderBalls(SceneDevice(), set, looks, g_Machine.m_Dip, dt);
}
