/*
 * Keeps the AVL tree balanced with no stored heights or parent links: height is recomputed
 * recursively, and parentOf walks down from the root by id. insert and remove find their place
 * through linkTo, then rebalanceFrom walks upward and rotates at each node whose two subtrees
 * differ in height by two.
 */
#include "network_object_registry.h"

#include <algorithm>

#include "network_object.h"

NetworkObjectRegistry::~NetworkObjectRegistry() {
    freeTree(root);
}

// The recursion goes down left children only; right children are followed in the loop.
void NetworkObjectRegistry::freeTree(Node* node) {
    while (node) {
        freeTree(node->left);
        Node* right = node->right;
        delete node;
        node = right;
    }
}

NetworkObject* NetworkObjectRegistry::find(std::uint16_t id) const {
    // noNetworkId is never inserted, so it answers null without a search.
    if (id == noNetworkId) return nullptr;
    const Node* node = root;
    while (node && node->id != id) node = id < node->id ? node->left : node->right;
    return node ? node->object : nullptr;
}

NetworkObjectRegistry::Node** NetworkObjectRegistry::linkTo(std::uint16_t id) {
    Node** link = &root;
    while (*link && (*link)->id != id) link = id < (*link)->id ? &(*link)->left : &(*link)->right;
    return link;
}

NetworkObjectRegistry::Node* NetworkObjectRegistry::parentOf(const Node* node) const {
    Node* parent = nullptr;
    Node* current = root;
    // The node must be in the tree; the walk follows its id down from the root.
    while (current != node) {
        parent = current;
        current = node->id < current->id ? current->left : current->right;
    }
    return parent;
}

int NetworkObjectRegistry::height(const Node* node) {
    if (!node) return 0;
    return 1 + std::max(height(node->left), height(node->right));
}

void NetworkObjectRegistry::rotateLeft(Node*& link) {
    Node* node = link;
    Node* child = node->right;
    node->right = child->left;
    child->left = node;
    link = child;
}

void NetworkObjectRegistry::rotateRight(Node*& link) {
    Node* node = link;
    Node* child = node->left;
    node->left = child->right;
    child->right = node;
    link = child;
}

bool NetworkObjectRegistry::balanceAt(Node*& link) {
    Node* node = link;
    // Heights are recounted on every call, at a cost proportional to the subtree's size.
    const int difference = height(node->right) - height(node->left);
    if (difference == 2) {
        // The right child is taller on its inner (left) side: raise that inner grandchild.
        if (height(node->right->left) > height(node->right->right)) rotateRight(node->right);
        rotateLeft(link);
        return true;
    }
    if (difference == -2) {
        if (height(node->left->right) > height(node->left->left)) rotateLeft(node->left);
        rotateRight(link);
        return true;
    }
    return false;
}

void NetworkObjectRegistry::rebalanceFrom(Node* node, bool stopAtFirstRotation) {
    while (node) {
        // Rotations stay below the parent, so the parent found now is the next node up.
        Node* parent = parentOf(node);
        // The link is picked by comparing ids, because the parent's children may have been rotated
        // since this node was reached.
        Node*& link = parent ? (node->id < parent->id ? parent->left : parent->right) : root;
        if (balanceAt(link) && stopAtFirstRotation) return;
        node = parent;
    }
}

void NetworkObjectRegistry::insert(std::uint16_t id, NetworkObject* object) {
    Node** link = linkTo(id);
    // A duplicate id leaves the existing entry in place.
    if (*link) return;
    *link = new Node{id, object, nullptr, nullptr};
    ++count;
    rebalanceFrom(*link, true);
}

void NetworkObjectRegistry::remove(std::uint16_t id) {
    Node** link = linkTo(id);
    Node* node = *link;
    if (!node) return;
    Node** unhookedLink = link;
    if (node->left && node->right) {
        // The in-order successor gives its entry to the node and is unhooked in its place.
        unhookedLink = &node->right;
        while ((*unhookedLink)->left) unhookedLink = &(*unhookedLink)->left;
    }
    Node* unhooked = *unhookedLink;
    // The parent is looked up while the node is still hooked in, since parentOf finds it by
    // walking down the ids.
    Node* parent = parentOf(unhooked);
    if (unhooked != node) {
        // The successor is the smallest id in the right subtree, so putting its entry here keeps
        // every id on the left smaller and every id on the right larger.
        node->id = unhooked->id;
        node->object = unhooked->object;
    }
    *unhookedLink = unhooked->left ? unhooked->left : unhooked->right;
    delete unhooked;
    --count;
    // A rotation after a removal can shorten the subtree, so the walk goes on to the root.
    rebalanceFrom(parent, false);
}
