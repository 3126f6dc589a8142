#pragma once
// The game's long-lived components are global objects constructed in one defined order, after
// the working directory is the game folder (some constructors read settings files), and
// destroyed in reverse. A StaticObject holds the storage of one such global; the entry point
// constructs them in order, and tests construct the ones they need.
//
// In a header:  ZL_DECLARE_STATIC_OBJECT(CBallSet, g_BallSet);
// In one .cpp:  ZL_DEFINE_STATIC_OBJECT(CBallSet, g_BallSet);
// Then g_BallSet is used as the object itself, and g_BallSetObject.Construct() /
// g_BallSetObject.Destroy() make and end it.

#include <cstddef>
#include <new>
#include <utility>

template <typename T>
class StaticObject {
public:
    StaticObject() = default;
    StaticObject(const StaticObject&) = delete;
    StaticObject& operator=(const StaticObject&) = delete;

    T& Ref() { return *std::launder(reinterpret_cast<T*>(m_Storage)); }

    // Constructs the object (ending a live one first).
    template <typename... Args>
    T& Construct(Args&&... args) {
        Destroy();
        new (m_Storage) T(std::forward<Args>(args)...);
        m_Alive = true;
        return Ref();
    }

    void Destroy() {
        if (m_Alive) {
            m_Alive = false;
            Ref().~T();
        }
    }

    bool Alive() const { return m_Alive; }

private:
    alignas(T) std::byte m_Storage[sizeof(T)];
    bool m_Alive = false;
};

#define ZL_DECLARE_STATIC_OBJECT(Type, name) \
    extern StaticObject<Type> name##Object;  \
    extern Type& name

#define ZL_DEFINE_STATIC_OBJECT(Type, name) \
    StaticObject<Type> name##Object;        \
    Type& name = name##Object.Ref()
