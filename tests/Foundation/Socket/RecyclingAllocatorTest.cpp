#include "LQRecyclingAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

namespace
{

struct RecycledRecord {
    char bytes[100] = {};
};

} // namespace

TEST(RecyclingAllocator, FreedBlocksAreHandedOutAgainAndMayBeFreedOnAnyThread)
{
    LQRecyclingAllocator<RecycledRecord> allocator;
    RecycledRecord *first = allocator.allocate(1);
    allocator.deallocate(first, 1);
    EXPECT_EQ(allocator.allocate(1), first) << "the freed block comes back";
    allocator.deallocate(first, 1);

    // More than the list keeps, and records shared across threads: each
    // block is freed once, on whichever thread lets go of it last.
    std::vector<std::shared_ptr<RecycledRecord>> records;
    for (int i = 0; i < 10'000; ++i)
        records.push_back(std::allocate_shared<RecycledRecord>(allocator));
    std::set<const RecycledRecord *> distinct;
    for (const auto &record : records)
        distinct.insert(record.get());
    EXPECT_EQ(distinct.size(), records.size());
    std::thread other(
        [half = std::vector(records.begin(), records.begin() + 5000)]() mutable { half.clear(); });
    records.erase(records.begin(), records.begin() + 5000);
    other.join();
    records.clear();
    RecycledRecord *several = allocator.allocate(3); // more than one object: straight from the heap
    allocator.deallocate(several, 3);
}
