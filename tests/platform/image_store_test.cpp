// The image store when an allocation fails at any point of a load or a cut:
// the call fails whole and leaves no handle behind.
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/images.h"
#include "tests/platform/kit_fixture.h"

using kit_test::Format;

// Allocation failure on demand, for this test program: while armed, the
// allocation that many allocations on throws. Every plain form of new and
// delete is replaced, so that each pair meets.
namespace {
std::atomic<long> allocationsBeforeFailure{-1};

void* Allocate(size_t n) {
    const long left = allocationsBeforeFailure.load(std::memory_order_relaxed);
    if (left >= 0) {
        allocationsBeforeFailure.store(left - 1, std::memory_order_relaxed);
        if (left == 0) throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateOrNull(size_t n) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Arms it for a scope.
struct FailingAllocation {
    explicit FailingAllocation(long after) { allocationsBeforeFailure = after; }
    ~FailingAllocation() { allocationsBeforeFailure = -1; }
};
}  // namespace

void* operator new(size_t n) { return Allocate(n); }
void* operator new[](size_t n) { return Allocate(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return AllocateOrNull(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class ImageStoreTest : public kit_test::KitTest {};

TEST_F(ImageStoreTest, AnAllocationFailingAnywhereInALoadOrACutLeavesNoImageBehind) {
    const std::string path = Path("a-picture-with-a-long-name.png");
    ASSERT_TRUE(kit_test::WritePicture(path, 8, 8, std::vector<uint32_t>(64, 0x336699), Format::Png));
    ASSERT_TRUE(kit_test::WritePicture(Path("first.png"), 8, 8, std::vector<uint32_t>(64, 0x336699), Format::Png));
    ImageStore store;
    std::string why;
    // A first picture, so that the lists have grown and every try below
    // makes the same allocations.
    ASSERT_EQ(store.Load(Path("first.png"), 0, why), 1);
    // Each allocation in turn fails, until the load gets through.
    int loaded = -1;
    long failed = 0;
    for (long n = 0; loaded < 0 && n < 100000; ++n) {
        {
            FailingAllocation fail(n);
            loaded = store.Load(path, 0, why);
        }
        if (loaded > 0) break;
        ++failed;
        EXPECT_EQ(why, "out of memory") << "allocation " << n;
        EXPECT_EQ(store.Count(), 1) << "allocation " << n << " failed and left an image";
    }
    EXPECT_EQ(loaded, 2);
    EXPECT_GT(failed, 5) << "the seam failed no allocation";
    EXPECT_EQ(store.Load(path, 0, why), 2) << "the load that got through is in the cache";

    int cut = -1;
    for (long n = 0; cut < 0 && n < 100000; ++n) {
        const char* reason = "";
        {
            FailingAllocation fail(n);
            cut = store.Cut(2, 2, 4, 4, loaded, reason);
        }
        if (cut > 0) break;
        EXPECT_STREQ(reason, "out of memory") << "allocation " << n;
        EXPECT_EQ(store.Count(), 2) << "allocation " << n << " failed and left a cut";
    }
    EXPECT_EQ(cut, 3);
    const char* reason = "";
    EXPECT_EQ(store.Cut(2, 2, 4, 4, loaded, reason), 3) << "the same cut, the same handle";
    EXPECT_EQ(store.Count(), 3);
}

}  // namespace
