/*
 * Checks the registry of network objects, a tree kept ordered by 16-bit id and balanced as an AVL
 * tree, through insert, find, remove and size. Small cases pin the exact layout after each kind of
 * rotation. A long random run compares it with std::map and checks order, balance and count after
 * every step. The inspector reads the private root to print the layout and find faults.
 */
#include "match/network_object_registry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "match/network_object.h"
#include "network_object_registry_inspector.h"

namespace {

// Distinct stand-ins for objects: the registry stores and compares the pointers, never follows
// them.
NetworkObject* objectFor(std::uint16_t id) {
    // Ids 0 to 65535 map to addresses 16 bytes apart from 0x10000 upward, so id 5 gives 0x10050.
    // Each id gets its own address, and none is null, the value find answers for an absent id.
    return reinterpret_cast<NetworkObject*>(std::uintptr_t{0x10000} + std::uintptr_t{id} * 16);
}

void insertAll(NetworkObjectRegistry& registry, const std::vector<std::uint16_t>& ids) {
    // Inserts in the order given; the order decides which rotations run, so the cases below list
    // their ids in insertion order.
    for (std::uint16_t id : ids) registry.insert(id, objectFor(id));
}

using Inspector = NetworkObjectRegistryInspector;

// Covers an empty registry and the lowest and highest ids inserted here, 0 and 65534, so a
// comparison that is off at either end would show.
TEST(NetworkObjectRegistry, FindsWhatWasInsertedAndNothingElse) {
    NetworkObjectRegistry registry;
    EXPECT_EQ(registry.find(0), nullptr);
    insertAll(registry, {5, 0, 65534});
    EXPECT_EQ(registry.find(5), objectFor(5));
    EXPECT_EQ(registry.find(0), objectFor(0));
    EXPECT_EQ(registry.find(65534), objectFor(65534));
    EXPECT_EQ(registry.find(4), nullptr);
    EXPECT_EQ(registry.find(noNetworkId), nullptr);
    EXPECT_EQ(registry.size(), 3u);
}

// A second insert of id 7 changes neither the stored object nor the count.
TEST(NetworkObjectRegistry, InsertingAnIdAlreadyPresentKeepsTheFirstObject) {
    NetworkObjectRegistry registry;
    registry.insert(7, objectFor(1));
    registry.insert(7, objectFor(2));
    EXPECT_EQ(registry.find(7), objectFor(1));
    EXPECT_EQ(registry.size(), 1u);
}

// Each insertion order needs a different rotation to end balanced under 2.
TEST(NetworkObjectRegistry, EveryRotationOfAnInsertionBalancesThreeIds) {
    // 1,2,3 leans right twice and 3,2,1 left twice, each needing one rotation; 1,3,2 and 3,1,2
    // lean one way and then the other, each needing a double rotation.
    const std::vector<std::vector<std::uint16_t>> orders = {
        {1, 2, 3}, {3, 2, 1}, {1, 3, 2}, {3, 1, 2}};
    for (const auto& order : orders) {
        NetworkObjectRegistry registry;
        insertAll(registry, order);
        EXPECT_EQ(Inspector::layout(registry), "(1) 2 (3)")
            << "order " << order[0] << order[1] << order[2];
    }
}

TEST(NetworkObjectRegistry, RemovingTheRootHandsItsPlaceToTheSuccessor) {
    NetworkObjectRegistry registry;
    insertAll(registry, {1, 2, 3});
    // The root 2 has two children, so its in-order successor 3 moves up and 1 stays on its left.
    registry.remove(2);
    EXPECT_EQ(Inspector::layout(registry), "(1) 3");
    EXPECT_EQ(registry.find(2), nullptr);
    EXPECT_EQ(registry.find(3), objectFor(3));
    EXPECT_EQ(registry.size(), 2u);
}

TEST(NetworkObjectRegistry, RemovalRepairsTheBalanceWithTheRightRotation) {
    struct Case {
        const char* name;
        std::vector<std::uint16_t> inserted;
        std::uint16_t removed;
        const char* layout;
    };
    // For the double rotation, inserting 2,1,4,3 gives "(1) 2 ((3) 4)". Removing 1 leaves 2 two
    // levels taller on the right, with 4 leaning left, so 4 rotates right and then 2 rotates left,
    // giving "(2) 3 (4)".
    const Case cases[] = {
        {"leaf", {2, 1, 3}, 3, "(1) 2"},
        {"node with one child", {2, 1, 3, 4}, 3, "(1) 2 (4)"},
        {"successor deep in the right subtree", {4, 2, 6, 1, 3, 5, 7}, 4, "((1) 2 (3)) 5 (6 (7))"},
        {"outer side taller: single rotation", {2, 1, 3, 4}, 1, "(2) 3 (4)"},
        {"both sides equal: single rotation", {2, 1, 4, 3, 5}, 1, "(2 (3)) 4 (5)"},
        {"inner side taller: double rotation", {2, 1, 4, 3}, 1, "(2) 3 (4)"},
        {"mirror, inner side taller", {3, 4, 1, 2}, 4, "(1) 2 (3)"},
        // The left subtree rotates and loses a level, which then unbalances the root.
        {"rotations on two levels",
         {5, 3, 10, 2, 4, 8, 11, 1, 7, 9, 12, 6},
         4,
         "(((1) 2 (3)) 5 ((6) 7)) 8 ((9) 10 (11 (12)))"},
    };
    for (const Case& c : cases) {
        NetworkObjectRegistry registry;
        insertAll(registry, c.inserted);
        registry.remove(c.removed);
        EXPECT_EQ(Inspector::layout(registry), c.layout) << c.name;
        // The layout alone shows neither the balance of every node nor a count that has drifted,
        // so faults is checked too.
        EXPECT_EQ(Inspector::faults(registry), "") << c.name;
    }
}

TEST(NetworkObjectRegistry, RemovingTheOnlyOrAnAbsentEntry) {
    NetworkObjectRegistry registry;
    registry.insert(9, objectFor(9));
    // Removing an id that is absent leaves the tree and its entry untouched.
    registry.remove(8);
    EXPECT_EQ(registry.find(9), objectFor(9));
    registry.remove(9);
    EXPECT_EQ(registry.size(), 0u);
    // Removing the last entry must leave the root empty, and the registry must still take a new
    // insert afterwards.
    EXPECT_EQ(Inspector::layout(registry), "");
    registry.insert(9, objectFor(9));
    EXPECT_EQ(registry.find(9), objectFor(9));
}

// Long random runs of insertions and removals against std::map, checking the tree after each one.
TEST(NetworkObjectRegistry, StaysOrderedAndBalancedThroughRandomChurn) {
    // A fixed seed makes a failing step show up at the same place on every run.
    std::mt19937 random(20261214);
    // Range 16 makes most inserts repeat an id already present; 65535 spreads the picks over the
    // ids 0 to 65534.
    for (std::uint16_t range : {std::uint16_t{16}, std::uint16_t{300}, std::uint16_t{65535}}) {
        NetworkObjectRegistry registry;
        std::map<std::uint16_t, NetworkObject*> expected;
        std::uniform_int_distribution<int> pick(0, range - 1);
        for (int step = 0; step < 3000; ++step) {
            const auto id = static_cast<std::uint16_t>(pick(random));
            // Grow for the first half, then shrink, so the tree both builds up and empties.
            if ((step < 1500 ? random() % 3 != 0 : random() % 3 == 0) || expected.empty()) {
                registry.insert(id, objectFor(id));
                expected.emplace(id, objectFor(id));
            } else {
                const std::uint16_t present =
                    std::next(expected.begin(), pick(random) % expected.size())->first;
                registry.remove(present);
                expected.erase(present);
            }
            // ASSERT stops the run at the first faulty step, so the reported range and step point
            // to where the tree first broke.
            ASSERT_EQ(Inspector::faults(registry), "") << "range " << range << " step " << step;
            ASSERT_EQ(registry.size(), expected.size());
        }
        // A final sweep over every id in the range checks absent ids as well: find must answer
        // null for each of them.
        for (std::uint16_t id = 0; id < range; ++id) {
            const auto entry = expected.find(id);
            ASSERT_EQ(registry.find(id), entry == expected.end() ? nullptr : entry->second) << id;
        }
    }
}

}  // namespace
