// The wanted board plate in the middle land on an 800 x 600 screen: where the
// update places it and when it shows in the flat and the 3D view, and what the
// drawing puts on screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/world/screen/screen_update_rules.h"
#include "tests/client/world/render/event_hud_fixture.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::same_colour;

// View tiles (70, 90) with no pixel offsets; the camera sits on them.
constexpr int kViewTileX = 70;
constexpr int kViewTileY = 90;
// The camera stands on the view tile in pixels, 70 * 32 = 2240 and 90 * 32 = 2880. World positions
// minus these give the screen positions the tests expect.
constexpr int kCameraX = kViewTileX * 32;
constexpr int kCameraY = kViewTileY * 32;

// Searches for the first pixel that tile_under_pixel maps to the tile, so the tests follow the
// game's own rule instead of repeating its arithmetic. It serves both axes and scans 0 to 799 for
// each. A tile that is not under any of these pixels gives -1.
int pixel_over(int tile, int view_tile) {
  for (int p = 0; p < 800; ++p) {
    if (tile_under_pixel(p, 0, view_tile, 0) == tile) return p;
  }
  return -1;
}

// Stands in for the game's renderer. Images go into a list for later checks, and the reported size
// of the icon sheet is chosen by the test through icon_sheet_width.
class PlateRenderer : public qm::test::BoxRecorder {
 public:
  struct Image {
    std::string path;
    float x, y, w, h;
    int sx, sy, sw, sh;
    int alpha;  // -1 untinted
  };
  // A null path is stored as an empty string, since std::string cannot be built from null. The
  // parameters without names are not recorded, so no test here can check them.
  void draw_image(const char* path, float x, float y, float w, float h, std::int32_t sx,
                  std::int32_t sy, std::int32_t sw, std::int32_t sh, const RgbaColor* colour,
                  bool, bool, const char*, float, float) override {
    images.push_back({path != nullptr ? path : "", x, y, w, h, sx, sy, sw, sh,
                      colour != nullptr ? colour->a : -1});
  }
  bool get_image_size(const char* path, std::int32_t* w, std::int32_t* h) override {
    // Any other path, or a sheet width of 0, reports failure and leaves w and h unwritten.
    if (icon_sheet_width <= 0 || std::string(path) != "sprites/effects/npcplate_icons.png") {
      return false;
    }
    *w = icon_sheet_width;
    *h = 128;
    return true;
  }
  // Gives the first image recorded with this path, or null. The pointer goes into the images list,
  // so it is valid only until the next draw clears that list.
  const Image* image(const std::string& path) const {
    for (const Image& i : images) {
      if (i.path == path) return &i;
    }
    return nullptr;
  }
  std::vector<Image> images;
  // 0: the icon sheet is not there.
  int icon_sheet_width = 0;
};

// Puts the middle land map, the view and the camera in agreement on tile (70, 90). A test then
// either moves the mouse and runs the update, or sets the plate's fields by hand and looks at what
// is drawn.
class WantedPlate : public qm::test::EventHudFixture {
 protected:
  WantedPlate() {
    game.renderer = &plate;
    game.map_key = "2ndmiddle";
    screen->view_origin_x = 0;
    screen->view_origin_y = 0;
    screen->view_tile_x = kViewTileX;
    screen->view_tile_y = kViewTileY;
    screen->view_pixel_x = 0;
    screen->view_pixel_y = 0;
    game.camera.x = kCameraX;
    game.camera.y = kCameraY;
  }
  ~WantedPlate() override {
    // The projection state is global and one test switches the 3D view on. Without this line the
    // tests after it would run in 3D too.
    qm::shared::render::view_projection_state().view_active = false;
    // The plate recorder is a member of this class and is destroyed before the base fixture, so
    // the game must stop pointing at it here.
    game.renderer = &boxes;
  }
  // Puts the mouse on the first pixel of the tile on each axis. The tile must be on screen, or the
  // coordinate becomes -1.
  void hover_tile(int x, int y) {
    screen->mouse_x = static_cast<std::int16_t>(pixel_over(x, kViewTileX));
    screen->mouse_y = static_cast<std::int16_t>(pixel_over(y, kViewTileY));
  }
  // Empties both recorders first, so the checks see the result of this one drawing and nothing
  // left from an earlier loop pass.
  void draw() {
    plate.images.clear();
    text.clear();
    screen->draw_wanted_board_plate();
  }

  PlateRenderer plate;
};

TEST_F(WantedPlate, TheFlatViewShowsItOnlyWhileTheBoardIsPointedAt) {
  const struct {
    int x;
    int y;
    // The board covers tiles 80 to 82 across and 102 to 104 down, edges included. Two opposite
    // corners and the middle count as on it; one step beyond each of the four sides does not.
    bool on_board;
  } cases[] = {{80, 102, true},  {82, 104, true},  {81, 103, true},  {79, 103, false},
               {83, 103, false}, {81, 101, false}, {81, 105, false}};
  for (const auto& c : cases) {
    hover_tile(c.x, c.y);
    screen->update_wanted_board_plate();
    EXPECT_EQ(screen->wanted_plate_hovered, c.on_board ? 1 : 0) << c.x << "," << c.y;
    EXPECT_EQ(screen->wanted_plate_shown, c.on_board ? 1 : 0) << c.x << "," << c.y;
    // The position is written on every update, also when the plate stays hidden: 2608 - 2240 = 368
    // and 3258 - 2880 = 378.
    EXPECT_EQ(screen->wanted_plate_x, 2608 - kCameraX);
    EXPECT_EQ(screen->wanted_plate_y, 3258 - kCameraY);
  }
}

TEST_F(WantedPlate, AWindowOverTheMouseHidesIt) {
  hover_tile(81, 103);
  constexpr int kWindow = 4;
  // Registers a placeholder only when the slot is empty, so a dialog that the fixture already made
  // stays in use.
  if (screen->dialogs()->get_dialog(kWindow) == nullptr) {
    screen->dialogs()->register_dialog(std::make_unique<DialogBox_Placeholder>(kWindow, &game));
  }
  screen->dialogs()->enable_dialog(kWindow, 0, 0, 0, nullptr);
  IDialogBox* window = screen->dialogs()->get_dialog(kWindow);
  ASSERT_NE(window, nullptr);
  // The window is 40 x 40 and starts 10 pixels up and left of the mouse, so the mouse lies inside
  // it.
  window->set_rect(static_cast<std::int16_t>(screen->mouse_x - 10),
                   static_cast<std::int16_t>(screen->mouse_y - 10), 40, 40);
  screen->update_wanted_board_plate();
  EXPECT_EQ(screen->wanted_plate_hovered, 0);
  EXPECT_EQ(screen->wanted_plate_shown, 0);
  screen->dialogs()->disable_dialog(kWindow);
  // The mouse has not moved since the hidden result, so the plate coming back shows that the
  // window alone had covered it.
  screen->update_wanted_board_plate();
  EXPECT_EQ(screen->wanted_plate_shown, 1);
}

TEST_F(WantedPlate, NothingOffTheMiddleLand) {
  hover_tile(81, 103);
  // The map key must match exactly: a longer name, an empty one and the same name in capitals all
  // fail.
  for (const char* map : {"2ndmiddle2", "middled1n", "", "2NDMIDDLE"}) {
    game.map_key = map;
    // Both flags start at 1, so the zeros below must have been written by the update and are not
    // left over from before.
    screen->wanted_plate_shown = 1;
    screen->wanted_plate_hovered = 1;
    screen->update_wanted_board_plate();
    EXPECT_EQ(screen->wanted_plate_shown, 0) << map;
    EXPECT_EQ(screen->wanted_plate_hovered, 0) << map;
  }
}

// The 3D map here holds no box for the board, so the 3D view never finds it
// on screen, even with the mouse over the flat view's board tiles.
TEST_F(WantedPlate, The3DViewWithoutTheBoardsBoxShowsNoPlate) {
  hover_tile(81, 103);
  qm::shared::render::view_projection_state().view_active = true;
  screen->update_wanted_board_plate();
  EXPECT_EQ(screen->wanted_plate_shown, 0);
  EXPECT_EQ(screen->wanted_plate_hovered, 0);
}

// Skips the update and sets the anchor to (400, 300) by hand, so what is checked here is the
// drawing alone.
TEST_F(WantedPlate, TitleHaloAndIconAroundTheAnchor) {
  screen->wanted_plate_shown = 1;
  screen->wanted_plate_x = 400;
  screen->wanted_plate_y = 300;
  plate.icon_sheet_width = 150;
  for (const bool hovered : {false, true}) {
    screen->wanted_plate_hovered = hovered ? 1 : 0;
    draw();
    // "WANTED BOARD": 12 bytes at 6 pixels, so c = 72 and the left edge is
    // 400 - 80 / 2 = 360.
    const auto titles = text.all("WANTED BOARD");
    std::vector<qm::test::RecordedText> drawn;
    for (const auto& t : titles) {
      // Leaves out the copies drawn in pure black, so that the count below covers just the
      // coloured title.
      if (!(t.colour.r == 0 && t.colour.g == 0 && t.colour.b == 0)) drawn.push_back(t);
    }
    ASSERT_EQ(drawn.size(), 2u) << "twice, a pixel apart";
    const RgbaColor colour = hovered ? RgbaColor{250, 246, 237, 255} : RgbaColor{242, 232, 210, 255};
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(drawn[i].font, -3);
      EXPECT_EQ(drawn[i].x, 360 + i);
      EXPECT_EQ(drawn[i].y, 284);
      EXPECT_EQ(drawn[i].w, 80);
      EXPECT_EQ(drawn[i].h, 16);
      EXPECT_EQ(drawn[i].size, 12);
      EXPECT_TRUE(same_colour(drawn[i].colour, colour)) << hovered;
    }

    const auto* halo = plate.image("sprites/effects/npcplate_halo.png");
    ASSERT_NE(halo, nullptr);
    // The halo is centred on the title: 356 + 88 / 2 = 400 across, and 279.2 + 25.6 / 2 = 292
    // down, which is the middle of the 16 pixel title row at 284.
    EXPECT_FLOAT_EQ(halo->x, 356.0f);
    EXPECT_FLOAT_EQ(halo->y, 300.0f - 20.8f);
    EXPECT_FLOAT_EQ(halo->w, 88.0f);
    EXPECT_FLOAT_EQ(halo->h, 25.6f);
    EXPECT_EQ(halo->sw, 128);
    EXPECT_EQ(halo->alpha, 191);

    const auto* icon = plate.image("sprites/effects/npcplate_icons.png");
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->x, 374.0f);
    // The icon swings up to 1.2 pixels around its height with the clock, so the expected value
    // uses the time 1,000,000 ms. The tolerance takes up float rounding in the sine.
    EXPECT_NEAR(icon->y, 300.0 - 63.65 + 1.2 * std::sin(1'000'000.0 / 650.0), 1e-3);
    EXPECT_FLOAT_EQ(icon->w, 52.0f);
    EXPECT_FLOAT_EQ(icon->h, 64.0f);
    // With a sheet 150 wide the icon is its last strip, 140 + 10 = 150. Hovering picks the lower
    // half of the 128 pixel height, from row 64.
    EXPECT_EQ(icon->sx, 140);
    EXPECT_EQ(icon->sy, hovered ? 64 : 0);
    EXPECT_EQ(icon->sw, 10);
    EXPECT_EQ(icon->sh, 64);
  }
}

TEST_F(WantedPlate, NoIconWithoutAUsableSheetAndNothingWhileHidden) {
  screen->wanted_plate_shown = 1;
  // Width 0 makes the size query fail. Width 14 reports a real sheet that is still too narrow to
  // give an icon. The halo is drawn in both cases, as it does not depend on the sheet.
  for (const int width : {0, 14}) {
    plate.icon_sheet_width = width;
    draw();
    EXPECT_NE(plate.image("sprites/effects/npcplate_halo.png"), nullptr) << width;
    EXPECT_EQ(plate.image("sprites/effects/npcplate_icons.png"), nullptr) << width;
  }
  screen->wanted_plate_shown = 0;
  // A usable sheet is set again, so the empty result below comes from the hidden flag and not from
  // a missing icon.
  plate.icon_sheet_width = 150;
  draw();
  EXPECT_TRUE(plate.images.empty());
  EXPECT_TRUE(text.draws.empty());
}

}  // namespace
