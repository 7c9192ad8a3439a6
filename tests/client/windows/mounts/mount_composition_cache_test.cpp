// The pool of finished rider pictures: keys and the look hash, look-alikes
// sharing a picture, hits that must still match the HD sub-frames, the victim
// of a store, the pool growing with the riders drawn up to its cap and giving
// idle entries back, texture growth, the 30 s statistics line, when the pool
// may be used, and the mount death times.
#include "client/windows/mounts/mount_composition_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/world/render/entity_render_state.h"
#include "tests/support/net_log_capture.h"

using namespace qm::mounts;
using qm::shared::sprite::HdRectChoice;

namespace {

// The factory and the textures hold this log by reference, so a test declares it before the cache;
// locals are destroyed in reverse order, and the log then outlives both.
struct TextureLog {
  int made = 0;
  int recreated = 0;
  bool fail = false;
};

// Stands in for a graphics texture by tracking its size alone. It starts at 0 x 0, so the first
// picture stored in it has to go through recreate().
class FakeTexture final : public CompositionTexture {
 public:
  explicit FakeTexture(TextureLog& log) : log_(log) {}
  unsigned width() const override { return width_; }
  unsigned height() const override { return height_; }
  bool recreate(unsigned w, unsigned h) override {
    ++log_.recreated;
    if (log_.fail) {
      // A failed recreate also loses the earlier size, so an entry cannot go on showing its old
      // picture after the failure.
      width_ = height_ = 0;
      return false;
    }
    width_ = w;
    height_ = h;
    return true;
  }

 private:
  TextureLog& log_;
  unsigned width_ = 0;
  unsigned height_ = 0;
};

// made counts new texture objects while recreated counts changes of size, which lets a test tell a
// reused texture from one that was replaced or enlarged.
CompositionTextureFactory factory(TextureLog& log) {
  return [&log] {
    ++log.made;
    return std::make_unique<FakeTexture>(log);
  };
}

// Fields not set here keep their defaults, so two calls with the same frame give equal keys.
CompositionKey key(int frame = 0) {
  CompositionKey k;
  k.direction = 3;
  k.frame = frame;
  k.appearance = 0x1234;
  return k;
}

// The n-th of many different pictures.
CompositionKey picture(int n) {
  // n splits into a frame and a look, so no two numbers share a key: picture(100) is frame 4 of
  // look 0x100C.
  CompositionKey k = key(n % 8);
  k.appearance = 0x1000 + static_cast<std::uint64_t>(n / 8);
  return k;
}

// Long enough after a picture's last use that the pool replaces it rather
// than growing past it.
constexpr std::int64_t kLater = MountCompositionCache::kInUseMs;

// 100 x 120 is rounded up to a 128 x 128 texture, the size behind the texel count checked further
// down.
const IntRect kRect{40, 20, 100, 120};

// Several look fields start away from zero, so a test can change one value into another and not
// merely fill in an empty field.
CEntityRenderState rider() {
  CEntityRenderState s;
  s.owner_type = 1;
  s.npc_table_id = 3;
  s.hair_style = 2;
  s.colours[kColourBody] = 9;
  s.kind_a = 4;
  s.equipment[kPairBody] = {120, 17};
  s.equipment[kPairRightHand] = {55, 3};
  s.custom_cape_key = 0xABCDEF0123ull;
  return s;
}

TEST(MountCompositionCache, PoolSizeFollowsTheGraphicsMemoryTier) {
  // Tiers below 0 count as 0 and tiers above 2 count as 2.
  const struct {
    int tier;
    std::size_t size;
  } cases[] = {{-3, 48}, {0, 48}, {1, 96}, {2, 160}, {7, 160}};
  TextureLog log;
  for (const auto& c : cases) {
    EXPECT_EQ(MountCompositionCache::size_for_tier(c.tier), c.size) << c.tier;
    EXPECT_EQ(MountCompositionCache(c.tier, factory(log)).size(), c.size) << c.tier;
  }
}

TEST(MountCompositionCache, LookAlikesHashAlikeWhateverTheyAreDoing) {
  CEntityRenderState a = rider();
  CEntityRenderState b = rider();
  // Identity, movement, name and level all differ here, and none of them may enter the hash:
  // otherwise each step of a motion or each new rider would need its own picture.
  b.object_id = 900;
  b.motion = 2;
  b.direction = 7;
  b.frame = 5;
  b.name = {'o', 't', 'r', 'o'};
  b.level = 80;
  EXPECT_EQ(appearance_hash(a), appearance_hash(b));
}

TEST(MountCompositionCache, EveryLookFieldChangesTheHash) {
  // The values aim at parts a hash could drop. 3 + 256 keeps the low byte at 3, colours[15] and
  // companions[6] are the last elements of their arrays, and the cape key changes only in its top
  // byte.
  const struct {
    const char* field;
    std::function<void(CEntityRenderState&)> change;
  } cases[] = {
      {"owner type", [](auto& s) { s.owner_type = 4; }},
      {"npc table id high byte", [](auto& s) { s.npc_table_id = 3 + 256; }},
      {"underwear", [](auto& s) { s.underwear_style = 1; }},
      {"hair colour", [](auto& s) { s.hair_colour = 1; }},
      {"combat mode", [](auto& s) { s.combat_mode = 1; }},
      {"glow kinds", [](auto& s) { s.left_glow_kind = 1; }},
      {"hidden body item", [](auto& s) { s.hide_body_item = 1; }},
      {"boots under leggings", [](auto& s) { s.boots_under_leggings = 1; }},
      {"last colour", [](auto& s) { s.colours[15] = 1; }},
      {"mount byte", [](auto& s) { s.kind_a = 5; }},
      {"kind b", [](auto& s) { s.kind_b = 1; }},
      {"an item id", [](auto& s) { s.equipment[kPairBody].item_id = 121; }},
      {"the last picture", [](auto& s) { s.equipment[kPairBack].appearance = 4; }},
      {"cape key top byte", [](auto& s) { s.custom_cape_key ^= 0xFF00000000000000ull; }},
      {"frozen", [](auto& s) { s.frozen = 1; }},
      {"status icons b high byte", [](auto& s) { s.status_icons_b = 0x100; }},
      {"hero aura", [](auto& s) { s.hero_aura = 0x81; }},
      {"last companion", [](auto& s) { s.companions[6] = 1; }},
  };
  const std::uint64_t base = appearance_hash(rider());
  for (const auto& c : cases) {
    // Each case starts from a new rider, so a single change has to move the hash by itself.
    CEntityRenderState s = rider();
    c.change(s);
    EXPECT_NE(appearance_hash(s), base) << c.field;
  }
}

TEST(MountCompositionCache, FieldOrderMatters) {
  CEntityRenderState a = rider();
  CEntityRenderState b = rider();
  // The same two values swap places between neighbouring fields; a plain sum or XOR of the fields
  // would give both riders one hash.
  a.hair_colour = 1;
  a.hair_style = 2;
  b.hair_colour = 2;
  b.hair_style = 1;
  EXPECT_NE(appearance_hash(a), appearance_hash(b));
}

// Each flag has a bit of its own, so the four combinations stay apart in the key.
TEST(MountCompositionCache, FlagsCombineBothDrawingFlags) {
  EXPECT_EQ(composition_flags(false, false), 0);
  EXPECT_EQ(composition_flags(true, false), 1);
  EXPECT_EQ(composition_flags(false, true), 2);
  EXPECT_EQ(composition_flags(true, true), 3);
}

TEST(MountCompositionCache, LookAlikesShareOneEntry) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  const CompositionKey k = key();
  // This miss does not count as reuse; only the two hits after the store do, hence the 2 below.
  EXPECT_EQ(cache.find_composition(k, 0.0f), nullptr);
  CompositionEntry* stored = cache.store_composition(k, kRect, {});
  ASSERT_NE(stored, nullptr);
  // Whoever draws the same look next finds the same picture.
  EXPECT_EQ(cache.find_composition(k, 0.0f), stored);
  EXPECT_EQ(cache.find_composition(k, 0.0f), stored);
  EXPECT_EQ(cache.stats().reused(), 2u);
  EXPECT_EQ(log.made, 1);
}

TEST(MountCompositionCache, EveryKeyFieldMustMatch) {
  // One field at a time moves away from the stored key. attack_step is set to 0 because its
  // default is a different value, so 0 is a real step and not the mark for none.
  const struct {
    const char* field;
    std::function<void(CompositionKey&)> change;
  } cases[] = {
      {"direction", [](auto& k) { k.direction = 4; }},
      {"state", [](auto& k) { k.state = 1; }},
      {"frame", [](auto& k) { k.frame = 1; }},
      {"rider phase", [](auto& k) { k.rider_phase = 1; }},
      {"attack step", [](auto& k) { k.attack_step = 0; }},
      {"flags", [](auto& k) { k.flags = 1; }},
      {"canvas scale", [](auto& k) { k.canvas_scale = 2; }},
      {"appearance", [](auto& k) { k.appearance = 0x1235; }},
      {"attack pose motion", [](auto& k) { k.pose_motion = 8; }},
  };
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  ASSERT_NE(cache.store_composition(key(), kRect, {}), nullptr);
  for (const auto& c : cases) {
    CompositionKey k = key();
    c.change(k);
    EXPECT_EQ(cache.find_composition(k, 0.0f), nullptr) << c.field;
  }
  // The misses above leave the stored picture in place.
  EXPECT_NE(cache.find_composition(key(), 0.0f), nullptr);
}

TEST(MountCompositionCache, AStaleSubFrameChoiceMisses) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  // Four HD pictures over one logical frame, the first chosen at phase 0.
  const std::vector<HdRectChoice> choices{{4, 1, 0, 0}};
  ASSERT_NE(cache.store_composition(key(), kRect, choices), nullptr);
  // The key is the same in all three lookups, but the stored choice is worked out again for the
  // phase asked. 0.1 * 4 = 0.4 still falls on the first HD picture, while 0.5 and 0.75 fall on the
  // third and fourth, so a hit there would show the wrong sub-frame.
  EXPECT_NE(cache.find_composition(key(), 0.1f), nullptr);
  EXPECT_EQ(cache.find_composition(key(), 0.5f), nullptr);
  EXPECT_EQ(cache.find_composition(key(), 0.75f), nullptr);
  EXPECT_EQ(cache.stats().reused(), 1u);
}

TEST(MountCompositionCache, EmptyEntriesFillBeforeAnyPictureIsReplaced) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  // 48 is the size of tier 0, so these stores fill the pool exactly. The lookups after them prove
  // that none pushed out another.
  for (int n = 0; n < 48; ++n) ASSERT_NE(cache.store_composition(picture(n), kRect, {}), nullptr);
  for (int n = 0; n < 48; ++n) EXPECT_NE(cache.find_composition(picture(n), 0.0f), nullptr) << n;
  EXPECT_EQ(log.made, 48);
  EXPECT_EQ(cache.size(), 48u);
}

TEST(MountCompositionCache, AFullPoolReplacesTheLeastRecentlyUsedPictureOnceItIsOld) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  cache.note_time(1000);
  for (int n = 0; n < 48; ++n) ASSERT_NE(cache.store_composition(picture(n), kRect, {}), nullptr);
  // The clock moves on by just the time after which an unused picture may be replaced. Without
  // this step the pool would grow to 49 and keep picture 1.
  cache.note_time(1000 + kLater);
  ASSERT_NE(cache.find_composition(picture(0), 0.0f), nullptr);  // 0 is used again
  // The lookup above renewed picture 0, so picture 1 now has the oldest use and gives up its
  // entry.
  ASSERT_NE(cache.store_composition(picture(100), kRect, {}), nullptr);
  EXPECT_NE(cache.find_composition(picture(0), 0.0f), nullptr);
  EXPECT_EQ(cache.find_composition(picture(1), 0.0f), nullptr);
  EXPECT_NE(cache.find_composition(picture(2), 0.0f), nullptr);
  EXPECT_NE(cache.find_composition(picture(100), 0.0f), nullptr);
  EXPECT_EQ(log.made, 48);  // the victim's texture is kept
  EXPECT_EQ(cache.size(), 48u);
}

TEST(MountCompositionCache, AFailedTextureLeavesItsEntryInvalidAndFirstInLine) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  cache.note_time(1000);
  for (int n = 0; n < 48; ++n) ASSERT_NE(cache.store_composition(picture(n), kRect, {}), nullptr);
  cache.note_time(1000 + kLater);
  // Starting at 1 leaves picture 0 as the least recently used, which makes it the victim of the
  // next store.
  for (int n = 1; n < 48; ++n) cache.find_composition(picture(n), 0.0f);
  log.fail = true;
  // 300 x 290 does not fit the victim's 128 x 128 texture, so the store has to call recreate(),
  // which fails. With a smaller rect the failure would not be reached.
  EXPECT_EQ(cache.store_composition(picture(100), {0, 0, 300, 290}, {}), nullptr);
  // The old picture is gone as well: its entry was already taken over when the texture failed.
  EXPECT_EQ(cache.find_composition(picture(0), 0.0f), nullptr);
  EXPECT_EQ(cache.find_composition(picture(100), 0.0f), nullptr);
  log.fail = false;
  // The next store takes the invalid entry first, so the other 47 pictures survive and the pool
  // does not grow.
  ASSERT_NE(cache.store_composition(picture(101), kRect, {}), nullptr);
  for (int n = 1; n < 48; ++n) EXPECT_NE(cache.find_composition(picture(n), 0.0f), nullptr) << n;
  EXPECT_NE(cache.find_composition(picture(101), 0.0f), nullptr);
  EXPECT_EQ(cache.size(), 48u);
}

// One frame of a crowd: each rider's picture is found, or composed and kept.
struct Crowd {
  // The cache is held by reference, so one Crowd draws into the pool the test inspects. built
  // counts the misses and is set back to 0 between the phases of a test.
  MountCompositionCache& cache;
  int built = 0;
  void draw(const CompositionKey& k, const IntRect& rect = kRect) {
    // A hit also renews the picture's last use, which keeps the pictures of riders in view from
    // being replaced or given back.
    if (cache.find_composition(k, 0.0f) != nullptr) return;
    ++built;
    cache.store_composition(k, rect, {});
  }
};

TEST(MountCompositionCache, ARiderWhoseLookStaysNeverRecomposesAndAChangedLookRecomposesOnce) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  Crowd crowd{cache};
  // A hundred riders, more than the smallest pool, through their 8-frame cycle.
  constexpr int kRiders = 100;
  std::int64_t now = 1000;
  // One call is one drawn frame of 16 ms. The mount frame changes every 8 calls, so 64 calls run
  // through the whole cycle once, in about a second. A changed_rider of -1 matches nobody.
  const auto frame = [&](int step, int changed_rider, std::uint64_t changed_look) {
    cache.note_time(now);
    now += 16;
    for (int r = 0; r < kRiders; ++r) {
      CompositionKey k = key(step / 8 % 8);
      k.appearance = r == changed_rider ? changed_look : 0x1000 + static_cast<std::uint64_t>(r);
      crowd.draw(k);
    }
  };
  for (int step = 0; step < 64; ++step) frame(step, -1, 0);
  // The first pass composes 100 looks * 8 frames = 800 pictures, far above the 48 the pool began
  // with.
  EXPECT_EQ(crowd.built, kRiders * 8);
  crowd.built = 0;
  // Four more cycles have to be served from the pool alone. If it replaced pictures still in use
  // instead of growing, riders would push each other out and compose again in every cycle.
  for (int step = 0; step < 256; ++step) frame(step, -1, 0);
  EXPECT_EQ(crowd.built, 0) << "every picture of the cycle is kept";
  // One rider changes clothes: each of its new pictures is composed once.
  for (int step = 0; step < 256; ++step) frame(step, 7, 0xBEEF);
  EXPECT_EQ(crowd.built, 8);
  // The eight pictures of the rider's old look are still held beside the eight new ones, so the
  // pool ends at 808.
  EXPECT_EQ(cache.size(), static_cast<std::size_t>(kRiders * 8 + 8));
}

TEST(MountCompositionCache, ThePoolGrowsWithTheRidersDrawnButNeverPastItsCap) {
  // size is the number of entries expected at the end. 300 pictures fit below both caps and get
  // one entry each, while the last two cases each run into a different cap.
  const struct {
    const char* what;
    int pictures;
    IntRect rect;
    std::size_t size;
  } cases[] = {
      {"fewer than the tier's size", 30, kRect, 48},
      {"more than the tier's size", 300, kRect, 300},
      {"more than the entry cap", 1500, {0, 0, 20, 20}, MountCompositionCache::kMostEntries},
      // 320 x 320 texels each: the texel cap is reached first.
      {"too many texels", 1000, {0, 0, 300, 300}, MountCompositionCache::kMostTexels / (320 * 320)},
  };
  for (const auto& c : cases) {
    TextureLog log;
    MountCompositionCache cache(0, factory(log));
    Crowd crowd{cache};
    // The clock stands still for the whole case, so no picture grows old enough to be replaced and
    // each store makes the pool grow until a cap stops it.
    cache.note_time(1000);
    for (int n = 0; n < c.pictures; ++n) crowd.draw(picture(n), c.rect);
    EXPECT_EQ(cache.size(), c.size) << c.what;
    EXPECT_LE(cache.size(), MountCompositionCache::kMostEntries) << c.what;
    EXPECT_LE(cache.texels(), MountCompositionCache::kMostTexels) << c.what;
    // Past the cap the oldest pictures make room for the newest.
    for (int n = std::max(0, c.pictures - static_cast<int>(c.size)); n < c.pictures; ++n) {
      // The survivors are the last c.size pictures drawn. At a cap the least recently used one is
      // replaced even though it is still recent; below the cap the loop starts at 0 and covers
      // them all.
      EXPECT_NE(cache.find_composition(picture(n), 0.0f), nullptr) << c.what << " " << n;
    }
  }
  // Never smaller than the tier's own size.
  for (const int tier : {0, 1, 2}) {
    // A new pool already has the full size of its tier before anything is stored, and least_size()
    // is the floor it shrinks back to.
    TextureLog log;
    MountCompositionCache cache(tier, factory(log));
    EXPECT_EQ(cache.size(), MountCompositionCache::size_for_tier(tier));
    EXPECT_EQ(cache.least_size(), MountCompositionCache::size_for_tier(tier));
  }
}

TEST(MountCompositionCache, IdleEntriesAboveTheTiersSizeAreGivenBack) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  Crowd crowd{cache};
  std::int64_t now = 1000;
  cache.note_time(now);
  // All 200 pictures are last used at time 1000, and 152 of their entries lie above the tier's 48.
  for (int n = 0; n < 200; ++n) crowd.draw(picture(n));
  ASSERT_EQ(cache.size(), 200u);
  // Ten riders stay in view; the crowd leaves.
  for (int second = 0; second < 2 * MountCompositionCache::kIdleMs / 1000 + 1; ++second) {
    now += 1000;
    // The clock advances in steps of one second until more than twice kIdleMs has passed. The ten
    // riders are drawn again after each step, so their pictures never become idle.
    cache.note_time(now);
    for (int n = 0; n < 10; ++n) crowd.draw(picture(n));
  }
  // Only ten pictures are in use, yet the pool stops at the tier's own size.
  EXPECT_EQ(cache.size(), 48u);
  // The texel count falls with the entries given back; were it not reduced, the pool would reach
  // its texel cap too early the next time a crowd appears.
  EXPECT_EQ(cache.texels(), 48u * 128 * 128);
  for (int n = 0; n < 10; ++n) EXPECT_NE(cache.find_composition(picture(n), 0.0f), nullptr) << n;
}

TEST(MountCompositionCache, TexturesGrowInStepsOf32AndNeverShrink) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  CompositionKey doubled = key();
  // The scale is applied after the rounding: 33 goes up to 64 and doubles to 128, and 10 goes up
  // to 32 and doubles to 64. Doubling first would give 66 and a width of only 96.
  doubled.canvas_scale = 2;
  cache.note_time(1000);
  CompositionEntry* first = cache.store_composition(doubled, {0, 0, 33, 10}, {});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->texture->width(), 128u);
  EXPECT_EQ(first->texture->height(), 64u);
  // These fill the other 47 entries, so a later store has to replace a picture or grow the pool.
  for (int n = 1; n < 48; ++n) ASSERT_NE(cache.store_composition(picture(n), {0, 0, 1, 1}, {}), nullptr);
  EXPECT_EQ(cache.entry(1).texture->width(), 32u);

  // The first entry is the oldest: it takes the next pictures.
  cache.note_time(1000 + kLater);
  const int before = log.recreated;
  // 20 x 20 needs only 32 x 32, which the 128 x 64 texture already covers. The entry takes the new
  // rect but keeps its larger texture, so nothing is recreated.
  CompositionEntry* again = cache.store_composition(picture(60), {5, 5, 20, 20}, {});
  ASSERT_EQ(again, first);
  EXPECT_EQ(log.recreated, before);
  EXPECT_EQ(again->texture->width(), 128u);
  EXPECT_EQ(again->rect.x, 5);

  CompositionEntry* taller = nullptr;
  cache.note_time(1000 + 2 * kLater);
  // The other pictures date from time 1000 and would be older than picture 60. Renewing them makes
  // the first entry the victim once more.
  for (int n = 1; n < 48; ++n) cache.find_composition(picture(n), 0.0f);
  // A height of 130 rounds up to 160 and no longer fits 64, so the texture is recreated once. The
  // width needs only 32 but stays at 128: each side keeps the larger of its old and new size.
  taller = cache.store_composition(picture(61), {0, 0, 10, 130}, {});
  ASSERT_EQ(taller, first);
  EXPECT_EQ(log.recreated, before + 1);
  EXPECT_EQ(taller->texture->width(), 128u);
  EXPECT_EQ(taller->texture->height(), 160u);
}

TEST(MountCompositionCache, AnEmptyRectIsNotKept) {
  TextureLog log;
  MountCompositionCache cache(0, factory(log));
  // A width of zero or a negative height is turned away before a texture is asked for, so the
  // factory is never called.
  EXPECT_EQ(cache.store_composition(key(), {10, 10, 0, 40}, {}), nullptr);
  EXPECT_EQ(cache.store_composition(key(), {10, 10, 40, -1}, {}), nullptr);
  EXPECT_EQ(log.made, 0);
  EXPECT_EQ(cache.find_composition(key(), 0.0f), nullptr);
}

TEST(MountCompositionCache, StatisticsAreWrittenEveryThirtySeconds) {
  qm::test::LogCapture log;
  MountCacheStats stats;
  const char* line = "[mount] cache: 3 armadas, 1 guardadas en 30 s (25 % de aciertos)";
  for (int i = 0; i < 3; ++i) stats.note_built();
  stats.note_reused();
  // The first call has no earlier report to measure from, so it only sets the start and keeps the
  // four counts.
  stats.report_if_due(1000);  // starts the period only
  EXPECT_EQ(log.count("[mount] cache:"), 0u);
  // 29999 ms have passed, one short of the period; the report at 31000 shows that exactly 30000 is
  // enough.
  stats.report_if_due(30999);
  EXPECT_EQ(log.count("[mount] cache:"), 0u);
  stats.report_if_due(31000);
  EXPECT_EQ(log.count(line), 1u) << log.text();
  // The counts start again with each report, so a line covers its own period and not the whole
  // session.
  EXPECT_EQ(stats.built(), 0u);
  EXPECT_EQ(stats.reused(), 0u);
  // A full period has passed again, but with both counts at 0 no second line is written.
  stats.report_if_due(61000);  // nothing drawn in that period
  EXPECT_EQ(log.count("[mount] cache:"), 1u);
}

TEST(MountCompositionCache, StatisticsLineGivesTheHitPercentage) {
  // The percentage is reused * 100 / (built + reused), rounded down: 200 / 3 gives 66. Two zero
  // counts give 0 instead of a division by zero. The last case adds up to 8000000000, more than 32
  // bits hold, so the sum needs a wider type.
  const struct {
    std::uint32_t built, reused;
    const char* line;
  } cases[] = {
      {1, 2, "[mount] cache: 1 armadas, 2 guardadas en 30 s (66 % de aciertos)"},
      {5, 0, "[mount] cache: 5 armadas, 0 guardadas en 30 s (0 % de aciertos)"},
      {0, 0, "[mount] cache: 0 armadas, 0 guardadas en 30 s (0 % de aciertos)"},
      {4000000000u, 4000000000u,
       "[mount] cache: 4000000000 armadas, 4000000000 guardadas en 30 s (50 % de aciertos)"},
  };
  for (const auto& c : cases) EXPECT_EQ(mount_cache_report_line(c.built, c.reused), c.line);
}

TEST(MountCompositionCache, OnlyPlainWorldDrawingUsesThePool) {
  // A summon progress of -1 means that no reveal is running; 0 already counts as one, as the
  // second case shows. The other values are those of ordinary drawing at full opacity.
  const CacheConditions plain{false, -1.0f, false, true, false, false, 1.0f};
  EXPECT_TRUE(composition_cacheable(plain));
  const struct {
    const char* what;
    std::function<void(CacheConditions&)> change;
  } cases[] = {
      {"capturing", [](auto& c) { c.capturing = true; }},
      {"summon reveal starting", [](auto& c) { c.summon_progress = 0.0f; }},
      {"summon reveal", [](auto& c) { c.summon_progress = 0.5f; }},
      {"aura", [](auto& c) { c.aura = true; }},
      {"outside the world or scaled", [](auto& c) { c.world_effects = false; }},
      {"dumping", [](auto& c) { c.dump = true; }},
      {"a shader effect", [](auto& c) { c.any_effect = true; }},
      {"faded", [](auto& c) { c.opacity = 0.99f; }},
  };
  for (const auto& c : cases) {
    // Each case changes a copy of the plain conditions, so one condition alone must be enough to
    // refuse the pool.
    CacheConditions conditions = plain;
    c.change(conditions);
    EXPECT_FALSE(composition_cacheable(conditions)) << c.what;
  }
  // The scale has to be exactly 1: a slight reduction to 0.999 rules the effects out just as an
  // enlargement does.
  EXPECT_TRUE(mount_world_effects(true, 1.0f));
  EXPECT_FALSE(mount_world_effects(true, 1.5f));
  EXPECT_FALSE(mount_world_effects(true, 0.999f));
  EXPECT_FALSE(mount_world_effects(false, 1.0f));
}

TEST(MountDeathTimes, TheFirstDeadFrameIsZeroAndTheAnimationStopsAtTheLast) {
  MountDeathTimes deaths;
  // The first call for an object records the time as its death, so later frames count from 10000.
  EXPECT_EQ(deaths.frame(5, false, 10000, 8, 271), 0);
  EXPECT_TRUE(deaths.knows(5));
  // 270 ms is one short of a frame; the next call is 813 ms after the death, exactly three frames
  // of 271.
  EXPECT_EQ(deaths.frame(5, false, 10270, 8, 271), 0);
  EXPECT_EQ(deaths.frame(5, false, 10271 * 1 + 542, 8, 271), 3);
  EXPECT_EQ(deaths.frame(5, true, 10000 + 271 * 2, 8, 271), 2);  // already known
  // 89999 ms would be far beyond frame 7, and the animation holds there instead of wrapping round.
  EXPECT_EQ(deaths.frame(5, false, 99999, 8, 271), 7);
  EXPECT_EQ(deaths.frame(5, false, 5000, 8, 271), 0);  // a clock before the death
  deaths.forget(5);  // alive again
  // Once forgotten, the object dies anew at 99999 and starts again from frame 0 instead of staying
  // on the last.
  EXPECT_EQ(deaths.frame(5, false, 99999, 8, 271), 0);
}

TEST(MountDeathTimes, DeadOnArrivalShowsTheLastFrameAndIsNotKept) {
  MountDeathTimes deaths;
  // An object first seen already dead has no known start, so the last of its 8 frames is shown and
  // no time is recorded.
  EXPECT_EQ(deaths.frame(9, true, 10000, 8, 271), 7);
  EXPECT_FALSE(deaths.knows(9));
  // Zero frames of zero length still give frame 0: no index of -1 and no division by zero.
  EXPECT_EQ(deaths.frame(9, true, 10000, 0, 0), 0);
  EXPECT_EQ(deaths.size(), 0u);
}

TEST(MountDeathTimes, AboveTheLimitOnlyTheOldestDeathIsDropped) {
  MountDeathTimes deaths;
  for (std::uint16_t object = 0; object < 256; ++object) {
    // The deaths are one millisecond apart, which makes object 0 the single oldest and object 1
    // the next.
    deaths.frame(object, false, 1000 + object, 8, 100);
  }
  EXPECT_EQ(deaths.size(), 256u);
  // The 257th death goes over the limit of 256 and pushes out object 0 alone. Clearing the whole
  // table would restart the animation of every other dead mount; object 1 instead still counts
  // from 1001 and reaches frame 3 after 300 ms.
  deaths.frame(1000, false, 5000, 8, 100);
  EXPECT_EQ(deaths.size(), 256u);
  EXPECT_FALSE(deaths.knows(0));
  EXPECT_TRUE(deaths.knows(1000));
  for (std::uint16_t object = 1; object < 256; ++object) EXPECT_TRUE(deaths.knows(object));
  // The others keep running from their own start.
  EXPECT_EQ(deaths.frame(1, false, 1001 + 300, 8, 100), 3);
}

}  // namespace
