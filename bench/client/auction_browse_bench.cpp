// One frame of the auction house on its Browse tab: the filter rebuild
// (display names, text search, price sort), the category counts, the grid's
// tiles with their hit areas, the detail panel and the hovered tile's card,
// for a page of 50 listings beside one of 10, and beside 50 bare item tiles. The cost per listing should hardly
// grow with the page; the goal is also a frame under 2 ms at 50.
// Text goes to the recording text back-end (fixed widths), so the figure is
// the window's own work, not a font's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/ui/discarding_renderer.h"
#include "bench/ui/discarding_sheet.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_model.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "common/message_reader.h"
#include "tests/client/ui/hud/hud_test_support.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

// Every picture reports a size, so icons, glows and stars take their game path.
class NullRenderer : public qm::bench::DiscardingPictureRenderer {
 public:
  // Either pointer may be null when a caller wants one dimension only.
  bool get_image_size(const char*, std::int32_t* width, std::int32_t* height) override {
    if (width != nullptr) *width = 32;
    if (height != nullptr) *height = 32;
    return true;
  }
};

// The cost per listing at 50 may be up to 1.5 times that at 10: if 10 listings take 200 us (20
// each), 50 may take 1,500 us (30 each). Both goals only choose the words main prints; they do not
// change the exit code.
constexpr double kGoalRatio = 1.5;
constexpr double kGoalFrameUs = 2000.0;
// Length of the three parallel tables below. Kind k becomes item id 100 + k with display id k + 1,
// so a new kind needs an entry in each table.
constexpr int kKinds = 10;
const char* const kNames[kKinds] = {"Battle Axe", "Long Sword",  "Plate Mail", "Gold Ring",   "Red Potion",
                                    "Iron Ore",   "Leather Cap", "Wand",       "Great Bow",   "Old Map"};
// Copied into equip_position by index: kind 2, Plate Mail, gets 3.
const int kPositions[kKinds] = {8, 8, 3, 10, 0, 0, 1, 8, 9, 0};
const int kEffects[kKinds] = {0, 0, 0, 0, 4, 21, 0, 0, 0, 0};
const char* const kSellers[] = {"bruno", "carla", "dora", "Hero"};

// An item sheet whose draws go nowhere.
class DiscardSheet : public qm::bench::DiscardingSheet {
 public:
  // One frame more than there are kinds, because the metadata numbers frames from 1 to kKinds and
  // leaves index 0 unused.
  DiscardSheet() : DiscardingSheet(kKinds + 1, 32, 32) {}
};

// A complete auction window with its own item table, sprite sheet and one page of listings. It
// also sets up the renderer and the item metadata, which are global, so its destructor has to take
// them down before another benchmark builds a scene.
struct BrowseScene {
  qm::test::HudFixture hud;
  qm::test::RecordingText texts;
  qm::test::TempDir folder;
  // Kept here as well as in the game's sprite table so that browse_frame can read the drawn count
  // at the end.
  DiscardSheet* sheet = new DiscardSheet;
  // Stays null when the dialog is missing or of another type; the benchmarks test it before use.
  DialogBox_AuctionHouse* window = nullptr;
  // Made from the page's first record, for drawing tiles without the window around them.
  auction::AuctionListing bare;

  explicit BrowseScene(int listings) {
    // The maker goes in first so that create_renderer builds a NullRenderer.
    qm::shared::render::install_renderer_maker([] { return std::make_unique<NullRenderer>(); });
    qm::shared::render::create_renderer(0);
    hud.manager.create_all();
    // Only ids 100 to 109 are filled below; the other slots stay empty.
    hud.game.item_table.resize(7000);
    hud.game.item_sprites.set(2, sheet);
    std::string meta = "[";
    for (int k = 0; k < kKinds; ++k) {
      // The comma goes before every entry but the first, which keeps the array valid JSON. The
      // first entry reads {"id": 1, "inventory_frame_index": 1}.
      meta += std::string(k > 0 ? "," : "") + "{\"id\": " + std::to_string(k + 1) +
              ", \"inventory_frame_index\": " + std::to_string(k + 1) + "}";
    }
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the file before the next line loads it.
    std::ofstream(folder.path() / "meta.json") << meta << "]";
    ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string());
    for (int k = 0; k < kKinds; ++k) {
      auto d = std::make_unique<CItem>();
      d->id = static_cast<std::int16_t>(100 + k);
      d->name = kNames[k];
      d->equip_position = static_cast<std::uint8_t>(kPositions[k]);
      d->effect_type = static_cast<std::int16_t>(kEffects[k]);
      d->max_durability = 300;
      // Matches the id written to meta.json, which is how kind k finds frame k + 1.
      d->display_id = static_cast<std::int16_t>(k + 1);
      hud.game.item_table[static_cast<std::size_t>(100 + k)] = std::move(d);
    }
    hud.manager.enable_dialog(DialogBox_AuctionHouse::kId, 0, 0, 0, nullptr);
    window = dynamic_cast<DialogBox_AuctionHouse*>(hud.manager.get_dialog(DialogBox_AuctionHouse::kId));
    if (window == nullptr) return;
    const qm::test::MessageBuilder m = page(listings);
    // The page goes through the model's own message handler, so the records are parsed as they are
    // from a real message.
    window->model.on_listing_page(qm::common::MessageReader(m.data(), m.size()));
    window->sort = auction::kSortLowestPrice;
    // Six of the ten names contain an "a" (Battle Axe, Plate Mail, Leather Cap, Wand, Great Bow,
    // Old Map), so the search meets both hits and misses.
    window->search_text = "a";
    // front() needs a record to exist, so a scene must be asked for at least one listing; the
    // callers pass 1, 10 and 50.
    bare = auction::auction_listing_from_record(window->model.records.front());
  }
  // Metadata and renderer outlive the scene unless removed here, and the empty maker drops the one
  // the constructor installed.
  ~BrowseScene() {
    ItemSpriteMetadata::instance().clear();
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }

  // Builds a listing page as raw message bytes. Field positions are offsets from the start of each
  // record and have to agree with what on_listing_page reads.
  static qm::test::MessageBuilder page(int listings) {
    qm::test::MessageBuilder m(0x0FA314D0, auction::kNotifyListingPage);
    m.i16(6, static_cast<std::int16_t>(listings)).i16(8, 120).i16(10, 0);
    for (int i = 0; i < listings; ++i) {
      // Records lie back to back: record 3 starts at kListingsFrom + 3 * kListingRecordBytes.
      const std::size_t at = auction::kListingsFrom + static_cast<std::size_t>(i) * auction::kListingRecordBytes;
      // Items cycle through the kinds, so listing 13 carries id 103, Gold Ring. These ids must
      // stay within those filled in item_table.
      m.u32(at, static_cast<std::uint32_t>(1 + i)).i16(at + 4, static_cast<std::int16_t>(100 + i % kKinds));
      m.i16(at + 48, static_cast<std::int16_t>(1 + i % 3)).i16(at + 58, static_cast<std::int16_t>(i % 4));
      // The multiplier scatters the values over 100 to 50,099 instead of letting them rise with i:
      // i = 6 gives 47,614 and i = 7 gives 5,533.
      m.i32(at + 69, 100 + (i * 7919) % 50'000).text(at + 77, kSellers[i % 4], 11);
      m.i32(at + 99, 600 + 1800 * i).u8(at + 104, static_cast<std::uint8_t>(i % 5 == 0 ? 3 : 0));
      m.u8(at + 115, 0);
    }
    // Sets the length to the end of the last record, which may lie past the last field written.
    m.length(auction::kListingsFrom + static_cast<std::size_t>(listings) * auction::kListingRecordBytes);
    return m;
  }
};

// The listing count comes from Arg at registration, so both page benchmarks share this body and
// differ only in that number.
void browse_frame(benchmark::State& state) {
  const int listings = static_cast<int>(state.range(0));
  BrowseScene scene(listings);
  if (scene.window == nullptr || scene.window->model.records.empty()) {
    state.SkipWithError("no auction window");
    return;
  }
  DialogBox_AuctionHouse& w = *scene.window;
  auto* input = qm::shared::render::get_input();
  // The mouse rests on the first tile, as it does while a player looks; the
  // card it opens is part of the frame.
  w.on_draw();
  const auction::AuctionHitArea* tile = nullptr;
  for (const auto& a : w.hit_areas) {
    // The null test keeps the first match; later tiles do not replace it.
    if (a.code == auction::kActTile && tile == nullptr) tile = &a;
  }
  // The position is copied into plain integers because drawing again may rebuild hit_areas and
  // leave the tile pointer dangling. Without a tile, a fixed point in the window is used.
  const int mx = tile != nullptr ? tile->x + 10 : w.x + 200;
  const int my = tile != nullptr ? tile->y + 10 : w.y + 150;
  for (auto _ : state) {
    input->begin_frame();
    input->feed_mouse_position(mx, my);
    // Every frame pays the rebuild, as one does after each typed letter.
    w.model.filter_dirty = true;
    w.on_draw();
    // The recorder keeps what was drawn, so without this the list would grow with every frame and
    // the figure would drift.
    scene.texts.draws.clear();
    benchmark::DoNotOptimize(w.hit_areas.data());
  }
  // As an inverted rate this is time divided by iterations times listings: 100 frames of 50
  // listings in 0.1 s give 0.1 / 5,000, or 20 microseconds each.
  state.counters["ns_per_listing"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * listings,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // How many listings passed the search, which tells how many tiles the frame could show.
  state.counters["shown"] = static_cast<double>(w.filtered.size());
  state.counters["sprites"] = static_cast<double>(scene.sheet->drawn) / static_cast<double>(state.iterations());
}

void BM_BrowseFrame_50Listings(benchmark::State& state) { browse_frame(state); }
void BM_BrowseFrame_10Listings_Baseline(benchmark::State& state) { browse_frame(state); }

// The tiles alone: what 50 listings cost with no filter, layout or hit areas.
void BM_BareTiles_50(benchmark::State& state) {
  // One listing is enough, since only scene.bare is drawn; renderer, sheet and text recorder are
  // the same as for the full window.
  BrowseScene scene(1);
  if (scene.window == nullptr) {
    state.SkipWithError("no auction window");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < 50; ++i) {
      // Four columns 53 apart and rows 67 apart: tile 5 lands in column 1, row 1, at x 183, y 187.
      auction::draw_item_tile(*scene.window->game, scene.bare, 130 + (i % 4) * 53, 120 + (i / 4) * 67, 46, 0, 28);
    }
    scene.texts.draws.clear();
  }
}

// The server's offers and seller ratings: a batch of 50 offers and one full
// ratings message on a model that has heard nothing, beside the same batch
// after 100,000 offers and 10,000 ratings messages. Both should cost the same.
class QuietHost final : public auction::AuctionHost {
 public:
  void send(const std::uint8_t*, std::size_t) override {}
  std::int16_t tile_x() const override { return 0; }
  std::int16_t tile_y() const override { return 0; }
  bool is_own_name(const std::string& name) const override { return name == "Hero"; }
  // A clock that stands still keeps the passing of time from changing what the model does between
  // batches.
  std::int64_t now_ms() const override { return 0; }
  std::int64_t gold_held() const override { return 0; }
  std::int64_t contribution_held() const override { return 0; }
  std::int64_t coins_held() const override { return -1; }
};

// Keeps one message of each sort and rewrites only the fields that change. The two counters run on
// across batches, so offer numbers and seller names do not repeat within a stream.
struct NoticeStream {
  int next_offer = 1;
  int next_seller = 0;
  qm::test::MessageBuilder offer_message{0x0FA314D0, auction::kNotifyOffer};
  qm::test::MessageBuilder ratings_message{0x0FA314D0, auction::kNotifyMarketInfo};

  NoticeStream() {
    // These fields stay the same for every offer; batch() fills in those at 6 and 10.
    offer_message.u8(14, 1).text(15, "carla", 11).text(26, "Long Sword", 42).i32(68, 500).u8(72, 0);
    ratings_message.i16(6, 5).i16(8, 24).i32(10, 1).i16(14, auction::kMostRatings);
    ratings_message.length(auction::kRatingsFrom + auction::kMostRatings * auction::kRatingRecordBytes);
  }
  void batch(auction::AuctionHouseModel& model) {
    for (int i = 0; i < 50; ++i) {
      // The second value cycles through 1 to 40: offer 39 gives 40 and offer 40 gives 1.
      offer_message.i32(6, next_offer).i32(10, next_offer % 40 + 1);
      ++next_offer;
      model.on_offer(qm::common::MessageReader(offer_message.data(), offer_message.size()));
    }
    for (int i = 0; i < auction::kMostRatings; ++i) {
      const std::size_t at = auction::kRatingsFrom + static_cast<std::size_t>(i) * auction::kRatingRecordBytes;
      ratings_message.text(at, "s" + std::to_string(next_seller++), 11).u16(at + 11, 3);
    }
    model.on_market_info(qm::common::MessageReader(ratings_message.data(), ratings_message.size()));
  }
};

void BM_NoticeBatch_FirstOfSession_Baseline(benchmark::State& state) {
  QuietHost host;
  auction::AuctionHouseModel model(host);
  NoticeStream stream;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptied with the clock stopped, so each timed batch meets a model that has heard nothing,
    // while the stream's numbering goes on.
    model.reset();
    state.ResumeTiming();
    stream.batch(model);
  }
}

void BM_NoticeBatch_AfterLongSession(benchmark::State& state) {
  QuietHost host;
  auction::AuctionHouseModel model(host);
  NoticeStream stream;
  for (int i = 0; i < 2000; ++i) stream.batch(model);  // 100,000 offers
  // The 2,000 batches above already sent a ratings message each, so this loop adds the other
  // 8,000. It ends only because next_seller advances inside.
  while (stream.next_seller < 10000 * auction::kMostRatings) {
    for (int i = 0; i < auction::kMostRatings; ++i) {
      const std::size_t at = auction::kRatingsFrom + static_cast<std::size_t>(i) * auction::kRatingRecordBytes;
      // Only the names are rewritten; the u16 beside each one remains from the earlier batches.
      stream.ratings_message.text(at, "s" + std::to_string(stream.next_seller++), 11);
    }
    model.on_market_info(qm::common::MessageReader(stream.ratings_message.data(), stream.ratings_message.size()));
  }
  for (auto _ : state) stream.batch(model);
  // Shows how much the model still holds after the long session, for the line main prints.
  state.counters["offers"] = static_cast<double>(model.offers.size());
  state.counters["ratings"] = static_cast<double>(model.ratings.size());
}

}  // namespace

BENCHMARK(BM_NoticeBatch_FirstOfSession_Baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NoticeBatch_AfterLongSession)->Unit(benchmark::kMicrosecond);
// The library appends the argument to the name, giving BM_BrowseFrame_50Listings/50. main looks it
// up by that exact text, so name, argument and lookup have to change together.
BENCHMARK(BM_BrowseFrame_50Listings)->Arg(50)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BrowseFrame_10Listings_Baseline)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareTiles_50)->Unit(benchmark::kMicrosecond);

// Both pages, the ratio of their costs per listing and the bare tiles, in one run.
int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double frame50 = times.time_of("BM_BrowseFrame_50Listings/50");
    const double frame10 = times.time_of("BM_BrowseFrame_10Listings_Baseline/10");
    const double bare = times.time_of("BM_BareTiles_50");
    const double first = times.time_of("BM_NoticeBatch_FirstOfSession_Baseline");
    const double later = times.time_of("BM_NoticeBatch_AfterLongSession");
    // Needs both times to be positive, which also keeps the division below from a zero divisor.
    if (first > 0.0 && later > 0.0) {
      std::printf("\nnotice batch (50 offers, one ratings message): first of a session %.1f us, after 100,000 "
                  "offers and 10,000 ratings messages %.1f us (x%.2f; kept %.0f offers, %.0f ratings)\n",
                  first, later, later / first, times.counter_of("BM_NoticeBatch_AfterLongSession", "offers"),
                  times.counter_of("BM_NoticeBatch_AfterLongSession", "ratings"));
    }
    if (frame50 <= 0.0 || frame10 <= 0.0 || bare <= 0.0) return;
    // Compares cost per listing, not per frame: 900 us for 50 (18 each) against 200 us for 10 (20
    // each) gives 0.90, which meets the goal.
    const double ratio = (frame50 / 50) / (frame10 / 10);
    std::printf("\nbrowse frame: 50 listings %.1f us (%.2f us each), 10 listings %.1f us (%.2f us each), "
                "ratio %.2f (goal <= %.1f: %s); 50 bare tiles %.1f us (frame x%.1f); frame goal under %.0f us: %s\n",
                frame50, frame50 / 50, frame10, frame10 / 10, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed",
                bare, frame50 / bare, kGoalFrameUs, frame50 < kGoalFrameUs ? "met" : "missed");
  });
}
