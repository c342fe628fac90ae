// The map from every network id in use on this machine to its object: an AVL tree whose nodes keep
// neither their heights nor links to their parents.
#pragma once

#include <cstddef>
#include <cstdint>

class NetworkObject;

class NetworkObjectRegistry {
public:
    constexpr NetworkObjectRegistry() = default;
    // Frees the nodes; the objects belong to others.
    ~NetworkObjectRegistry();
    NetworkObjectRegistry(const NetworkObjectRegistry&) = delete;
    NetworkObjectRegistry& operator=(const NetworkObjectRegistry&) = delete;

    // The object mapped to id, or null.
    NetworkObject* find(std::uint16_t id) const;
    // Adds the entry; an id that is already present leaves the registry as it was.
    void insert(std::uint16_t id, NetworkObject* object);
    // Removes the entry of id; an absent id leaves the registry as it was.
    void remove(std::uint16_t id);
    std::size_t size() const { return count; }

private:
    struct Node {
        std::uint16_t id;
        NetworkObject* object;
        Node* left;
        Node* right;
    };

    // The link that points at the node of id (the root or a child link), or at the empty place
    // where that node would hang.
    Node** linkTo(std::uint16_t id);
    Node* parentOf(const Node* node) const;
    static int height(const Node* node);
    static void rotateLeft(Node*& link);
    static void rotateRight(Node*& link);
    // Repairs a height difference of two at the node that link points at; true when it rotated.
    static bool balanceAt(Node*& link);
    // Walks from node up to the root, repairing each node on the way; after an insertion the
    // first rotation restores the heights above it, so the walk stops there.
    void rebalanceFrom(Node* node, bool stopAtFirstRotation);
    static void freeTree(Node* node);

    Node* root = nullptr;
    std::size_t count = 0;

    friend struct NetworkObjectRegistryInspector;
};
