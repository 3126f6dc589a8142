/*
 * Checks objects whose lifetime is controlled by explicit Construct and Destroy calls. The macro
 * gives a reference, g_First, and a holder, g_FirstObject; the component logs "+name" and "-name"
 * to one shared vector, which each test clears first, so the order of lifetimes can be compared as
 * a list.
 */
#include "framework/static_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_Events;

struct Component {
    explicit Component(std::string n) : name(std::move(n)) { g_Events.push_back("+" + name); }
    ~Component() { g_Events.push_back("-" + name); }
    std::string name;
};

ZL_DEFINE_STATIC_OBJECT(Component, g_First);
ZL_DEFINE_STATIC_OBJECT(Component, g_Second);

TEST(StaticObject, ConstructsInTheGivenOrderAndEndsInReverse) {
    g_Events.clear();
    g_FirstObject.Construct("first");
    g_SecondObject.Construct("second");
    EXPECT_EQ(g_First.name, "first") << "the global refers to the constructed object";
    g_SecondObject.Destroy();
    g_FirstObject.Destroy();
    g_FirstObject.Destroy();  // ending an ended object does nothing
    EXPECT_EQ(g_Events, (std::vector<std::string>{"+first", "+second", "-second", "-first"}));
}

TEST(StaticObject, ConstructingAgainEndsTheLiveObjectFirst) {
    g_Events.clear();
    g_FirstObject.Construct("a");
    // The live "a" must end before "b" is built, hence "-a" ahead of "+b" in the log.
    g_FirstObject.Construct("b");
    EXPECT_TRUE(g_FirstObject.Alive());
    g_FirstObject.Destroy();
    EXPECT_EQ(g_Events, (std::vector<std::string>{"+a", "-a", "+b", "-b"}));
}

}  // namespace
