// A player's session against the development world through the program
// itself (Xvfb): the world and the client started, Alba logged in through
// the form and standing in the map, and the hand's moves a road test makes.
#pragma once

#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "client/core/game.h"
#include "client/render/text/font_table.h"
#include "client/render/text/sfml_text_renderer.h"
#include "client/ui/hud/npc_panel.h"
#include "client/world/map/map_data.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "tests/support/spawned_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/live_client.h"
#include "tools/dev_world/accounts.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/art_sheets.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/stage_record.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world::live {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;

inline constexpr std::uint32_t kSeed = 7;
inline constexpr const char* kAccount = "alba";
inline constexpr int kPlayerScreenX = 400;
inline constexpr int kPlayerScreenY = 304;
inline constexpr int kTile = 32;
inline constexpr int kAccountEdgeX = 120;
inline constexpr int kAccountEdgeY = 228;
inline constexpr int kPasswordEdgeY = 257;
// The class offer's title colour, and a place on its window.
inline constexpr qm::test::ScreenPixel kOfferTitle{212, 166, 74};
inline constexpr int kOfferX = 100;
inline constexpr int kOfferY = 300;
// Where the character window opens of itself.
inline constexpr int kSheetX = 16;
inline constexpr int kSheetY = 24;
inline bool bright(const qm::test::ScreenPixel& p) { return p.r + p.g + p.b > 300; }
// The bag's first place (F6 opens it) and the shield's picture in it.
inline constexpr int kBagX = 540;
inline constexpr int kBagY = 210;
inline constexpr int kBagWidth = 225;
inline constexpr int kShieldX = kBagX + 32 + 58;
inline constexpr int kShieldY = kBagY + 44 + 4;
// The bag's slot count, in its title row.
inline constexpr qm::test::ScreenPixel kBagSlotText{0, 200, 17};
// The character window's corner and the scale it is drawn at by default; the
// guild window is drawn inside it, scaled alike.
inline constexpr int kCharacterX = 16;
inline constexpr int kCharacterY = 24;
inline constexpr float kCharacterScale = 0.88f;
// A war's page opens at the left, below the war bar; the war's notice (280 x
// 180) stands clear of it at the right, 20 pixels from the edge, and the duty
// chooser (520 x 340), with no side free, centred in front: the notice's OK,
// and the chooser's Soldier and Commander cards.
inline constexpr int kWarNoticeOkX = 800 - 280 - 20 + 140;
inline constexpr int kWarNoticeOkY = (600 - 180) / 2 + 160;
inline constexpr int kDutyCardY = (600 - 340) / 2 + 80 + 85;
inline constexpr int kSoldierCardX = (800 - 520) / 2 + 21 + 75;
inline constexpr int kCommanderCardX = (800 - 520) / 2 + 349 + 75;

// The two panel fonts read from the game's folder, so the tests place their
// clicks where the game draws its NPC panel.
class PanelFonts {
 public:
  explicit PanelFonts(const std::filesystem::path& folder) {
    for (int n : {2, 3}) {
      fonts_[static_cast<std::size_t>(n)] = std::make_unique<qm::shared::text::SFMLTextRenderer>(nullptr);
      fonts_[static_cast<std::size_t>(n)]->load_font(
          (folder / qm::client::kNumberedFonts[static_cast<std::size_t>(n)]).string().c_str());
      qm::shared::text::set_text_renderer(n, fonts_[static_cast<std::size_t>(n)].get());
    }
  }

 private:
  std::array<std::unique_ptr<qm::shared::text::SFMLTextRenderer>, 5> fonts_;
};

class RoadFixture : public LiveClientTest {
 protected:
  // The settings of the roads that walk with the keys: the 2D view, keyboard
  // movement on, the guide and the map help out of the way.
  void write_walking_settings() {
    std::ofstream(settings_path()) << R"({
      "window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                  "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                  "zoomMap": false, "hudStyle": 2, "wasdMove": true, "navi_enabled": false},
      "interface": {"guideMapOpen": false}
    })";
  }
  // The 800×600 window as it is now, written next to the road screenshot
  // with `name` in its file name.
  void keep_picture(qm::test::XTestDriver& x, const std::string& name) {
    std::string path = QM_ROAD_SCREENSHOT_PATH;
    path.replace(path.rfind(".png"), 4, "_" + name + ".png");
    keep_picture_at(x, path);
  }
  // The screen into a picture of that file name in the build folder.
  void keep_picture_named(qm::test::XTestDriver& x, const std::string& file_name) {
    keep_picture_at(x, (std::filesystem::path(QM_ROAD_SCREENSHOT_PATH).parent_path() / file_name).string());
  }
  void keep_picture_at(qm::test::XTestDriver& x, const std::string& path) {
    constexpr int kShotWidth = 800;
    constexpr int kShotHeight = 600;
    const std::vector<qm::test::ScreenPixel> shot = x.pixels(0, 0, kShotWidth, kShotHeight);
    ASSERT_EQ(shot.size(), static_cast<std::size_t>(kShotWidth * kShotHeight));
    sf::Image image;
    image.create(kShotWidth, kShotHeight);
    for (int y = 0; y < kShotHeight; ++y) {
      for (int px = 0; px < kShotWidth; ++px) {
        const qm::test::ScreenPixel& p = shot[static_cast<std::size_t>(y * kShotWidth + px)];
        image.setPixel(static_cast<unsigned>(px), static_cast<unsigned>(y), sf::Color(p.r, p.g, p.b));
      }
    }
    EXPECT_TRUE(image.saveToFile(path)) << path;
  }

  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "needs an X display (run under Xvfb)";
    // The tutorial guide's bubble docks over the top of the screen and takes
    // the clicks there: it is off unless a road is about the guide.
    prepare(kSeed, R"({
      "window": {"width": 800, "height": 600},
      "display": {"fullscreen": false, "borderless": false, "captureMouse": false,
                  "graphicsStyle": 0, "graphicsStyleRev": 1, "map3d": false,
                  "zoomMap": false, "hudStyle": 2, "navi_enabled": false},
      "interface": {"guideMapOpen": false}
    })");
    const Rgb8 c = archive_colour(kCursorArchive, kSeed);
    cursor = {c.r, c.g, c.b};
    arrow = cursor_arrow_outline(kSeed);
  }
  // The pointer parks at (px, py) until two frames have drawn the cursor
  // there (the first a pixel aside), so the hover is the one there and the
  // frame that takes the click has seen the mouse there.
  void rest_at(qm::test::XTestDriver& x, int px, int py) {
    x.move_to(px + 1, py);
    qm::test::wait_until([&] { return arrow_at(x, px + 1, py); }, 10s);
    x.move_to(px, py);
    EXPECT_TRUE(qm::test::wait_until([&] { return arrow_at(x, px, py); }, 20s))
        << "no frame drew the cursor at " << px << "," << py << "\n" << context();
  }
  // The arrow drawn with its tip at (px, py), whatever its fill: its outline
  // there (the part on the screen), which one a pixel aside does not match.
  bool arrow_at(qm::test::XTestDriver& x, int px, int py) {
    constexpr int kCell = 26;
    const int left = std::max(px - 2, 0);
    const int top = std::max(py - 2, 0);
    const int width = std::min(px + kCell, kWindowWidth) - left;
    const int height = std::min(py + kCell, kWindowHeight) - top;
    if (width <= 0 || height <= 0) return false;
    const std::vector<qm::test::ScreenPixel> patch = x.pixels(left, top, width, height);
    if (patch.size() != static_cast<std::size_t>(width * height)) return false;
    const qm::test::ScreenPixel colour{arrow.colour.r, arrow.colour.g, arrow.colour.b};
    std::size_t shown = 0;
    std::size_t matching = 0;
    for (const auto& [dx, dy] : arrow.offsets) {
      const int sx = px + dx - left;
      const int sy = py + dy - top;
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
      ++shown;
      matching += patch[static_cast<std::size_t>(sy * width + sx)] == colour ? 1 : 0;
    }
    return shown > 0 && matching * 10 >= shown * 9;
  }
  static constexpr int kWindowWidth = 800;
  static constexpr int kWindowHeight = 600;
  // The NPC of `kind` beside the start tile, or null.
  const dw::NpcPlace* npc_of(const std::vector<dw::NpcPlace>& npcs, int kind) const {
    const dw::NpcPlace* found = nullptr;
    for (const dw::NpcPlace& npc : npcs) found = static_cast<int>(npc.kind) == kind ? &npc : found;
    return found;
  }
  // Where the class offer opens: on the character window's own place, or
  // below the guide's bubble, where the road looks for it itself.
  enum class OfferPlace { kOwn, kBelowTheGuide };
  // Starts the server and the program, logs `login_account` in through the form and
  // waits until she stands in the map, then closes the windows that open by
  // themselves at entry up to the class offer, and waits for the offer: the
  // last of them, so none opens under the road's first click.
  void enter_world(qm::test::XTestDriver& x, OfferPlace offer = OfferPlace::kOwn) {
    arrive(x);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(close_news(x)) << "the news window did not open at entry, or stayed: " << news_step << "\n"
                                << context();
    std::this_thread::sleep_for(kRightClickPause);
    if (offer == OfferPlace::kOwn) {
      ASSERT_TRUE(qm::test::wait_until([&] { return class_offer_shown(x); }, 30s)) << "no class offer\n"
                                                                                  << context();
    }
  }
  // The class offer's title on the character window standing at (sheet_x,
  // sheet_y).
  bool class_offer_shown(qm::test::XTestDriver& x, int sheet_x = kSheetX, int sheet_y = kSheetY) {
    return x.count_colour(16 + sheet_x - kSheetX, 76 + sheet_y - kSheetY, 316, 20, kOfferTitle, 12) > 20;
  }
  // The world's server and the client started, the client's window found
  // and focused.
  void launch(qm::test::XTestDriver& x) {
    server = start_server(server_options);
    ASSERT_TRUE(server->started()) << server->error();
    ASSERT_TRUE(server->wait_for_output("dev_world_server: listening on", 15s)) << server->output();
    client = start_client();
    ASSERT_TRUE(client->started()) << client->error();
    ASSERT_TRUE(x.ok()) << x.error();
    ASSERT_TRUE(x.find_window(client->pid(), kWindowTitle, 30s)) << "no client window\n" << context();
    x.focus();
  }
  // As `enter_world`, up to the map enter: nothing closed yet.
  void arrive(qm::test::XTestDriver& x) {
    launch(x);
    if (HasFatalFailure()) return;
    // The loading screen takes a stage a frame, and the software renderer
    // spends about 20 ms of a core on each of its frames and the fades to the
    // form: 4.5 s alone, but many times that on a loaded two-core machine,
    // where a road's client gets a small share of a core.
    ASSERT_TRUE(qm::test::wait_until([&] { return bright(x.pixel(kAccountEdgeX, kAccountEdgeY)); }, 120s))
        << "no login form\n" << context();
    const qm::test::ScreenPixel focused = x.pixel(kAccountEdgeX, kAccountEdgeY);
    x.type_text(login_account);
    // Enter in the frame that takes the typed characters would find the box
    // still empty.
    ASSERT_TRUE(wait_for_frame(x)) << context();
    x.press_chord({"Return"});
    ASSERT_TRUE(qm::test::wait_until([&] { return x.pixel(kAccountEdgeX, kPasswordEdgeY) == focused; }, 5s))
        << context();
    x.type_text(login_account + dw::kDefaultPasswordSuffix);
    ASSERT_TRUE(wait_for_frame(x)) << context();
    x.press_chord({"Return"});
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kCharacterList, login_account); }, 90s))
        << context();
    ASSERT_TRUE(qm::test::wait_until(
        [&] {
          x.press_chord({"Return"});
          return qm::test::wait_until([&] { return record_has(dw::stage::kTicket); }, 1s);
        },
        30s))
        << context();
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kMapEnter); }, 60s)) << context();
  }
  // Options the road's server starts with, e.g. {"--game-master", "alba"}.
  std::vector<std::string> server_options;
  // The demo account the road logs in as; Alba unless the road says another.
  std::string login_account = kAccount;

  // The character without a class is first offered the class presets on the
  // character window (at its own place unless the guide moved it); a right
  // click closes it.
  void close_class_offer(qm::test::XTestDriver& x, int sheet_x = kSheetX, int sheet_y = kSheetY) {
    const int dx = sheet_x - kSheetX;
    const int dy = sheet_y - kSheetY;
    const auto offer_shown = [&] { return class_offer_shown(x, sheet_x, sheet_y); };
    ASSERT_TRUE(qm::test::wait_until(offer_shown, 30s)) << "no class offer\n" << context();
    rest_at(x, kOfferX + dx, kOfferY + dy);
    x.click(kOfferX + dx, kOfferY + dy, 3);
    ASSERT_TRUE(qm::test::wait_until([&] { return !offer_shown(); }, 5s)) << "the offer stays\n" << context();
  }
  // The NPC panel as the game lays it out for `name` and `labels` opened by a
  // click at (kx, ky): measured with the game's own font files and portraits.
  NpcPanelHits shown_npc_panel(const std::string& name, const std::vector<std::string>& labels, int kx, int ky) {
    static PanelFonts fonts(game_folder);
    qm::test::ScopedWorkingDir in_game(game_folder);
    const NpcPanelPosition panel = npc_panel_layout(name, labels, kx, ky);
    return draw_npc_interaction_panel(nullptr, panel.x, panel.y, name, labels, 0, 0);
  }
  // Where a click on `npc` seen from `start` lands, and the cell of option
  // `row` of the menu of `labels` it opens there.
  struct MenuRow {
    int kx = 0;
    int ky = 0;
    qm::shared::render::IntRect cell;
  };
  std::optional<MenuRow> menu_row(const dw::StartTile& start, const dw::NpcPlace& npc,
                                  const std::vector<std::string>& labels, int row) {
    MenuRow at;
    at.kx = kPlayerScreenX + (npc.tile.x - start.x) * kTile;
    at.ky = kPlayerScreenY + (npc.tile.y - start.y) * kTile;
    const NpcPanelHits panel = shown_npc_panel(dw::kDemoNpcKinds[npc.kind].table_name, labels, at.kx, at.ky);
    if (row < 0 || static_cast<std::size_t>(row) >= panel.options.size()) return std::nullopt;
    at.cell = panel.options[static_cast<std::size_t>(row)];
    return at;
  }
  std::vector<qm::test::ScreenPixel> cell_pixels(qm::test::XTestDriver& x, const qm::shared::render::IntRect& cell) {
    return x.pixels(cell.x, cell.y, cell.width, cell.height);
  }
  // Most of the cell no longer shows what `before` held. The menu slides in
  // by less than half a row, so a row's middle is on it from its first frame.
  static bool mostly_changed(const std::vector<qm::test::ScreenPixel>& before,
                             const std::vector<qm::test::ScreenPixel>& now) {
    if (now.size() != before.size() || now.empty()) return false;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      const int d = std::abs(now[i].r - before[i].r) + std::abs(now[i].g - before[i].g) +
                    std::abs(now[i].b - before[i].b);
      changed += d > 30 ? 1 : 0;
    }
    return changed * 2 > now.size();
  }
  void click_row(qm::test::XTestDriver& x, const MenuRow& at) {
    const int row_x = at.cell.x + at.cell.width / 2;
    const int row_y = at.cell.y + at.cell.height / 2;
    rest_at(x, row_x, row_y);
    x.click(row_x, row_y);
  }
  // Clicks `npc` and then option `row` of its menu of `labels`.
  void choose(qm::test::XTestDriver& x, const dw::StartTile& start, const dw::NpcPlace& npc,
              const std::vector<std::string>& labels, int row) {
    const std::optional<MenuRow> at = menu_row(start, npc, labels, row);
    ASSERT_TRUE(at.has_value()) << "no row " << row;
    rest_at(x, at->kx, at->ky);
    const std::vector<qm::test::ScreenPixel> world = cell_pixels(x, at->cell);
    x.click(at->kx, at->ky);
    // The menu opens around the mouse, so the pointer stays until the row
    // stands where the world was.
    ASSERT_TRUE(qm::test::wait_until([&] { return mostly_changed(world, cell_pixels(x, at->cell)); }, 15s))
        << "the menu of " << dw::kDemoNpcKinds[npc.kind].table_name << " never opened\n" << context();
    click_row(x, *at);
  }

  // For an NPC farther off: the menu of one in view opens from afar, else the
  // first click walks Alba up to it and its menu is opened from where she
  // stands; then option `row` is chosen.
  void walk_up_and_choose(qm::test::XTestDriver& x, const dw::StartTile& start, const dw::NpcPlace& npc,
                          const std::vector<std::string>& labels, int row) {
    const std::optional<MenuRow> at = menu_row(start, npc, labels, row);
    ASSERT_TRUE(at.has_value()) << "no row " << row;
    const auto walked = [&](dw::StartTile& last) {
      int steps = 0;
      for (const std::string& line : record()) {
        int wx = 0;
        int wy = 0;
        if (line_is(line, dw::stage::kWalk) && std::sscanf(line.c_str(), "walk %d %d", &wx, &wy) == 2) {
          last = {wx, wy};
          ++steps;
        }
      }
      return steps;
    };
    dw::StartTile here = start;
    const int steps_before = walked(here);
    rest_at(x, at->kx, at->ky);
    const std::vector<qm::test::ScreenPixel> world = cell_pixels(x, at->cell);
    x.click(at->kx, at->ky);
    // A walk scrolls the world under the row as well: the menu is the row
    // standing still over two frames with no step taken.
    bool menu = false;
    ASSERT_TRUE(qm::test::wait_until(
        [&] {
          if (walked(here) != steps_before) return true;
          if (!mostly_changed(world, cell_pixels(x, at->cell)) || !wait_for_frame(x)) return false;
          const std::vector<qm::test::ScreenPixel> seen = cell_pixels(x, at->cell);
          if (!wait_for_frame(x)) return false;
          menu = seen == cell_pixels(x, at->cell) && walked(here) == steps_before;
          return menu;
        },
        30s))
        << "neither the menu of " << dw::kDemoNpcKinds[npc.kind].table_name << " opened nor did she walk\n"
        << context();
    if (menu) {
      click_row(x, *at);
      return;
    }
    // Her client moves her before the server writes the step, and a step
    // lasts the walk's time on its clock: once her last step, next to the
    // NPC, has stood that long with no other after it, the walk is over.
    constexpr std::int16_t kWalking = 1;
    const std::chrono::milliseconds step_time(CMapData::step_duration(kWalking, false, false, false, false));
    int steps = walked(here);
    auto step_seen = std::chrono::steady_clock::now();
    const bool arrived = qm::test::wait_until(
        [&] {
          const int now_steps = walked(here);
          const auto now = std::chrono::steady_clock::now();
          if (now_steps != steps) {
            steps = now_steps;
            step_seen = now;
            return false;
          }
          const bool next_to = std::abs(here.x - npc.tile.x) <= 1 && std::abs(here.y - npc.tile.y) <= 1;
          return next_to && now - step_seen >= step_time;
        },
        60s);
    ASSERT_TRUE(arrived) << "no walk up to the NPC at " << npc.tile.x << "," << npc.tile.y << ": she stands at "
                         << here.x << "," << here.y << "\n" << context();
    choose(x, here, npc, labels, row);
  }

  // The cursor's arrow drawn with its tip at (px, py).
  bool cursor_at(qm::test::XTestDriver& x, int px, int py) {
    return x.pixel(px + kCursorProbeX, py + kCursorProbeY) == cursor;
  }
  // The pointer moved to (px, py) and a frame drawn with the cursor there.
  bool move_for_a_frame(qm::test::XTestDriver& x, int px, int py) {
    x.move_to(px, py);
    return qm::test::wait_until([&] { return cursor_at(x, px, py); }, 10s);
  }
  // A person's click: the pointer there for a frame, then press and release.
  bool tap(qm::test::XTestDriver& x, int px, int py) {
    if (!move_for_a_frame(x, px, py)) return false;
    x.click(px, py);
    return true;
  }
  // A frame boundary the test can see: the cursor seen at a new spot means a
  // frame ran after all the input sent before the move.
  bool wait_for_frame(qm::test::XTestDriver& x) {
    const Spot spot = cursor_at(x, kParkA.x, kParkA.y) ? kParkB : kParkA;
    return move_for_a_frame(x, spot.x, spot.y);
  }
  // Her walk over: her client sends a step as it starts one, and a walker
  // sends the next within a step's time on its clock, so two steps' time
  // with none, over frames, is standing (the span is the walk's own pace).
  bool walk_stopped(qm::test::XTestDriver& x, std::chrono::milliseconds deadline) {
    constexpr std::int16_t kWalking = 1;
    const std::chrono::milliseconds two_steps(2 * CMapData::step_duration(kWalking, false, false, false, false));
    int steps = record_count(dw::stage::kWalk);
    auto step_seen = std::chrono::steady_clock::now();
    return qm::test::wait_until(
        [&] {
          const int now_steps = record_count(dw::stage::kWalk);
          if (now_steps != steps) {
            steps = now_steps;
            step_seen = std::chrono::steady_clock::now();
            return false;
          }
          return wait_for_frame(x) && std::chrono::steady_clock::now() - step_seen >= two_steps;
        },
        deadline);
  }
  // Text typed at a person's pace: the client reads at most 16 characters a
  // frame, so no more than a few go between two frames.
  bool type_as_player(qm::test::XTestDriver& x, std::string_view text) {
    constexpr std::size_t kKeysAFrame = 8;
    for (std::size_t at = 0; at < text.size(); at += kKeysAFrame) {
      x.type_text(text.substr(at, kKeysAFrame));
      if (!wait_for_frame(x)) return false;
    }
    return true;
  }
  // A chat line sent as a player types it. A line sent sooner than the chat
  // bar's gap after the last one goes back into the bar (the flood guard), so
  // the player waits out what is left of that gap since the last line; the
  // bar may open with the last line's channel, which the player rubs out.
  // False when a frame never came.
  bool send_chat_line(qm::test::XTestDriver& x, std::string_view line) {
    std::this_thread::sleep_until(last_chat_line + kChatLineGap);
    x.press_chord({"Return"});
    if (!wait_for_frame(x)) return false;
    x.press_chord({"BackSpace"});
    if (!wait_for_frame(x)) return false;
    if (!type_as_player(x, line)) return false;
    x.press_chord({"Return"});
    // The frame that took the line has passed by now: the gap counts from it.
    if (!wait_for_frame(x)) return false;
    last_chat_line = std::chrono::steady_clock::now();
    return true;
  }
  // The chat bar's gap between two lines sent, and when the last one went.
  static constexpr std::chrono::milliseconds kChatLineGap{200};
  std::chrono::steady_clock::time_point last_chat_line{};

  // F6 opens the bag (over the windows already open); true once it shows.
  bool open_bag(qm::test::XTestDriver& x) {
    x.press_chord({"F6"});
    return qm::test::wait_until([&] { return x.count_colour(kBagX, kBagY, kBagWidth, 26, kBagSlotText, 24) > 8; }, 5s);
  }
  // An item carried as a person does: pressed at (fx, fy), moved over a few
  // frames and let go at (tx, ty). False when a frame never came.
  bool drag(qm::test::XTestDriver& x, int fx, int fy, int tx, int ty) {
    if (!move_for_a_frame(x, fx, fy)) return false;
    return x.hold_button_until(
        fx, fy,
        [&] {
          // Two frames see the button down on the item (a pixel aside is
          // still no drag) before the item moves away.
          for (const int at : {fx + 1, fx}) {
            x.move_to(at, fy);
            if (!qm::test::wait_until([&] { return arrow_at(x, at, fy); }, 10s)) return false;
          }
          return move_for_a_frame(x, (fx + tx) / 2, (fy + ty) / 2) && move_for_a_frame(x, tx, ty);
        },
        15s);
  }

  // The auction house: Ctrl+Y opens it on the first page of the demo market;
  // the second tile (a shield for 2,400 gold) is bought through the confirm
  // form, the rating form that follows is put off, and the header closes it.
  void buy_second_auction_tile(qm::test::XTestDriver& x) {
    x.press_chord({"Control_L", "y"});
    ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kAuction, "2944 page 0"); }, 5s))
        << "Ctrl+Y never asked for the auction page\n" << context();
    // The page has arrived once its first tile wears the selected frame.
    const qm::test::ScreenPixel selected_frame{226, 178, 86};
    ASSERT_TRUE(qm::test::wait_until(
        [&] {
          return x.count_colour(DialogBox_AuctionHouse::kLeft + 134, DialogBox_AuctionHouse::kTop + 113, 56, 56,
                                selected_frame, 8) > 30;
        },
        5s))
        << "the auction page never showed\n" << context();
    const auto tap_auction = [&](int dx, int dy) {
      x.click(DialogBox_AuctionHouse::kLeft + dx, DialogBox_AuctionHouse::kTop + dy);
      return wait_for_frame(x);
    };
    bool bought = false;
    for (int attempt = 0; attempt < 3 && !bought; ++attempt) {
      ASSERT_TRUE(tap_auction(216, 140)) << context();
      ASSERT_TRUE(tap_auction(500, 429)) << context();
      ASSERT_TRUE(tap_auction(342, 321)) << context();
      bought = qm::test::wait_until([&] { return record_has(dw::stage::kAuction, "2947 bought"); }, 3s);
    }
    ASSERT_TRUE(bought) << "the purchase never reached the server\n" << context();
    // The rating form comes with the server's answer, which a busy machine
    // may draw a while after the purchase is recorded: it is put off once its
    // accent line runs across its top, or the tap falls on the house and the
    // form stays. The confirm form, in the same place, closed with the tap.
    const qm::test::ScreenPixel form_accent{226, 178, 86};
    ASSERT_TRUE(qm::test::wait_until(
        [&] {
          return x.count_colour(DialogBox_AuctionHouse::kLeft + 138, DialogBox_AuctionHouse::kTop + 150, 284, 1,
                                form_accent, 40) > 200;
        },
        20s))
        << "the rating form never showed\n" << context();
    ASSERT_TRUE(tap_auction(198, 321)) << context();
    ASSERT_TRUE(tap_auction(542, 15)) << context();
    x.move_to(kParkA.x, kParkA.y);
  }
  // A click at (dx, dy) of the guild window, then a frame.
  bool tap_guild(qm::test::XTestDriver& x, int dx, int dy) {
    x.click(kCharacterX + static_cast<int>(dx * kCharacterScale), kCharacterY + static_cast<int>(dy * kCharacterScale));
    return wait_for_frame(x);
  }
  // F10 opens the character window on its guild tab, where "Create Guild"
  // leads through the name and the first emblem; true once the server holds
  // the guild.
  bool found_guild(qm::test::XTestDriver& x, std::string_view name) {
    x.press_chord({"F10"});
    if (!wait_for_frame(x) || !tap_guild(x, 120 + 60, 148 + 11)) return false;
    x.type_text(name);
    if (!wait_for_frame(x)) return false;
    // The create form lies at (20, 58) of the window: its "2 Emblem" step,
    // the first emblem, then its "Create Guild" button.
    if (!tap_guild(x, 20 + 159, 58 + 40) || !tap_guild(x, 20 + 26 + 12, 58 + 82 + 12) ||
        !tap_guild(x, 20 + 12 + 72, 58 + 257 + 12)) {
      return false;
    }
    return qm::test::wait_until([&] { return record_has(stage::kGuild, "create " + std::string(name)); }, 5s);
  }

  std::unique_ptr<qm::test::SpawnedProcess> server;
  std::unique_ptr<qm::test::SpawnedProcess> client;
  qm::test::ScreenPixel cursor;
  CursorOutline arrow;
};

}  // namespace qm::dev_world::live
