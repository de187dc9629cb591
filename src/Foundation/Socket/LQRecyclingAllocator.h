#pragma once

#include <cstddef>
#include <new>

// An allocator for records that come and go by the thousand (one per frame
// cut from the stream): a freed block of one object waits on a short free
// list of the freeing thread and is handed out again, so the heap is not
// asked per frame. Blocks are plain operator new memory, so one may be freed
// on another thread than the one it was made on.
template <class T> class LQRecyclingAllocator
{
public:
    using value_type = T;

    LQRecyclingAllocator() = default;
    template <class U>
    LQRecyclingAllocator(
        const LQRecyclingAllocator<U> &) noexcept // NOLINT(google-explicit-constructor)
    {
    }

    T *allocate(std::size_t n)
    {
        if (n == 1) {
            if (Block *block = freeList().take())
                return reinterpret_cast<T *>(block);
        }
        return static_cast<T *>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
    }
    void deallocate(T *p, std::size_t n) noexcept
    {
        if (n == 1 && give(reinterpret_cast<Block *>(p)))
            return;
        ::operator delete(p, std::align_val_t(alignof(T)));
    }

    template <class U> bool operator==(const LQRecyclingAllocator<U> &) const noexcept
    {
        return true;
    }

private:
    union Block {
        Block *next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    static constexpr int kKept = 4096; // enough for a burst; beyond it blocks go back to the heap

    // The thread's list lives in plain thread storage, which outlasts every
    // destructor of the thread: a record freed by a static destructor after
    // the list was emptied goes straight back to the heap.
    struct FreeList {
        Block *head = nullptr;
        int count = 0;
        bool closed = false;
        Block *take() noexcept
        {
            Block *block = head;
            if (block) {
                head = block->next;
                --count;
            }
            return block;
        }
    };
    // Empties the thread's list when the thread ends.
    struct Closer {
        ~Closer()
        {
            FreeList &list = freeList();
            while (Block *block = list.take())
                ::operator delete(block, std::align_val_t(alignof(T)));
            list.closed = true;
        }
    };

    static FreeList &freeList() noexcept
    {
        static constinit thread_local FreeList list;
        return list;
    }
    static bool give(Block *block) noexcept
    {
        FreeList &list = freeList();
        if (list.closed || list.count >= kKept)
            return false;
        if (list.count == 0) {
            thread_local Closer closer; // made with the first block kept
            (void)closer;
        }
        block->next = list.head;
        list.head = block;
        ++list.count;
        return true;
    }
};
