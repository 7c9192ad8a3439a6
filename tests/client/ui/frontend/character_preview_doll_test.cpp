// The paper-doll figure: its layer order and offsets for both sets, which
// entries are left out, the palette tints, the portrait crop scale and the
// clipped portrait form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/ui/char_info.h"
#include "client/ui/frontend/character_preview_doll.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sprite = qm::shared::sprite;
using qm::test::RecordingSprite;

// One entry of the shared event list: a sheet's draw, or a renderer call.
struct Event {
  std::string what;  // "body:0", "item:17", "clip 10 20 46 48", ...
  RecordingSprite::Draw draw;
};

class LoggingSheet : public RecordingSprite {
 public:
  LoggingSheet(std::vector<Event>* log, std::string name, int width, int height)
      : RecordingSprite(64, width, height), log_(log), name_(std::move(name)) {}
  void draw(int x, int y, int frame, const sprite::SpriteDrawParams* params) override {
    RecordingSprite::draw(x, y, frame, params);
    log_->push_back({name_ + ":" + std::to_string(frame), draws().back()});
  }
  sprite::FrameRect frame_rect(int frame) const override {
    sprite::FrameRect rect = RecordingSprite::frame_rect(frame);
    rect.pivot_x = pivot_x;
    rect.pivot_y = pivot_y;
    return rect;
  }
  std::int16_t pivot_x = 0;
  std::int16_t pivot_y = 0;

 private:
  std::vector<Event>* log_;
  std::string name_;
};

// Logs the clip and scissor calls into the same list as the sheets.
class ClipRenderer : public qm::test::RecordingRenderer {
 public:
  explicit ClipRenderer(std::vector<Event>* log)
      : RecordingRenderer(std::make_shared<qm::test::CallRecord>()), log_(log) {}
  void set_clip_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override {
    clip_ = {x, y, w, h};
    log_->push_back({"clip " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(w) + " " + std::to_string(h),
                     {}});
  }
  qm::shared::render::IntRect get_clip_rect() const override { return clip_; }
  std::int32_t push_scissor(std::int32_t x, std::int32_t y, std::int32_t w,
                            std::int32_t h) override {
    log_->push_back({"scissor " + std::to_string(x) + " " + std::to_string(y) + " " +
                         std::to_string(w) + " " + std::to_string(h),
                     {}});
    return 0;
  }
  void pop_scissor() override { log_->push_back({"unscissor", {}}); }

 private:
  std::vector<Event>* log_;
  qm::shared::render::IntRect clip_{0, 0, 800, 600};
};

using Look = std::array<std::uint8_t, 64>;

// Equipment entry k (E0..E7) is display id 100 + k, worn frame k for the male
// set and 10 + k for the female one; its colour byte holds 20 + k.
constexpr std::array<std::size_t, 8> kColourByte = {17, 12, 14, 15, 16, 10, 11, 13};

void set_entry(Look& look, int entry, std::int16_t item, std::uint16_t display) {
  const std::size_t at = 28 + static_cast<std::size_t>(entry) * 4;
  const auto value = static_cast<std::uint16_t>(item);
  look[at] = static_cast<std::uint8_t>(value & 0xFF);
  look[at + 1] = static_cast<std::uint8_t>(value >> 8);
  look[at + 2] = static_cast<std::uint8_t>(display & 0xFF);
  look[at + 3] = static_cast<std::uint8_t>(display >> 8);
}

// Underwear frame 3, hair colour 40, hair style 5, every entry worn.
Look full_look() {
  Look look = CCharInfo{}.look;
  look[0] = 3;
  look[1] = 40;
  look[2] = 5;
  for (int k = 0; k < 8; ++k) {
    set_entry(look, k, 1, static_cast<std::uint16_t>(100 + k));
    look[kColourByte[static_cast<std::size_t>(k)]] = static_cast<std::uint8_t>(20 + k);
  }
  return look;
}

class Doll : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto [key, name] : {std::pair{200, "body"}, {240, "body"}, {219, "underwear"},
                             {259, "underwear"}, {218, "hair"}, {258, "hair"}}) {
      auto* sheet = new LoggingSheet(&log, std::string(name) + (key >= 240 ? "F" : "M"), 60, 100);
      sheet->pivot_x = -20;
      sheet->pivot_y = -80;
      game.sprites.set(static_cast<std::uint64_t>(key), sheet);
    }
    game.item_sprites.set(0, new LoggingSheet(&log, "item", 32, 32));
    std::string json = "[";
    for (int k = 0; k < 8; ++k) {
      if (k > 0) json += ",";
      json += R"({"id": )" + std::to_string(100 + k) + R"(, "pak_file": "worn", "male": {"equip_frame_index": )" +
              std::to_string(k) + R"(}, "female": {"equip_frame_index": )" + std::to_string(10 + k) +
              "}}";
    }
    json += "]";
    qm::test::SettingsTestHome::write(folder.path() / "meta.json", json);
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(),
                                         (folder.path() / "meta.json").string()));
    for (int i = 0; i < 256; ++i) {
      game.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                   static_cast<std::uint8_t>(255 - i),
                                                   static_cast<std::uint8_t>(i / 2), 255};
    }
  }
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    game.renderer = nullptr;
  }

  LoggingSheet* sheet(std::uint64_t key) { return static_cast<LoggingSheet*>(game.sprites.get(key)); }

  bool draw(int gender, const Look& look, int appearance = 1, int size = 0, float scale = 1.0f,
            int x = 400, int y = 300) {
    log.clear();
    return game.draw_character_preview(gender, appearance, look.data(), x, y, size, scale);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const Event& e : log) out.push_back(e.what);
    return out;
  }
  const Event* find(const std::string& what) const {
    for (const Event& e : log) {
      if (e.what == what) return &e;
    }
    return nullptr;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::TempDir folder;
  std::vector<Event> log;
};

// At scale 1 the body frame (60 x 100, pivot (-20, -80)) puts the origin at
// (400 - (30 - 20), 300 - (-80 + 100)) = (390, 280); each layer sits there
// moved by its own offset.
TEST_F(Doll, ElevenLayersInOrderWithTheirOffsetsForBothSets) {
  struct Layer {
    std::string what;
    int dx, dy;
  };
  struct Case {
    int gender;
    bool head_piece;  // E0 worn: the hair goes and E0 comes last
    std::vector<Layer> layers;
  };
  const Case cases[] = {
      {1, false, {{"item:7", -130, -153}, {"bodyM:0", 0, 0}, {"underwearM:3", 0, 0},
                  {"hairM:5", 0, 0}, {"item:3", 0, 0}, {"item:2", 0, 0}, {"item:4", 0, 0},
                  {"item:1", 0, 0}, {"item:6", -81, -120}, {"item:5", -114, -104}}},
      {1, true, {{"item:7", -130, -153}, {"bodyM:0", 0, 0}, {"underwearM:3", 0, 0},
                 {"item:3", 0, 0}, {"item:2", 0, 0}, {"item:4", 0, 0}, {"item:1", 0, 0},
                 {"item:6", -81, -120}, {"item:5", -114, -104}, {"item:0", -99, -155}}},
      {2, false, {{"item:17", -126, -147}, {"bodyF:0", 0, 0}, {"underwearF:3", 0, 0},
                  {"hairF:5", 0, 0}, {"item:13", 0, 0}, {"item:12", 0, 0}, {"item:14", 0, 0},
                  {"item:11", 0, 0}, {"item:16", -87, -115}, {"item:15", -111, -99}}},
      {2, true, {{"item:17", -126, -147}, {"bodyF:0", 0, 0}, {"underwearF:3", 0, 0},
                 {"item:13", 0, 0}, {"item:12", 0, 0}, {"item:14", 0, 0}, {"item:11", 0, 0},
                 {"item:16", -87, -115}, {"item:15", -111, -99}, {"item:10", -99, -151}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gender " + std::to_string(c.gender) + (c.head_piece ? " with" : " without") +
                 " head piece");
    Look look = full_look();
    if (!c.head_piece) set_entry(look, 0, 0, 100);
    ASSERT_TRUE(draw(c.gender, look));
    std::vector<std::string> expected;
    for (const Layer& l : c.layers) expected.push_back(l.what);
    ASSERT_EQ(names(), expected);
    for (std::size_t i = 0; i < c.layers.size(); ++i) {
      EXPECT_EQ(log[i].draw.x, 390 + c.layers[i].dx) << c.layers[i].what;
      EXPECT_EQ(log[i].draw.y, 280 + c.layers[i].dy) << c.layers[i].what;
      EXPECT_FLOAT_EQ(log[i].draw.scale(), 1.0f);
      EXPECT_FALSE(log[i].draw.params.smooth) << c.layers[i].what;
    }
  }
}

// The colour bytes pick palette entries 1..31 for equipment; the hair takes
// its colour byte as it is.
TEST_F(Doll, LayersAreTintedFromThePalette) {
  Look look = full_look();
  set_entry(look, 0, 0, 100);
  look[kColourByte[1]] = 0;   // E1: no tint
  look[kColourByte[2]] = 31;  // E2: the last tint entry
  look[kColourByte[4]] = 32;  // E4: beyond the tint entries
  ASSERT_TRUE(draw(1, look));
  struct Case {
    std::string what;
    int colour;  // -1: untinted
  };
  const Case cases[] = {{"item:7", 27}, {"bodyM:0", -1}, {"underwearM:3", -1}, {"hairM:5", 40},
                        {"item:3", 23}, {"item:2", 31},  {"item:4", -1},       {"item:1", -1},
                        {"item:6", 26}, {"item:5", 25}};
  for (const Case& c : cases) {
    const Event* e = find(c.what);
    ASSERT_NE(e, nullptr) << c.what;
    const sprite::SpriteDrawParams& p = e->draw.params;
    if (c.colour < 0) {
      EXPECT_FALSE(p.tint) << c.what;
      continue;
    }
    EXPECT_TRUE(p.tint) << c.what;
    EXPECT_EQ(p.tint_r, c.colour) << c.what;
    EXPECT_EQ(p.tint_g, 255 - c.colour) << c.what;
    EXPECT_EQ(p.tint_b, c.colour / 2) << c.what;
  }
}

// With no head piece the full look draws ten layers; each case takes out
// what it names.
TEST_F(Doll, EntriesLeftOut) {
  struct Case {
    const char* why;
    int entry;
    std::int16_t item;
    std::uint16_t display;
    std::vector<std::string> gone;
    std::size_t drawn;
  };
  const Case cases[] = {
      {"a worn head piece hides the hair", 0, 1, 100, {"hairM:5"}, 10},
      {"whatever its display id", 0, 1, 0x8000 | 100, {"hairM:5", "item:0"}, 9},
      {"a hidden head piece still hides the hair", 0, 5, 0xFFFF, {"hairM:5", "item:0"}, 9},
      {"bit 15 hides an entry with an item value", 3, 1, 0x8000 | 103, {"item:3"}, 9},
      {"item value 0", 2, 0, 102, {"item:2"}, 9},
      {"negative item value", 6, -4, 106, {"item:6"}, 9},
      {"display id without a worn sprite", 5, 1, 999, {"item:5"}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Look look = full_look();
    set_entry(look, 0, 0, 100);
    set_entry(look, c.entry, c.item, c.display);
    ASSERT_TRUE(draw(1, look));
    const std::vector<std::string> drawn = names();
    for (const std::string& gone : c.gone) {
      EXPECT_EQ(std::count(drawn.begin(), drawn.end(), gone), 0) << gone;
    }
    EXPECT_EQ(drawn.size(), c.drawn);
  }
}

TEST_F(Doll, BodyFrameFollowsAppearanceAndMaleIsTheDefault) {
  struct Case {
    int gender;
    int appearance;
    std::string body;
  };
  const Case cases[] = {{1, 0, "bodyM:0"}, {1, 1, "bodyM:0"}, {1, 2, "bodyM:1"}, {1, 3, "bodyM:2"},
                        {1, 4, "bodyM:0"}, {2, 3, "bodyF:2"}, {0, 2, "bodyM:1"}, {7, 1, "bodyM:0"}};
  for (const Case& c : cases) {
    ASSERT_TRUE(draw(c.gender, CCharInfo{}.look, c.appearance));
    // The default look wears nothing: body, underwear and hair only.
    ASSERT_EQ(log.size(), 3u) << c.gender << "/" << c.appearance;
    EXPECT_EQ(log[0].what, c.body) << c.gender << "/" << c.appearance;
  }
}

TEST_F(Doll, NothingWithoutABodyFrame) {
  sheet(240)->set_frame_size(60, 0);
  EXPECT_FALSE(draw(2, full_look()));
  EXPECT_TRUE(log.empty());
  sheet(200)->set_frame_size(0, 100);
  EXPECT_FALSE(draw(1, full_look()));
  EXPECT_TRUE(log.empty());
  sheet(200)->set_frame_count(1);
  sheet(200)->set_frame_size(60, 100);
  EXPECT_FALSE(draw(1, full_look(), 2));  // frame 1 is not in the sheet
  EXPECT_TRUE(log.empty());
  game.sprites.erase(200);
  EXPECT_FALSE(draw(1, full_look()));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(game.draw_character_preview(1, 1, nullptr, 400, 300, 0, 1.0f));
}

// A missing underwear or hair sheet leaves only that layer out.
TEST_F(Doll, MissingLayerSheetIsSkipped) {
  game.sprites.erase(218);
  Look look = full_look();
  set_entry(look, 0, 0, 100);
  ASSERT_TRUE(draw(1, look));
  EXPECT_EQ(find("hairM:5"), nullptr);
  EXPECT_EQ(log.size(), 9u);
}

// A 48-high box on a 103-high body: s = 48 / ((103 + 17) x 0.3) = 1.333 and
// the foot line 160 lower, which is the same figure as scale 4/3 at y + 160.
TEST_F(Doll, PortraitSizeGivesTheCropScaleAndLowersTheFoot) {
  for (int key : {200, 219, 218}) sheet(static_cast<std::uint64_t>(key))->set_frame_size(60, 103);
  EXPECT_NEAR(qm::client::doll::crop_scale(48, 103), 4.0 / 3.0, 1e-9);
  EXPECT_EQ(qm::client::doll::crop_foot_drop(qm::client::doll::crop_scale(48, 103), 103), 160);

  Look look = full_look();
  set_entry(look, 0, 0, 100);
  ASSERT_TRUE(draw(1, look, 1, 48, 9.0f, 400, 300));
  const std::vector<Event> cropped = log;
  ASSERT_TRUE(draw(1, look, 1, 0, 4.0f / 3.0f, 400, 460));
  ASSERT_EQ(cropped.size(), log.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(cropped[i].what, log[i].what);
    EXPECT_EQ(cropped[i].draw.x, log[i].draw.x) << log[i].what;
    EXPECT_EQ(cropped[i].draw.y, log[i].draw.y) << log[i].what;
    EXPECT_NEAR(cropped[i].draw.scale(), 4.0f / 3.0f, 1e-5f);
    EXPECT_TRUE(cropped[i].draw.params.smooth);
  }
  // Body (pivot (-20, -80)): origin (400 - round(10 s), 460 - round(23 s)) =
  // (387, 429), moved by round((s - 1) x pivot) = (-7, -27).
  ASSERT_EQ(cropped[1].what, "bodyM:0");
  EXPECT_EQ(cropped[1].draw.x, 380);
  EXPECT_EQ(cropped[1].draw.y, 402);
  // E7 (pivot 0) at (-130, -153) x s: (-173, -204) from the origin.
  ASSERT_EQ(cropped[0].what, "item:7");
  EXPECT_EQ(cropped[0].draw.x, 387 - 173);
  EXPECT_EQ(cropped[0].draw.y, 429 - 204);
}

// Below 1 the layers are not smoothed; the scale reaches every layer.
TEST_F(Doll, PlainScaleWhenNoSize) {
  ASSERT_TRUE(draw(2, full_look(), 1, 0, 0.5f));
  ASSERT_FALSE(log.empty());
  for (const Event& e : log) {
    EXPECT_FLOAT_EQ(e.draw.scale(), 0.5f) << e.what;
    EXPECT_FALSE(e.draw.params.smooth) << e.what;
  }
}

TEST_F(Doll, RecordFormMatchesTheLookBlock) {
  CCharInfo info;
  info.gender = 2;
  info.appearance = 3;
  info.look = full_look();
  ASSERT_TRUE(draw(2, info.look, 3, 48));
  const std::vector<Event> from_block = log;
  log.clear();
  ASSERT_TRUE(game.draw_character_preview(info, 400, 300, 48, 1.0f));
  ASSERT_EQ(log.size(), from_block.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].what, from_block[i].what);
    EXPECT_EQ(log[i].draw.x, from_block[i].draw.x);
    EXPECT_EQ(log[i].draw.y, from_block[i].draw.y);
  }
}

// The portrait draws inside its box's clip and scissor, fitted to the box's
// height below its top, and gives the caller's clip back.
TEST_F(Doll, ClippedPortraitClipsAndRestores) {
  ClipRenderer renderer(&log);
  game.renderer = &renderer;
  renderer.set_clip_rect(0, 0, 800, 600);
  const Look look = full_look();

  log.clear();
  ASSERT_TRUE(game.draw_character_preview_clipped(1, 1, look.data(), 100, 200, 46, 48));
  const std::vector<Event> clipped = log;
  ASSERT_GE(clipped.size(), 5u);
  EXPECT_EQ(clipped.front().what, "clip 100 200 46 48");
  EXPECT_EQ(clipped[1].what, "scissor 100 200 46 48");
  EXPECT_EQ(clipped[clipped.size() - 2].what, "unscissor");
  EXPECT_EQ(clipped.back().what, "clip 0 0 800 600");

  game.renderer = nullptr;
  ASSERT_TRUE(draw(1, look, 1, 48, 1.0f, 123, 200));
  ASSERT_EQ(log.size() + 4, clipped.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(clipped[i + 2].what, log[i].what);
    EXPECT_EQ(clipped[i + 2].draw.x, log[i].draw.x);
    EXPECT_EQ(clipped[i + 2].draw.y, log[i].draw.y);
  }

  // Only the two sets have portraits; nothing is clipped for the others.
  game.renderer = &renderer;
  for (int gender : {0, 3}) {
    log.clear();
    EXPECT_FALSE(game.draw_character_preview_clipped(gender, 1, look.data(), 100, 200, 46, 48));
    EXPECT_TRUE(log.empty()) << gender;
  }
  // A refused figure still gives the clip back.
  game.sprites.erase(200);
  log.clear();
  EXPECT_FALSE(game.draw_character_preview_clipped(1, 1, look.data(), 100, 200, 46, 48));
  EXPECT_EQ(names(), (std::vector<std::string>{"clip 100 200 46 48", "scissor 100 200 46 48",
                                                "unscissor", "clip 0 0 800 600"}));
  game.renderer = nullptr;
}

}  // namespace
