#pragma once
// The intro flight: before the first ball of a level is served the camera flies in from behind
// or from above while the scene turns half a turn about the vertical axis and tips down to a
// pitch of pi/4. The game progress owns the flight's kind (m_IntroFlight) and the fitted camera
// distance (m_BaseCameraDistance); these functions move the scene angles and the camera.
//
//   SetIntroCameraPreset(2, base, m_IntroFlight);                 // at the level start
//   if (StepIntroFlight(m_IntroFlight, base, step)) ServeBall();   // every update step

#include <cstdint>

inline constexpr int32_t INTRO_FLIGHT_NONE = 0;
inline constexpr int32_t INTRO_FLIGHT_BEHIND = 2;  // from behind, tipped past the vertical
inline constexpr int32_t INTRO_FLIGHT_ABOVE = 3;   // upside down, close to the field

// Kind 2 or 3: the start angles and distance of that flight, and introFlight := kind. Any other
// kind changes nothing.
void SetIntroCameraPreset(int32_t kind, float baseDistance, int32_t& introFlight);

// One update step of the running flight. On the step after which yaw is exactly 0 and pitch
// exactly pi/4 the flight ends: the zoom target takes the camera distance, introFlight := 0 and
// the result is true (the caller serves the first ball, stuck to the machine).
bool StepIntroFlight(int32_t& introFlight, float baseDistance, float step);
