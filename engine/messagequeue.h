#pragma once
// Messages first in, first out, over one kept array: taking from the front moves a mark,
// and the storage stays when the queue runs empty, so a queue that is filled and emptied
// every tick stops allocating once it has grown to its usual length.
#include "engine/message.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <vector>

class messageQueue
{
public:
    using value_type = std::shared_ptr<message>;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = const_iterator;

    messageQueue() = default;
    messageQueue(std::initializer_list<value_type> messages) : items(messages) {}
    messageQueue(const messageQueue& other) { *this = other; }
    // Takes the other's messages, keeping this queue's storage where it is large enough.
    messageQueue& operator=(const messageQueue& other)
    {
        if (this != &other)
        {
            items.assign(other.begin(), other.end());
            head = 0;
        }
        return *this;
    }

    bool empty() const { return head == items.size(); }
    size_t size() const { return items.size() - head; }
    const value_type& front() const { return items[head]; }
    const value_type& back() const { return items.back(); }
    const value_type& operator[](size_t i) const { return items[head + i]; }
    const_iterator begin() const { return items.begin() + static_cast<std::ptrdiff_t>(head); }
    const_iterator end() const { return items.end(); }

    void push_back(value_type m) { items.push_back(std::move(m)); }
    void pop_front()
    {
        items[head++].reset();
        if (head == items.size())
            clear();
        else if (head >= 64 && head * 2 >= items.size())
        {
            // A queue that never runs empty (a long pause) drops its taken slots now and
            // then, so that it stays within twice its length.
            items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(head));
            head = 0;
        }
    }
    // Moves the front message out and takes it off, without touching its count of owners.
    value_type take_front()
    {
        value_type m = std::move(items[head]);
        pop_front();
        return m;
    }
    void swap(messageQueue& other) noexcept
    {
        items.swap(other.items);
        std::swap(head, other.head);
    }
    void clear()
    {
        items.clear();
        head = 0;
    }

    friend bool operator==(const messageQueue& a, const messageQueue& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::vector<value_type> items;
    size_t head = 0;
};
