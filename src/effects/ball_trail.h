#pragma once
// The point-sprite trail that follows one ball. So far the calls the ball set makes; the points,
// the settings from "balls.ini" and the drawing join this class.

class CBallTrail {
public:
    // The trail sections "trace" to "trace_3" of "balls.ini" by kind 0..3.
    void LoadSettings(int kind) { m_Kind = kind; }
    // The trail's points behind the head, laid along the direction.
    bool Create(float x, float y, float z, float dx, float dy, float dz, float speed) {
        (void)x, (void)y, (void)z, (void)dx, (void)dy, (void)dz, (void)speed;
        return true;
    }
    bool Release() { return true; }
    // Moves the chain of points after the ball by `step` world units.
    void Update(float step, float x, float y, float z, float dx, float dy, float dz, bool stuck) {
        (void)step, (void)x, (void)y, (void)z, (void)dx, (void)dy, (void)dz, (void)stuck;
    }

    int m_Kind = 0;
};
