#pragma once
// What a fuzz target asserts: a broken property stops the run at once, so libFuzzer keeps the
// input that broke it.

inline void Check(bool condition) {
    if (!condition) __builtin_trap();
}
