#pragma once
// The result codes of the game's operations (HRESULT values): 0 is success, negative is
// failure.

#include <cstdint>

inline constexpr int32_t S_OK = 0;
inline constexpr int32_t E_FAIL = static_cast<int32_t>(0x80004005u);
inline constexpr int32_t E_OUTOFMEMORY = static_cast<int32_t>(0x8007000Eu);
inline constexpr int32_t E_INVALIDARG = static_cast<int32_t>(0x80070057u);

inline constexpr bool SUCCEEDED(int32_t hr) {
    return hr >= 0;
}
inline constexpr bool FAILED(int32_t hr) {
    return hr < 0;
}
