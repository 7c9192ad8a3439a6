// The CHARACTER page's fire-torch panel over the torch slot and the mount
// preview that takes the paperdoll's place, as the player meets them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client/effects/world_fx/fire_torch.h"
#include "client/windows/mounts/mount_data.h"
#include "tests/client/windows/character/character_window_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::IntRect;
using qm::test::u16_at;
using qm::test::u32_at;

// Checks the fire-torch panel and the mount preview of the character page. Tables of numbers test
// the two pure functions for layout and scale, and the fixtures then tap the open window and read
// the recorded shapes, sprites and texts. Lighting a torch goes through the server: a tap sends a
// request, and torch_notice() plays the answer that changes what the panel shows. The tests move
// the clock now by hand, as double clicks, the wait between toggles and the flame's frames depend
// on it. Layout rectangles count from the sheet's corner.
constexpr int kTorch = 160;
constexpr int kTorchSlot = 6;
constexpr int kTorchSheet = 4;

bool same(const IntRect& a, const IntRect& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(TorchPanelLayout, RectanglesFollowTheLineHeight) {
  // Heights 10 and 13 give the same layout, so 13 is the least that counts. The text block is five
  // lines high, 5 * 16 = 80 for example. The panel's bottom stays at 295 (112 + 183, 88 + 207)
  // while its top moves up; at 20 the top stops at 86 and the bottom goes down to 325 instead.
  struct Case {
    int line_height;
    IntRect panel, icon, text, time, bar, button, note;
  } cases[] = {
      {10, {82, 112, 180, 183}, {90, 144, 32, 65}, {128, 144, 126, 65}, {90, 213, 164, 21}, {94, 238, 156, 5},
       {94, 251, 156, 21}, {88, 276, 168, 13}},
      {13, {82, 112, 180, 183}, {90, 144, 32, 65}, {128, 144, 126, 65}, {90, 213, 164, 21}, {94, 238, 156, 5},
       {94, 251, 156, 21}, {88, 276, 168, 13}},
      {16, {82, 88, 180, 207}, {90, 120, 32, 80}, {128, 120, 126, 80}, {90, 204, 164, 24}, {94, 232, 156, 5},
       {94, 245, 156, 24}, {88, 273, 168, 16}},
      // Too tall to sit above the slot: it stops under the page tabs.
      {20, {82, 86, 180, 239}, {90, 118, 32, 100}, {128, 118, 126, 100}, {90, 222, 164, 28}, {94, 254, 156, 5},
       {94, 267, 156, 28}, {88, 299, 168, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_height);
    const TorchPanelLayout l = torch_panel_layout_for(c.line_height);
    EXPECT_TRUE(same(l.panel, c.panel));
    EXPECT_TRUE(same(l.icon, c.icon));
    EXPECT_TRUE(same(l.text, c.text));
    EXPECT_TRUE(same(l.time, c.time));
    EXPECT_TRUE(same(l.bar, c.bar));
    EXPECT_TRUE(same(l.button, c.button));
    EXPECT_TRUE(same(l.note, c.note));
    EXPECT_EQ(l.close.y - l.panel.y + l.close.height <= 26, true) << "the close button sits in the header";
  }
}

TEST(MountPreviewScale, FitsTheRiderAndMountWithinItsBounds) {
  // Gives the eight directions the same measures, so that a case differs in the one value it is
  // about.
  const auto mount_only = [](int pivot_y, int width) {
    MountPreviewMeasures m;
    for (auto& f : m.mount) f = {true, pivot_y, width};
    return m;
  };
  MountPreviewMeasures with_rider = mount_only(-100, 0);
  for (auto& f : with_rider.rider) f = {true, -150, 40};
  MountPreviewMeasures female_rider = with_rider;
  female_rider.female = true;
  MountPreviewMeasures seated = with_rider;
  // One direction alone gets the seat offset. Its height becomes 132 instead of 122, and as the
  // tallest direction decides, the scale drops to 140 / 132.
  seated.seat_y[3] = -10.0f;
  MountPreviewMeasures one_direction;
  // The other directions stay unmeasured and must not count. 140 / 70 is 2.0, which the upper
  // bound cuts to 1.8.
  one_direction.mount[7] = {true, -70, 0};
  struct Case {
    const char* name;
    MountPreviewMeasures measures;
    float scale;
  } cases[] = {
      {"140 / height", mount_only(-100, 0), 1.4f},
      {"lowered to 168 / width", mount_only(-50, 200), 0.84f},
      {"nothing measured", MountPreviewMeasures{}, 1.0f},
      {"a tall mount stops at 0.6", mount_only(-400, 0), 0.6f},
      {"a small one at 1.8", mount_only(-20, 0), 1.8f},
      {"the male rider's top, 29 under his pivot", with_rider, 140.0f / 122.0f},
      {"the female rider's, 26 under hers", female_rider, 140.0f / 125.0f},
      {"a lower seat raises the top", seated, 140.0f / 132.0f},
      {"the largest over the directions", one_direction, 2.0f > 1.8f ? 1.8f : 2.0f},
  };
  // The smaller of 140 / height and 168 / width wins, held between 0.6 and 1.8. At height 50 and
  // width 200 that is 2.8 against 0.84, so 0.84; height 400 gives 0.35, raised to 0.6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(mount_preview_scale(c.measures), c.scale, 1e-5f);
  }
}

class TorchPanel : public qm::test::CharacterWindow {
 protected:
  TorchPanel() {
    // The torch's state lives outside the fixture, so it is reset before and after each test; a
    // torch lit in one would otherwise burn on in the next.
    fire_torch_reset();
    CItem& torch = define(kTorch, "Fire Torch", 15, 15);
    // Full burn time; the 300 most tests wear is half of it.
    torch.max_durability = 600;
    // The fixture keeps this pointer to read the sprite's draws and does not delete it.
    glow = new qm::test::RecordingSprite(20, 40, 60);
    game.item_sprites.set(kTorchSheet, glow);
    dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  }
  ~TorchPanel() override { fire_torch_reset(); }

  // Durability is the burn time left in seconds: 300 shows as 05:00.
  CItem& wear_torch(std::uint16_t seconds) {
    CItem& torch = wear(kTorchSlot, kTorch, 15);
    torch.durability = seconds;
    return torch;
  }
  // Builds the server's notice, with the seconds at byte 6, the slot at 10 and the lit flag at 12,
  // and hands it to the game's own message entry.
  void torch_notice(std::uint32_t seconds, bool lit) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, kTorchNoticeCode);
    m.u32(6, seconds).i16(10, kTorchSlot).u8(12, lit ? 1 : 0).length(kTorchNoticeSize);
    game.on_game_message(m.size(), m.data());
  }
  void tap_panel(const IntRect& r) { tap(sheet().x + r.x + r.width / 2, sheet().y + r.y + r.height / 2); }
  // The fills of the bar's orange in the last frame.
  std::vector<int> bar_fills() {
    // Finds the bar by its exact colour and its height of 5 px. An empty torch still records a
    // fill of width 0, so an empty list means that no bar was drawn at all.
    std::vector<int> widths;
    for (const auto& s : recorded().shapes) {
      if (s.kind == qm::test::RecordingRenderer::ShapeCall::kFill && s.color.r == 255 && s.color.g == 150 &&
          s.color.b == 40 && s.height == 5) {
        widths.push_back(s.width);
      }
    }
    return widths;
  }
  void draw_frame() {
    // Old texts and shapes would satisfy the checks that follow, so they go before the new frame
    // is drawn.
    text.draws.clear();
    recorded().shapes.clear();
    frame();
  }

  qm::test::RecordingText text;
  qm::test::RecordingSprite* glow = nullptr;
};

TEST_F(TorchPanel, TheTorchSlotOpensAndClosesThePanel) {
  frame();
  tap(box_x(equipment::kTorchBox), box_y(equipment::kTorchBox));
  EXPECT_FALSE(sheet().torch_panel_open) << "no torch worn: nothing opens";
  // The tap follows without a frame between, because drawing a frame with no torch worn closes the
  // panel by itself.
  sheet().torch_panel_open = true;
  tap(box_x(equipment::kTorchBox), box_y(equipment::kTorchBox));
  EXPECT_FALSE(sheet().torch_panel_open) << "and an open panel closes";

  wear_torch(300);
  frame();
  now += 1000;  // not a double click, which would take the torch off
  tap(box_x(equipment::kTorchBox), box_y(equipment::kTorchBox));
  ASSERT_TRUE(sheet().torch_panel_open);
  draw_frame();
  ASSERT_NE(text.last("FIRE TORCH"), nullptr);
  EXPECT_NE(text.last("Unlit"), nullptr);
  EXPECT_NE(text.last("05:00"), nullptr);
  EXPECT_NE(text.last("ACTIVATE"), nullptr);
  EXPECT_NE(text.last("Unlit, it doesn't burn time"), nullptr);
  // The bar is 156 px wide, and 156 * 300 / 600 = 78.
  EXPECT_EQ(bar_fills(), (std::vector<int>{78})) << "half its burn time left";

  tap_panel(sheet().torch_panel_layout().close);
  EXPECT_FALSE(sheet().torch_panel_open);
}

TEST_F(TorchPanel, AnUnlitTorchWithoutTimeCannotBeLit) {
  wear_torch(0);
  sheet().torch_panel_open = true;
  draw_frame();
  EXPECT_NE(text.last("No fire"), nullptr);
  EXPECT_EQ(bar_fills(), (std::vector<int>{0}));
  const auto sent = sent_by(0, [&] { tap_panel(sheet().torch_panel_layout().button); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(sheet().torch_panel_open) << "a click inside the panel keeps it open";
}

TEST_F(TorchPanel, TheButtonLightsThenPutsOutOnceTheServerAnswers) {
  player().tile_x = 12;
  player().tile_y = 34;
  wear_torch(300);
  sheet().torch_panel_open = true;
  draw_frame();
  const IntRect button = sheet().torch_panel_layout().button;
  const auto sent = sent_by(1, [&] {
    tap_panel(button);
    // Well inside the 1500 ms wait, so the second tap must send nothing.
    now += 500;
    tap_panel(button);
  });
  ASSERT_EQ(sent.size(), 1u) << "the second toggle within 1500 ms is ignored";
  EXPECT_EQ(u16_at(sent[0], 4), 2779);
  EXPECT_EQ(u32_at(sent[0], 11), 1u);

  // The tap alone does not light the torch; the panel changes with this notice. The test does not
  // move the clock before the next tap, yet that one is sent, so the answer also ends the wait.
  torch_notice(300, true);
  draw_frame();
  EXPECT_NE(text.last("Lit"), nullptr);
  EXPECT_NE(text.last("DEACTIVATE"), nullptr);
  EXPECT_NE(text.last("Goes out by itself at 00:00"), nullptr);
  const auto off = sent_by(1, [&] { tap_panel(button); });
  ASSERT_EQ(off.size(), 1u);
  // The same field that carried 1 to light the torch carries 0 to put it out.
  EXPECT_EQ(u32_at(off[0], 11), 0u);
}

TEST_F(TorchPanel, TakingTheTorchOffClosesThePanelNextFrame) {
  wear_torch(300);
  sheet().torch_panel_open = true;
  draw_frame();
  ASSERT_NE(text.last("FIRE TORCH"), nullptr);
  // Emptied directly, with no call to the window. The panel notices when it is next drawn.
  game.equipped[kTorchSlot] = 0;
  draw_frame();
  EXPECT_FALSE(sheet().torch_panel_open);
  EXPECT_EQ(text.last("FIRE TORCH"), nullptr);
}

TEST_F(TorchPanel, TheFlameRunsItsSixteenFramesWhileLit) {
  wear_torch(300);
  frame();
  EXPECT_TRUE(glow->draws().empty()) << "an unlit torch has no flame";
  torch_notice(300, true);
  // Sixteen frames of 70 ms make a round of 1120 ms. The times lie on both sides of a step: 69
  // gives frame 2, 70 gives 3, 1119 gives 17, and 1120 starts again at 2.
  for (const std::int64_t t : {0, 69, 70, 1119, 1120, 123456}) {
    SCOPED_TRACE(t);
    now = t;
    glow->clear();
    frame();
    ASSERT_FALSE(glow->draws().empty());
    EXPECT_EQ(glow->draws().back().frame, 2 + static_cast<int>((t / 70) % 16));
  }
}

TEST_F(TorchPanel, OverThePanelTheSlotsBelowTakeNoPress) {
  wear_torch(300);
  wear(2, qm::test::kHelm, 1);
  sheet().torch_panel_open = true;
  draw_frame();
  const TorchPanelLayout l = sheet().torch_panel_layout();
  // A point of the panel over the helm of the paperdoll.
  int px = -1;
  int py = -1;
  // Closed during the search, so that the helm can be found under the mouse. The layout was taken
  // before, and px stays -1 until a point is found, which also ends both loops.
  sheet().torch_panel_open = false;
  for (int ty = l.panel.y; ty < l.panel.y + l.panel.height && px < 0; ty += 2) {
    for (int tx = l.panel.x; tx < l.panel.x + l.panel.width && px < 0; tx += 2) {
      input()->feed_mouse_position(sheet().x + tx, sheet().y + ty);
      if (sheet().item_under_mouse(sheet().build_equipment_map()) == 2) {
        px = sheet().x + tx;
        py = sheet().y + ty;
      }
    }
  }
  ASSERT_GE(px, 0) << "the helm lies under the panel";
  sheet().torch_panel_open = true;
  constexpr int kHeldItem = 2;
  hand(px, py, true);
  EXPECT_NE(mouse_cursor::selected_type(), kHeldItem) << "nothing is picked up through the panel";
  hand(px, py, false);
  // Soon enough after the last press for this tap to count as a double click, the gesture that
  // takes a worn item off.
  now += 100;
  tap(px, py);
  EXPECT_EQ(game.equipped[2], 1) << "nor taken off by a double click";
  EXPECT_EQ(game.equipped[kTorchSlot], 1);
}

class MountPreview : public qm::test::CharacterWindow {
 protected:
  MountPreview() {
    // The stream is a temporary, so the file is written and closed at the end of this line, before
    // load_mount_data reads it. Mount 3 is the one entry, which makes 9 an unknown mount later.
    std::ofstream(folder.path() / "mounts.json") << R"({"mounts": [{"id": 3, "pak": "horse"}]})";
    load_mount_data((folder.path() / "mounts.json").string());
    body = new qm::test::RecordingSprite(8, 40, 60);
    game.sprites.set(200, body);
    ConfigManager::get().display.f5ShowMount = false;
    ConfigManager::get().display.f5MountDir = 5;
    game.mount_state = PlayerMountState{};
    dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  }
  // The display settings are shared between tests, so both go back to the values the constructor
  // starts from.
  ~MountPreview() override {
    game.mount_state = PlayerMountState{};
    ConfigManager::get().display.f5ShowMount = false;
    ConfigManager::get().display.f5MountDir = 5;
  }
  // The last flag says that the player is riding; with it false the mount is summoned but the
  // player walks.
  void ride(int type) { game.mount_state = {true, 100.0f, 100.0f, type, true}; }
  void draw_frame() {
    text.draws.clear();
    body->clear();
    frame();
  }
  void tap_direction(int dx) { tap(sheet().x + dx + 8, sheet().y + 268); }
  void tap_check_box() {
    // Asks the sheet where the box is, so the tap still hits its centre if the box is moved.
    const auto box = sheet().show_mount_box();
    tap(sheet().x + box.x + box.w / 2, sheet().y + box.y + box.h / 2);
  }

  qm::test::RecordingText text;
  qm::test::RecordingSprite* body = nullptr;
};

TEST_F(MountPreview, TheCheckBoxShowsOnlyWithAMount) {
  draw_frame();
  EXPECT_EQ(text.last("Show Mount"), nullptr) << "no mount, no check box";
  ride(3);
  draw_frame();
  EXPECT_NE(text.last("Show Mount"), nullptr);
  EXPECT_FALSE(body->draws().empty()) << "the paperdoll until the box is ticked";
}

TEST_F(MountPreview, TickingSwapsThePaperdollForTheMountAndBack) {
  ride(3);
  draw_frame();
  tap_check_box();
  EXPECT_TRUE(ConfigManager::get().display.f5ShowMount);
  // The preview's id follows the tick at once; the drawing follows with the next frame.
  EXPECT_EQ(sheet().mount_preview_id(), 3);
  draw_frame();
  EXPECT_TRUE(body->draws().empty()) << "the paperdoll is off";
  EXPECT_NE(text.last(">"), nullptr);

  tap_check_box();
  EXPECT_EQ(sheet().mount_preview_id(), 0);
  draw_frame();
  EXPECT_FALSE(body->draws().empty()) << "unticked, the paperdoll is back at once";
}

TEST_F(MountPreview, PreviewNeedsRidingAKnownMount) {
  // The box is ticked for the whole table, so an id of 0 comes from the mount state alone.
  ConfigManager::get().display.f5ShowMount = true;
  struct Case {
    const char* name;
    PlayerMountState state;
    int id;
  } cases[] = {
      {"riding mount 3", {true, 100.0f, 100.0f, 3, true}, 3},
      {"summoned but walking", {true, 100.0f, 100.0f, 3, false}, 0},
      {"a mount the data does not know", {true, 100.0f, 100.0f, 9, true}, 0},
      {"no mount", {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.mount_state = c.state;
    EXPECT_EQ(sheet().mount_preview_id(), c.id);
  }
}

TEST_F(MountPreview, DirectionButtonsWrapAroundTheEightDirections) {
  ride(3);
  ConfigManager::get().display.f5ShowMount = true;
  struct Case {
    int from;
    int button_x;
    int to;
  } cases[] = {{8, 152, 1}, {1, 40, 8}, {5, 152, 6}, {5, 40, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    ConfigManager::get().display.f5MountDir = c.from;
    draw_frame();
    tap_direction(c.button_x);
    EXPECT_EQ(ConfigManager::get().display.f5MountDir, c.to);
  }
  ConfigManager::get().display.f5ShowMount = false;
  ConfigManager::get().display.f5MountDir = 5;
  draw_frame();
  // The same point that turned 5 into 6 above; with the box unticked the tap changes nothing.
  tap_direction(152);
  EXPECT_EQ(ConfigManager::get().display.f5MountDir, 5) << "no preview, no direction buttons";
}

}  // namespace
