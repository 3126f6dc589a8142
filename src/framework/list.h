#pragma once
// The one container of the game: a linked list with a built-in cursor. The caller allocates a
// node and its element on the heap and hands the node to Append; from then on the list owns both
// and frees them on Remove and Clear. Owners keep their own element counters.
//
// Removal rule: after Remove of the node the cursor stands on, the cursor must not be used until
// First or Last sets it again; a removal loop restarts its scan with First after every Remove.
//
// The list keeps its tail and every node knows its predecessor and its list, so Append, Last,
// Prev and Remove cost the same whatever the length: a full level appends 8,000 blocks.

#include <type_traits>

template <typename T>
class CList;

template <typename T>
struct CListNode {
    T* element = nullptr;
    CListNode* next = nullptr;
    CListNode* prev = nullptr;
    const CList<T>* owner = nullptr;  // the list the node is linked in, null when none
};

template <typename T>
class CList {
public:
    using Node = CListNode<T>;

    CList() = default;
    ~CList() { Clear(); }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;

    // Links the node at the tail; null (and nothing changes) when it is already in the list.
    // The cursor does not move.
    Node* Append(Node* node) {
        if (node == nullptr || node->owner == this) return nullptr;
        node->next = nullptr;
        node->prev = tail;
        node->owner = this;
        if (tail != nullptr)
            tail->next = node;
        else
            head = node;
        tail = node;
        return node;
    }

    // Frees every element and node; the list is empty afterwards.
    void Clear() {
        Node* node = head;
        while (node != nullptr) {
            Node* next = node->next;
            delete node->element;
            delete node;
            node = next;
        }
        head = nullptr;
        tail = nullptr;
        cursor = nullptr;
    }

    bool First() {
        cursor = head;
        return cursor != nullptr;
    }

    bool Last() {
        cursor = tail;
        return cursor != nullptr;
    }

    // Call only while the cursor stands on a node.
    bool Next() {
        cursor = cursor->next;
        return cursor != nullptr;
    }

    // False, cursor unchanged, when the cursor is null or on the head.
    bool Prev() {
        if (cursor == nullptr || cursor == head || cursor->owner != this) return false;
        cursor = cursor->prev;
        return true;
    }

    T* Current() const { return cursor != nullptr ? cursor->element : nullptr; }

    // Unlinks the node and frees it with its element; false when it is not in the list. The
    // cursor does not move (it must not be used if it stood on the removed node).
    bool Remove(Node* node) {
        if (head == nullptr || node == nullptr || node->owner != this) return false;
        if (node->prev != nullptr)
            node->prev->next = node->next;
        else
            head = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        else
            tail = node->prev;
        delete node->element;
        delete node;
        return true;
    }

    // Convenience of the calling conventions: allocate the node for an element and append it.
    Node* AppendElement(T* element) {
        Node* node = new Node;
        node->element = element;
        return Append(node);
    }

    Node* cursor = nullptr;
    Node* head = nullptr;
    Node* tail = nullptr;
};
