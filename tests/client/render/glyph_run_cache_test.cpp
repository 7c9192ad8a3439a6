// The bounded cache of laid-out texts on its own: what it keeps, what it
// drops first, and how it takes texts of any length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/render/text/glyph_run_cache.h"

namespace {

using qm::shared::text::GlyphRunCache;
using qm::shared::text::GlyphRunLimits;

// Stands in for the quads of a text: four floats a code point.
struct FakeRun {
  std::vector<float> quads;
  // Capacity rather than size is counted, because that is the memory the vector holds.
  std::size_t byte_size() const { return quads.capacity() * sizeof(float); }
};

// The result has 5 code points for 0 and 8 for 9999, which is where the lengths given to layout
// further down come from.
std::u32string name_of(int i) {
  std::u32string s = U"Name";
  for (const char c : std::to_string(i)) s.push_back(static_cast<char32_t>(c));
  return s;
}

// Counts how often a text really had to be laid out, which tells a cache hit from a miss.
struct Counted {
  int layouts = 0;
  FakeRun operator()(std::size_t length) {
    ++layouts;
    return FakeRun{std::vector<float>(length * 4, 1.0f)};
  }
};

TEST(GlyphRunCache, KeepsARunUntilItsTextSizeOrFlagsDiffer) {
  GlyphRunCache<FakeRun> cache({16, 1 << 20});
  Counted layout;
  const auto get = [&](const std::u32string& text, int size, std::uint32_t flags) {
    // The cache calls this lambda when it has no stored run, so a hit leaves the counter alone.
    return cache.get(text, size, flags, [&] { return layout(text.size()); });
  };
  const FakeRun* first = get(U"Walker", 13, 0);
  EXPECT_EQ(get(U"Walker", 13, 0), first);
  EXPECT_EQ(layout.layouts, 1);
  struct Case {
    std::u32string text;
    int size;
    std::uint32_t flags;
  };
  // Each case differs from the first request in its text, size or flags alone, so each must miss
  // once and then hit. The empty text is kept like the others.
  for (const Case& c : {Case{U"Walker ", 13, 0}, Case{U"Walker", 11, 0}, Case{U"Walker", 13, 1},
                        Case{U"walker", 13, 0}, Case{U"", 13, 0}}) {
    const int before = layout.layouts;
    get(c.text, c.size, c.flags);
    EXPECT_EQ(layout.layouts, before + 1);
    get(c.text, c.size, c.flags);
    EXPECT_EQ(layout.layouts, before + 1);
  }
  EXPECT_EQ(cache.layouts(), static_cast<std::size_t>(layout.layouts));
}

TEST(GlyphRunCache, TenThousandNamesStayUnderBothBoundsDroppingTheOldestFirst) {
  // A name's quads take 80 to 128 bytes. The first limits are therefore reached by the entry count
  // and the second by the bytes, as 10000 names cannot fill 100000 entries.
  for (const GlyphRunLimits limits : {GlyphRunLimits{512, 1 << 20}, GlyphRunLimits{100000, 64 << 10}}) {
    GlyphRunCache<FakeRun> cache(limits);
    Counted layout;
    for (int i = 0; i < 10000; ++i) {
      const std::u32string name = name_of(i);
      cache.get(name, 13, 0, [&] { return layout(name.size()); });
      ASSERT_LE(cache.entries(), limits.entries);
      ASSERT_LE(cache.bytes(), limits.bytes);
      // Drawing the first name every frame keeps it.
      cache.get(name_of(0), 13, 0, [&] { return layout(5); });
    }
    EXPECT_GT(cache.evictions(), 0u);
    EXPECT_LT(cache.entries(), 10000u);
    // One layout per name: the repeated request for name 0 always hits, since its use on each pass
    // keeps it from becoming the oldest.
    EXPECT_EQ(layout.layouts, 10000);
    const int before = layout.layouts;
    cache.get(name_of(0), 13, 0, [&] { return layout(5); });
    cache.get(name_of(9999), 13, 0, [&] { return layout(8); });
    EXPECT_EQ(layout.layouts, before);
    // Name 1 was used once, early on, so it has been dropped and needs a new layout.
    cache.get(name_of(1), 13, 0, [&] { return layout(5); });
    EXPECT_EQ(layout.layouts, before + 1);
  }
}

TEST(GlyphRunCache, OverlongOrOversizedTextsAreLaidOutEveryTimeAndNeverKept) {
  GlyphRunCache<FakeRun> cache({64, 4096});
  Counted layout;
  const std::u32string endless(100000, U'\xFFFD');
  for (int i = 0; i < 3; ++i) {
    // The run takes 1.6 million bytes against a bound of 4096. It is still returned complete, so
    // the caller can draw a text that the cache does not keep.
    const FakeRun* run = cache.get(endless, 13, 0, [&] { return layout(endless.size()); });
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->quads.size(), endless.size() * 4);
  }
  // Short in code points but too big for the byte bound.
  const std::u32string wide = U"wide";
  // 1000 * 16 bytes is 16000, also over the bound, so both calls lay out again and the total
  // becomes 3 + 2 = 5.
  for (int i = 0; i < 2; ++i) cache.get(wide, 13, 0, [&] { return layout(1000); });
  EXPECT_EQ(layout.layouts, 5);
  EXPECT_EQ(cache.entries(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
  // A text that fits is still kept after the refusals.
  cache.get(U"Ok", 13, 0, [&] { return layout(2); });
  EXPECT_EQ(cache.entries(), 1u);
  cache.clear();
  EXPECT_EQ(cache.entries(), 0u);
  EXPECT_EQ(cache.bytes(), 0u);
}

}  // namespace
