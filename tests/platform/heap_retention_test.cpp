// The heap keeps what it was told to: a large block freed and taken again
// comes from the heap both times, and the freed pages are not given back.
#include <gtest/gtest.h>

#include <malloc.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/heap_retention.h"

namespace {

constexpr std::size_t kKept = 64u * 1024u * 1024u;
// Far above glibc's first threshold for blocks of their own (128 KiB).
constexpr std::size_t kBlock = 4u * 1024u * 1024u;

TEST(HeapRetention, LargeBlocksComeFromTheHeapAndStayThereWhenFreed) {
  ASSERT_TRUE(platform::keep_freed_heap_memory(kKept));
  const struct mallinfo2 before = mallinfo2();
  void* block = std::malloc(kBlock);
  ASSERT_NE(block, nullptr);
  std::memset(block, 1, kBlock);
  const struct mallinfo2 held = mallinfo2();
  EXPECT_EQ(held.hblks, before.hblks) << "no mapping of its own";
  EXPECT_GE(held.arena, before.arena + kBlock);
  std::free(block);
  const struct mallinfo2 freed = mallinfo2();
  EXPECT_EQ(freed.arena, held.arena) << "the pages stay in the heap";
  EXPECT_GE(freed.fordblks, kBlock);
}

TEST(HeapRetention, SizesTheHeapCannotTakeAreRefused) {
  EXPECT_FALSE(platform::keep_freed_heap_memory(0));
  EXPECT_FALSE(platform::keep_freed_heap_memory(static_cast<std::size_t>(INT_MAX) + 1));
}

}  // namespace
