// Strike notices of any length and content beside figures of any kind,
// action and animation timing, each followed by frames on a fake clock
// (near the millisecond wrap too) that prune the lists and ask every
// figure's flash: the lists stay bounded and the flashes within 0..0.6.
// Then the same bytes as potions held and drunk from any slot and the
// server's used-up, count and refusal answers of any bytes, each followed by
// the burst's frames: its sparks stay within their cap and finite.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/items/item_use_fx.h"
#include "client/effects/items/potion_fx.h"
#include "client/effects/world_fx/lunge_strike.h"
#include "client/windows/items/item.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/notify_families.h"
#include "client/world/player/player_record.h"
#include "common/message_reader.h"
#include "fuzz/effects/fuzz_bytes.h"

namespace {

namespace lunge = qm::client::lunge_fx;

constexpr std::uint16_t kStrikeNotice = 3142;
constexpr int kMaxRecords = 48;
constexpr std::size_t kMaxRecordBytes = 24;
constexpr int kMaxFrames = 32;
// Eight neighbours per strike, and every strike drops the spent ones first.
constexpr std::size_t kMaxEntries = 8 * static_cast<std::size_t>(kMaxRecords) + 1;
constexpr std::int64_t kClockStarts[] = {1000000, 0xFFFFFFFFll - 2000, 0x7FFFFFFFll - 2000};
// Figures stand within a few tiles of this corner of the object window.
constexpr int kAreaSize = 6;

std::int64_t g_now_ms = kClockStarts[0];

void fail(const char* what, double value) {
  std::fprintf(stderr, "%s out of bounds: %g\n", what, value);
  std::abort();
}

// A moment long after every entry of this pass: pruning there empties both lists.
void forget_all() {
  lunge::prune(static_cast<std::int32_t>(static_cast<std::uint32_t>(g_now_ms) + 0x40000000u));
}

void run_frames(int frames, int step_ms, const std::vector<MapCell*>& placed) {
  for (int f = 0; f < frames; ++f) {
    g_now_ms += step_ms;
    const auto now = static_cast<std::int32_t>(qm::shared::get_time_ms());
    lunge::prune(now);
    if (lunge::afterimages().size() > kMaxEntries) fail("afterimages", lunge::afterimages().size());
    if (lunge::struck().size() > kMaxEntries) fail("struck entries", lunge::struck().size());
    for (const MapCell* cell : placed) {
      const float flash = lunge::struck_flash(cell->object_id, now);
      if (!(flash >= 0.0f && flash <= 0.6f)) fail("flash", flash);
    }
  }
}

// The potions a slot can hold: the three kinds, one that is not drunk for a
// burst, one that is not consumable, and a stackable one.
struct PotionKind {
  std::uint8_t type;
  std::int16_t effect;
  std::uint8_t stackable;
};
constexpr PotionKind kPotionKinds[] = {{1, 4, 0}, {1, 5, 0}, {1, 6, 0}, {1, 7, 0}, {2, 4, 0}, {1, 5, 1}};
constexpr int kFirstPotionId = 300;
constexpr int kPotionKindCount = static_cast<int>(std::size(kPotionKinds));
constexpr int kBagSlots = 50;
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::uint16_t kUseAnswered = 3137;

void check_burst() {
  const potion_fx::State& s = potion_fx::state();
  if (s.live < 0 || s.live > potion_fx::kMaxParticles) fail("live sparks", s.live);
  if (s.emitted < 0 || s.emitted > potion_fx::kMaxParticles) fail("emitted sparks", s.emitted);
  if (s.variant < 0 || s.variant > 2) fail("potion variant", s.variant);
  for (int i = 0; i < s.live; ++i) {
    const potion_fx::Particle& p = s.particles[static_cast<std::size_t>(i)];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) fail("spark place", p.x);
    if (!(p.remaining > 0.0f && p.remaining <= p.lifetime)) fail("spark life", p.remaining);
  }
}

void fuzz_potion_notices(CGame& game, const std::uint8_t* data, std::size_t size) {
  if (game.player == nullptr) return;
  // The definitions and the bag of this pass, put back when it ends.
  std::vector<std::unique_ptr<CItem>> kept_definitions;
  for (int k = 0; k < kPotionKindCount; ++k) {
    auto definition = std::make_unique<CItem>();
    definition->id = static_cast<std::int16_t>(kFirstPotionId + k);
    definition->name = "Potion";
    definition->type = kPotionKinds[k].type;
    definition->effect_type = kPotionKinds[k].effect;
    definition->stackable = kPotionKinds[k].stackable;
    kept_definitions.push_back(
        std::exchange(game.item_table[static_cast<std::size_t>(kFirstPotionId + k)], std::move(definition)));
  }
  auto kept_bag = std::move(game.player->inventory);
  game.player->inventory = {};
  ItemUseFx::instance().reset();
  potion_fx::state() = potion_fx::State{};

  qm::fuzz::ByteReader in(data, size);
  g_now_ms = kClockStarts[in.take(1) % 3];
  std::vector<std::uint8_t> record;
  for (int n = 0; n < kMaxRecords && !in.done(); ++n) {
    const std::uint32_t what = in.take(1);
    switch (what % 5) {
      case 0: {
        // A potion put in a slot of the bag.
        const int slot = static_cast<int>(in.take(1) % kBagSlots);
        auto item = std::make_unique<CItem>();
        const int kind = static_cast<int>(in.take(1)) % kPotionKindCount;
        item->id = static_cast<std::int16_t>(kFirstPotionId + kind);
        item->count = in.take(1) % 4;
        game.player->inventory[static_cast<std::size_t>(slot)] = std::move(item);
        break;
      }
      case 1: {
        // A use asked of any slot, mostly of the bag's.
        const auto raw = static_cast<std::int16_t>(in.take(2));
        ItemUseFx::start(game, (what & 0x80) != 0 ? raw : raw % kBagSlots);
        break;
      }
      default: {
        // An answer of any bytes; its slot mostly one of the bag's.
        constexpr std::uint16_t kAnswers[] = {kUsedUp, kCountChanged, kUseAnswered};
        const std::uint16_t code = kAnswers[what % 5 - 2];
        const std::size_t length = in.take(1) % (kMaxRecordBytes + 1);
        record.clear();
        for (std::size_t i = 0; i < length && !in.done(); ++i) {
          record.push_back(static_cast<std::uint8_t>(in.take(1)));
        }
        if ((what & 0x40) != 0 && record.size() >= 8) {
          record[6] = static_cast<std::uint8_t>(record[6] % kBagSlots);
          record[7] = 0;
        }
        const qm::common::MessageReader message(record.empty() ? nullptr : record.data(),
                                                record.size());
        if (code == kUsedUp) {
          notify_item_loss(game, code, message);
        } else {
          notify_item_acquisition(game, code, message);
        }
        break;
      }
    }
    check_burst();
    const std::uint32_t frames = in.take(1);
    constexpr int kSteps[] = {8, 33, 300, 5000};
    for (int f = 0; f <= static_cast<int>(frames % kMaxFrames); ++f) {
      g_now_ms += kSteps[frames >> 6];
      PotionFx::draw(game);
      check_burst();
    }
  }
  for (int k = 0; k < kPotionKindCount; ++k) {
    game.item_table[static_cast<std::size_t>(kFirstPotionId + k)] =
        std::move(kept_definitions[static_cast<std::size_t>(k)]);
  }
  game.player->inventory = std::move(kept_bag);
  ItemUseFx::instance().reset();
  potion_fx::state() = potion_fx::State{};
}

}  // namespace

void fuzz_combat_notices(CGame& game, const std::uint8_t* data, std::size_t size) {
  CMapData* map = game.map_data.get();
  if (map == nullptr) return;
  const std::int64_t clock_before = qm::shared::get_time_ms();
  qm::shared::set_time_ms_source([] { return g_now_ms; });
  forget_all();

  qm::fuzz::ByteReader in(data, size);
  g_now_ms = kClockStarts[in.take(1) % 3];
  const int base_x = map->pivot_x;
  const int base_y = map->pivot_y;
  std::vector<MapCell*> placed;
  std::vector<std::uint8_t> record;
  for (int n = 0; n < kMaxRecords && !in.done(); ++n) {
    const std::uint32_t what = in.take(1);
    if ((what & 1) == 0) {
      // A figure: tile in the corner area, type, id, action, facing, frame
      // and its delay, and how long ago its frame began.
      MapCell* cell = map->cell_at(base_x + static_cast<int>(in.take(1) % kAreaSize),
                                   base_y + static_cast<int>(in.take(1) % kAreaSize));
      if (cell == nullptr) continue;
      cell->object_type = static_cast<std::int16_t>(in.take(1) % 12);
      cell->object_id = static_cast<std::uint16_t>(in.take(2));
      cell->animation.action = static_cast<std::uint8_t>(in.take(1));
      cell->animation.direction = static_cast<std::uint8_t>(in.take(1));
      cell->animation.frame = static_cast<std::uint8_t>(in.take(1));
      cell->animation.frame_ms = static_cast<std::int16_t>(in.take(2));
      cell->animation.finished = static_cast<std::uint8_t>(in.take(1) & 1);
      cell->animation.last_step_ms =
          static_cast<std::uint32_t>(qm::shared::get_time_ms()) - in.take(2);
      placed.push_back(cell);
    } else {
      // A strike notice of any bytes; its tiles mostly near the figures.
      const std::size_t length = in.take(1) % (kMaxRecordBytes + 1);
      record.clear();
      for (std::size_t i = 0; i < length && !in.done(); ++i) {
        record.push_back(static_cast<std::uint8_t>(in.take(1)));
      }
      if ((what & 2) != 0 && record.size() >= 10) {
        const int x = base_x + static_cast<int>(record[6] % kAreaSize);
        const int y = base_y + static_cast<int>(record[8] % kAreaSize);
        record[6] = static_cast<std::uint8_t>(x);
        record[7] = static_cast<std::uint8_t>(x >> 8);
        record[8] = static_cast<std::uint8_t>(y);
        record[9] = static_cast<std::uint8_t>(y >> 8);
      }
      const qm::common::MessageReader message(record.empty() ? nullptr : record.data(),
                                              record.size());
      notify_player_state(game, kStrikeNotice, message);
    }
    const std::uint32_t frames = in.take(1);
    constexpr int kSteps[] = {16, 90, 300, 5000};
    run_frames(static_cast<int>(frames % kMaxFrames) + 1, kSteps[frames >> 6], placed);
  }
  // What other passes of the same input see stays as they left it.
  for (MapCell* cell : placed) *cell = MapCell();
  forget_all();
  fuzz_potion_notices(game, data, size);
  qm::shared::set_time_ms_source([clock_before] { return clock_before; });
}
