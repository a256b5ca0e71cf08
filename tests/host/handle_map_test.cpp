#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "host/db/handle_map.h"
#include "host/db/stub.h"

namespace {

struct HandleSet {
    const char* name;
    std::vector<uint64_t> handles;
};

std::vector<uint64_t> run(uint64_t first, uint64_t step, size_t count)
{
    std::vector<uint64_t> out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(first + i * step);
    return out;
}

// Sets that stress the index differently: handles given out one after the other (the usual
// drawing), strides that are powers of two (same low bits) or odd, handles near the top of the
// range, and enough of them to grow the table many times.
const HandleSet kSets[] = {
    {"sequential", run(1, 1, 5000)},
    {"stride 4096", run(0x1000, 0x1000, 3000)},
    {"stride 2^32", run(1ull << 32, 1ull << 32, 1000)},
    {"top of the range", run(UINT64_MAX - 2000, 1, 2000)},
    {"stride 8", run(8, 8, 5000)},
    {"stride 3", run(5, 3, 5000)},
    {"sequential, many", run(0x20000, 1, 200000)},
    {"one", {0x2A}},
};

TEST(HandleMapTest, EveryHandleFindsItsStubAndNoOtherHandleFindsOne)
{
    for (const HandleSet& set : kSets) {
        SCOPED_TRACE(set.name);
        HandleMap map;
        std::deque<AcDbStub> stubs;
        for (uint64_t h : set.handles) {
            stubs.emplace_back().handle = AcDbHandle(h);
            map.insert(h, &stubs.back());
        }
        EXPECT_EQ(map.size(), set.handles.size());
        for (size_t i = 0; i < set.handles.size(); ++i)
            ASSERT_EQ(map.find(set.handles[i]), &stubs[i]) << "handle " << set.handles[i];
        // Handles next to the stored ones, and the null handle, are not there.
        for (uint64_t h : set.handles) {
            uint64_t missing = h ^ 0x8000000000000000ull;
            EXPECT_EQ(map.find(missing), nullptr) << "handle " << missing;
        }
        EXPECT_EQ(map.find(0), nullptr);
    }
}

// Linear probing slows to a crawl when keys pile up in long runs; every set must stay spread.
TEST(HandleMapTest, NoSetPilesUpIntoLongRuns)
{
    for (const HandleSet& set : kSets) {
        SCOPED_TRACE(set.name);
        HandleMap map;
        AcDbStub stub;
        for (uint64_t h : set.handles)
            map.insert(h, &stub);
        EXPECT_LE(map.longestRun(), 32u);
    }
}

TEST(HandleMapTest, InsertingAHandleAgainReplacesItsStub)
{
    HandleMap map;
    AcDbStub first, second;
    map.insert(7, &first);
    map.insert(7, &second);
    EXPECT_EQ(map.size(), 1u);
    EXPECT_EQ(map.find(7), &second);
}

TEST(HandleMapTest, TheNullHandleIsNeverStored)
{
    HandleMap map;
    AcDbStub stub;
    map.insert(0, &stub);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(0), nullptr);
}

TEST(HandleMapTest, ReservingKeepsWhatIsStored)
{
    HandleMap map;
    std::deque<AcDbStub> stubs(100);
    for (uint64_t h = 1; h <= 100; ++h)
        map.insert(h * 3, &stubs[h - 1]);
    map.reserve(100000);
    for (uint64_t h = 1; h <= 100; ++h)
        EXPECT_EQ(map.find(h * 3), &stubs[h - 1]);
    EXPECT_EQ(map.find(4), nullptr);
}

}  // namespace
