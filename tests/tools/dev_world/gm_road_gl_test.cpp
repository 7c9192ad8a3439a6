// The game master on the road: Cora, the world's game master as it starts
// without the switch (as `make run` starts it), sees the blinking "Tester"
// prompt above the HUD at the right; a click opens the tester menu in the
// middle of the screen, whose Character tab shows its cards' icons, gives
// her a million gold and sets her level through its field, then through its
// slider dragged to level 90. A mute puts its card in front of her until she
// clicks OK; she makes a sword from the Create Items tab, opens Bram from the
// Players tab and shields an item of his inventory from its popup, previews
// a mute's card on her own row and mutes herself from its Moderation tab;
// last, she closes the login from the Server tab and sees the countdown,
// then the closed card. On the other roads Alba is made the game master by
// the server's switch: she opens the NPCs tab on Demon and gives the Slime
// new health points live. On the Teleport tab she jumps to tile
// 30,30 of the demo map and stars it; on the Bots tab she creates ten bots
// there and finds them in the list. A middle click on the shop keeper opens
// the NPC editor, whose Prev and Drops show the Slime and its drop table;
// the Create Items tab's "Item creator" finds the swords as she types and
// creates the Knight Sword. Without the switch (Cora then holds it), Alba
// opens no game-master window.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "client/gm/map_editor/map_sections.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/gm_npc_service.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/map_editor_service.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;
using qm::test::ScreenPixel;

// The tester menu's size and the Character tab's places within it: the tab's
// content starts 12 px in and 64 px down; cards of two columns, 46 px apart;
// the level field right of the 416-px track.
constexpr int kMenuWidth = 640;
constexpr int kMenuHeight = 446;
constexpr int kContentX = 12;
constexpr int kContentY = 64;
constexpr int kCardWidth = (kMenuWidth - 24 - 6) / 2;
constexpr int kGoldCardRow = 2;
constexpr int kCardPitch = 46;
constexpr int kLevelFieldX = kContentX + (kMenuWidth - 24 - 200) + 18 + 23;
constexpr int kLevelFieldY = kContentY + 212 + 8;
// The cards' 18-px icons, 11 px into each card; the level track 4 px into
// the content, 416 px long for levels 1 to 180, and "Set level" at the row's
// right end.
constexpr int kCardCount = 8;
constexpr int kCardIconInset = 11;
constexpr int kCardIconSide = 18;
constexpr int kTrackX = kContentX + 4;
constexpr int kTrackY = kContentY + 221;
constexpr int kSetLevelX = kContentX + (kMenuWidth - 24) - 62;
constexpr int kSetLevelY = kContentY + 210 + 10;

// The Server tab's place in the bar as the dev world's fonts lay it out, and
// the tab's controls within its content: the countdown chips' row, the main
// button.
constexpr int kServerTabX = 380;
constexpr int kTabY = 43;
constexpr int kChipY = kContentY + 52 + 7;
constexpr int kCustomChipX = 198;
constexpr int kCustomFieldX = 244;
constexpr int kCloseButtonX = kContentX + 95;
constexpr int kCloseButtonY = kContentY + 160 + 11;
// The Create Items tab in the bar, its search field, its list's first row
// and the selection panel's Create button (the panel 358 px into the content,
// its bottom bar 22 px above the content's end). The dev world's first item
// whose name holds "sword" is the short sword.
constexpr int kItemsTabX = 121;
constexpr int kItemSearchX = kContentX + 80 + 60;
constexpr int kItemSearchY = kContentY + 8;
constexpr int kFirstItemRowX = kContentX + 80 + 130;
constexpr int kFirstItemRowY = kContentY + 35 + 11;
constexpr int kCreateButtonX = kContentX + 358 + 142 + (kMenuWidth - 24 - 358 - 142) / 2;
constexpr int kCreateButtonY = kContentY + (kMenuHeight - 74) - 22 + 10;
constexpr int kFirstSwordId = 1;
// The Create Items tab's "Item creator" at the foot of its filter column;
// the creator opens 536 px left of the right edge and 349 px above the bar
// HUD's drawn top (525 px down on this screen: its orb and bars stand above
// the 21-px reserve it keeps at the foot).
constexpr int kItemCreatorButtonX = kContentX + 36;
constexpr int kItemCreatorButtonY = kContentY + 355 + 8;
constexpr int kBarHudTop = 525;
constexpr int kCreatorX = kScreenWidth - 536;
constexpr int kCreatorY = kBarHudTop - 349;
// "sword" finds the Short, Long and Knight Sword, in that order.
constexpr int kKnightSwordRow = 2;
// The NPC editor on the logical screen, its "Drops" button the second of
// the bottom row; NPC object ids count from 10000.
constexpr int kFirstNpcObject = 10000;
constexpr int kShopKeeperKind = 1;
constexpr int kNpcEditorX = kScreenWidth - 380;
constexpr int kNpcEditorY = (kScreenHeight - 360) / 2;
constexpr int kPrevButtonX = 12 + 37;
constexpr int kDropsButtonX = 92 + 37;
constexpr int kSlimeDropTable = 3;
constexpr int kAdminButtonY = 326 + 11;
constexpr ScreenPixel kAdminGold{200, 168, 55};
// The Players tab in the bar, the middle of its list's rows (27 px apart,
// sorted by name whoever asks: Alba, Bram, Cora), the details' Inventory
// tab, and the inventory grid's first cell, 16 px under the grid's counter.
// The shield popup opens 40 px right of that cell, its button 77 px down.
constexpr int kPlayersTabX = 288;
constexpr int kPlayerRowX = kContentX + 70;
constexpr int kPlayerRowY = kContentY + 41 + 13;
constexpr int kPlayerRowPitch = 27;
constexpr int kBramRow = 1;
constexpr int kCoraRow = 2;
constexpr int kInventoryTabX = 338;
constexpr int kDetailTabY = kContentY + 20 + 9;
constexpr int kFirstCellX = kContentX + 170;
constexpr int kFirstCellY = kContentY + 20 + 26 + 16;
constexpr int kCellSize = 34;
constexpr int kShieldButtonX = kFirstCellX + 40 + 8 + 87;
constexpr int kShieldButtonY = kFirstCellY + 77 + 10;
// The Moderation tab beside Points; in its mute form, the "5 min" chip and
// the row of "Mute for ..." (at least 130 wide) and its "Player's screen".
constexpr int kPointsTabX = 205;
constexpr int kModerationTabX = 263;
constexpr int kPetsTabX = 482;
constexpr int kFiveMinutesX = 198;
constexpr int kMutePresetY = 269;
constexpr int kMuteButtonX = kFirstCellX + 65;
constexpr int kMuteScreenX = kFirstCellX + 136 + 55;
constexpr int kMuteButtonY = 363;
// The Map tab in the bar; its canvas square (300 px, 22 px under the
// content's top) and the "Blocked" and "Safe" chips of the row under it.
constexpr int kMapTabX = 424;
constexpr int kCanvasX = kContentX;
constexpr int kCanvasY = kContentY + 22;
constexpr int kCanvasSide = 300;
constexpr int kShowRowY = kCanvasY + kCanvasSide + 13;
constexpr int kBlockedChipX = 190;
constexpr int kSafeChipX = 252;
// The Map tab, the eighth; its section strip on the content's top row right
// of the map's name box, Tiles the second of its five buttons. The canvas
// at its first zoom shows 32 of the demo map's 64 tiles across, centred on
// her as far as the map allows. The Tiles panel right of the canvas, its
// Undo button under the section title and the three rows of the tool panel
// with their hints.
constexpr int kMapTab = 7;
constexpr int kSectionStripFrom = kContentX + 34 + 168 + 4;
constexpr int kSectionStripTo = kContentX + kMenuWidth - 24;
constexpr std::size_t kTilesSection = 1;
constexpr int kTilesSectionFallbackX = kContentX + 400;
constexpr float kCanvasScale = static_cast<float>(kCanvasSide) / 64.0f * 2.0f;
constexpr float kCanvasViewTiles = 32.0f;
constexpr int kPanelX = kContentX + kCanvasSide + 19;
// The Spots panel: "+ New spot" under the heading and its 104-px list, the
// form's monster choice with its list of 15-px rows, "Save · respawn".
constexpr int kNewSpotX = kPanelX + 46;
constexpr int kNewSpotY = kCanvasY + 15 + 108 + 9;
constexpr int kMonsterBoxX = kPanelX + 92 + 60;
constexpr int kMonsterBoxY = kCanvasY + 15 + 108 + 24 + 15 + 3 + 8;
constexpr int kMonsterListY = kMonsterBoxY - 8 + 17;
constexpr int kDropdownRows = 10;
constexpr int kDropdownRow = 15;
constexpr int kSaveSpotX = kPanelX + 68;
constexpr int kSaveSpotY = kCanvasY + 15 + 108 + 24 + 15 + 27 + 21 + 18 + 22 + 21 + 13 + 10;
// The Access panel: its reason chips' row, and "Close map" under the reason
// box and the send-to-city row; the panel 297 px wide.
constexpr std::size_t kAccessSection = 4;
constexpr int kAccessSectionFallbackX = kContentX + 580;
constexpr int kPanelWidth = kMenuWidth - 24 - kCanvasSide - 19;
constexpr int kReasonChipsY = kCanvasY + 15 + 24 + 21 + 13 + 19 + 13;
constexpr int kCloseMapX = kPanelX + 48;
constexpr int kCloseMapY = kReasonChipsY + 18 + 44 + 18 + 10;
// The panel's map choice under its heading, its list's 15-px rows below it.
constexpr int kAccessMapBoxX = kPanelX + 62 + 40;
constexpr int kAccessMapBoxY = kCanvasY + 15 + 8;
constexpr int kAccessMapRowY(int row) { return kCanvasY + 15 + 17 + 15 * row + 7; }
// The map-closed card's OK, the card 186 px high and lifted 30 px.
constexpr int kClosedCardOkY = (kScreenHeight - 186) / 2 - 30 + 154 + 11;
constexpr int kRectangleChipX = kPanelX + 62 + 60;
constexpr int kToolRowY = kCanvasY + 16 + 20 + 9;
constexpr int kUndoX = kPanelX + 35;
constexpr int kUndoY = kCanvasY + 16 + 20 + 20 + 22 + 26 + 9;
// The NPCs tab in the bar between Players and Server, with no item picked
// (no count on the Create Items tab to push it right). Its content: the
// search field on top of the list, the list's first row, and the right
// panel 208 px in, with "Apply live" in its header and the Core grid 84 px
// down, whose first field is HP with its input at the right of its column.
constexpr int kNpcsTabX = 334;
constexpr int kNpcsContentWidth = kMenuWidth - 24;
constexpr int kNpcSearchX = kContentX + 98;
constexpr int kNpcSearchY = kContentY + 8;
constexpr int kFirstNpcRowX = kContentX + 96;
constexpr int kFirstNpcRowY = kContentY + 54 + 17;
constexpr int kNpcPanelX = kContentX + 208;
constexpr int kNpcPanelWidth = kNpcsContentWidth - 208;
constexpr int kNpcPortraitX = kNpcPanelX + 2;
constexpr int kNpcPortraitY = kContentY + 2;
constexpr int kNpcPortraitSide = 48;
constexpr int kApplyLiveX = kNpcPanelX + kNpcPanelWidth - 50;
constexpr int kApplyLiveY = kContentY + 34 + 9;
constexpr int kNpcGridColumn = (kNpcPanelWidth - 20) / 2;
constexpr int kHpInputX = kNpcPanelX + kNpcGridColumn - 35;
constexpr int kHpInputY = kContentY + 84 + 4 + 8;
// The dev world's Demon (the tab's first pick) and Slime types.
constexpr std::int16_t kDemonType = 31;
constexpr std::int16_t kSlimeType = 1;
// The tab bar's labels: the inactive, hovered and current colours, in a
// 22-px row 32 px under the menu's top; nine tabs, Teleport the fourth and
// Bots the last. Where the labels cannot be told apart, the places the dev
// world's fonts give them.
constexpr int kTabCount = 9;
constexpr int kTeleportTab = 3;
constexpr int kBotsTab = 8;
constexpr int kTeleportTabX = 234;
constexpr int kBotsTabX = 463;
// The Teleport tab's X and Y fields, and its list: 65 px under the content's
// top, rows of 21 px in two columns of (616 - 10) / 2. Sorted by display
// name, byte-wise, the dev world's maps read Rocky Highland (the demo map),
// fightzone9, gmvault, oldruins, sandbox1: the demo map is the left cell of
// the first row, its star 2..18 px into the cell.
constexpr int kTeleportXFieldX = kContentX + 204 + 20;
constexpr int kTeleportYFieldX = kContentX + 266 + 20;
constexpr int kTeleportFieldY = kContentY + 8;
constexpr int kDemoMapCellX = kContentX;
constexpr int kMapRowY = kContentY + 65 + 10;
constexpr int kStarX = kDemoMapCellX + 10;
constexpr int kMapNameX = kDemoMapCellX + 80;
constexpr dw::Tile kTeleportTile{30, 30};
// The Bots tab's settings page: the window 480 x 518, lifted so its bottom
// stays 2 px above the HUD; its create button across the content 338 px
// down, and the list's button at the right end of the top row. On the list
// (the window 640 wide again) the rows of 20 px start 26 + 41 px under the
// content's top, each bot's name 20 px in, in its town's colour.
constexpr int kBotsPageHeight = 518;
constexpr int kBotsPageWidth = 480;
constexpr int kCreateBotsX = kContentX + (kBotsPageWidth - 24) / 2;
constexpr int kCreateBotsY = kContentY + 338 + 12;
constexpr int kBotListButtonX = kContentX + (kBotsPageWidth - 24) - 30;
constexpr int kBotListButtonY = kContentY + 11;
constexpr int kBotRowsY = kContentY + 26 + 41;
constexpr int kBotRowPitch = 20;
constexpr int kBotNameX = kContentX + 20;
constexpr int kBotNameWidth = 110;

// The notice card centred 20 px above the middle of the 800 x 600 screen, its
// main line 36 px down at 148 px in, its OK button.
constexpr int kCardX = (800 - 460) / 2;
constexpr int kCardY = (600 - 232) / 2 - 20;
constexpr int kOkX = kCardX + 188 + 42;
constexpr int kOkY = kCardY + 198 + 12;

// The prompt stack's corner at the right above the HUD; the map canvas's
// "Loading map..." grey.
constexpr int kPromptLeft = 560;
constexpr int kPromptTop = 380;
constexpr ScreenPixel kLoadingGrey{125, 119, 108};
// A change of a pixel (summed over its channels) that the world behind a
// window does not make through it, and how many such pixels a lamp's sparks
// change from one frame to the next.
constexpr int kStrongChange = 120;
constexpr int kStillPixels = 40;

// The prompt blinks through dark to bright yellow: red and green equal, no blue.
bool prompt_yellow(const ScreenPixel& p) { return p.r >= 60 && std::abs(p.r - p.g) <= 8 && p.b <= 24; }

// The blocked tint over green ground, and the safe zone's blue.
bool reddish(const ScreenPixel& p) { return p.r >= p.g + 50 && p.r >= p.b + 50; }
bool bluish(const ScreenPixel& p) { return p.b >= p.r + 60 && p.b >= p.g + 10; }

bool near(const ScreenPixel& p, int r, int g, int b, int tolerance) {
  return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

class GmRoadGl : public RoadFixture {
 protected:
  // A rectangle of the screen.
  struct Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
  };
  // The area drawn alike over two frames, the pointer resting at (px, py)
  // in both (a pixel aside in the frame between): a reply's picture, a late
  // icon or a window's fade has finished drawing. The blinking prompts at
  // the right above the HUD and the cursor's own pulsing fill never stand
  // still and are left out; the windows are see-through, so the swaying
  // trees behind them shade them a little and a lamp's sparks a few pixels
  // more: alike means no more than a few pixels changed by much.
  bool settles(qm::test::XTestDriver& x, int px, int py, const Area& area, std::chrono::milliseconds timeout = 20s) {
    const auto shot = [&] {
      std::vector<ScreenPixel> seen = x.pixels(area.x, area.y, area.w, area.h);
      for (int y = 0; y < area.h && !seen.empty(); ++y) {
        for (int c = 0; c < area.w; ++c) {
          const int sx = area.x + c;
          const int sy = area.y + y;
          const bool prompts = sx >= kPromptLeft && sy >= kPromptTop;
          const bool cursor = sx >= px - 4 && sx <= px + 32 && sy >= py - 4 && sy <= py + 32;
          if (prompts || cursor) seen[static_cast<std::size_t>(y * area.w + c)] = {};
        }
      }
      return seen;
    };
    const auto rest = [&](int at) {
      x.move_to(at, py);
      return qm::test::wait_until([&] { return arrow_at(x, at, py); }, 10s);
    };
    if (!rest(px)) return false;
    return qm::test::wait_until(
        [&] {
          const std::vector<ScreenPixel> seen = shot();
          if (seen.empty() || !rest(px + 1) || !rest(px)) return false;
          const std::vector<ScreenPixel> now = shot();
          if (now.size() != seen.size()) return false;
          const int moved = strong_changes(seen, now);
          return moved <= kStillPixels;
        },
        timeout);
  }
  // As `settles`, once a fifth of the area no longer shows `before`: a
  // window or picture has come over it.
  bool changes_and_settles(qm::test::XTestDriver& x, int px, int py, const Area& area,
                           const std::vector<ScreenPixel>& before) {
    const auto changed = [&] {
      const std::vector<ScreenPixel> now = shot_of(x, area);
      if (now.size() != before.size() || now.empty()) return false;
      std::size_t n = 0;
      for (std::size_t i = 0; i < now.size(); ++i) {
        n += std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) + std::abs(now[i].b - before[i].b) > 30;
      }
      return n * 5 > now.size();
    };
    return qm::test::wait_until(changed, 20s) && settles(x, px, py, area);
  }
  // Pixels of `now` changed by much from `before`.
  static int strong_changes(const std::vector<ScreenPixel>& before, const std::vector<ScreenPixel>& now) {
    if (now.size() != before.size()) return 0;
    int n = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const int d = std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) + std::abs(now[i].b - before[i].b);
      n += d > kStrongChange ? 1 : 0;
    }
    return n;
  }
  std::vector<ScreenPixel> shot_of(qm::test::XTestDriver& x, const Area& area) {
    return x.pixels(area.x, area.y, area.w, area.h);
  }
  // The menu's content under the tab bar, and its whole.
  static Area content_area(int left, int top) { return {left + kContentX, top + kContentY, kMenuWidth - 24, kMenuHeight - 74}; }
  static Area menu_area(int left, int top) { return {left, top, kMenuWidth, kMenuHeight}; }
  // The map tab's canvas has its snapshot: "Loading map..." gone from its
  // middle and the picture standing still.
  bool map_shown(qm::test::XTestDriver& x, int left, int top, int px, int py) {
    const int cx = left + kCanvasX;
    const int cy = top + kCanvasY;
    const bool loaded = qm::test::wait_until(
        [&] { return x.count_colour(cx + 50, cy + kCanvasSide / 2 - 20, kCanvasSide - 100, 40, kLoadingGrey, 3) < 4; },
        20s);
    return loaded && settles(x, px, py, {cx, cy, kCanvasSide, kCanvasSide});
  }
  // A right click on the menu's foot closes it; true once the tab bar no
  // longer stands there and a frame has drawn the world without it.
  bool close_menu(qm::test::XTestDriver& x, int left, int top) {
    const Area bar{left, top + 32, kMenuWidth, 22};
    const std::vector<ScreenPixel> menu = shot_of(x, bar);
    x.click(left + kMenuWidth / 2, top + kMenuHeight - 20, 3);
    return qm::test::wait_until([&] { return mostly_changed(menu, shot_of(x, bar)); }, 10s) && wait_for_frame(x) &&
           wait_for_frame(x);
  }
  // Pixels of the card's main line in its colour: (255, 179, 107) for a mute,
  // (255, 154, 138) for a closed server.
  int card_line_pixels(qm::test::XTestDriver& x, int r, int g, int b) {
    const int left = kCardX + 148;
    const int top = kCardY + 32;
    const int width = 300;
    const int height = 22;
    const std::vector<ScreenPixel> shot = x.pixels(left, top, width, height);
    return static_cast<int>(std::count_if(shot.begin(), shot.end(),
                                          [&](const ScreenPixel& p) { return near(p, r, g, b, 40); }));
  }
  // Pixels of card `n`'s icon in the gold the tab tints its pale sign with:
  // well above the icon box's dark brown fill and edge.
  int card_icon_pixels(qm::test::XTestDriver& x, int left, int top, int n) {
    const int cx = left + kContentX + (kCardWidth + 6) * (n % 2) + kCardIconInset;
    const int cy = top + kContentY + kCardPitch * (n / 2) + kCardIconInset;
    const std::vector<ScreenPixel> icon = x.pixels(cx, cy, kCardIconSide, kCardIconSide);
    return static_cast<int>(std::count_if(icon.begin(), icon.end(), [](const ScreenPixel& p) {
      return p.r >= 140 && p.r >= p.b + 40 && p.g >= p.b + 20;
    }));
  }
  // Pixels of the Map tab's canvas that pass `test`.
  int canvas_pixels(qm::test::XTestDriver& x, int left, int top, bool (*test)(const ScreenPixel&)) {
    const std::vector<ScreenPixel> shot = x.pixels(left + kCanvasX, top + kCanvasY, kCanvasSide, kCanvasSide);
    return static_cast<int>(std::count_if(shot.begin(), shot.end(), test));
  }
  // Red columns of the closing banner's bar (the last five seconds), 50 px
  // down the screen across the banner's 472-px track.
  int red_bar_pixels(qm::test::XTestDriver& x) {
    const std::vector<ScreenPixel> row = x.pixels((800 - 500) / 2 + 14, 51, 472, 2);
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](const ScreenPixel& p) {
      return p.r >= 220 && p.g >= 70 && p.g <= 170 && p.b >= 40 && p.b <= 125;
    }));
  }
  // The topmost label of the prompt stack at the right above the HUD, where
  // the "Tester" prompt stands: its middle, or nothing.
  bool find_tester_prompt(qm::test::XTestDriver& x, int& cx, int& cy) {
    constexpr int kLeft = kPromptLeft;
    constexpr int kTop = kPromptTop;
    constexpr int kWidth = kScreenWidth - kLeft;
    constexpr int kHeight = 180;
    // The prompt may be in the dark part of its blink: looked for until a
    // bright part comes.
    return qm::test::wait_until(
        [&] {
          const std::vector<ScreenPixel> shot = x.pixels(kLeft, kTop, kWidth, kHeight);
          int first = -1;
          for (int y = 0; y < kHeight && first < 0 && !shot.empty(); ++y) {
            int n = 0;
            for (int px = 0; px < kWidth; ++px) n += prompt_yellow(shot[static_cast<std::size_t>(y * kWidth + px)]) ? 1 : 0;
            if (n >= 3) first = y;
          }
          if (first < 0) return false;
          long sx = 0;
          int n = 0;
          for (int y = first; y < std::min(first + 10, kHeight); ++y) {
            for (int px = 0; px < kWidth; ++px) {
              if (!prompt_yellow(shot[static_cast<std::size_t>(y * kWidth + px)])) continue;
              sx += px;
              ++n;
            }
          }
          cx = kLeft + static_cast<int>(sx / std::max(n, 1));
          cy = kTop + first + 6;
          return true;
        },
        10s);
  }
  // Into the world as the game master, then a click on the tester prompt:
  // `top` is the opened menu's top edge, and the prompt's place is kept.
  // Where the prompt stood and where the menu opened from it.
  struct OpenedMenu {
    int px = 0;
    int py = 0;
    int top = -1;
    int left = (kScreenWidth - kMenuWidth) / 2;
  };
  OpenedMenu open_menu(qm::test::XTestDriver& x, const char* prompt_picture = nullptr) {
    OpenedMenu m;
    open_menu_from_prompt(x, prompt_picture, m.px, m.py, m.top);
    return m;
  }
  void open_menu_from_prompt(qm::test::XTestDriver& x, const char* prompt_picture, int& px, int& py, int& top) {
    enter_world(x);
    if (HasFatalFailure()) return;
    close_class_offer(x);
    if (HasFatalFailure()) return;
    rest_at(x, 20, 300);
    ASSERT_TRUE(find_tester_prompt(x, px, py)) << "no blinking prompt above the HUD at the right\n" << context();
    if (prompt_picture != nullptr) keep_picture(x, prompt_picture);
    const std::vector<ScreenPixel> before = x.pixels(0, 0, kScreenWidth, kScreenHeight);
    rest_at(x, px, py);
    x.click(px, py);
    ASSERT_TRUE(qm::test::wait_until([&] { return (top = menu_top(x, before)) >= 0; }, 5s))
        << "the prompt at " << px << "," << py << " opened no window in the middle\n" << context();
  }
  // The middles of the tab bar's labels, left to right, found by their
  // colours (the pointer parked away from the bar); empty unless all nine
  // are told apart.
  std::vector<int> tab_middles(qm::test::XTestDriver& x, int left, int top) {
    const int bar_y = top + 32;
    const std::vector<ScreenPixel> bar = x.pixels(left, bar_y, kMenuWidth, 22);
    std::vector<bool> inked(kMenuWidth, false);
    for (int y = 0; y < 22 && !bar.empty(); ++y) {
      for (int px = 0; px < kMenuWidth; ++px) {
        const ScreenPixel& p = bar[static_cast<std::size_t>(y * kMenuWidth + px)];
        if (near(p, 143, 136, 124, 22) || near(p, 216, 208, 194, 22) || near(p, 239, 230, 210, 18)) inked[px] = true;
      }
    }
    // Letters of one label stand a few pixels apart at most; labels 18 apart.
    std::vector<int> middles;
    int first = -1;
    int last = -1;
    for (int px = 0; px <= kMenuWidth; ++px) {
      const bool on = px < kMenuWidth && inked[static_cast<std::size_t>(px)];
      if (on) {
        if (first < 0) first = px;
        last = px;
      } else if (first >= 0 && px - last > 9) {
        middles.push_back(left + (first + last) / 2);
        first = -1;
      }
    }
    if (static_cast<int>(middles.size()) != kTabCount) return {};
    return middles;
  }
  // Tab `index`'s middle as the bar shows it, else `fallback` px into the menu.
  int tab_x(qm::test::XTestDriver& x, int left, int top, int index, int fallback) {
    rest_at(x, left + kMenuWidth / 2, top + kMenuHeight - 10);
    const std::vector<int> middles = tab_middles(x, left, top);
    return middles.empty() ? left + fallback : middles[static_cast<std::size_t>(index)];
  }
  // The middle of the Map tab's section button `index` (Spots, Tiles, Safe
  // Zone, Teleports, Access): the strip's buttons found by their outlines
  // along the content's top row, else a likely place.
  int section_x(qm::test::XTestDriver& x, int left, int top, std::size_t index, int fallback) {
    rest_at(x, left + kMenuWidth / 2, top + kMenuHeight - 10);
    const std::vector<int> middles =
        edged_middles(x, left + kSectionStripFrom, top + kContentY, kSectionStripTo - kSectionStripFrom);
    return middles.size() == 5 ? middles[index] : left + fallback;
  }
  // The middles of the buttons or chips whose top edges cross the row from
  // `from` across `width` pixels at `y`, left to right.
  std::vector<int> edged_middles(qm::test::XTestDriver& x, int from, int y, int width) {
    const std::vector<ScreenPixel> row = x.pixels(from, y, width, 1);
    std::vector<std::pair<int, int>> buttons;
    for (int px = 0; px < width && !row.empty(); ++px) {
      const ScreenPixel& p = row[static_cast<std::size_t>(px)];
      // Idle buttons are edged in grey, the chosen one in the theme's blue.
      const bool edge = near(p, 51, 55, 59, 8) || near(p, 93, 90, 82, 8) || (p.b >= 150 && p.b >= p.r + 60);
      if (!edge) continue;
      if (!buttons.empty() && px - buttons.back().second <= 2) {
        buttons.back().second = px;
      } else {
        buttons.emplace_back(px, px);
      }
    }
    std::vector<int> middles;
    for (const auto& [first, last] : buttons) middles.push_back(from + (first + last) / 2);
    return middles;
  }
  // The Map tab opened from the bar and its first snapshot drawn.
  void open_map_tab(qm::test::XTestDriver& x, int left, int top) {
    const int tab = tab_x(x, left, top, kMapTab, kMapTabX);
    ASSERT_TRUE(tap(x, tab, top + kTabY)) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 50 huntzone1"); }, 5s))
        << "the Map tab asked for no map\n" << context();
    ASSERT_TRUE(map_shown(x, left, top, tab, top + kTabY)) << "the canvas never showed the map\n" << context();
  }
  // Where the canvas shows a tile's middle, the view centred on `her`.
  static int canvas_axis(int tile, int her) {
    const float half = kCanvasViewTiles * 0.5f;
    const float centre = std::clamp(static_cast<float>(her) + 0.5f, half, 64.0f - half);
    return static_cast<int>(std::lround((static_cast<float>(tile) + 0.5f - (centre - half)) * kCanvasScale));
  }
  // Her tile as the world last put her on the demo map.
  dw::Tile demo_map_tile() {
    dw::Tile at{-1, -1};
    const std::string key = std::string(dw::kDemoMapKey) + " ";
    for (const std::string& line : record()) {
      const std::size_t found = line.find(key);
      if (!line_is(line, dw::stage::kMapEnter) || found == std::string::npos) continue;
      std::istringstream(line.substr(found + key.size())) >> at.x >> at.y;
    }
    return at;
  }
  // The settings page's top: opened at `top`, the window grows to 518 and
  // is lifted to end 2 px above the HUD, whose height the opening top gives
  // ((600 - HUD - 446) / 2), never above 4.
  static int bots_page_top(int top) {
    const int hud = kScreenHeight - kMenuHeight - 2 * top;
    const int limit = kScreenHeight - hud - 2;
    return top + kBotsPageHeight > limit ? std::max(limit - kBotsPageHeight, 4) : top;
  }
  // Rows of the bot list whose name column shows a town's colour.
  int bot_rows_shown(qm::test::XTestDriver& x, int left, int top) {
    int rows = 0;
    for (int k = 0; k < 14; ++k) {
      const std::vector<ScreenPixel> name =
          x.pixels(left + kBotNameX, top + kBotRowsY + kBotRowPitch * k + 4, kBotNameWidth, 12);
      const int inked = static_cast<int>(std::count_if(name.begin(), name.end(), [](const ScreenPixel& p) {
        return near(p, 230, 96, 79, 60) || near(p, 120, 178, 255, 60);
      }));
      rows += inked >= 3 ? 1 : 0;
    }
    return rows;
  }
  // The first row from the top where most of the menu's width changed
  // against `before`: the window's top edge.
  int menu_top(qm::test::XTestDriver& x, const std::vector<ScreenPixel>& before) {
    const std::vector<ScreenPixel> now = x.pixels(0, 0, kScreenWidth, kScreenHeight);
    const int left = (kScreenWidth - kMenuWidth) / 2;
    for (int y = 0; y < kScreenHeight / 2 && !now.empty() && !before.empty(); ++y) {
      int changed = 0;
      int seen = 0;
      for (int px = left + 20; px < left + kMenuWidth - 20; px += 8) {
        const std::size_t i = static_cast<std::size_t>(y * kScreenWidth + px);
        const int gap = std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) +
                        std::abs(now[i].b - before[i].b);
        changed += gap > 30 ? 1 : 0;
        ++seen;
      }
      if (changed * 10 >= seen * 8) return y;
    }
    return -1;
  }
};

TEST_F(GmRoadGl, TheTesterPromptOpensTheMenuWhoseCharacterTabGivesGoldAndSetsTheLevel) {
  // Cora, whom the world makes its game master unless told another.
  login_account = std::string(dw::kDemoGameMaster);
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x, "gm_prompt");
  if (HasFatalFailure()) return;
  EXPECT_LE(top + kMenuHeight, kScreenHeight - 60) << "the menu reaches into the HUD: top " << top;
  // Every card shows its icon, the pointer resting below them.
  rest_at(x, left + kMenuWidth / 2, top + kMenuHeight - 10);
  for (int n = 0; n < kCardCount; ++n) {
    ASSERT_TRUE(qm::test::wait_until([&] { return card_icon_pixels(x, left, top, n) >= 20; }, 5s))
        << "card " << n << " shows no icon (" << card_icon_pixels(x, left, top, n) << " gold pixels)\n"
        << context();
  }
  keep_picture(x, "gm_tester_menu");

  // "+1M Gold", the left card of the third row.
  const int gold_x = left + kContentX + kCardWidth / 2;
  const int gold_y = top + kContentY + kCardPitch * kGoldCardRow + 20;
  rest_at(x, gold_x, gold_y);
  x.click(gold_x, gold_y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "tester 4"); }, 5s))
      << "the gold card sent nothing\n" << context();

  // The level field: 50, then Enter.
  const int field_x = left + kLevelFieldX;
  const int field_y = top + kLevelFieldY;
  rest_at(x, field_x, field_y);
  x.click(field_x, field_y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  // Her level is in the field: rubbed out a key a frame, as a hand does.
  for (int n = 0; n < 3; ++n) {
    x.press_chord({"BackSpace"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  ASSERT_TRUE(type_as_player(x, "50")) << context();
  x.press_chord({"Return"});
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "tester 7 50"); }, 5s))
      << "Enter in the level field did not set level 50\n" << context();
  keep_picture(x, "gm_level_set");

  // The slider: pressed near the track's left end, the knob dragged to the
  // track's middle (208 px: level 90) and let go; "Set level" sends it.
  const int track_x = left + kTrackX;
  const int track_y = top + kTrackY;
  ASSERT_TRUE(move_for_a_frame(x, track_x + 20, track_y)) << context();
  x.set_button(1, true);
  ASSERT_TRUE(move_for_a_frame(x, track_x + 21, track_y)) << context();
  for (const int along : {80, 150, 208}) ASSERT_TRUE(move_for_a_frame(x, track_x + along, track_y)) << context();
  x.set_button(1, false);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_level_dragged");
  ASSERT_TRUE(tap(x, left + kSetLevelX, top + kSetLevelY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "tester 7 90"); }, 5s))
      << "the dragged slider and \"Set level\" did not set level 90\n" << context();

  // The menu goes with a right click; the mute's card is next.
  x.click(left + kMenuWidth / 2, top + kMenuHeight - 20, 3);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(send_chat_line(x, "/dev mute 90")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 179, 107) >= 20; }, 5s))
      << "no mute card after \"/dev mute 90\"\n" << context();
  keep_picture(x, "gm_mute_card");
  rest_at(x, kOkX, kOkY);
  x.click(kOkX, kOkY);
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 179, 107) < 5; }, 3s))
      << "OK left the mute card up\n" << context();

  // Back in the menu she makes a sword: Create Items, "sword" in the
  // search, the first row, Create.
  ASSERT_TRUE(find_tester_prompt(x, px, py)) << "the prompt went\n" << context();
  rest_at(x, px, py);
  x.click(px, py);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  rest_at(x, left + kItemsTabX, top + kTabY);
  x.click(left + kItemsTabX, top + kTabY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  rest_at(x, left + kItemSearchX, top + kItemSearchY);
  x.click(left + kItemSearchX, top + kItemSearchY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(type_as_player(x, "sword")) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(settles(x, left + kItemSearchX, top + kItemSearchY, content_area(left, top))) << context();
  keep_picture(x, "gm_items_search");
  rest_at(x, left + kFirstItemRowX, top + kFirstItemRowY);
  x.click(left + kFirstItemRowX, top + kFirstItemRowY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(settles(x, left + kFirstItemRowX, top + kFirstItemRowY, content_area(left, top))) << context();
  keep_picture(x, "gm_items_picked");
  rest_at(x, left + kCreateButtonX, top + kCreateButtonY);
  x.click(left + kCreateButtonX, top + kCreateButtonY);
  const std::string created = "create " + std::to_string(kFirstSwordId) + " x1";
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, created); }, 5s))
      << "Create did not make the first sword (\"" << created << "\")\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_items_created");

  // The Players tab lists who is on; a click on Bram's row asks for his
  // inventory and warehouse, which the world fills from its one bag.
  rest_at(x, left + kPlayersTabX, top + kTabY);
  x.click(left + kPlayersTabX, top + kTabY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "list online"); }, 5s))
      << "the Players tab asked for no list\n" << context();
  // The list has come once its last row, Cora's, shows her name, light
  // letters on the list's dark fill.
  const int cora_name_y = top + kPlayerRowY - 13 + kPlayerRowPitch * kCoraRow + 2;
  const auto cora_listed = [&] {
    const std::vector<ScreenPixel> name = x.pixels(left + kContentX + 4, cora_name_y, 120, 12);
    return std::count_if(name.begin(), name.end(), [](const ScreenPixel& p) { return p.r + p.g + p.b > 360; }) > 8;
  };
  ASSERT_TRUE(qm::test::wait_until(cora_listed, 10s)) << "the Players tab listed no one\n" << context();
  const int bram_y = top + kPlayerRowY + kPlayerRowPitch * kBramRow;
  rest_at(x, left + kPlayerRowX, bram_y);
  x.click(left + kPlayerRowX, bram_y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "details 0 0"); }, 5s))
      << "a click on Bram's row asked for no inventory\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "details 1 0"); }, 5s))
      << "a click on Bram's row asked for no warehouse\n" << context();
  ASSERT_TRUE(settles(x, left + kPlayerRowX, bram_y, content_area(left, top))) << context();
  keep_picture(x, "gm_players_tab");

  // His inventory tab: the first cell shows the bag's first picture, colours
  // that neither the cell's near-black fill nor its brown edge have.
  rest_at(x, left + kInventoryTabX, top + kDetailTabY);
  x.click(left + kInventoryTabX, top + kDetailTabY);
  const auto picture_pixels = [&] {
    const std::vector<ScreenPixel> cell =
        x.pixels(left + kFirstCellX + 4, top + kFirstCellY + 4, kCellSize - 8, kCellSize - 8);
    return static_cast<int>(std::count_if(cell.begin(), cell.end(), [](const ScreenPixel& p) {
      return p.r + p.g + p.b >= 120 && !near(p, 84, 70, 46, 20);
    }));
  };
  ASSERT_TRUE(qm::test::wait_until([&] { return picture_pixels() >= 40; }, 5s))
      << "the inventory grid's first cell shows no picture\n" << context();
  keep_picture(x, "gm_players_inventory");

  // A click on the cell opens its shield popup; the popup's Shield sends the
  // shield action.
  const int cell_x = left + kFirstCellX + kCellSize / 2;
  const int cell_y = top + kFirstCellY + kCellSize / 2;
  // The popup, 190 x 104, stands 40 px right of the cell, level with it.
  const Area popup{left + kFirstCellX + 40 + 10, top + kFirstCellY + 10, 170, 84};
  rest_at(x, cell_x, cell_y);
  const std::vector<ScreenPixel> before_popup = shot_of(x, popup);
  x.click(cell_x, cell_y);
  ASSERT_TRUE(changes_and_settles(x, cell_x, cell_y, popup, before_popup)) << "no shield popup\n" << context();
  keep_picture(x, "gm_players_shield_popup");
  rest_at(x, left + kShieldButtonX, top + kShieldButtonY);
  x.click(left + kShieldButtonX, top + kShieldButtonY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "action 13"); }, 5s))
      << "the popup's Shield sent no shield action\n" << context();
  EXPECT_FALSE(record_has(dw::kGmStage, "action 13 refused")) << context();

  // Her own row's Points and Pets tabs, then Moderation: the player's screen
  // of the mute shows the card she would get, and a click closes it.
  const int cora_y = top + kPlayerRowY + kPlayerRowPitch * kCoraRow;
  rest_at(x, left + kPlayerRowX, cora_y);
  x.click(left + kPlayerRowX, cora_y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  rest_at(x, left + kPointsTabX, top + kDetailTabY);
  x.click(left + kPointsTabX, top + kDetailTabY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_players_points");
  rest_at(x, left + kPetsTabX, top + kDetailTabY);
  x.click(left + kPetsTabX, top + kDetailTabY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "pets 0"); }, 5s))
      << "the Pets tab asked for no pets\n" << context();
  ASSERT_TRUE(settles(x, left + kPetsTabX, top + kDetailTabY, content_area(left, top))) << context();
  keep_picture(x, "gm_players_pets");
  rest_at(x, left + kModerationTabX, top + kDetailTabY);
  x.click(left + kModerationTabX, top + kDetailTabY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  rest_at(x, left + kFiveMinutesX, top + kMutePresetY);
  x.click(left + kFiveMinutesX, top + kMutePresetY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_players_moderation");
  rest_at(x, left + kMuteScreenX, top + kMuteButtonY);
  x.click(left + kMuteScreenX, top + kMuteButtonY);
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 179, 107) >= 20; }, 5s))
      << "the mute's player's screen showed no card\n" << context();
  keep_picture(x, "gm_mute_preview");
  rest_at(x, kOkX, kOkY);
  x.click(kOkX, kOkY);
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 179, 107) < 5; }, 3s))
      << "a click left the preview up\n" << context();

  // Mute for 5 minutes: the server mutes her and the card comes over the
  // world until its OK.
  rest_at(x, left + kMuteButtonX, top + kMuteButtonY);
  x.click(left + kMuteButtonX, top + kMuteButtonY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "action 11"); }, 5s))
      << "Mute for 5 minutes sent no mute\n" << context();
  EXPECT_FALSE(record_has(dw::kGmStage, "action 11 refused")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 179, 107) >= 20; }, 5s))
      << "no mute card after the tab's mute\n" << context();
  keep_picture(x, "gm_players_mute_card");
  rest_at(x, kOkX, kOkY);
  x.click(kOkX, kOkY);
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 179, 107) < 5; }, 3s))
      << "OK left the tab's mute card up\n" << context();

  // The Map tab shows her map as the server describes it.
  rest_at(x, left + kMapTabX, top + kTabY);
  x.click(left + kMapTabX, top + kTabY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 50 huntzone1"); }, 5s))
      << "the Map tab asked for no map\n" << context();
  ASSERT_TRUE(map_shown(x, left, top, left + kMapTabX, top + kTabY)) << "the canvas never showed the map\n"
                                                                      << context();
  keep_picture(x, "gm_map_tab");
  // The Blocked chip lays the client's own blocked tiles in red over the
  // picture: the trees and houses of the demo map.
  const int red_before = canvas_pixels(x, left, top, reddish);
  rest_at(x, left + kBlockedChipX, top + kShowRowY);
  x.click(left + kBlockedChipX, top + kShowRowY);
  ASSERT_TRUE(qm::test::wait_until([&] { return canvas_pixels(x, left, top, reddish) >= red_before + 400; }, 3s))
      << "no red blocked tiles on the canvas (" << red_before << " before)\n" << context();
  keep_picture(x, "gm_map_blocked");
  // The Safe chip asks for the safe zone and shows it in blue.
  const int blue_before = canvas_pixels(x, left, top, bluish);
  rest_at(x, left + kSafeChipX, top + kShowRowY);
  x.click(left + kSafeChipX, top + kShowRowY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 57 safe huntzone1"); }, 5s))
      << "the Safe layer asked for no safe zone\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return canvas_pixels(x, left, top, bluish) >= blue_before + 400; }, 3s))
      << "no safe zone on the canvas (" << blue_before << " blue before)\n" << context();
  keep_picture(x, "gm_map_safe");

  // Last: the Server tab closes the login after a custom 5 s.
  rest_at(x, left + kServerTabX, top + kTabY);
  x.click(left + kServerTabX, top + kTabY);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "server 0"); }, 5s))
      << "the Server tab asked nothing\n" << context();
  ASSERT_TRUE(settles(x, left + kServerTabX, top + kTabY, content_area(left, top))) << context();
  keep_picture(x, "gm_server_tab");

  rest_at(x, left + kCustomChipX, top + kChipY);
  x.click(left + kCustomChipX, top + kChipY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  rest_at(x, left + kCustomFieldX, top + kChipY);
  x.click(left + kCustomFieldX, top + kChipY);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  // The field holds 45: rubbed out, then 5.
  for (int n = 0; n < 2; ++n) {
    x.press_chord({"BackSpace"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  ASSERT_TRUE(type_as_player(x, "5")) << context();
  // Close asks for a second click.
  const int close_x = left + kCloseButtonX;
  const int close_y = top + kCloseButtonY;
  rest_at(x, close_x, close_y);
  x.click(close_x, close_y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_FALSE(record_has(dw::kGmStage, "server 1")) << "one click closed the login";
  keep_picture(x, "gm_close_armed");
  x.click(close_x, close_y);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "server 1 5"); }, 30s))
      << "the second click did not close the login in 5 s\n" << context();
  // The bar stands from the countdown's first announcement until the card
  // takes its place; a busy machine draws it a little late.
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "server closing "); }, 30s))
      << "the server announced no countdown\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return red_bar_pixels(x) >= 20; }, 30s))
      << "no red countdown bar at the top\n" << context();
  keep_picture(x, "gm_closing_banner");
  // The countdown ends as the server counts it, and only then does the card
  // come: the wait follows the world's record, then the card's drawing.
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "server closed"); }, 60s))
      << "the server's countdown never ended\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return card_line_pixels(x, 255, 154, 138) >= 20; }, 60s))
      << "no server-closed card after the countdown\n" << context();
  keep_picture(x, "gm_server_closed");
  // The game master stays in the closed world: the server keeps her link,
  // and the card stays for the frames that follow (the client reads its
  // socket every frame), with no connection-lost screen over it.
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_GE(card_line_pixels(x, 255, 154, 138), 20) << "the closed card went\n" << context();
  EXPECT_FALSE(record_has(dw::kGmStage, "link ended")) << "the server ended the game master's link\n" << context();
  EXPECT_EQ(client_log().find("ConnectionLost"), std::string::npos) << "the client lost its link\n" << context();
  keep_picture(x, "gm_server_closed_later");
}

// The NPCs tab: it opens on Demon, its portrait in the header; she finds
// the Slime by its name, gives it 55 HP on the Core grid, and "Apply live"
// sends the change the server takes.
TEST_F(GmRoadGl, TheNpcsTabOpensOnDemonAndAppliesANewHpToTheSlime) {
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;
  keep_picture(x, "gm_npcs_menu");

  // The tab asks for the catalogue, and the tab's own pick asks for Demon.
  ASSERT_TRUE(tap(x, left + kNpcsTabX, top + kTabY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_npcs_tab");
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "npc 29"); }, 5s))
      << "the NPCs tab asked for no NPC types\n" << context();
  const std::string demon = "npc 31 " + std::to_string(kDemonType);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, demon); }, 5s))
      << "the tab did not pick Demon (\"" << demon << "\")\n" << context();
  // Demon's portrait: colours the header's near-black box does not have.
  const auto portrait_pixels = [&] {
    const std::vector<ScreenPixel> box =
        x.pixels(left + kNpcPortraitX, top + kNpcPortraitY, kNpcPortraitSide, kNpcPortraitSide);
    return static_cast<int>(
        std::count_if(box.begin(), box.end(), [](const ScreenPixel& p) { return p.r + p.g + p.b >= 150; }));
  };
  EXPECT_TRUE(qm::test::wait_until([&] { return portrait_pixels() >= 60; }, 5s))
      << "no portrait of Demon in the header (" << portrait_pixels() << " coloured pixels)\n" << context();
  keep_picture(x, "gm_npcs_demon");

  // "slime" in the search leaves its row alone at the top of the list.
  ASSERT_TRUE(tap(x, left + kNpcSearchX, top + kNpcSearchY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(type_as_player(x, "slime")) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  // The header right of the portrait: the name and its tags.
  const Area header{left + kNpcPortraitX + kNpcPortraitSide + 8, top + kNpcPortraitY, 240, kNpcPortraitSide};
  const std::vector<ScreenPixel> demon_header = shot_of(x, header);
  ASSERT_TRUE(tap(x, left + kFirstNpcRowX, top + kFirstNpcRowY)) << context();
  const std::string slime = "npc 31 " + std::to_string(kSlimeType);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, slime); }, 5s))
      << "a click on the Slime's row asked for no detail (\"" << slime << "\")\n" << context();
  // The Slime's detail has come once its name and tags stand where Demon's
  // were.
  ASSERT_TRUE(qm::test::wait_until([&] { return strong_changes(demon_header, shot_of(x, header)) >= 40; }, 10s))
      << "the Slime's name never replaced Demon's\n" << context();
  ASSERT_TRUE(settles(x, left + kFirstNpcRowX, top + kFirstNpcRowY, content_area(left, top))) << context();
  keep_picture(x, "gm_npcs_slime");

  // Its HP input holds 40: rubbed out a key a frame, then 55, then Apply live.
  ASSERT_TRUE(tap(x, left + kHpInputX, top + kHpInputY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  for (int n = 0; n < 4; ++n) {
    x.press_chord({"BackSpace"});
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  ASSERT_TRUE(type_as_player(x, "55")) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_npcs_hp_typed");
  ASSERT_TRUE(tap(x, left + kApplyLiveX, top + kApplyLiveY)) << context();
  const std::string applied = "npc 33 " + std::to_string(kSlimeType) + " field " + std::to_string(dw::kFieldHp) + " = 55";
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, applied); }, 5s))
      << "Apply live sent no HP change (\"" << applied << "\")\n" << context();
  EXPECT_FALSE(record_has(dw::kGmStage, applied + " refused")) << context();
  ASSERT_TRUE(settles(x, left + kApplyLiveX, top + kApplyLiveY, content_area(left, top))) << context();
  keep_picture(x, "gm_npcs_applied");
}

// The Teleport tab lists the server's maps; with X 30 and Y 30 typed, a
// click on the demo map's row takes her to that tile, which the client then
// walks from; the row's star keeps the map in the game folder's file.
TEST_F(GmRoadGl, TheTeleportTabTakesHerToTheTypedTileOfTheDemoMapAndItsStarIsKept) {
  server_options = {"--game-master", kAccount};
  write_walking_settings();
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;

  const int teleport_x = tab_x(x, left, top, kTeleportTab, kTeleportTabX);
  ASSERT_TRUE(tap(x, teleport_x, top + kTabY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map list 5 maps"); }, 5s))
      << "the Teleport tab at " << teleport_x << " asked for no map list\n" << context();
  // The list has come once "Loading maps..." has left its first row.
  ASSERT_TRUE(qm::test::wait_until(
      [&] { return x.count_colour(left + kContentX, top + kMapRowY - 10, 200, 20, kLoadingGrey, 3) < 4; }, 10s))
      << "the map list never came\n" << context();
  ASSERT_TRUE(settles(x, teleport_x, top + kTabY, content_area(left, top))) << context();
  keep_picture(x, "gm_teleport_tab");

  for (const int field_x : {kTeleportXFieldX, kTeleportYFieldX}) {
    ASSERT_TRUE(tap(x, left + field_x, top + kTeleportFieldY)) << context();
    ASSERT_TRUE(wait_for_frame(x)) << context();
    ASSERT_TRUE(type_as_player(x, "30")) << context();
    ASSERT_TRUE(wait_for_frame(x)) << context();
  }
  keep_picture(x, "gm_teleport_typed");
  const int entered_before = record_count(dw::stage::kMapEnter);
  ASSERT_TRUE(tap(x, left + kMapNameX, top + kMapRowY)) << context();
  const std::string asked = "tester 11 " + std::string(dw::kDemoMapKey) + " 30 30";
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, asked); }, 5s))
      << "a click on the demo map's row sent no teleport (\"" << asked << "\")\n" << context();
  EXPECT_FALSE(record_has(dw::kGmStage, asked + " refused")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::stage::kMapEnter) > entered_before; }, 5s))
      << context();
  // The demo map's first NPC stands on 30,30: she lands on the nearest open tile.
  dw::Tile landing = kTeleportTile;
  for (const std::string& line : record()) {
    const std::size_t at = line.find(asked + " lands ");
    if (!line_is(line, dw::kGmStage) || at == std::string::npos) continue;
    std::istringstream(line.substr(at + asked.size() + 7)) >> landing.x >> landing.y;
  }
  EXPECT_LE(std::max(std::abs(landing.x - kTeleportTile.x), std::abs(landing.y - kTeleportTile.y)), 1);
  const std::string landed = std::to_string(landing.x) + " " + std::to_string(landing.y);
  EXPECT_TRUE(record_has(dw::stage::kMapEnter, std::string(dw::kDemoMapKey) + " " + landed)) << context();

  // The star: the favourite goes to the file in the game folder.
  const std::filesystem::path file = game_folder / "tester_menu.txt";
  const auto file_holds = [&](const std::string& line) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return ("\n" + text.str()).find("\n" + line + "\n") != std::string::npos;
  };
  ASSERT_TRUE(tap(x, left + kStarX, top + kMapRowY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return file_holds("fav=" + std::string(dw::kDemoMapKey)); }, 5s))
      << "the star wrote no favourite to " << file << "\n" << context();
  EXPECT_TRUE(file_holds("recent=" + std::string(dw::kDemoMapKey))) << "the teleport is the recent map";
  keep_picture(x, "gm_teleport_starred");

  // The menu goes; the view is centred on her new tile, and the client's
  // next step starts from it: the first open tile beside the landing.
  ASSERT_TRUE(close_menu(x, left, top)) << "the menu stayed\n" << context();
  keep_picture(x, "gm_teleport_arrived");
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  struct Step {
    const char* key;
    int dx;
    int dy;
  };
  const Step* step = nullptr;
  static constexpr Step kSteps[] = {{"d", 1, 0}, {"s", 0, 1}, {"a", -1, 0}, {"w", 0, -1}};
  for (const Step& s : kSteps) {
    if (step == nullptr && map.walkable(landing.x + s.dx, landing.y + s.dy)) step = &s;
  }
  ASSERT_NE(step, nullptr) << "no open tile beside " << landed;
  const auto tries = [&] { return record_count(dw::stage::kWalk) + record_count(dw::stage::kWalkRefused); };
  const int before = tries();
  ASSERT_TRUE(x.hold_keys_until({step->key}, [&] { return tries() > before; }, 4s))
      << "the client took no step after the teleport\n" << context();
  const std::string next = std::to_string(landing.x + step->dx) + " " + std::to_string(landing.y + step->dy);
  EXPECT_TRUE(record_has(dw::stage::kWalk, next) || record_has(dw::stage::kWalkRefused, next))
      << "the client's step did not start from " << landed << " (\"" << next << "\")\n" << context();
}

// The Map tab's Tiles section: a stroke over the three tiles east of her
// blocks them for her client and the world, so she cannot step there, and
// Undo frees them again.
TEST_F(GmRoadGl, TheTilesSectionBlocksTheTilesEastOfHerUntilUndo) {
  server_options = {"--game-master", kAccount};
  write_walking_settings();
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;
  const dw::Tile her = demo_map_tile();
  ASSERT_GE(her.x, 0) << "she entered no demo map\n" << context();
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  for (int k = 1; k <= 3; ++k) ASSERT_TRUE(map.walkable(her.x + k, her.y)) << "tile " << k << " east of her";

  open_map_tab(x, left, top);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tap(x, section_x(x, left, top, kTilesSection, kTilesSectionFallbackX), top + kContentY + 8)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_map_tiles");

  // The stroke, with the rectangle so its three tiles leave in one batch:
  // pressed on the first tile east of her, dragged over the next two a
  // frame at a time, let go.
  ASSERT_TRUE(tap(x, left + kRectangleChipX, top + kToolRowY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const int row_y = top + kCanvasY + canvas_axis(her.y, her.y);
  const auto tile_x = [&](int k) { return left + kCanvasX + canvas_axis(her.x + k, her.x); };
  ASSERT_TRUE(move_for_a_frame(x, tile_x(1), row_y)) << context();
  // A frame sees the button down on the first tile (the pointer moved one
  // pixel within it, so the frame shows), then one on each of the others.
  x.set_button(1, true);
  ASSERT_TRUE(move_for_a_frame(x, tile_x(1) + 1, row_y)) << context();
  for (int k = 2; k <= 3; ++k) ASSERT_TRUE(move_for_a_frame(x, tile_x(k), row_y)) << context();
  x.set_button(1, false);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 53 3"); }, 5s))
      << "the stroke at " << tile_x(1) << ".." << tile_x(3) << "," << row_y << " sent no three tiles\n" << context();
  ASSERT_TRUE(settles(x, tile_x(3), row_y, {left + kCanvasX, top + kCanvasY, kCanvasSide, kCanvasSide})) << context();
  keep_picture(x, "gm_map_painted");

  // The menu goes. Her client knows the tiles are blocked and takes no step
  // onto them (the world, asked anyway, refuses it: the client-in-world
  // test shows that); the same key walks there once Undo has freed them.
  const std::string east = std::to_string(her.x + 1) + " " + std::to_string(her.y);
  ASSERT_TRUE(close_menu(x, left, top)) << "the menu stayed\n" << context();
  EXPECT_FALSE(x.hold_keys_until({"d"}, [&] { return record_has(dw::stage::kWalk, east); }, 1500ms))
      << "she stepped onto the painted tile " << east << "\n" << context();
  keep_picture(x, "gm_map_kept_out");

  // Back in the menu, still on the Tiles section: Undo frees the three.
  ASSERT_TRUE(find_tester_prompt(x, px, py)) << "the prompt went\n" << context();
  const std::vector<ScreenPixel> world = shot_of(x, menu_area(left, top));
  ASSERT_TRUE(tap(x, px, py)) << context();
  ASSERT_TRUE(changes_and_settles(x, px, py, menu_area(left, top), world))
      << "the prompt opened no menu\n" << context();
  keep_picture(x, "gm_map_undo");
  const int batches = record_count(dw::kGmStage);
  ASSERT_TRUE(tap(x, left + kUndoX, top + kUndoY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_count(dw::kGmStage) > batches && record_has(dw::kGmStage, "map 53 3 tiles freed"); }, 5s))
      << "Undo at " << kUndoX << "," << kUndoY << " freed nothing\n" << context();
  x.click(left + kMenuWidth / 2, top + kMenuHeight - 20, 3);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(x.hold_keys_until({"d"}, [&] { return record_has(dw::stage::kWalk, east); }, 4s))
      << "the freed tile " << east << " still refuses her\n" << context();
  keep_picture(x, "gm_map_walked");
}

// The Map tab's Spots section: "+ New spot", the Slime from its monster
// choice, a rectangle dragged south-east of her as its zone, and "Save ·
// respawn" makes a slime stand there in the world.
TEST_F(GmRoadGl, ANewSlimeSpotDrawnBesideHerPutsASlimeInTheWorld) {
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;
  const dw::Tile her = demo_map_tile();
  ASSERT_GE(her.x, 0) << "she entered no demo map\n" << context();

  open_map_tab(x, left, top);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tap(x, left + kNewSpotX, top + kNewSpotY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_spot_new");

  // The monster choice lists the world's monsters by name without the town's
  // people; the new spot starts on the first of them. Its list shows ten
  // rows and scrolls two a notch of the wheel.
  std::vector<dw::EditorMonster> listed;
  for (const dw::EditorMonster& m : dw::editor_monsters()) {
    if (!map_editor::is_service_monster(m.name)) listed.push_back(m);
  }
  std::stable_sort(listed.begin(), listed.end(),
                   [](const dw::EditorMonster& a, const dw::EditorMonster& b) { return a.name < b.name; });
  const auto slime = std::find_if(listed.begin(), listed.end(), [](const dw::EditorMonster& m) { return m.name == "Slime"; });
  ASSERT_NE(slime, listed.end());
  const int slime_at = static_cast<int>(slime - listed.begin());
  const int shown = std::min<int>(static_cast<int>(listed.size()), kDropdownRows);
  ASSERT_TRUE(tap(x, left + kMonsterBoxX, top + kMonsterBoxY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  int first = 0;
  // A notch at a time with the pointer resting on the list, a frame after each.
  const int wheel_x = left + kMonsterBoxX;
  const int wheel_y = top + kMonsterListY + 20;
  while (slime_at >= first + shown) {
    ASSERT_TRUE(move_for_a_frame(x, wheel_x, wheel_y)) << context();
    x.click(wheel_x, wheel_y, 5);
    ASSERT_TRUE(move_for_a_frame(x, wheel_x + 1, wheel_y)) << context();
    first = std::min(first + 2, static_cast<int>(listed.size()) - shown);
  }
  ASSERT_TRUE(tap(x, left + kMonsterBoxX, top + kMonsterListY + kDropdownRow * (slime_at - first) + 7)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_spot_slime_picked");

  // Its zone: from two tiles south-east of her to four east and three south.
  const auto canvas_at = [&](int dx, int dy) {
    return std::pair{left + kCanvasX + canvas_axis(her.x + dx, her.x), top + kCanvasY + canvas_axis(her.y + dy, her.y)};
  };
  const auto [from_x, from_y] = canvas_at(2, 2);
  const auto [to_x, to_y] = canvas_at(4, 3);
  ASSERT_TRUE(move_for_a_frame(x, from_x, from_y)) << context();
  x.set_button(1, true);
  ASSERT_TRUE(move_for_a_frame(x, from_x + 1, from_y)) << context();
  ASSERT_TRUE(move_for_a_frame(x, to_x, to_y)) << context();
  x.set_button(1, false);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_spot_zone");

  ASSERT_TRUE(tap(x, left + kSaveSpotX, top + kSaveSpotY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "monster Slime at"); }, 5s))
      << "no Slime stands in the new spot\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 52 save spot new"); }, 5s))
      << "Save at " << kSaveSpotX << "," << kSaveSpotY << " saved no new spot\n" << context();
  EXPECT_FALSE(record_has(dw::kGmStage, "map 52 save spot new refused")) << context();
  ASSERT_TRUE(settles(x, left + kSaveSpotX, top + kSaveSpotY, menu_area(left, top))) << context();
  keep_picture(x, "gm_spot_saved");
  ASSERT_TRUE(close_menu(x, left, top)) << "the menu stayed\n" << context();
  keep_picture(x, "gm_spot_slime");
}

// The Map tab's Access section: the "Event" reason, send-to-city as the map
// has it, "Close map" twice; the world sends her to the hall and the map
// closed card stands over the world with the event's reason. From the hall
// she picks the closed map, opens it and walks home through the gate.
TEST_F(GmRoadGl, ClosingHerMapForAnEventSendsHerToTheHallWithTheClosedCard) {
  server_options = {"--game-master", kAccount};
  write_walking_settings();
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;

  open_map_tab(x, left, top);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(tap(x, section_x(x, left, top, kAccessSection, kAccessSectionFallbackX), top + kContentY + 8))
      << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const std::vector<int> reasons = edged_middles(x, left + kPanelX, top + kReasonChipsY, kPanelWidth);
  ASSERT_EQ(reasons.size(), 4u) << "the reason chips at " << kReasonChipsY << " are not four\n" << context();
  ASSERT_TRUE(tap(x, reasons[1], top + kReasonChipsY + 7)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_access_event");

  // "Close map" asks once more; the second click closes.
  ASSERT_TRUE(tap(x, left + kCloseMapX, top + kCloseMapY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_FALSE(record_has(dw::kGmStage, "map 55 close")) << "one click closed the map";
  // The closed card, 186 px high, stands lifted 30 px in the middle.
  const Area card{kScreenWidth / 2 - 100, (kScreenHeight - 186) / 2 - 30 + 20, 200, 140};
  const std::vector<ScreenPixel> before_card = shot_of(x, card);
  ASSERT_TRUE(tap(x, left + kCloseMapX, top + kCloseMapY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 55 close huntzone1"); }, 5s))
      << "the second click on Close map at " << kCloseMapX << "," << kCloseMapY << " closed nothing\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map closed card huntzone1 sent to city"); }, 5s))
      << "the world sent no closed card\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kMapEnter, "cityhall_1"); }, 5s))
      << "she was not sent to the hall\n" << context();
  ASSERT_TRUE(changes_and_settles(x, left + kCloseMapX, top + kCloseMapY, card, before_card))
      << "no closed card in the hall\n" << context();
  keep_picture(x, "gm_map_closed_card");

  // OK takes the card down. In the hall the editor shows the hall; the
  // Access panel's map list, open maps first, holds the closed one last,
  // and "Open map", where "Close map" stood, opens it again.
  const auto lines_with = [&](std::string_view detail, std::string_view stage = dw::kGmStage) {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, stage, detail) ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(tap(x, kScreenWidth / 2, kClosedCardOkY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 50 cityhall_1"); }, 5s))
      << "the editor asked for no snapshot of the hall\n" << context();
  ASSERT_TRUE(map_shown(x, left, top, kScreenWidth / 2, kClosedCardOkY)) << "the canvas never showed the hall\n"
                                                                         << context();
  const int asked = lines_with("map 50 huntzone1");
  ASSERT_TRUE(tap(x, left + kAccessMapBoxX, top + kAccessMapBoxY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_access_map_list");
  ASSERT_TRUE(tap(x, left + kAccessMapBoxX, top + kAccessMapRowY(2))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return lines_with("map 50 huntzone1") > asked; }, 5s))
      << "the third row of the map list at " << kAccessMapRowY(2) << " picked no huntzone1\n" << context();
  ASSERT_TRUE(map_shown(x, left, top, left + kAccessMapBoxX, top + kAccessMapRowY(2)))
      << "the canvas never showed the closed map\n" << context();
  keep_picture(x, "gm_access_closed_map");
  ASSERT_TRUE(tap(x, left + kCloseMapX, top + kCloseMapY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "map 55 open huntzone1"); }, 5s))
      << "Open map at " << kCloseMapX << "," << kCloseMapY << " opened nothing\n" << context();
  ASSERT_TRUE(settles(x, left + kCloseMapX, top + kCloseMapY, menu_area(left, top))) << context();
  keep_picture(x, "gm_access_opened");

  // The hall's gate, three steps west, takes her home.
  ASSERT_TRUE(close_menu(x, left, top)) << "the menu stayed\n" << context();
  // The world's top left, away from her figure, and what the hall shows there.
  const Area view{0, 0, 360, 260};
  const std::vector<ScreenPixel> hall = shot_of(x, view);
  const std::string home = std::string(dw::kDemoMapKey) + " ";
  const int entered = lines_with(home, dw::stage::kMapEnter);
  ASSERT_TRUE(x.hold_keys_until({"a"}, [&] { return lines_with(home, dw::stage::kMapEnter) > entered; }, 6s))
      << "the hall's gate took her nowhere\n" << context();
  ASSERT_TRUE(changes_and_settles(x, kParkA.x, kParkA.y, view, hall)) << "the demo map never showed\n" << context();
  keep_picture(x, "gm_access_home");
}

// A middle click on the shop keeper opens the NPC editor on him: the world
// answers his snapshot and the window shows his name; "Prev" steps to the
// Slime, whose "Drops" opens its drop table.
TEST_F(GmRoadGl, AMiddleClickOnTheShopKeeperOpensHisEditorAndItsDropTable) {
  server_options = {"--game-master", kAccount};
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* keeper = npc_of(npcs, kShopKeeperKind);
  ASSERT_NE(keeper, nullptr) << "no shop keeper beside the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  const int kx = kPlayerScreenX + (keeper->tile.x - start.x) * kTile;
  const int ky = kPlayerScreenY + (keeper->tile.y - start.y) * kTile;
  rest_at(x, kx, ky);
  x.click(kx, ky, 2);
  const std::string snapshot = "npc live " + std::to_string(keeper->object_id - kFirstNpcObject) + " " +
                               dw::kDemoNpcKinds[kShopKeeperKind].table_name;
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, snapshot); }, 5s))
      << "the middle click at " << kx << "," << ky << " asked for no snapshot (\"" << snapshot << "\")\n"
      << context();
  // The editor's name line in gold once the snapshot has come, the whole
  // window standing still.
  const Area editor{kNpcEditorX, kNpcEditorY, kScreenWidth - kNpcEditorX, 360};
  const Area name_line{kNpcEditorX + 72, kNpcEditorY + 28, 120, 14};
  rest_at(x, 20, 300);
  qm::test::wait_until(
      [&] { return x.count_colour(name_line.x, name_line.y, name_line.w, name_line.h, kAdminGold, 20) > 8; }, 10s);
  ASSERT_TRUE(settles(x, 20, 300, editor)) << context();
  keep_picture(x, "gm_npc_editor");
  const Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  EXPECT_GT(shot.count(kNpcEditorX + 72, kNpcEditorY + 28, 120, 14, kAdminGold, 20), 8)
      << "no name in gold on the editor's first line\n" << context();

  // The shop keeper drops nothing; "Prev" steps to the Slime before him,
  // whose "Drops" shows the Slime's table.
  const int keeper_index = keeper->object_id - kFirstNpcObject;
  rest_at(x, kNpcEditorX + kPrevButtonX, kNpcEditorY + kAdminButtonY);
  const std::vector<ScreenPixel> keeper_name = shot_of(x, name_line);
  x.click(kNpcEditorX + kPrevButtonX, kNpcEditorY + kAdminButtonY);
  const std::string slime = "npc live " + std::to_string(keeper_index - 1) + " " + dw::kDemoNpcKinds[0].table_name;
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, slime); }, 5s))
      << "Prev stepped to no Slime (\"" << slime << "\")\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return shot_of(x, name_line) != keeper_name; }, 10s))
      << "the editor's name line still names the shop keeper\n" << context();
  ASSERT_TRUE(settles(x, kNpcEditorX + kPrevButtonX, kNpcEditorY + kAdminButtonY, editor)) << context();
  rest_at(x, kNpcEditorX + kDropsButtonX, kNpcEditorY + kAdminButtonY);
  // The drop table's window, 640 x 470, opens in the middle.
  const Area drop_table{(kScreenWidth - 640) / 2 + 20, (kScreenHeight - 470) / 2 + 40, 600, 300};
  const std::vector<ScreenPixel> before_table = shot_of(x, drop_table);
  x.click(kNpcEditorX + kDropsButtonX, kNpcEditorY + kAdminButtonY);
  const std::string page = "drops " + std::to_string(kSlimeDropTable) + " page 0";
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, page); }, 5s))
      << "Drops asked for no page of the Slime's table (\"" << page << "\")\n" << context();
  ASSERT_TRUE(changes_and_settles(x, 20, 580, drop_table, before_table)) << "no drop table window\n" << context();
  keep_picture(x, "gm_drop_table");
}

// The Create Items tab's "Item creator" opens the item creator, which
// searches as she types: "sword" lists the demo swords; the Knight Sword, with
// Create on its configure page, goes into the bag.
TEST_F(GmRoadGl, TheItemCreatorFindsTheSwordsAsSheTypesAndCreatesOne) {
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;
  rest_at(x, left + kItemsTabX, top + kTabY);
  x.click(left + kItemsTabX, top + kTabY);
  ASSERT_TRUE(settles(x, left + kItemsTabX, top + kTabY, content_area(left, top))) << context();
  ASSERT_TRUE(tap(x, left + kItemCreatorButtonX, top + kItemCreatorButtonY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "item search"); }, 5s))
      << "the Item creator button at " << kItemCreatorButtonX << "," << kItemCreatorButtonY
      << " opened no search\n" << context();
  const int searches = record_count(dw::kGmStage);
  ASSERT_TRUE(type_as_player(x, "sword")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "item search sword"); }, 5s))
      << "typing sent no search for \"sword\"\n" << context();
  EXPECT_LE(record_count(dw::kGmStage) - searches, 5) << "a search went out more often than the text changed";
  const Area creator{kCreatorX, kCreatorY, 536, 349};
  ASSERT_TRUE(settles(x, kCreatorX + 130, kCreatorY + 300, creator)) << context();
  keep_picture(x, "gm_item_creator_swords");

  // The Knight Sword, third of the three, is a weapon: its page offers the
  // weapon's stats.
  ASSERT_TRUE(tap(x, kCreatorX + 80, kCreatorY + 56 + 18 * kKnightSwordRow + 8)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(settles(x, kCreatorX + 80, kCreatorY + 56 + 18 * kKnightSwordRow + 8, creator)) << context();
  keep_picture(x, "gm_item_creator_configure");
  const int created = [&] {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, dw::kGmStage, "create ") ? 1 : 0;
    return n;
  }();
  ASSERT_TRUE(tap(x, kCreatorX + 22 + 50, kCreatorY + 272 + 9)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] {
    int n = 0;
    for (const std::string& line : record()) n += line_is(line, dw::kGmStage, "create ") ? 1 : 0;
    return n > created;
  }, 5s)) << "Create made no item\n" << context();
  ASSERT_TRUE(settles(x, kCreatorX + 22 + 50, kCreatorY + 272 + 9, creator)) << context();
  keep_picture(x, "gm_item_creator_created");
}

// The Bots tab opens on its settings page, whose create button reads
// "Create 10 bots in" the demo map's name with its first counts; a click
// creates ten there, and the list behind the top row's button shows them.
TEST_F(GmRoadGl, TheBotsTabCreatesTenBotsOnTheDemoMapAndListsThem) {
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  auto [px, py, top, left] = open_menu(x);
  if (HasFatalFailure()) return;

  const int bots_x = tab_x(x, left, top, kBotsTab, kBotsTabX);
  ASSERT_TRUE(tap(x, bots_x, top + kTabY)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, "bots 0 0"); }, 5s))
      << "the Bots tab at " << bots_x << " asked for no state\n" << context();
  const int page_top = bots_page_top(top);
  const Area page{left, page_top, kBotsPageWidth, kBotsPageHeight};
  ASSERT_TRUE(settles(x, bots_x, top + kTabY, page)) << context();
  keep_picture(x, "gm_bots_settings");

  ASSERT_TRUE(tap(x, left + kCreateBotsX, page_top + kCreateBotsY)) << context();
  const std::string created = "bots 3 " + std::string(dw::kDemoMapKey) + " 10";
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kGmStage, created); }, 5s))
      << "the create button at " << kCreateBotsY << " under " << page_top << " made no ten bots (\"" << created
      << "\")\n" << context();
  ASSERT_TRUE(settles(x, left + kCreateBotsX, page_top + kCreateBotsY, page)) << context();
  keep_picture(x, "gm_bots_created");

  ASSERT_TRUE(tap(x, left + kBotListButtonX, page_top + kBotListButtonY)) << context();
  const bool ten_rows = qm::test::wait_until([&] { return bot_rows_shown(x, left, page_top) == 10; }, 5s);
  keep_picture(x, "gm_bots_list");
  ASSERT_TRUE(ten_rows) << "the list shows " << bot_rows_shown(x, left, page_top) << " bots, not 10\n" << context();
  // The figures stand on the demo map: the menu goes and they are in view.
  ASSERT_TRUE(close_menu(x, left, page_top)) << "the menu stayed\n" << context();
  keep_picture(x, "gm_bots_in_world");
}

// Alba without the world's game-master switch (Cora holds it): a middle
// click on the shop keeper opens no NPC editor and asks the world for
// nothing, and the prompts above the HUD hold no "Tester" among them.
TEST_F(GmRoadGl, ForAPlayerWhoIsNoGameMasterNoGameMasterWindowOpens) {
  ASSERT_NE(login_account, dw::kDemoGameMaster) << "the road must play as someone the world makes no game master";
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const dw::NpcPlace* keeper = npc_of(npcs, kShopKeeperKind);
  ASSERT_NE(keeper, nullptr) << "no shop keeper beside the start";
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  const int kx = kPlayerScreenX + (keeper->tile.x - start.x) * kTile;
  const int ky = kPlayerScreenY + (keeper->tile.y - start.y) * kTile;
  rest_at(x, kx, ky);
  x.click(kx, ky, 2);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  rest_at(x, 20, 300);
  // Time for an editor to open had the click opened one: twenty frames.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
  keep_picture(x, "gm_not_a_game_master");
  EXPECT_FALSE(record_has(dw::kGmStage)) << "a game-master request reached the world\n" << context();
  const Shot shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
  EXPECT_LT(shot.count(kNpcEditorX, kNpcEditorY, 340, 24, {68, 184, 204}, 12), 8)
      << "the NPC editor's title stands where it opens\n" << context();

  // The prompts stack at the right above the HUD, one label a band of
  // yellow rows; "Tester" is by far the narrowest of their words.
  constexpr int kLeft = 560;
  constexpr int kTop = 380;
  constexpr int kWidth = kScreenWidth - kLeft;
  constexpr int kHeight = 180;
  constexpr int kNarrowestOtherPrompt = 80;
  int bands = 0;
  for (int tries = 0; tries < 20 && bands == 0; ++tries) {
    const std::vector<ScreenPixel> area = x.pixels(kLeft, kTop, kWidth, kHeight);
    bool in_band = false;
    int first = kWidth;
    int last = -1;
    for (int y = 0; y <= kHeight && !area.empty(); ++y) {
      int n = 0;
      for (int px = 0; y < kHeight && px < kWidth; ++px) {
        if (!prompt_yellow(area[static_cast<std::size_t>(y * kWidth + px)])) continue;
        ++n;
        first = std::min(first, px);
        last = std::max(last, px);
      }
      if (n >= 3 && !in_band) in_band = true;
      if (n < 3 && in_band) {
        in_band = false;
        ++bands;
        EXPECT_GT(last - first, kNarrowestOtherPrompt)
            << "a prompt " << (last - first) << " px wide at " << (kTop + y) << ", as narrow as \"Tester\"";
        first = kWidth;
        last = -1;
      }
    }
    // The prompts may be in the dark part of their blink.
    if (bands == 0) {
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(wait_for_frame(x)) << context();
    }
  }
  EXPECT_GT(bands, 0) << "no prompt above the HUD to tell by\n" << context();
}

}  // namespace
