/*
 * Drives CList through appends, cursor walks in both directions, removals and Clear. The elements
 * count their own destruction in a counter held by the fixture, which shows when the list frees
 * what it was given. Walking moves the list's single cursor, so a test that cares where it stands
 * checks it before calling Values or sets it again with First or Last. A randomised run compares
 * the list with a plain vector of node pointers.
 */
#include "framework/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// An element that counts its releases, so ownership is observable.
struct Tracked {
    explicit Tracked(int v, int* released) : value(v), releases(released) {}
    ~Tracked() { ++*releases; }
    int value;
    int* releases;
};

class ListTest : public ::testing::Test {
protected:
    // Node and element are both allocated with new because the list takes them over and frees them
    // on removal. The returned pointer is the linked node, which tests later pass to Remove or
    // compare with the cursor.
    CListNode<Tracked>* Add(int value) {
        auto* node = new CListNode<Tracked>;
        node->element = new Tracked(value, &released);
        return list.Append(node);
    }
    // Reads the list from head to tail through the cursor, so the caller's cursor position is
    // lost. On an empty list First returns false and the result is empty.
    std::vector<int> Values() {
        std::vector<int> out;
        for (bool ok = list.First(); ok; ok = list.Next())
            out.push_back(list.Current()->value);
        return out;
    }
    // Declared before the list and so destroyed after it: an element freed by the list's
    // destructor still finds its counter alive.
    int released = 0;
    CList<Tracked> list;
};

TEST_F(ListTest, AppendKeepsOrderAndLeavesTheCursor) {
    EXPECT_FALSE(list.First());
    EXPECT_EQ(list.Current(), nullptr);
    Add(1);
    ASSERT_TRUE(list.First());
    EXPECT_EQ(list.Current()->value, 1);
    Add(2);
    Add(3);
    // Checked before Values, which would move the cursor itself.
    EXPECT_EQ(list.Current()->value, 1) << "append must not move the cursor";
    EXPECT_EQ(Values(), (std::vector<int>{1, 2, 3}));
}

// Tries the sole node, then the tail, then a head with a follower. The first two have no next
// node, so looking at the next link alone would not show that they are already linked.
TEST_F(ListTest, AppendingALinkedNodeAgainChangesNothing) {
    auto* only = Add(1);
    EXPECT_EQ(list.Append(only), nullptr);
    auto* tail = Add(2);
    EXPECT_EQ(list.Append(tail), nullptr);
    EXPECT_EQ(list.Append(only), nullptr);
    EXPECT_EQ(Values(), (std::vector<int>{1, 2}));
}

// The cursor is on the tail when 2 is added, so Next has to read the link at the moment it moves.
// Adding only on value 1 keeps the loop finite.
TEST_F(ListTest, NodeAppendedDuringAVisitIsReached) {
    Add(1);
    std::vector<int> seen;
    for (bool ok = list.First(); ok; ok = list.Next()) {
        seen.push_back(list.Current()->value);
        if (list.Current()->value == 1) Add(2);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(ListTest, LastAndPrevWalkBackwards) {
    EXPECT_FALSE(list.Last());
    EXPECT_EQ(list.Current(), nullptr);
    Add(1);
    Add(2);
    Add(3);
    std::vector<int> back;
    for (bool ok = list.Last(); ok; ok = list.Prev())
        back.push_back(list.Current()->value);
    EXPECT_EQ(back, (std::vector<int>{3, 2, 1}));
    list.First();
    // A failed Prev leaves the cursor where it was instead of clearing it.
    EXPECT_FALSE(list.Prev()) << "prev on the head";
    EXPECT_EQ(list.Current()->value, 1);
}

// Takes the list from 1,2,3 to 2,3 to 2, so both ends have to move. Add(4) then links behind node
// 2; a stale tail would point at freed memory.
TEST_F(ListTest, RemoveUnlinksAndReleasesNodeAndElement) {
    auto* head = Add(1);
    Add(2);
    auto* tail = Add(3);
    EXPECT_TRUE(list.Remove(head));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(Values(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(list.Remove(tail));
    EXPECT_EQ(released, 2);
    EXPECT_EQ(Values(), (std::vector<int>{2}));
    Add(4);
    EXPECT_EQ(Values(), (std::vector<int>{2, 4})) << "the predecessor became the tail";
}

TEST_F(ListTest, RemoveOfAForeignNodeOrFromAnEmptyListFails) {
    // Lives on the stack, so a Remove that accepted it would delete memory that never came from
    // new.
    CListNode<Tracked> stranger;
    EXPECT_FALSE(list.Remove(&stranger));
    Add(1);
    EXPECT_FALSE(list.Remove(&stranger));
    EXPECT_EQ(released, 0);
    // A node of another list is not this list's to remove or to refuse as a duplicate.
    CList<Tracked> other;
    auto* theirs = new CListNode<Tracked>;
    theirs->element = new Tracked(9, &released);
    other.Append(theirs);
    EXPECT_FALSE(list.Remove(theirs));
    EXPECT_TRUE(other.First());
    EXPECT_EQ(other.Current()->value, 9);
}

// Random appends, removals (the cursor node and others) and walks both ways against a plain
// vector: order, the kept cursor, Last and Prev stay right whatever was unlinked.
TEST_F(ListTest, RandomAppendsAndRemovalsMatchAVector) {
    // A fixed seed and plain % instead of a distribution give the same sequence on each run and
    // with each standard library.
    std::mt19937 rng(19);
    // Borrowed pointers in list order; the list owns the nodes.
    std::vector<CListNode<Tracked>*> model;
    int next = 0;
    for (int step = 0; step < 4000; ++step) {
        // One append to two removals on average, so the list is driven back towards empty again
        // and again, where an append is forced.
        const unsigned op = rng() % 3;
        if (op == 0 || model.empty()) {
            model.push_back(Add(next++));
        } else {
            const size_t i = rng() % model.size();
            // Park the cursor on another node, which must stay valid.
            list.First();
            // The node after the removed one, wrapping at the end: of 3 nodes with i = 2 it is
            // node 0. With a single node it is the removed node itself, and the cursor check below
            // is skipped.
            const size_t keep = model.size() > 1 ? (i + 1) % model.size() : i;
            while (list.cursor != model[keep])
                list.Next();
            ASSERT_TRUE(list.Remove(model[i]));
            if (keep != i) {
                EXPECT_EQ(list.Current(), model[keep]->element);
            }
            model.erase(model.begin() + static_cast<long>(i));
        }
        if (step % 97 == 0) {
            std::vector<int> expected, back;
            for (auto* n : model)
                expected.push_back(n->element->value);
            EXPECT_EQ(Values(), expected);
            for (bool ok = list.Last(); ok; ok = list.Prev())
                back.push_back(list.Current()->value);
            std::reverse(back.begin(), back.end());
            EXPECT_EQ(back, expected);
        }
    }
    // next counts the elements created and the model holds those still linked; the difference must
    // have been released exactly once each.
    EXPECT_EQ(released, next - static_cast<int>(model.size()));
}

TEST_F(ListTest, RemovalLoopRestartsFromFirst) {
    for (int v = 1; v <= 6; ++v)
        Add(v);
    // The owners' rule: remove the cursor node, then scan again from First.
    bool removed = true;
    while (removed) {
        removed = false;
        for (bool ok = list.First(); ok; ok = list.Next()) {
            if (list.Current()->value % 2 == 0) {
                // The cursor's node is gone after this, so the scan breaks off instead of calling
                // Next. Values 2, 4 and 6 go in three scans; a fourth finds nothing and ends the
                // loop.
                removed = list.Remove(list.cursor);
                break;
            }
        }
    }
    EXPECT_EQ(Values(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(released, 3);
}

// Clear is tried on an empty list and again with the cursor on an element, which must not be left
// pointing at a freed node.
TEST_F(ListTest, ClearReleasesEverything) {
    list.Clear();
    EXPECT_FALSE(list.First());
    Add(1);
    Add(2);
    list.First();
    list.Clear();
    EXPECT_EQ(released, 2);
    EXPECT_FALSE(list.First());
    EXPECT_EQ(list.Current(), nullptr);
}

}  // namespace
