// Looks inside a NetworkObjectRegistry's tree: its shape as text and its AVL invariants.
#pragma once

#include <string>

#include "match/network_object_registry.h"

struct NetworkObjectRegistryInspector {
    using Node = NetworkObjectRegistry::Node;

    // The tree in order, each subtree in parentheses: ids 1, 2, 3 under 2 read "(1) 2 (3)".
    static std::string layout(const NetworkObjectRegistry& registry) {
        return registry.root ? layoutOf(registry.root) : std::string();
    }

    // Empty when the ids are in order, every node's subtrees differ in height by at most one and
    // the entry count matches; otherwise what is wrong.
    static std::string faults(const NetworkObjectRegistry& registry) {
        std::string found;
        std::size_t nodes = 0;
        check(registry.root, -1, 0x10000, nodes, found);
        if (nodes != registry.size())
            found += "count " + std::to_string(registry.size()) + " for " + std::to_string(nodes) +
                     " nodes; ";
        return found;
    }

private:
    static std::string layoutOf(const Node* node) {
        std::string text;
        if (node->left) text += "(" + layoutOf(node->left) + ") ";
        text += std::to_string(node->id);
        if (node->right) text += " (" + layoutOf(node->right) + ")";
        return text;
    }

    // Answers the height of the subtree; ids must lie strictly between low and high.
    static int check(const Node* node, long low, long high, std::size_t& nodes,
                     std::string& found) {
        if (!node) return 0;
        ++nodes;
        if (node->id <= low || node->id >= high)
            found += "id " + std::to_string(node->id) + " out of order; ";
        const int left = check(node->left, low, node->id, nodes, found);
        const int right = check(node->right, node->id, high, nodes, found);
        if (left - right > 1 || right - left > 1)
            found += "node " + std::to_string(node->id) + " unbalanced; ";
        return 1 + std::max(left, right);
    }
};
