// The whole road on one machine: the real client, started the Launcher's way,
// logs into the development server, enters the demo world (where the items
// beside the arrival tile show their pictures), steps one tile by a click,
// says one line, travels by a double click on the guide map, carries the
// spell it was taught from the spell book onto the hotbar (whose bars show
// their numbers), shows a bag item's tooltip, opens the enchanting window
// from the system menu and deposits its materials, logs out with Alt+F4 and
// closes its window. Input comes through XTest, as a player's would; the
// server's record and the client's log tell what happened.
#include <gtest/gtest.h>

#include <chrono>

#include <SFML/Graphics/Image.hpp>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/core/loading/sprite_loaders.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/items/item_texts.h"
#include "client/windows/magic/dialog_box_magic.h"
#include "client/windows/options/sys_menu_window.h"
#include "common/start_token.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tests/tools/dev_world/road_pictures.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/art_figures.h"
#include "tools/dev_world/art_mounts.h"
#include "tools/dev_world/drop_log_service.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/spanish_neighbour.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/bar_art.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/guild_service.h"
#include "tools/dev_world/quest_giver_service.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/crusade_post_service.h"
#include "tools/dev_world/trap_service.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using qm::test::ScreenPixel;
using dw::live::kScreenHeight;
using dw::live::kScreenWidth;
using dw::live::near;
using dw::live::save_window_picture;
using dw::live::Shot;
using dw::live::kParkA;
using dw::live::kParkB;
using dw::live::kWindowTitle;
using dw::live::line_is;
using dw::live::lines_of;
using dw::live::read_file;
using dw::live::same_text_shown;
using dw::live::Spot;

constexpr std::uint32_t kSeed = 7;
constexpr const char* kAccount = "alba";
// Typed into the chat as a global line.
constexpr const char* kChatLine = "!hello road";
// The trade window's corner: centred on the 800 x 600 screen.
constexpr int kTradeX = 120;
constexpr int kTradeY = 100;
// The drop log's corner.
// The Traps window opens at its fixed place.
constexpr int kTrapWindowX = 190;
// The crusade button among the HUD's small buttons, shown once a duty is
// held, and the teleport tab of the commander's post.
constexpr int kCrusadeButtonX = 641;
constexpr int kCrusadeButtonY = 560;
constexpr int kCommanderTeleportTabX = 142;
constexpr int kCommanderTeleportTabY = 71;
// The soldier's post at (20, 20): its second of two tabs, clear of the war's
// banner, and the "Teleport now" button of that tab.
constexpr int kSoldierTeleportTabX = 205;
constexpr int kSoldierTeleportTabY = 71;
constexpr int kSoldierTeleportNowX = 20 + 15 + 75;
constexpr int kSoldierTeleportNowY = 20 + 382 + 12;
// Both posts draw their HELP button (78 x 24) at (239, 382) of the window.
constexpr int kPostHelpX = 20 + 239;
constexpr int kPostHelpY = 20 + 382;
// The duty chooser stands centred in front: its HELP button (60 x 20) at
// (446, 306).
constexpr int kChooserHelpX = dw::live::kSoldierCardX - 75 - 21 + 446;
constexpr int kChooserHelpY = dw::live::kDutyCardY - 85 - 80 + 306;
// The Continue button of the war's result, centred under its rows.
constexpr int kWarResultButtonX = 345;
constexpr int kWarResultButtonY = 380;
constexpr int kWarResultButtonW = 110;
constexpr int kWarResultButtonH = 18;
// The quest giver's menu, opened at the corner when no giver was clicked:
// its first band, "Accept Quest"; then its list, centred, with the first
// quest's row and the Accept and Close buttons under the quest.
constexpr int kQuestMenuAcceptX = 55;
constexpr int kQuestMenuAcceptY = 14 + 8 + 7;
// The menu's entries are written in its blue, across its 110 x 15 bands.
const ScreenPixel kQuestMenuEntry{0, 120, 200};
constexpr int kQuestListX = (800 - 460 - 1) / 2;
constexpr int kQuestListY = (600 - 400 - 1) / 2;
constexpr int kQuestListRowX = kQuestListX + 12 + 79;
constexpr int kQuestListRowY = kQuestListY + 36 + 22;
constexpr int kQuestListAcceptX = kQuestListX + 182 + 65;
constexpr int kQuestListAcceptY = kQuestListY + 362 + 14;
constexpr int kQuestListCloseX = kQuestListX + 372;
constexpr int kQuestListCloseY = kQuestListY + 366;
constexpr int kQuestListButtonW = 70;
constexpr int kQuestListButtonH = 20;
// The quest window's OK, at the place the game gives the window.
constexpr int kQuestStatusOkX = 37 + 154;
constexpr int kQuestStatusOkY = 45 + 292;
constexpr int kQuestStatusOkW = 72;
constexpr int kQuestStatusOkH = 18;
constexpr int kTrapWindowY = 110;
constexpr int kDropLogX = 120;
constexpr int kDropLogY = 80;
constexpr const char* kGuildName = "Roadwardens";
// Typed on the guild's chat page; its length (with the guild mark the page
// puts before it) is no other line's.
constexpr const char* kGuildChatText = "Hold the road, wardens";
// The war challenge window's corner; it is drawn unscaled.
constexpr int kChallengeX = 250;
constexpr int kChallengeY = 180;
constexpr int kLightLevel = 1;
constexpr const char* kLightLevelLine = "la hora del mundo con el login: 1";
// The client's logical screen; the window is opened at exactly this size so
// window and logical coordinates agree.
// Where the camera puts the middle of the player's tile on that screen (the
// point a figure stands on; the tile's corner is half a tile up and left),
// and the pixels of one tile.
constexpr int kPlayerScreenX = 400;
constexpr int kPlayerScreenY = 304;
constexpr int kTile = 32;
// The world shows above the hotbar.
constexpr int kWorldBottom = kScreenHeight - dw::kBarHeight;
// Top edges of the login form's account and password boxes.
constexpr int kAccountEdgeX = 120;
constexpr int kAccountEdgeY = 228;
constexpr int kPasswordEdgeY = 257;

// The guide map in its full view: the window's corner and edge, one pixel
// per half tile of the 64-tile demo map, and its outline's colour.
constexpr int kGuideMapX = 671;
constexpr int kGuideMapY = 0;
constexpr int kGuideMapPixelsPerTile = 2;
constexpr int kGuideMapMargin = 30;
const ScreenPixel kGuideMapOutline{50, 50, 50};

// The hotbar slot the spell is carried to, and the point of the spell book's
// first row a player presses on (the book at its opening place).
constexpr int kSpellSlot = 4;
constexpr int kBookRowX = DialogBox_Magic::kLeft + 40;
constexpr int kBookRowY = DialogBox_Magic::kTop + DialogBox_Magic::kRowTop + DialogBox_Magic::kRowHeight / 2;
// The book's title in its header, left of the guide map: the title's colour
// shows nowhere else there.
constexpr int kBookTitleX = DialogBox_Magic::kLeft + 60;
constexpr int kBookTitleY = DialogBox_Magic::kTop;
constexpr int kBookTitleW = 110;
constexpr int kBookTitleH = 27;
const ScreenPixel kBookTitle{185, 179, 171};
// Texts are white or parchment; no art of the bar or the world is as light.
constexpr int kLightText = 180;
// Inside a bar's outline a number's smoothed edges count too: every channel
// of them is brighter than any fill's, whose darkest channel stays far below.
constexpr int kNumberLight = 120;
// Enough such pixels for a number of a few digits, however it is hinted.
constexpr int kNumberPixels = 12;
// Pixels of an item picture's own colour that show it is there: on the
// ground at full size, in a potion socket much smaller.
constexpr int kItemIconPixels = 40;
constexpr int kSocketIconPixels = 8;
// The WARRIOR card and the OK button of the class offer, on the character
// window at its default place (88 % of 360 x 493 from (16, 24)).
constexpr int kWarriorCardX = 16 + static_cast<int>(48 * 0.88);
constexpr int kWarriorCardY = 24 + static_cast<int>(142 * 0.88);
constexpr int kLevelUpOkX = 16 + static_cast<int>(287 * 0.88);
constexpr int kLevelUpOkY = 24 + static_cast<int>(474 * 0.88);
// The bag's default place and the shield's picture in it (its place in the
// development world's bag, the picture centred on it).
constexpr int kBagX = 540;
constexpr int kBagY = 210;
constexpr int kBagWidth = 225;
constexpr int kShieldX = kBagX + 32 + 58;
constexpr int kShieldY = kBagY + 44 + 4;
// The tooltip of the item under the mouse hangs this far below it: the top
// edge of its frame is a row of the frame's colour at least the compact
// box's smallest width long, and the compact look's hint draws its key in a
// box of its own outline colour.
constexpr int kTooltipDrop = 25;
constexpr int kTooltipMinWidth = 136;
const ScreenPixel kTooltipFrame{109, 86, 49};
const ScreenPixel kHintKeyOutline{90, 74, 48};
constexpr int kTooltipArea = 220;

// The system menu (320 x 360, centred) and its Enchanting entry; the
// enchanting bag at its first place (289, 0) and its "Deposit All" button
// below the 15 shard rows.
constexpr int kEnchantEntryX = (kScreenWidth - 320) / 2 + DialogBox_SysMenu::kStoreButtonX + 140;
constexpr int kEnchantEntryY = (kScreenHeight - 360) / 2 + DialogBox_SysMenu::kEnchantButtonY + 13;
constexpr int kDepositAllX = 289 + 179 + 70;
constexpr int kDepositAllY = 15 * 18 + 138 + 11;

ScreenPixel pixel_of(const dw::Rgb8& c) { return {c.r, c.g, c.b}; }

bool bright(const ScreenPixel& p) { return p.r + p.g > 300; }

// The login burn's backdrop: near black with a cold tinge from the logo's
// glow, unlike anything in the login painting's upper middle.
bool burn_backdrop(const ScreenPixel& p) { return p.r < 40 && p.g < 50 && p.b < 80 && p.b >= p.r; }

// The player's figure stands on its foot point in the middle of the screen:
// its tunic fills the body's box and its skin shows in the head's box above.
struct FigureSeen {
  int tunic = 0;
  int skin = 0;
  bool found() const {
    const dw::FigureBox body = dw::kFigureTorso;
    return tunic * 2 >= (body.right - body.left) * (body.bottom - body.top) && skin >= 6;
  }
};
FigureSeen figure_at_centre(const Shot& shot, const ScreenPixel& tunic, const ScreenPixel& skin) {
  const auto in_box = [&](const dw::FigureBox& box, const ScreenPixel& colour) {
    return shot.count(kPlayerScreenX + box.left, kPlayerScreenY + box.top, box.right - box.left,
                      box.bottom - box.top, colour, 2);
  };
  return {in_box(dw::kFigureTorso, tunic), in_box(dw::kFigureHead, skin)};
}

class RoadGl : public dw::live::RoadFixture {
 protected:
  std::unique_ptr<qm::test::SpawnedProcess> start_server() {
    return LiveClientTest::start_server({"--light-level", std::to_string(kLightLevel)});
  }

  // The war's result shows over the middle of the screen once a war ends;
  // as a player does, read its Continue button and press it.
  bool close_war_result(qm::test::XTestDriver& x) {
    const ScreenPixel button{53, 58, 60};
    const auto shown = [&] {
      return x.count_colour(kWarResultButtonX, kWarResultButtonY, kWarResultButtonW, kWarResultButtonH, button, 4) >
             kWarResultButtonW * kWarResultButtonH * 3 / 4;
    };
    if (!qm::test::wait_until(shown, 15s)) return false;
    if (!move_for_a_frame(x, kWarResultButtonX + kWarResultButtonW / 2, kWarResultButtonY + kWarResultButtonH / 2)) {
      return false;
    }
    x.click(kWarResultButtonX + kWarResultButtonW / 2, kWarResultButtonY + kWarResultButtonH / 2);
    const bool gone = qm::test::wait_until([&] { return !shown(); }, 5s);
    x.move_to(kParkA.x, kParkA.y);
    return gone;
  }
  // Two frames drawn with the pointer held at (px, py) (the first a pixel
  // aside, which is still no drag), so a press or a release there is read
  // where it happened; the arrow's outline tells the frame where a window's
  // colours may match the cursor's fill.
  bool two_frames_at(qm::test::XTestDriver& x, int px, int py) {
    for (const int at : {px + 1, px}) {
      x.move_to(at, py);
      if (!qm::test::wait_until([&] { return arrow_at(x, at, py); }, 10s)) return false;
    }
    return true;
  }
  // A skinned button drawn in the rectangle: most of it shows its face,
  // plain or lit (under the mouse), around its label.
  static bool button_shown(qm::test::XTestDriver& x, int left, int top, int width, int height) {
    const ScreenPixel face{53, 58, 60};
    const ScreenPixel lit_face{74, 78, 80};
    return x.count_colour(left, top, width, height, face, 4) + x.count_colour(left, top, width, height, lit_face, 4) >
           width * height / 2;
  }
  // The war notice's OK, its right half: the war's banner may still cover
  // the left one.
  static bool war_notice_shown(qm::test::XTestDriver& x) {
    return button_shown(x, dw::live::kWarNoticeOkX + 1, dw::live::kWarNoticeOkY - 9, 34, 18);
  }
  static bool duty_chooser_shown(qm::test::XTestDriver& x) {
    return button_shown(x, kChooserHelpX + 1, kChooserHelpY + 1, 58, 18);
  }
  static bool post_shown(qm::test::XTestDriver& x) { return button_shown(x, kPostHelpX + 1, kPostHelpY + 1, 76, 22); }
  // The war's notice taken with its OK, then the duty chooser's card at
  // card_x; true once the server holds the duty, its confirming notice was
  // taken with its OK and is gone.
  bool take_duty(qm::test::XTestDriver& x, int card_x, std::string_view duty) {
    const int ok_x = dw::live::kWarNoticeOkX;
    const int ok_y = dw::live::kWarNoticeOkY;
    if (!qm::test::wait_until([&] { return war_notice_shown(x); }, 10s)) {
      ADD_FAILURE() << "no war notice";
      return false;
    }
    if (!tap(x, ok_x, ok_y)) return false;
    if (!qm::test::wait_until([&] { return duty_chooser_shown(x); }, 10s)) {
      ADD_FAILURE() << "the notice's OK did not open the duty chooser";
      return false;
    }
    if (!tap(x, card_x, dw::live::kDutyCardY)) return false;
    if (!qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "duty " + std::string(duty)); }, 5s)) {
      ADD_FAILURE() << "the " << duty << " card never reached the server";
      return false;
    }
    if (!qm::test::wait_until([&] { return !duty_chooser_shown(x) && war_notice_shown(x); }, 10s)) {
      ADD_FAILURE() << "no confirming notice";
      return false;
    }
    if (!tap(x, ok_x, ok_y)) return false;
    if (!qm::test::wait_until([&] { return !war_notice_shown(x); }, 10s)) {
      ADD_FAILURE() << "the confirming notice stays";
      return false;
    }
    return true;
  }
  // The HUD's crusade button opens the post, unless it is open already.
  bool open_post(qm::test::XTestDriver& x) {
    if (post_shown(x)) return true;
    if (!move_for_a_frame(x, kCrusadeButtonX, kCrusadeButtonY)) return false;
    x.click(kCrusadeButtonX, kCrusadeButtonY);
    return qm::test::wait_until([&] { return post_shown(x); }, 5s);
  }
  // The record's development lines that name `what`.
  int dev_lines(std::string_view what) const {
    int n = 0;
    for (const std::string& line : record()) n += dw::live::line_is(line, dw::stage::kDev, what) ? 1 : 0;
    return n;
  }
};

TEST_F(RoadGl, LogsInWalksChatsAndLogsOut) {
  // The newcomer's road: the game's very first start, drawn as it is by
  // default.
  start_as_new_install();
  default_display = true;
  // A neighbour of the start tile the player may step on.
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  int step_x = 0;
  int step_y = 0;
  for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
    const dw::Tile target{start.x + dx, start.y + dy};
    bool occupied = false;
    for (const dw::NpcPlace& npc : npcs) occupied = occupied || npc.tile == target;
    if (map.walkable(target.x, target.y) && !occupied) {
      step_x = dx;
      step_y = dy;
      break;
    }
  }
  ASSERT_TRUE(step_x != 0 || step_y != 0) << "the start tile has no open neighbour";
  const std::string step_line =
      std::to_string(start.x + step_x) + " " + std::to_string(start.y + step_y);
  const dw::AccountBook accounts = dw::AccountBook::load(game_folder);
  const dw::DemoCharacter* character = accounts.character_of(kAccount);
  ASSERT_NE(character, nullptr);
  const std::uint16_t body = dw::player_type_of(character->gender, character->appearance);
  const std::string body_archive = qm::loading::kBodyModels[body - 1];
  const ScreenPixel tunic = pixel_of(dw::archive_colour(body_archive, kSeed));
  const ScreenPixel skin = pixel_of(dw::skin_colour(body_archive));
  std::vector<ScreenPixel> shades;
  for (int frame = 0; frame < dw::kGroundShades; ++frame) {
    shades.push_back(pixel_of(dw::ground_shade(dw::kDemoGroundArchive, frame, kSeed)));
  }
  const ScreenPixel grid = pixel_of(dw::grid_line_colour(dw::kDemoGroundArchive, kSeed));
  const auto ground_pixels = [&](const Shot& shot) {
    int n = 0;
    for (const ScreenPixel& shade : shades) n += shot.count(0, 0, kScreenWidth, kWorldBottom, shade, 2);
    return n;
  };

  auto server = start_server();
  ASSERT_TRUE(server->started()) << server->error();
  ASSERT_TRUE(server->wait_for_output("dev_world_server: listening on", 15s)) << server->output();

  auto client = start_client();
  ASSERT_TRUE(client->started()) << client->error();
  qm::test::XTestDriver x;
  ASSERT_TRUE(x.ok()) << x.error();
  const auto screen = [&] { return Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)}; };
  ASSERT_TRUE(x.find_window(client->pid(), kWindowTitle, 30s)) << "no client window\n" << context();
  ASSERT_EQ(x.window_width(), kScreenWidth);
  ASSERT_EQ(x.window_height(), kScreenHeight);
  x.focus();

  // Log in: the account box has the focus once the form is up; Enter moves
  // it to the password box, which then wears the same focused edge.
  ASSERT_TRUE(qm::test::wait_until([&] { return bright(x.pixel(kAccountEdgeX, kAccountEdgeY)); }, 30s))
      << "no login form\n" << context();
  const ScreenPixel focused = x.pixel(kAccountEdgeX, kAccountEdgeY);
  x.type_text(kAccount);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  // Taps, as a person's keys arrive: press and release back to back, which
  // a frame must still see once.
  x.press_chord({"Return"});
  ASSERT_TRUE(qm::test::wait_until(
      [&] { return x.pixel(kAccountEdgeX, kPasswordEdgeY) == focused; }, 5s))
      << context();
  x.type_text(std::string(kAccount) + dw::kDefaultPasswordSuffix);
  // Enter in the frame that takes the typed characters would find the box
  // still empty.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  save_window_picture(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_login.png").string().c_str());
  // The form burns away once the login is under way: the screen's upper
  // middle burns first and shows the dark backdrop (the next screen is not
  // revealed before 1.5 s), then the sides go and the form with them.
  x.press_chord({"Return"});
  ASSERT_TRUE(qm::test::wait_until([&] { return burn_backdrop(x.pixel(400, 90)); }, 5s))
      << "no burn backdrop: " << int(x.pixel(400, 90).r) << "," << int(x.pixel(400, 90).g) << ","
      << int(x.pixel(400, 90).b) << "\n" << context();
  save_window_picture(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_login_burn.png").string().c_str());
  ASSERT_TRUE(qm::test::wait_until(
      [&] { return x.pixel(kAccountEdgeX, kPasswordEdgeY) != focused; }, 5s))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kLogin, kAccount); }, 90s))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kCharacterList, kAccount); }, 10s))
      << context();

  // Enter with the one character, selected from the start; the selection
  // screen may still be on its way, so Enter is tapped again until the
  // entry ticket is asked for.
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        x.press_chord({"Return"});
        return qm::test::wait_until([&] { return record_has(dw::stage::kTicket); }, 1s);
      },
      30s))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kMapEnter); }, 60s))
      << context();
  // The game's news opens at entry over the middle of the world; the player
  // reads it and closes it.
  ASSERT_TRUE(close_news(x)) << "the news window did not open at entry, or stayed: " << news_step << "\n"
                              << context();

  // The world on screen: mostly ground, and the player's figure standing in
  // the middle. A level-5 character without a class is first offered the
  // class presets on the character window: a right click on it closes it.
  x.move_to(kParkA.x, kParkA.y);
  const ScreenPixel offer_title{212, 166, 74};
  const auto offer_shown = [&] { return x.count_colour(16, 76, 316, 20, offer_title, 12) > 20; };
  ASSERT_TRUE(qm::test::wait_until(offer_shown, 30s)) << "no class offer for the level-5 character\n" << context();
  // WARRIOR spends the 12 points and OK sends them: the offer closes and no
  // level-up prompt stays over the world.
  bool spent = false;
  for (int attempt = 0; attempt < 3 && !spent; ++attempt) {
    x.click(kWarriorCardX, kWarriorCardY);
    ASSERT_TRUE(wait_for_frame(x)) << context();
    x.click(kLevelUpOkX, kLevelUpOkY);
    spent = qm::test::wait_until([&] { return record_has(dw::stage::kLevelUp, "0 points left"); }, 3s);
  }
  ASSERT_TRUE(spent) << "the class preset never reached the server\n" << context();
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(qm::test::wait_until(
      [&] { return ground_pixels(screen()) > kScreenWidth * kWorldBottom / 2; }, 30s))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return figure_at_centre(screen(), tunic, skin).found(); }, 15s))
      << "no figure in the middle of the screen\n" << context();

  // What the server lays beside the arrival tile shows its picture there:
  // the potion stack west of the player, the sword east of it.
  const struct {
    const char* what;
    dw::ItemIcon icon;
    int tiles_east;
  } ground_items[] = {{"potion stack", dw::ItemIcon::potion, -1}, {"sword", dw::ItemIcon::sword, 1}};
  for (const auto& item : ground_items) {
    const ScreenPixel picture = pixel_of(dw::item_icon_colour(item.icon, kSeed));
    const auto seen = [&] {
      return screen().count(kPlayerScreenX + item.tiles_east * kTile - kTile / 2, kPlayerScreenY - kTile / 2, kTile,
                            kTile, picture, 2);
    };
    EXPECT_TRUE(qm::test::wait_until([&] { return seen() >= kItemIconPixels; }, 5s))
        << "no " << item.what << " on the ground beside the arrival tile (" << seen() << " pixels of its colour)";
  }

  // One step by a click on the neighbouring tile.
  bool stepped = false;
  for (int attempt = 0; attempt < 3 && !stepped; ++attempt) {
    x.click(kPlayerScreenX + step_x * kTile, kPlayerScreenY + step_y * kTile);
    stepped = qm::test::wait_until(
        [&] { return record_has(dw::stage::kWalk) || record_has(dw::stage::kWalkRefused); }, 3s);
  }
  ASSERT_TRUE(stepped) << context();
  EXPECT_FALSE(record_has(dw::stage::kWalkRefused)) << context();
  x.move_to(kParkA.x, kParkA.y);

  // One chat line: Enter opens the chat input, typed characters fill it,
  // Enter sends it.
  x.press_chord({"Return"});
  ASSERT_TRUE(wait_for_frame(x)) << context();
  x.type_text(kChatLine);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  x.press_chord({"Return"});
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kChat); }, 5s))
      << context();
  // The chat bar's flood gap counts from this line too.
  last_chat_line = std::chrono::steady_clock::now();

  // A trade with another demo character: "/dev trade" opens the trade window
  // with both figures framed in gold; its Cancel button ends the trade on the
  // server too.
  ASSERT_TRUE(send_chat_line(x, "/dev trade")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "open with"); }, 5s))
      << "\"/dev trade\" never reached the server\n" << context();
  const ScreenPixel panel_frame{200, 168, 55};
  const auto trade_shown = [&] {
    return x.count_colour(kTradeX + 45, kTradeY + 70, 140, 210, panel_frame, 6) > 600 &&
           x.count_colour(kTradeX + 375, kTradeY + 70, 140, 210, panel_frame, 6) > 600;
  };
  ASSERT_TRUE(qm::test::wait_until(trade_shown, 5s)) << "no trade window with two figures\n" << context();
  bool cancelled = false;
  for (int attempt = 0; attempt < 3 && !cancelled; ++attempt) {
    x.click(kTradeX + 76 + 39, kTradeY + 364 + 10);
    cancelled = qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "2593 cancelled"); }, 3s);
  }
  ASSERT_TRUE(cancelled) << "the trade's Cancel never reached the server\n" << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return !trade_shown(); }, 5s)) << "the trade window stayed\n" << context();
  x.move_to(kParkA.x, kParkA.y);

  // Rare drops: "/dev drop" logs a few, the "Item Drop" notice above the HUD
  // at the right opens the drop log, a tap on its first row claims that drop
  // and "Clear" with YES empties the list.
  // The notice sits above the bar, whose height follows the HUD, and moves
  // clear of the mail badge when that was there first: it is found by its
  // blinking text, drawn in (c, c, 0) with c running through 0..254 (the
  // screen's grading moves red and green a little apart), on rows that the
  // status prompts, blinking in the same yellow, did not light before.
  const int strip_x = kScreenWidth - 110;
  const int strip_y = kScreenHeight - 200;
  const int strip_w = 110;
  const int strip_h = 200;
  struct YellowLine {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
    int lit = 0;
  };
  // The strip's yellow lines, bottom up; a line ends at three dark rows.
  const auto yellow_lines = [&] {
    const auto strip = x.pixels(strip_x, strip_y, strip_w, strip_h);
    const auto yellow = [&](int col, int row) {
      const std::size_t i = static_cast<std::size_t>(row * strip_w + col);
      if (i >= strip.size()) return false;
      const ScreenPixel& p = strip[i];
      return p.b <= 8 && std::abs(p.r - p.g) <= 12 && p.r >= 30;
    };
    std::vector<YellowLine> lines;
    int gap = 3;
    for (int row = strip_h - 1; row >= 0; --row) {
      int lit = 0;
      int left = strip_w;
      int right = -1;
      for (int col = 0; col < strip_w; ++col) {
        if (!yellow(col, row)) continue;
        ++lit;
        left = std::min(left, col);
        right = std::max(right, col);
      }
      if (lit == 0) {
        ++gap;
        continue;
      }
      if (gap > 2) lines.push_back({row, row, left, right, 0});
      YellowLine& line = lines.back();
      line.top = row;
      line.left = std::min(line.left, left);
      line.right = std::max(line.right, right);
      line.lit += lit;
      gap = 0;
    }
    return lines;
  };
  // The prompts blink together through the overlay's cycle (its colour
  // steps once every 3 ms of 255), so they are watched a frame apart over
  // at least that cycle, the game's own pace, and a few frames; the pointer
  // goes between two spots left of the strip.
  constexpr auto kPromptBlinkCycle = 765ms;
  constexpr int kPromptFrames = 8;
  std::vector<bool> prompt_rows(static_cast<std::size_t>(strip_h), false);
  const auto prompts_watched = std::chrono::steady_clock::now();
  for (int frame = 0; frame < kPromptFrames || std::chrono::steady_clock::now() - prompts_watched < kPromptBlinkCycle;
       ++frame) {
    for (const YellowLine& line : yellow_lines()) {
      for (int row = std::max(line.top - 1, 0); row <= std::min(line.bottom + 1, strip_h - 1); ++row) {
        prompt_rows[static_cast<std::size_t>(row)] = true;
      }
    }
    ASSERT_TRUE(move_for_a_frame(x, kParkA.x - (frame % 2 == 0 ? 48 : 0), kParkA.y)) << context();
  }
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kDropLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kDropLogStage, "drop"); }, 5s))
      << "\"/dev drop\" never reached the server\n" << context();
  const ScreenPixel sort_label{68, 184, 204};
  const auto drop_log_shown = [&] {
    return x.count_colour(kDropLogX + 8, kDropLogY, 80, 22, sort_label, 12) > 10;
  };
  ASSERT_FALSE(drop_log_shown()) << context();
  Spot notice{-1, -1};
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        for (const YellowLine& line : yellow_lines()) {
          bool new_rows = true;
          for (int row = line.top; row <= line.bottom; ++row) {
            new_rows = new_rows && !prompt_rows[static_cast<std::size_t>(row)];
          }
          if (!new_rows || line.lit < 15) continue;
          notice = {strip_x + (line.left + line.right) / 2, strip_y + (line.top + line.bottom) / 2};
          return true;
        }
        return false;
      },
      6s))
      << "no drop notice at the right\n" << context();
  bool log_open = false;
  for (int attempt = 0; attempt < 3 && !log_open; ++attempt) {
    x.click(notice.x, notice.y);
    log_open = qm::test::wait_until(drop_log_shown, 3s);
  }
  ASSERT_TRUE(log_open) << "the drop notice at " << notice.x << "," << notice.y << " did not open the drop log\n"
                        << context();
  bool claimed = false;
  for (int attempt = 0; attempt < 3 && !claimed; ++attempt) {
    x.click(kDropLogX + 60, kDropLogY + 26 + 8);
    claimed = qm::test::wait_until([&] { return record_has(dw::kDropLogStage, "claim"); }, 3s);
  }
  ASSERT_TRUE(claimed) << "a tap on a drop never claimed it\n" << context();
  EXPECT_FALSE(record_has(dw::kDropLogStage, "not listed")) << "the row claimed a drop the server lacks\n" << context();
  bool cleared = false;
  for (int attempt = 0; attempt < 3 && !cleared; ++attempt) {
    x.click(kDropLogX + 258 + 19, kDropLogY + 4 + 7);
    ASSERT_TRUE(wait_for_frame(x)) << context();
    x.click(kDropLogX + 79 + 36, kDropLogY + 170 + 12);
    cleared = qm::test::wait_until([&] { return record_has(dw::kDropLogStage, "clear"); }, 3s);
  }
  ASSERT_TRUE(cleared) << "Clear and YES never reached the server\n" << context();
  // Its header's close button (a right click would close it too, and then
  // walk the character toward the pointer).
  const auto close_box = window_close_button_rect(320, 22);
  x.click(kDropLogX + close_box.x + close_box.width / 2, kDropLogY + close_box.y + close_box.height / 2);
  ASSERT_TRUE(qm::test::wait_until([&] { return !drop_log_shown(); }, 5s)) << "the drop log stayed\n" << context();
  x.move_to(kParkA.x, kParkA.y);

  // Founding a guild: F10 opens the character window on its guild tab, where
  // "Create Guild" leads through the name and the emblem; the server then
  // holds the guild, and its UPGRADES tab asks for the guild record.
  ASSERT_TRUE(found_guild(x, kGuildName)) << "the new guild never reached the server\n" << context();
  ASSERT_TRUE(tap_guild(x, 8 + 272 + 34, 70)) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kGuild, std::string("info ") + kGuildName); }, 5s))
      << "the UPGRADES tab never asked for the guild record\n" << context();
  // Its CHAT tab, left of UPGRADES, opens the chat page with the line being
  // typed; Send hands the line to the guild, and the server hears it.
  ASSERT_TRUE(tap_guild(x, 8 + 272 + 34 - 57, 70)) << context();
  // The page starts its line in the first frame that draws it; the keys go
  // after a frame past that one.
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(type_as_player(x, kGuildChatText)) << context();
  ASSERT_TRUE(tap_guild(x, 360 - 50 + 21, 493 - 28 + 10)) << context();
  const std::string guild_line = character->name + " " + std::to_string(std::string_view(kGuildChatText).size() + 1);
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kChat, guild_line); }, 5s))
      << "the guild chat page's line never reached the server\n" << context();
  x.press_chord({"F10"});
  ASSERT_TRUE(wait_for_frame(x)) << context();
  x.move_to(kParkA.x, kParkA.y);

  // A war challenge against the new guild: "/dev challenge" in chat brings
  // it, its window opens, and its DECLINE button answers the server.
  ASSERT_TRUE(send_chat_line(x, std::string(dw::kGuildChallengeLine))) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kGuild, "challenge from Red Lanterns"); }, 5s))
      << "\"/dev challenge\" never reached the server\n" << context();
  bool declined = false;
  for (int attempt = 0; attempt < 3 && !declined; ++attempt) {
    x.click(kChallengeX + 128 + 45, kChallengeY + 102 + 12);
    declined = qm::test::wait_until(
        [&] { return record_has(dw::stage::kGuild, "challenge of Red Lanterns declined"); }, 3s);
  }
  ASSERT_TRUE(declined) << "the challenge's DECLINE never reached the server\n" << context();
  x.move_to(kParkA.x, kParkA.y);

  // The auction house: the second tile of the demo market bought, the
  // rating put off, the house closed.
  buy_second_auction_tile(x);
  if (HasFatalFailure()) return;

  // The guide map: Ctrl+M opens it, and a double click on a tile there walks
  // the character toward that tile, step by step.
  const int here_x = start.x + step_x;
  const int here_y = start.y + step_y;
  const auto tiles_apart = [](int ax, int ay, int bx, int by) {
    return std::max(std::abs(ax - bx), std::abs(ay - by));
  };
  int goal_x = -1;
  int goal_y = -1;
  const int last_tile = dw::kDemoMapSize - kGuideMapMargin;
  for (int ty = kGuideMapMargin; ty <= last_tile; ++ty) {
    for (int tx = kGuideMapMargin; tx <= last_tile; ++tx) {
      bool occupied = false;
      for (const dw::NpcPlace& npc : npcs) occupied = occupied || npc.tile == dw::Tile{tx, ty};
      if (!map.walkable(tx, ty) || occupied) continue;
      if (goal_x < 0 || tiles_apart(tx, ty, here_x, here_y) > tiles_apart(goal_x, goal_y, here_x, here_y)) {
        goal_x = tx;
        goal_y = ty;
      }
    }
  }
  ASSERT_GE(tiles_apart(goal_x, goal_y, here_x, here_y), 2) << "no open tile inside the guide map's margin";
  const auto guide_map_shown = [&] {
    return x.pixel(kGuideMapX - 2, kGuideMapY + 64) == kGuideMapOutline &&
           x.pixel(kGuideMapX - 1, kGuideMapY + 64) == kGuideMapOutline;
  };
  ASSERT_FALSE(guide_map_shown()) << "the settings keep the guide map closed\n" << context();
  x.press_chord({"Control_L", "m"});
  ASSERT_TRUE(qm::test::wait_until(guide_map_shown, 5s)) << "no guide map after Ctrl+M\n" << context();
  const int goal_px = kGuideMapX + goal_x * kGuideMapPixelsPerTile + 1;
  const int goal_py = kGuideMapY + goal_y * kGuideMapPixelsPerTile + 1;
  const std::size_t lines_before_travel = record().size();
  const auto walks_since = [&](std::size_t from) {
    std::vector<std::pair<int, int>> tiles;
    const std::vector<std::string> now = record();
    for (std::size_t i = from; i < now.size(); ++i) {
      if (!line_is(now[i], dw::stage::kWalk, {})) continue;
      std::istringstream in(now[i].substr(dw::stage::kWalk.size()));
      int wx = 0;
      int wy = 0;
      if (in >> wx >> wy) tiles.emplace_back(wx, wy);
    }
    return tiles;
  };
  bool travelling = false;
  for (int attempt = 0; attempt < 3 && !travelling; ++attempt) {
    x.click(goal_px, goal_py);
    // Kept: the second press of a double click comes within the game's
    // double-click interval.
    std::this_thread::sleep_for(60ms);
    x.click(goal_px, goal_py);
    travelling = qm::test::wait_until([&] { return !walks_since(lines_before_travel).empty(); }, 3s);
  }
  ASSERT_TRUE(travelling) << "no step after the double click on tile " << goal_x << "," << goal_y
                          << "\n" << context();
  // While the walk lasts the guide map shows the route: gold dashes from the
  // character to a gold pin standing on the goal.
  {
    const int left = kGuideMapX + std::min(here_x, goal_x) * kGuideMapPixelsPerTile - 6;
    const int top = kGuideMapY + std::min(here_y, goal_y) * kGuideMapPixelsPerTile - 14;
    const int width = std::abs(goal_x - here_x) * kGuideMapPixelsPerTile + 12;
    const int height = std::abs(goal_y - here_y) * kGuideMapPixelsPerTile + 18;
    const ScreenPixel gold{255, 211, 106};
    EXPECT_TRUE(qm::test::wait_until([&] { return x.count_colour(left, top, width, height, gold, 40) > 0; },
                                     3s))
        << "no route gold on the guide map near " << goal_x << "," << goal_y << "\n" << context();
  }
  const auto first = walks_since(lines_before_travel).front();
  // A step around a blocked tile may keep the distance, never add to it.
  EXPECT_LE(tiles_apart(first.first, first.second, goal_x, goal_y), tiles_apart(here_x, here_y, goal_x, goal_y))
      << "the first step leads away from the tile\n" << context();
  EXPECT_TRUE(qm::test::wait_until(
      [&] {
        const auto walks = walks_since(lines_before_travel);
        return !walks.empty() && walks.back() == std::pair{goal_x, goal_y};
      },
      10s))
      << "the character never reached " << goal_x << "," << goal_y << "\n" << context();
  x.move_to(kParkA.x, kParkA.y);

  // The spell the server taught on entry: F7 opens the spell book, a press on
  // its row picks the spell up, and letting go over a hotbar slot puts it
  // there, where the bar draws its icon.
  ASSERT_TRUE(record_has(dw::stage::kSpellLearned, std::to_string(dw::kDemoSpell))) << context();
  const ScreenPixel icon = pixel_of(dw::spell_icon_colour(kSeed));
  const ScreenPixel well = pixel_of(dw::bar_slot_well_colour(kSeed));
  ASSERT_FALSE(near(icon, well, 3)) << "the seed gave the icon the well's colour";
  // A new character's bar is the small one.
  const dw::ScreenBox slot = dw::demo_bar_slot(kSpellSlot, true, kScreenWidth, kScreenHeight);
  const int slot_cx = static_cast<int>(slot.x + slot.side / 2.0f);
  const int slot_cy = static_cast<int>(slot.y + slot.side / 2.0f);
  // The middle of the icon, which fills 0.8 of the slot.
  const int icon_half = static_cast<int>(slot.side * 0.3f);
  const auto icon_pixels = [&] {
    return x.count_colour(slot_cx - icon_half, slot_cy - icon_half, 2 * icon_half, 2 * icon_half, icon, 3);
  };
  // The empty slot's well fills that middle.
  ASSERT_TRUE(qm::test::wait_until(
      [&] {
        return x.count_colour(slot_cx - icon_half, slot_cy - icon_half, 2 * icon_half, 2 * icon_half, well, 2) >
               icon_half * icon_half * 2;
      },
      10s))
      << "no hotbar slot " << kSpellSlot << "\n" << context();
  ASSERT_EQ(icon_pixels(), 0) << "the slot starts empty";
  const auto book_shown = [&] {
    return x.count_colour(kBookTitleX, kBookTitleY, kBookTitleW, kBookTitleH, kBookTitle, 24) > 8;
  };
  ASSERT_FALSE(book_shown()) << "the book starts closed\n" << context();
  x.press_chord({"F7"});
  ASSERT_TRUE(qm::test::wait_until(book_shown, 5s)) << "no spell book after F7\n" << context();
  bool placed = false;
  for (int attempt = 0; attempt < 3 && !placed; ++attempt) {
    ASSERT_TRUE(move_for_a_frame(x, kBookRowX, kBookRowY)) << context();
    // Held on the row while the pointer goes, a frame at each point, to the
    // slot; let go there.
    const bool carried = x.hold_button_until(
        kBookRowX, kBookRowY,
        [&] {
          return two_frames_at(x, kBookRowX, kBookRowY) && move_for_a_frame(x, kBookRowX + 20, kBookRowY) &&
                 move_for_a_frame(x, (kBookRowX + slot_cx) / 2, (kBookRowY + slot_cy) / 2) &&
                 move_for_a_frame(x, slot_cx, slot_cy);
        },
        15s);
    ASSERT_TRUE(carried) << "no frame during the drag\n" << context();
    // The release must be read where it happened, before the pointer parks.
    ASSERT_TRUE(two_frames_at(x, slot_cx, slot_cy)) << context();
    ASSERT_TRUE(wait_for_frame(x)) << context();
    // The icon's small spark leaves most of its middle in the field colour,
    // once the slot's flash on filling has passed.
    placed = qm::test::wait_until([&] { return icon_pixels() >= icon_half * icon_half * 2; }, 5s);
  }
  EXPECT_TRUE(placed) << "slot " << kSpellSlot << " shows " << icon_pixels() << " icon pixels\n" << context();

  // What the world looked like, for a person to look at after the run.
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  const Shot shot = screen();
  ASSERT_EQ(shot.pixels.size(), static_cast<std::size_t>(kScreenWidth * kScreenHeight));
  sf::Image image;
  image.create(kScreenWidth, kScreenHeight);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int px = 0; px < kScreenWidth; ++px) {
      const ScreenPixel p = shot.at(px, y);
      image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
    }
  }
  EXPECT_TRUE(image.saveToFile(QM_ROAD_SCREENSHOT_PATH)) << QM_ROAD_SCREENSHOT_PATH;

  // The ground in patches of at least two shades, each a good part of the
  // view.
  int shades_seen = 0;
  for (const ScreenPixel& shade : shades) {
    shades_seen += shot.count(0, 0, kScreenWidth, kWorldBottom, shade, 2) > kScreenWidth * kWorldBottom / 50;
  }
  EXPECT_GE(shades_seen, 2) << "the ground shows fewer than two of its shades";
  // The grid: its line colour runs down every tile's left edge and along its
  // top edge (the tile under the player has its corner a half tile up and
  // left of it), and not through the tiles' middles.
  const auto line_share = [&](bool columns, int offset) {
    int on = 0;
    int all = 0;
    const int edge = (columns ? kPlayerScreenX : kPlayerScreenY) - kTile / 2 + offset;
    const int limit = columns ? kScreenWidth : kWorldBottom;
    for (int at = edge % kTile; at < limit; at += kTile) {
      on += columns ? shot.count(at, 0, 1, kWorldBottom, grid, 2) : shot.count(0, at, kScreenWidth, 1, grid, 2);
      all += columns ? kWorldBottom : kScreenWidth;
    }
    return static_cast<double>(on) / all;
  };
  EXPECT_GT(line_share(true, 0), 0.4) << "no grid line down the tiles' left edges";
  EXPECT_GT(line_share(false, 0), 0.4) << "no grid line along the tiles' top edges";
  EXPECT_LT(line_share(true, kTile / 2), 0.05) << "grid colour through the tiles' middles";
  EXPECT_LT(line_share(false, kTile / 2), 0.05) << "grid colour through the tiles' middles";
  // The player's figure, head above body, on its tile in the middle.
  const FigureSeen figure = figure_at_centre(shot, tunic, skin);
  EXPECT_TRUE(figure.found()) << "tunic pixels " << figure.tunic << ", skin pixels " << figure.skin;

  // The HUD's texts (white and parchment, the only light colours down there)
  // show in its band at the bottom of the screen, and none is cut at the
  // band's left or right edge.
  {
    constexpr int kHudBand = 100;
    constexpr int kEdge = 6;
    const auto hud_text_pixels = [&](int left, int width) {
      int n = 0;
      for (int y = kScreenHeight - kHudBand; y < kScreenHeight; ++y) {
        for (int px = left; px < left + width; ++px) {
          const ScreenPixel p = shot.at(px, y);
          n += std::min({p.r, p.g, p.b}) >= kLightText ? 1 : 0;
        }
      }
      return n;
    };
    EXPECT_GT(hud_text_pixels(0, kScreenWidth), 20) << "no HUD text in the bottom band";
    EXPECT_EQ(hud_text_pixels(0, kEdge), 0) << "HUD text cut at the screen's left edge";
    EXPECT_EQ(hud_text_pixels(kScreenWidth - kEdge, kEdge), 0) << "HUD text cut at the screen's right edge";
  }
  // The hit and mana points are written inside their bars' outlines, over
  // the fills: the only light pixels there are the numbers'.
  for (const auto& [name, outline] : {std::pair{"HP", dw::kBarHpOutline}, std::pair{"MP", dw::kBarMpOutline}}) {
    const dw::ScreenRect area = dw::demo_bar_area(outline, true, kScreenWidth, kScreenHeight);
    int light = 0;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y) {
      for (int px = static_cast<int>(area.x); px < static_cast<int>(area.x + area.w); ++px) {
        const ScreenPixel p = shot.at(px, y);
        light += std::min({p.r, p.g, p.b}) >= kNumberLight ? 1 : 0;
      }
    }
    EXPECT_GE(light, kNumberPixels) << "no " << name << " number inside its bar";
  }
  // The bag's potions fill the health socket with their picture.
  {
    const dw::BarArtPoint socket = dw::kBarSockets[0];
    const int r = dw::kBarSocketRadius;
    const dw::ScreenRect area =
        dw::demo_bar_area({socket.x - r, socket.y - r, socket.x + r, socket.y + r}, true, kScreenWidth, kScreenHeight);
    const ScreenPixel potion = pixel_of(dw::item_icon_colour(dw::ItemIcon::potion, kSeed));
    EXPECT_GE(shot.count(static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.w) + 1,
                         static_cast<int>(area.h) + 1, potion, 24),
              kSocketIconPixels)
        << "no potion in the health socket";
  }

  // F6 opens the bag over the world (the book closed first, since the two
  // share the right of the screen): its slot count and the shield's picture
  // show, the shield's tooltip shows under the mouse, and the shield dragged
  // within the bag tells the server its place.
  {
    x.press_chord({"F7"});
    ASSERT_TRUE(qm::test::wait_until([&] { return !book_shown(); }, 5s)) << "the book stays open\n" << context();
    const ScreenPixel slot_text{0, 200, 17};
    const auto bag_shown = [&] {
      return x.count_colour(kBagX, kBagY, kBagWidth, 26, slot_text, 24) > 8;
    };
    ASSERT_FALSE(bag_shown()) << "the bag starts closed\n" << context();
    x.press_chord({"F6"});
    ASSERT_TRUE(qm::test::wait_until(bag_shown, 5s)) << "no bag after F6\n" << context();
    const ScreenPixel shield = pixel_of(dw::item_icon_colour(dw::ItemIcon::shield, kSeed));
    EXPECT_GE(x.count_colour(kShieldX - 16, kShieldY - 16, 32, 32, shield, 24), 20) << "no shield in the bag";
    // Over the shield its tooltip shows below the mouse, compact with the
    // hint of Shift's key; while Shift is held, the details without it.
    ASSERT_TRUE(move_for_a_frame(x, kShieldX, kShieldY)) << context();
    const auto tooltip_shown = [&] {
      return x.count_colour(kShieldX, kShieldY + kTooltipDrop, kTooltipMinWidth, 1, kTooltipFrame, 4) >=
             kTooltipMinWidth - 2;
    };
    const auto hint_shown = [&] {
      return x.count_colour(kShieldX, kShieldY + kTooltipDrop, kTooltipArea, kTooltipArea, kHintKeyOutline, 4) > 20;
    };
    EXPECT_TRUE(qm::test::wait_until([&] { return tooltip_shown() && hint_shown(); }, 3s))
        << "no compact tooltip over the shield\n" << context();
    EXPECT_TRUE(x.hold_keys_until({"Shift_L"}, [&] { return tooltip_shown() && !hint_shown(); }, 3s))
        << "no detailed tooltip while Shift is held\n" << context();
    ASSERT_TRUE(wait_for_frame(x)) << context();
    bool moved = false;
    for (int attempt = 0; attempt < 3 && !moved; ++attempt) {
      ASSERT_TRUE(move_for_a_frame(x, kShieldX, kShieldY)) << context();
      const bool carried = x.hold_button_until(
          kShieldX, kShieldY,
          [&] {
            return two_frames_at(x, kShieldX, kShieldY) && move_for_a_frame(x, kShieldX + 20, kShieldY + 15) &&
                   move_for_a_frame(x, kShieldX + 40, kShieldY + 30);
          },
          15s);
      ASSERT_TRUE(carried) << "no frame during the drag\n" << context();
      moved = qm::test::wait_until([&] { return record_has(dw::stage::kBag, "0x180ACE0A slot 1 at"); }, 3s);
    }
    EXPECT_TRUE(moved) << "the shield's new place never reached the server\n" << context();
    x.press_chord({"F6"});
  }

  // F5 opens the character window (drawn at its default 88 %): the helm the
  // world's character wears sits in the first slot box, and a double click
  // there takes it off, which the server answers with the release.
  {
    const int helm_x = 16 + static_cast<int>(22 * 0.88);
    const int helm_y = 24 + static_cast<int>(132 * 0.88);
    const ScreenPixel helm = pixel_of(dw::item_icon_colour(dw::ItemIcon::helm, kSeed));
    const auto helm_shown = [&] { return x.count_colour(helm_x - 12, helm_y - 12, 24, 24, helm, 24) > 6; };
    ASSERT_FALSE(helm_shown()) << "the character window starts closed\n" << context();
    x.press_chord({"F5"});
    ASSERT_TRUE(qm::test::wait_until(helm_shown, 5s)) << "no worn helm after F5\n" << context();
    bool released = false;
    for (int attempt = 0; attempt < 3 && !released; ++attempt) {
      ASSERT_TRUE(move_for_a_frame(x, helm_x, helm_y)) << context();
      x.click(helm_x, helm_y);
      x.click(helm_x, helm_y);
      released = qm::test::wait_until([&] { return record_has(dw::stage::kBag, "2570 slot 2 released"); }, 3s);
    }
    EXPECT_TRUE(released) << "the helm never came off\n" << context();
    EXPECT_TRUE(qm::test::wait_until([&] { return !helm_shown(); }, 3s)) << "the helm stays in its box";

    // The worn fire torch: a click on its box opens the FIRE TORCH panel
    // above it, and ACTIVATE (centred under the panel's bar whatever the
    // font's line height) asks the server to light it.
    const int torch_x = 16 + static_cast<int>(172 * 0.88);
    const int torch_y = 24 + static_cast<int>(316 * 0.88);
    const int activate_y = 24 + static_cast<int>(259 * 0.88);
    bool lit = false;
    for (int attempt = 0; attempt < 3 && !lit; ++attempt) {
      ASSERT_TRUE(move_for_a_frame(x, torch_x, torch_y)) << context();
      x.click(torch_x, torch_y);
      ASSERT_TRUE(wait_for_frame(x)) << context();
      ASSERT_TRUE(move_for_a_frame(x, torch_x, activate_y)) << context();
      x.click(torch_x, activate_y);
      lit = qm::test::wait_until([&] { return record_has(dw::stage::kTorch, "2779 lit"); }, 3s);
    }
    EXPECT_TRUE(lit) << "the torch was never lit\n" << context();
    x.press_chord({"F5"});
  }

  // A crusade: "/dev crusade" starts a war with no duty, so the notice
  // shows; its OK opens the duty chooser, the Commander card takes the post
  // (the server confirms it and the notice shows again), the HUD's crusade
  // button opens the commander's post and a click on its teleport tab's map
  // sets the army's teleport point.
  {
    ASSERT_TRUE(send_chat_line(x, "/dev crusade")) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "crusade started"); }, 5s))
        << "\"/dev crusade\" never reached the server\n" << context();
    ASSERT_TRUE(take_duty(x, dw::live::kCommanderCardX, "commander")) << context();
    // The commander's post opens at (20, 20); its map fills (35, 90, 302 x 302).
    bool point_set = false;
    for (int attempt = 0; attempt < 3 && !point_set; ++attempt) {
      if (!open_post(x)) continue;
      ASSERT_TRUE(move_for_a_frame(x, kCommanderTeleportTabX, kCommanderTeleportTabY)) << context();
      x.click(kCommanderTeleportTabX, kCommanderTeleportTabY);
      ASSERT_TRUE(move_for_a_frame(x, 20 + 15 + 151, 20 + 70 + 151)) << context();
      x.click(20 + 15 + 151, 20 + 70 + 151);
      point_set = qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "teleport point 125,125"); }, 3s);
    }
    EXPECT_TRUE(point_set) << "the teleport point never reached the server\n" << context();
    // A right click closes the post; "/dev crusade end" ends the war.
    ASSERT_TRUE(move_for_a_frame(x, 20 + 166, 20 + 400)) << context();
    x.click(20 + 166, 20 + 400, 3);
    x.move_to(kParkA.x, kParkA.y);
    ASSERT_TRUE(send_chat_line(x, "/dev crusade end")) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "crusade ended"); }, 5s))
        << "\"/dev crusade end\" never reached the server\n" << context();

    ASSERT_TRUE(close_war_result(x)) << "the war's result never showed, or stayed\n" << context();

    // The next war as a soldier: the Soldier card takes that duty, and the
    // HUD's crusade button opens the soldier's post, whose second tab is its
    // teleport (the constructor's would be its build tab): "Teleport now"
    // there sends the soldier to the point its commander set.
    ASSERT_TRUE(send_chat_line(x, "/dev crusade")) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return dev_lines("crusade started") == 2; }, 5s))
        << "the second \"/dev crusade\" never reached the server\n" << context();
    ASSERT_TRUE(take_duty(x, dw::live::kSoldierCardX, "soldier")) << context();
    // The army's commander is someone else here; the development line has
    // them mark the teleport point.
    ASSERT_TRUE(send_chat_line(x, std::string(dw::kCrusadePointLine))) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "army teleport point"); }, 5s))
        << "\"/dev crusade point\" never reached the server\n" << context();
    bool teleported = false;
    for (int attempt = 0; attempt < 3 && !teleported; ++attempt) {
      if (!open_post(x)) continue;
      ASSERT_TRUE(move_for_a_frame(x, kSoldierTeleportTabX, kSoldierTeleportTabY)) << context();
      x.click(kSoldierTeleportTabX, kSoldierTeleportTabY);
      ASSERT_TRUE(move_for_a_frame(x, kSoldierTeleportNowX, kSoldierTeleportNowY)) << context();
      x.click(kSoldierTeleportNowX, kSoldierTeleportNowY);
      teleported = qm::test::wait_until([&] { return record_has(dw::kCrusadeStage, "teleport to "); }, 3s);
    }
    EXPECT_TRUE(teleported) << "the soldier's teleport never reached the server\n" << context();
    x.move_to(kParkA.x, kParkA.y);
    ASSERT_TRUE(send_chat_line(x, "/dev crusade end")) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return dev_lines("crusade ended") == 2; }, 5s))
        << "the second \"/dev crusade end\" never reached the server\n" << context();
    ASSERT_TRUE(close_war_result(x)) << "the second war's result never showed, or stayed\n" << context();
  }

  // A quest: "/dev quest" has the giver offer its quests in a menu at the
  // screen's corner (no giver was clicked); "Accept Quest" brings the
  // giver's words and then the list, whose Accept takes the first quest, and
  // the quest's own window shows it in the free first slot.
  {
    ASSERT_TRUE(send_chat_line(x, std::string(dw::kQuestLine))) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return dev_lines("quest offer ") == 1; }, 5s))
        << "\"/dev quest\" never reached the server\n" << context();
    ASSERT_TRUE(qm::test::wait_until(
        [&] { return x.count_colour(0, 14 + 8, 110, 15, kQuestMenuEntry, 30) > 15; }, 10s))
        << "the giver's menu never showed at the corner\n" << context();
    ASSERT_TRUE(move_for_a_frame(x, kQuestMenuAcceptX, kQuestMenuAcceptY)) << context();
    x.click(kQuestMenuAcceptX, kQuestMenuAcceptY);
    const ScreenPixel button{53, 58, 60};
    const auto list_shown = [&] {
      return x.count_colour(kQuestListCloseX, kQuestListCloseY, kQuestListButtonW, kQuestListButtonH, button, 4) >
             kQuestListButtonW * kQuestListButtonH * 3 / 4;
    };
    // The giver speaks its two lines first.
    ASSERT_TRUE(qm::test::wait_until(list_shown, 15s)) << "the quest list never opened\n" << context();
    ASSERT_TRUE(move_for_a_frame(x, kQuestListRowX, kQuestListRowY)) << context();
    x.click(kQuestListRowX, kQuestListRowY);
    ASSERT_TRUE(move_for_a_frame(x, kQuestListAcceptX, kQuestListAcceptY)) << context();
    x.click(kQuestListAcceptX, kQuestListAcceptY);
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kQuestStage, "2747 quest 1 slot 1"); }, 5s))
        << "the list's Accept never reached the server\n" << context();
    x.move_to(kParkA.x, kParkA.y);
    // The quest window, where the game keeps it, shows the quest taken; its
    // OK closes it.
    const auto status_shown = [&] {
      return x.count_colour(kQuestStatusOkX, kQuestStatusOkY, kQuestStatusOkW, kQuestStatusOkH, button, 4) >
             kQuestStatusOkW * kQuestStatusOkH * 3 / 4;
    };
    ASSERT_TRUE(qm::test::wait_until(status_shown, 5s)) << "the quest window never showed the quest\n" << context();
    const int ok_middle_x = kQuestStatusOkX + kQuestStatusOkW / 2;
    const int ok_middle_y = kQuestStatusOkY + kQuestStatusOkH / 2;
    ASSERT_TRUE(move_for_a_frame(x, ok_middle_x, ok_middle_y)) << context();
    x.click(ok_middle_x, ok_middle_y);
    x.move_to(kParkA.x, kParkA.y);
    EXPECT_TRUE(qm::test::wait_until([&] { return !status_shown(); }, 5s)) << "the quest window's OK left it open";
  }

  // Traps: Ctrl+Q opens the Traps window, a tap on the Fire row and then on
  // the ring's top slot fills slot 1 (the server hears the belt), Ctrl+Q
  // closes it, Shift+1 aims the slot and a click two tiles away throws it
  // (the server names the thrown kind).
  // "/dev alarm" makes the server send an alarm.
  {
    const int fire_row_x = kTrapWindowX + 236 + 85;
    const int fire_row_y = kTrapWindowY + 46 + 13;
    const int top_slot_x = kTrapWindowX + 118;
    const int top_slot_y = kTrapWindowY + 159 - 66;
    bool filled = false;
    for (int attempt = 0; attempt < 3 && !filled; ++attempt) {
      x.press_chord({"Control_L", "q"});
      ASSERT_TRUE(wait_for_frame(x)) << context();
      ASSERT_TRUE(move_for_a_frame(x, fire_row_x, fire_row_y)) << context();
      x.click(fire_row_x, fire_row_y);
      ASSERT_TRUE(move_for_a_frame(x, top_slot_x, top_slot_y)) << context();
      x.click(top_slot_x, top_slot_y);
      filled = qm::test::wait_until([&] { return record_has(dw::kTrapStage, "belt 1 0 0 0"); }, 3s);
      x.press_chord({"Control_L", "q"});
      ASSERT_TRUE(wait_for_frame(x)) << context();
    }
    ASSERT_TRUE(filled) << "the belt with Fire in slot 1 never reached the server\n" << context();
    x.move_to(kParkA.x, kParkA.y);
    bool thrown = false;
    for (int attempt = 0; attempt < 3 && !thrown; ++attempt) {
      x.press_chord({"Shift_L", "1"});
      ASSERT_TRUE(wait_for_frame(x)) << context();
      ASSERT_TRUE(move_for_a_frame(x, kPlayerScreenX + 2 * kTile, kPlayerScreenY)) << context();
      x.click(kPlayerScreenX + 2 * kTile, kPlayerScreenY);
      thrown = qm::test::wait_until([&] { return record_has(dw::kTrapStage, "throw 1 at"); }, 3s);
    }
    ASSERT_TRUE(thrown) << "the aimed Fire trap was never thrown\n" << context();
    x.move_to(kParkA.x, kParkA.y);
    ASSERT_TRUE(send_chat_line(x, "/dev alarm")) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::kTrapStage, "alarm"); }, 5s))
        << "\"/dev alarm\" never reached the server\n" << context();
  }

  // "/dev levelup" brings the level-up notice; the generated sheet's magenta
  // frames play at the character, read off the screen while they last.
  {
    const int left = kPlayerScreenX - 48;
    const int top = kPlayerScreenY - 112;
    const auto magenta = [&] {
      int n = 0;
      for (const ScreenPixel& p : x.pixels(left, top, 96, 136)) {
        if (p.r >= 235 && p.b >= 235 && p.g <= 215) ++n;
      }
      return n;
    };
    ASSERT_LT(magenta(), 40) << "magenta at the character before the line\n" << context();
    ASSERT_TRUE(send_chat_line(x, std::string(dw::kLevelUpLine))) << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kDev, "levelup"); }, 5s))
        << "\"/dev levelup\" never reached the server\n" << context();
    const bool shown = qm::test::wait_until([&] { return magenta() >= 300; }, 3s);
    // The frame as seen, beside the road screenshot.
    const std::filesystem::path picture =
        std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_levelup.png";
    save_window_picture(x, picture.string().c_str());
    EXPECT_TRUE(shown) << "no level-up sheet at the character\n" << context();
  }

  // F12 opens the system menu, whose Enchanting entry opens the enchanting
  // window; the bag's "Deposit All" reaches the server, which answers it.
  {
    bool deposited = false;
    for (int attempt = 0; attempt < 3 && !deposited; ++attempt) {
      x.press_chord({"F12"});
      ASSERT_TRUE(wait_for_frame(x)) << context();
      x.click(kEnchantEntryX, kEnchantEntryY);
      // The window places its two panels in its first frame.
      ASSERT_TRUE(wait_for_frame(x)) << context();
      ASSERT_TRUE(wait_for_frame(x)) << context();
      x.click(kDepositAllX, kDepositAllY);
      deposited = qm::test::wait_until([&] { return record_has(dw::stage::kEnchant, "2673 deposited"); }, 3s);
    }
    EXPECT_TRUE(deposited) << "Deposit All never reached the server\n" << context();
    x.move_to(kParkA.x, kParkA.y);
  }

  // Alt+F4 in the world starts the logout countdown; the client ends its
  // game connection and goes back to the login form.
  const std::string log_before_logout = client_log();
  x.press_chord({"Alt_L", "F4"});
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kClosed, character->name); }, 25s))
      << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return bright(x.pixel(kAccountEdgeX, kAccountEdgeY)); }, 10s))
      << "no login form after the logout\n" << context();

  // Alt+F4 on the login form closes the window, and the client ends.
  x.press_chord({"Alt_L", "F4"});
  ASSERT_TRUE(qm::test::wait_until([&] { return !x.window_viewable(); }, 5s)) << context();
  const std::optional<int> status = client->wait_exit(2s);
  ASSERT_TRUE(status.has_value()) << "the client outlived its window by 2 s\n" << context();
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;

  // The global line came back from the server into Global and All, and the
  // character's chat log kept it for the next start.
  const std::string chat_log = read_file(game_folder / "save" / "chatlogs" / (chat_file_key(character->name) + "_chat.log"));
  const std::string logged = "\"m\":\"" + character->name + ": hello road\",\"t\":2}";
  EXPECT_NE(chat_log.find(logged), std::string::npos) << "chat log: " << chat_log << "\n" << context();

  // The record holds every stage once in this order.
  const std::vector<std::string> lines = record();
  const std::pair<std::string_view, std::string> stages[] = {
      {dw::stage::kLogin, kAccount},
      {dw::stage::kCharacterList, kAccount},
      {dw::stage::kTicket, kAccount},
      {dw::stage::kGameEntry, kAccount},
      {dw::stage::kInitData, character->name},
      {dw::stage::kMapEnter, std::string(dw::kDemoMapKey) + " " + std::to_string(start.x) + " " +
                                 std::to_string(start.y)},
      {dw::stage::kWalk, step_line},
      {dw::stage::kChat, character->name + " " + std::to_string(std::string_view(kChatLine).size())},
      {dw::stage::kTrade, "open with Bram"},
      {dw::stage::kTrade, "2593 cancelled"},
      {dw::stage::kClosed, character->name},
  };
  std::size_t at = 0;
  for (const auto& [stage, detail] : stages) {
    while (at < lines.size() && !line_is(lines[at], stage, detail)) ++at;
    ASSERT_LT(at, lines.size()) << "no \"" << stage << " " << detail << "\" in order\n" << context();
    ++at;
  }

  // Every request the windows sent on the way was answered or served, and
  // every picture the client drew came with the world.
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
  EXPECT_EQ(log_before_logout.find("[NullSprite::draw] sprite missing"), std::string::npos) << context();

  EXPECT_NE(log_before_logout.find(kLightLevelLine), std::string::npos) << context();
  EXPECT_EQ(log_before_logout.find("ConnectionLost"), std::string::npos) << context();
  // The item pictures' table came with the world and maps every item shown.
  const std::string open_failed(sprite_metadata_text::kOpenFailed);
  EXPECT_EQ(log_before_logout.find(open_failed.substr(0, open_failed.find("{}"))), std::string::npos) << context();
  EXPECT_EQ(log_before_logout.find("unmapped display_id"), std::string::npos) << context();

  server->close_stdin();
  server->signal(SIGTERM);
  EXPECT_TRUE(server->wait_exit(5s).has_value());
}

}  // namespace

namespace {

// At 10 frames a second a tap's press and release (sent back to back, as a
// person's quick tap or a desktop automation tool sends them) land inside one
// frame; each must still act, and act once.
TEST_F(RoadGl, TapsAtTenFramesASecondActOnce) {
  const std::filesystem::path settings = home / "local" / "Quellmark Oathmere" / "settings.json";
  std::ofstream(settings) << R"({
    "window": {"width": 800, "height": 600},
    "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                "vsync": false, "fpsLimit": 10, "fpsAuto": false}
  })";
  auto client = start_client();
  ASSERT_TRUE(client->started()) << client->error();
  qm::test::XTestDriver x;
  ASSERT_TRUE(x.ok()) << x.error();
  ASSERT_TRUE(x.find_window(client->pid(), kWindowTitle, 30s)) << "no client window\n" << context();
  x.focus();
  ASSERT_TRUE(qm::test::wait_until([&] { return bright(x.pixel(kAccountEdgeX, kAccountEdgeY)); }, 30s))
      << "no login form\n" << context();
  const ScreenPixel focused = x.pixel(kAccountEdgeX, kAccountEdgeY);
  const auto settle = [&] { return wait_for_frame(x) && wait_for_frame(x); };
  constexpr int kAccountTextW = 141;
  const auto account_text = [&] { return x.pixels(51, 228, kAccountTextW, 22); };
  const auto focus_on = [&](int edge_y) { return x.pixel(kAccountEdgeX, edge_y) == focused; };

  // Backspace: "abc" then one tap reads as "ab" again, not "a" nor "abc".
  x.type_text("ab");
  ASSERT_TRUE(settle());
  const auto two_letters = account_text();
  x.type_text("c");
  ASSERT_TRUE(settle());
  ASSERT_FALSE(same_text_shown(account_text(), two_letters, kAccountTextW))
      << "the third letter did not show";
  x.press_chord({"BackSpace"});
  ASSERT_TRUE(settle());
  EXPECT_TRUE(same_text_shown(account_text(), two_letters, kAccountTextW)) << "Backspace tap";

  // Tab and Enter each move the focus one box on (twice would reach the
  // login button and leave both boxes unfocused).
  const struct {
    const char* key;
  } moves[] = {{"Tab"}, {"Return"}};
  for (const auto& move : moves) {
    // A click on the account box takes the focus back there; the pointer
    // comes first, as a person's does, then the tap.
    x.move_to(100, 238);
    ASSERT_TRUE(settle());
    x.click(100, 238);
    ASSERT_TRUE(settle());
    x.move_to(kParkA.x, kParkA.y);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(focus_on(kAccountEdgeY)) << move.key << ": the click did not focus the box";
    x.press_chord({move.key});
    ASSERT_TRUE(settle());
    EXPECT_TRUE(focus_on(kPasswordEdgeY)) << move.key << " tap";
    EXPECT_FALSE(focus_on(kAccountEdgeY)) << move.key << " tap";
  }

  // A button: the login button with no password opens the result card over
  // the form, which dims it.
  x.move_to(120, 342);
  ASSERT_TRUE(settle());
  const auto form = x.pixels(30, 200, 200, 80);
  x.click(120, 342);
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(settle());
  EXPECT_NE(x.pixels(30, 200, 200, 80), form) << "login button tap";
  x.press_chord({"Alt_L", "F4"});
}

}  // namespace

namespace {

// Cora stands two tiles from the arrival on her warhorse: below her figure
// the horse's coat fills the box around her feet (the ground, Lucia and the
// NPCs have no such brown).
TEST_F(RoadGl, CoraRidesHerWarhorseBesideTheArrival) {
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const dw::Tile arrival{start.x, start.y};
  std::vector<dw::NpcPlace> taken = dw::place_npcs(map, arrival);
  const dw::SpanishNeighbour lucia = dw::place_spanish_neighbour(map, arrival, taken);
  if (lucia.present) taken.push_back({dw::kNeighbourObjectId, 0, lucia.tile});
  const dw::MountedRider cora = dw::place_mounted_rider(map, arrival, taken);
  ASSERT_TRUE(cora.present) << "no room for Cora beside the arrival";

  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  // The equipped pet came with the map too, beside the arrival.
  EXPECT_TRUE(record_has(dw::stage::kPet, "Azzy stands beside the player")) << context();

  const int feet_x = kPlayerScreenX + (cora.tile.x - arrival.x) * kTile;
  const int feet_y = kPlayerScreenY + (cora.tile.y - arrival.y) * kTile;
  const ScreenPixel coat = pixel_of(dw::mount_body_colour(dw::kRiderMount));
  // The mount's frame around its feet, and the same box over the player on
  // foot, where no coat may show.
  const auto coat_pixels = [&](const Shot& shot, int fx, int fy) {
    return shot.count(fx - dw::kMountFootX / 2, fy - dw::kMountFootY, dw::kMountFootX,
                      dw::kMountFootY + kTile / 4, coat, 3);
  };
  constexpr int kCoatPixels = 60;
  Shot shot;
  const bool seen = qm::test::wait_until(
      [&] {
        shot = Shot{x.pixels(0, 0, kScreenWidth, kScreenHeight)};
        return coat_pixels(shot, feet_x, feet_y) >= kCoatPixels;
      },
      15s);
  const std::filesystem::path picture = std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / "road_rider.png";
  save_window_picture(x, picture.string().c_str());
  EXPECT_TRUE(seen) << coat_pixels(shot, feet_x, feet_y) << " coat pixels under Cora at (" << feet_x << ", "
                    << feet_y << "), see " << picture << "\n" << context();
  if (std::abs(cora.tile.x - arrival.x) >= 2) {
    EXPECT_LT(coat_pixels(shot, kPlayerScreenX, kPlayerScreenY), kCoatPixels / 4) << "the player walks";
  }
  EXPECT_EQ(client_log().find("[NullSprite::draw] sprite missing"), std::string::npos) << context();
}

// The game master's "/mountdump" writes Cora's composition, drawn beside the
// arrival, into the game folder's logs/mountdump/; the command is the
// client's own, so the server never hears of it.
TEST_F(RoadGl, TheGameMastersMountDumpWritesCorasPictures) {
  server_options = {"--game-master", kAccount};
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  const std::filesystem::path folder = game_folder / "logs" / "mountdump";
  const std::string base = std::string(dw::kRiderName) + "_d" + std::to_string(dw::kArrivalDirection);
  ASSERT_FALSE(std::filesystem::exists(folder / (base + "_resultado.png"))) << "no dump before the command";
  ASSERT_TRUE(send_chat_line(x, "/mountdump")) << context();
  const auto written = [&] {
    for (const char* part : {"_piernas.png", "_torso.png", "_resultado.png"}) {
      std::error_code ec;
      if (std::filesystem::file_size(folder / (base + part), ec) == 0 || ec) return false;
    }
    return true;
  };
  EXPECT_TRUE(qm::test::wait_until(written, 10s)) << "no dump of " << base << " in " << folder << "\n" << context();
  sf::Image result;
  ASSERT_TRUE(result.loadFromFile((folder / (base + "_resultado.png")).string()));
  EXPECT_GT(result.getSize().x, 0u);
  EXPECT_EQ(record_count(dw::stage::kNotHandled), 0) << context();
}

// With keyboard movement switched on in the settings, holding a key walks
// Alba that way; the server answers each step, and letting go stops her.
TEST_F(RoadGl, HeldKeysWalkThePlayerWhenKeyboardMovementIsOn) {
  write_walking_settings();
  const dw::DemoMap map = dw::DemoMap::load(game_folder);
  const dw::StartTile start = dw::demo_start_tile(map);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {start.x, start.y});
  const auto open = [&](const dw::Tile& tile) {
    for (const dw::NpcPlace& npc : npcs) {
      if (npc.tile == tile) return false;
    }
    return map.walkable(tile.x, tile.y);
  };
  // The first key whose way has two open tiles ahead.
  const struct {
    const char* key;
    int dx;
    int dy;
  } keys[] = {{"w", 0, -1}, {"a", -1, 0}, {"s", 0, 1}, {"d", 1, 0}};
  const auto* way = std::find_if(std::begin(keys), std::end(keys), [&](const auto& k) {
    return open({start.x + k.dx, start.y + k.dy}) && open({start.x + 2 * k.dx, start.y + 2 * k.dy});
  });
  ASSERT_NE(way, std::end(keys)) << "no open way from the start tile";
  const std::string first_step = std::to_string(start.x + way->dx) + " " + std::to_string(start.y + way->dy);

  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;
  x.move_to(kParkA.x, kParkA.y);
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_EQ(record_count(dw::stage::kWalk), 0) << "no step before the key\n" << context();

  const bool walked = x.hold_keys_until(
      {way->key}, [&] { return record_has(dw::stage::kWalk, first_step); }, 10s);
  EXPECT_TRUE(walked) << "holding " << way->key << " never stepped to " << first_step << "\n" << context();
  // Let go: she finishes the step under way and stands.
  const auto stands = [&] { return walk_stopped(x, 20s); };
  EXPECT_TRUE(stands()) << "she never stood after the key was let go\n" << context();
  const int walks = record_count(dw::stage::kWalk);
  EXPECT_TRUE(stands()) << context();
  EXPECT_EQ(record_count(dw::stage::kWalk), walks) << "she kept walking after the key was let go\n" << context();
  EXPECT_LE(walks, 4) << context();
}

}  // namespace
