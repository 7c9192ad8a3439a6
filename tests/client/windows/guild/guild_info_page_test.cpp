// The guild window's INFO page in the running game: which buttons each rank
// gets and what they do, the forms they open, the guild record's texts and
// places, the experience bar with its tooltip, the war history and logo
// tooltips, the emblem and the turning leader figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/guild_info_page.h"
#include "client/windows/guild/guild_palette.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"
#include "tests/support/recording_sprite.h"

namespace qm::test {
namespace {

using qm::shared::render::RgbaColor;

// The window's width, from which the tests work out their widths: the guild's name gets 360 - 16 =
// 344, the experience bar 360 - 130 = 230.
constexpr int kW = 360;
constexpr int kH = 493;

// An aggregate with a defaulted comparison, so a table can write a rectangle in braces and
// EXPECT_EQ can compare all four numbers at once.
struct Rect {
  int x, y, w, h;
  bool operator==(const Rect&) const = default;
};

class GuildInfoPage : public GuildMenuFixture {
 protected:
  // The INFO page as the window opens on it, for a player of `rank`.
  void open_info(int rank) {
    join_guild(rank);
    open_guild();
    // A failed ASSERT here ends this helper only; the calling test goes on.
    ASSERT_EQ(menu().page, GuildMenuPage::Info);
  }
  // The recorded area of `action` from the window's corner.
  std::optional<Rect> area(int action) {
    for (const InfoHitArea& a : menu().info_hit_areas) {
      if (a.action == action) return Rect{a.x - menu().x, a.y - menu().y, a.width, a.height};
    }
    return std::nullopt;
  }
  // A person's tap in the middle of the rectangle.
  void tap_middle(const Rect& r) { tap_window(r.x + r.w / 2, r.y + r.h / 2); }
  // Text input is ended before the form is closed, so the next form starts without a box still
  // bound to the old text. The page itself stays open.
  void reset_form() {
    text_input_manager::end_input();
    menu().mode = GuildMenuMode::None;
  }
  // Where `text` was last drawn, from the window's corner.
  std::optional<std::pair<int, int>> place_of(const std::string& text) {
    const RecordedText* r = texts.last(text);
    if (r == nullptr) return std::nullopt;
    return std::make_pair(r->x - menu().x, r->y - menu().y);
  }
  // Outlines of the same colour are left out, so that a test can count boxes and bars.
  std::vector<RecordingRenderer::ShapeCall> fills_of(RgbaColor colour) {
    std::vector<RecordingRenderer::ShapeCall> out;
    for (const auto& s : shapes_of(colour)) {
      if (s.kind == RecordingRenderer::ShapeCall::kFill) out.push_back(s);
    }
    return out;
  }
  // Tests assert is_bound_to first, because the pointer is used below without a test for null.
  cc::textbox* input_box() { return text_input_manager::instance().active_box; }
};

// The bar and the tooltip box are found among a frame's shapes by these fill colours alone, so
// both must match the page's own colours exactly.
constexpr RgbaColor kBarFill{0xF0, 0xD6, 0x7A, 0xFF};
constexpr RgbaColor kTipFill{0x08, 0x08, 0x0A, 245};

TEST_F(GuildInfoPage, EachRankGetsOnlyItsButtonsAndOnlyThoseAct) {
  constexpr int kAll = 0b1111;
  struct Action {
    int action;
    Rect rect;
    // 0b0111 for PENDING means ranks 0, 1 and 2; 0b1110 for LEAVE means all but the Leader.
    int ranks;  // bit r: rank r sees it
    GuildMenuMode mode;
    // The sub-types expected from the tap, in the order sent; empty means that the button sends
    // nothing.
    std::vector<int> requests;
  };
  // Actions 31 and 32 share one rectangle: the Leader finds DISBAND where the other ranks find
  // LEAVE.
  const Action actions[] = {
      {1, {256, 238, 96, 20}, 0b0011, GuildMenuMode::None, {65}},
      {2, {256, 297, 96, 18}, kAll, GuildMenuMode::TopDonors, {69}},
      {3, {256, 268, 96, 20}, 0b0011, GuildMenuMode::EditMotd, {}},
      {10, {8, 366, 83, 22}, kAll, GuildMenuMode::Donate, {}},
      {11, {95, 366, 83, 22}, kAll, GuildMenuMode::Donate, {}},
      {12, {182, 366, 83, 22}, kAll, GuildMenuMode::Donate, {}},
      {13, {269, 366, 83, 22}, kAll, GuildMenuMode::Donate, {}},
      {20, {80, 238, 60, 20}, 0b0001, GuildMenuMode::SelectIcon, {}},
      {21, {144, 238, 76, 20}, 0b0001, GuildMenuMode::SelectCustomLogo, {}},
      {30, {8, 463, 110, 22}, 0b0111, GuildMenuMode::JoinRequests, {17}},
      {31, {242, 463, 110, 22}, 0b0001, GuildMenuMode::ConfirmDisband, {}},
      {32, {242, 463, 110, 22}, 0b1110, GuildMenuMode::ConfirmLeave, {}},
  };
  for (int rank = 0; rank <= 3; ++rank) {
    open_info(rank);
    for (const Action& a : actions) {
      reset_form();
      // Drawn again after the form is closed, so that the areas looked up below belong to this
      // rank and to the bare page.
      frame();
      // The shift binds tighter than the &, so this reads bit `rank`: 0b1110 >> 0 & 1 is 0 for the
      // Leader, 0b1110 >> 1 & 1 is 1 for the Captain.
      const bool sees = (a.ranks >> rank & 1) != 0;
      const std::optional<Rect> shown = area(a.action);
      EXPECT_EQ(shown.has_value(), sees) << "rank " << rank << " action " << a.action;
      if (shown) {
        EXPECT_EQ(*shown, a.rect) << "rank " << rank << " action " << a.action;
      }

      // The tap is made even where the button is hidden, because hiding it must also stop it from
      // acting.
      const auto sent = guild_sent(sees ? a.requests.size() : 0, [&] { tap_middle(a.rect); });
      const std::vector<int> types = sub_types(sent);
      if (sees) {
        EXPECT_EQ(types, a.requests) << "rank " << rank << " action " << a.action;
        EXPECT_EQ(menu().mode, a.mode) << "rank " << rank << " action " << a.action;
        if (a.action >= 10 && a.action <= 13) {
          // The four donate actions carry their currency in the number: 10 is currency 0, 13 is
          // currency 3.
          EXPECT_EQ(menu().donate_currency, a.action - 10);
        }
      } else {
        // A tap on a hidden button may still hit another one in the same place, as with LEAVE and
        // DISBAND. So the test asks that this action's own request and form are absent, not that
        // nothing happens.
        for (int r : a.requests) EXPECT_EQ(std::count(types.begin(), types.end(), r), 0) << "rank " << rank;
        if (a.mode != GuildMenuMode::None) {
          EXPECT_NE(menu().mode, a.mode) << "rank " << rank << " action " << a.action;
        }
      }
    }
  }
}

TEST_F(GuildInfoPage, ButtonLabelsFollowTheRank) {
  struct Case {
    int rank;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  // "None" is the emblem's text for a guild without an icon. The Leader does not get it, having
  // the LOGO and CUSTOM buttons in that row.
  const Case cases[] = {
      {0, {"DISBAND", "PENDING", "LOGO", "CUSTOM", "EDIT MOTD", "TOP DONORS"}, {"LEAVE", "None"}},
      {1, {"LEAVE", "PENDING", "EDIT MOTD", "TOP DONORS"}, {"DISBAND", "LOGO", "CUSTOM"}},
      {2, {"LEAVE", "PENDING", "TOP DONORS", "GOLD", "MAJEST", "CONTRI", "EKS", "None"},
       {"DISBAND", "LOGO", "CUSTOM", "EDIT MOTD", "INVITE ONLY", "OPEN"}},
      {3, {"LEAVE", "TOP DONORS", "None"}, {"PENDING", "EDIT MOTD", "LOGO"}},
  };
  for (const Case& c : cases) {
    open_info(c.rank);
    frame();
    for (const std::string& t : c.shown) EXPECT_TRUE(drawn(t)) << "rank " << c.rank << " " << t;
    for (const std::string& t : c.hidden) EXPECT_FALSE(drawn(t)) << "rank " << c.rank << " " << t;
  }
}

TEST_F(GuildInfoPage, RecruitmentSwitchSendsTheOtherStateAtByteSix) {
  struct Case {
    std::uint8_t open;
    const char* label;
    std::uint8_t sent;
  };
  // The label names the state that a tap would bring, not the present one: open recruitment (1)
  // shows "INVITE ONLY" and sends 0.
  const Case cases[] = {{1, "INVITE ONLY", 0}, {0, "OPEN", 1}};
  open_info(1);
  for (const Case& c : cases) {
    // Set by hand for each row, so the second row does not depend on what the first tap did to the
    // state.
    guild().recruitment_open = c.open;
    frame();
    EXPECT_TRUE(drawn(c.label));
    const auto sent = guild_sent(1, [&] { tap_window(256 + 48, 238 + 10); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u16_at(sent[0], 4), 65);
    EXPECT_EQ(sent[0].size(), 10u);
    EXPECT_EQ(sent[0][6], c.sent);
    EXPECT_EQ(menu().mode, GuildMenuMode::None);
  }
}

TEST_F(GuildInfoPage, FormsOpenWithTheirTextInputAndScrolls) {
  open_info(0);
  set_guild_text(guild().motd, "Hunt at dawn");

  // Edit MOTD: the message to edit, typed at (x + 24, y + 165), 37 at most.
  menu().text = "old";
  tap_window(256 + 48, 268 + 10);
  EXPECT_EQ(menu().mode, GuildMenuMode::EditMotd);
  EXPECT_EQ(menu().text, "Hunt at dawn");
  // Must hold before input_box() is used, since that pointer comes from the same text input.
  ASSERT_TRUE(text_input_manager::instance().is_bound_to(menu().text));
  EXPECT_EQ(input_box()->text(), "Hunt at dawn");
  EXPECT_EQ(input_box()->rect().x, menu().x + 24);
  EXPECT_EQ(input_box()->rect().y, menu().y + 165);
  EXPECT_EQ(input_box()->max_length(), 37);
  input_box()->insert_char('!');
  EXPECT_EQ(input_box()->text(), "Hunt at dawn!") << "any character";

  // Donate: an empty amount of digits only at (x + 64, y + 165), 10 at most.
  for (int currency = 0; currency < 4; ++currency) {
    reset_form();
    menu().text = "999";
    // The buttons are 83 wide with gaps of 4, so they start 87 apart. Currency 2 is tapped at 8 +
    // 174 + 41 = 223, inside the button that runs from 182 to 264.
    tap_window(8 + currency * 87 + 41, 366 + 11);
    EXPECT_EQ(menu().mode, GuildMenuMode::Donate);
    EXPECT_EQ(menu().donate_currency, currency);
    EXPECT_EQ(menu().text, "");
    ASSERT_TRUE(text_input_manager::instance().is_bound_to(menu().text));
    EXPECT_EQ(input_box()->rect().x, menu().x + 64);
    EXPECT_EQ(input_box()->rect().y, menu().y + 165);
    EXPECT_EQ(input_box()->max_length(), 10);
    // Typed one character at a time, as from the keyboard: the letter and the minus sign are
    // dropped and "12" remains, so a negative amount cannot be entered.
    for (const char c : std::string("1a-2")) input_box()->insert_char(static_cast<unsigned char>(c));
    EXPECT_EQ(input_box()->text(), "12");
  }

  // The pickers start at their first row; the custom one reads its folder again.
  reset_form();
  // A scroll other than 0, so that the reset can be seen; the same goes for the scroll and the
  // flag set before the custom picker is opened.
  menu().icon_scroll = 4;
  tap_window(80 + 30, 238 + 10);
  EXPECT_EQ(menu().mode, GuildMenuMode::SelectIcon);
  EXPECT_EQ(menu().icon_scroll, 0);
  reset_form();
  menu().custom_logo_scroll = 3;
  menu().custom_logos_loaded = true;
  tap_window(144 + 38, 238 + 10);
  EXPECT_EQ(menu().mode, GuildMenuMode::SelectCustomLogo);
  EXPECT_EQ(menu().custom_logo_scroll, 0);
  // Dropping the flag is what makes the picker look at the folder again, so pictures added since
  // the last visit are found.
  EXPECT_FALSE(menu().custom_logos_loaded);

  // Top donors and join requests ask for their lists: six bytes each.
  struct Asks {
    Rect rect;
    GuildMenuMode mode;
    int request;
  };
  const Asks asks[] = {{{256, 297, 96, 18}, GuildMenuMode::TopDonors, 69},
                       {{8, 463, 110, 22}, GuildMenuMode::JoinRequests, 17}};
  for (const Asks& a : asks) {
    reset_form();
    const auto sent = guild_sent(1, [&] { tap_middle(a.rect); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u16_at(sent[0], 4), a.request);
    // Nothing follows the sub-type at bytes 4 and 5: the request carries no data.
    EXPECT_EQ(sent[0].size(), 6u);
    EXPECT_EQ(menu().mode, a.mode);
  }
}

TEST_F(GuildInfoPage, ATapBesideEveryButtonIsNotTaken) {
  open_info(0);
  // The areas must be recorded first; with an empty list of areas the tap would miss for the wrong
  // reason.
  frame();
  // False tells the caller that the page has not used the click. The tap after it goes through the
  // whole window and must have no effect either.
  EXPECT_FALSE(click_info_page(menu(), wx(200), wy(150)));
  const auto sent = guild_sent(0, [&] { tap_window(200, 150); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

TEST_F(GuildInfoPage, GuildRecordTextsSitAtTheirPlaces) {
  open_info(1);
  GuildState& g = guild();
  set_guild_text(g.founder, "Aldric");
  set_guild_text(g.city, "Vuzariv");
  g.member_count = 12;
  g.member_max = 40;
  g.recruitment_open = 1;
  g.war_wins = 7;
  g.war_losses = 2;
  g.level = 4;
  g.gold = 1234567;
  // Below zero on purpose. The other three amounts are not 0, so the "0" looked for further down
  // stands for this one.
  g.majestics = -5;
  g.contribution = 300;
  g.eks = 8;
  set_guild_text(g.motd, "Welcome!");
  frame();
  struct Place {
    std::string text;
    int dx, dy;
  };
  // The treasury's "Gold" follows the gold item's icon (17 high at the
  // default size, 20 with its gap).
  const Place places[] = {
      {"Founder:", 10, 110},   {"Aldric", 100, 110},      {"City:", 10, 126},         {"Vuzariv", 100, 126},
      {"Rank:", 10, 142},      {"Captain", 100, 142},     {"Members:", 10, 158},      {"12 / 40", 100, 158},
      {"Recruit:", 10, 174},   {"Open", 100, 174},        {"War Win: 7", 10, 192},    {"War Lose: 2", 180, 192},
      {"Guild Lv: 4", 10, 214}, {"Logo:", 10, 241},       {"Welcome!", 10, 271},      {"Guild Treasury", 10, 300},
      {"Gold", 30, 322},       {"Majestics", 10, 340},    {"Contribution", 188, 322}, {"EKs", 188, 340},
  };
  for (const Place& p : places) {
    // Tested for a value before it is read, so a missing text is reported by name.
    const auto at = place_of(p.text);
    ASSERT_TRUE(at.has_value()) << p.text;
    EXPECT_EQ(*at, std::make_pair(p.dx, p.dy)) << p.text;
  }
  const RecordedText* name = texts.last("Ironhold");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::make_tuple(name->x - menu().x, name->y - menu().y, name->w, name->h),
            std::make_tuple(8, 88, kW - 16, 16));
  EXPECT_TRUE(drawn("1,234,567"));
  EXPECT_TRUE(drawn("0")) << "a negative treasury shows as 0";

  // The same page again with the message empty and recruitment closed, to see the texts that take
  // their place.
  set_guild_text(g.motd, "");
  g.recruitment_open = 0;
  frame();
  EXPECT_EQ(place_of("No message set."), std::make_optional(std::make_pair(10, 271)));
  EXPECT_EQ(texts.last("Invite Only")->colour.r, 0xD4) << "closed recruitment in gold";
}

TEST_F(GuildInfoPage, DonateButtonsBearTheirShortNamesWholeInsideTheirQuarters) {
  open_info(3);
  frame();
  // A quarter of the page less the gaps: (360 - 28) / 4 = 83. The names are
  // the short ones ("Majest", "Contri"), upper-cased; each names a currency,
  // so its icon (gold's is 15 + 3 at the button size 13; the points images
  // are absent here) and its label stand centred together in the quarter.
  const struct {
    const char* label;
    int dx;
    int icon;
  } buttons[] = {{"GOLD", 8, 18}, {"MAJEST", 95, 0}, {"CONTRI", 182, 0}, {"EKS", 269, 0}};
  for (const auto& b : buttons) {
    const RecordedText* label = texts.last(b.label);
    ASSERT_NE(label, nullptr) << b.label;
    // The recording font gives all characters the same width, so a label's width is its length
    // times that number.
    const int tw = texts.truetype_char_width * static_cast<int>(std::string(b.label).size());
    // What the icon and label leave free is halved. With characters 8 wide, GOLD takes 32: (83 -
    // 32 - 18) / 2 = 16, so the icon starts at 8 + 16 = 24 and the label at 42.
    const int ix = b.dx + (83 - tw - b.icon) / 2;
    EXPECT_EQ(std::make_tuple(label->x - menu().x, label->y - menu().y, label->w, label->h, label->size),
              std::make_tuple(ix + b.icon, 366, tw + 4, 22, 13))
        << b.label;
    // Leaves at least 3 pixels free on both sides of the quarter.
    EXPECT_LE(tw + b.icon, 83 - 6) << b.label;
  }
}

TEST_F(GuildInfoPage, RankNamesAndColoursWithUnknownRanksAsDashes) {
  struct Case {
    int rank;
    const char* name;
    RgbaColor colour;
  };
  // Rank 7 stands for a number outside the four known ranks: it must give dashes in a neutral
  // colour, not read past a table of names.
  const Case cases[] = {{0, "Leader", {0xD4, 0xA6, 0x4A, 0xFF}},  {1, "Captain", {0x78, 0xB4, 0xFF, 0xFF}},
                        {2, "Veteran", {0x3A, 0xD5, 0x58, 0xFF}}, {3, "Member", {0xAC, 0xB2, 0xBA, 0xFF}},
                        {7, "---", {0xDC, 0xDE, 0xE2, 0xFF}}};
  for (const Case& c : cases) {
    open_info(c.rank);
    frame();
    const RecordedText* r = texts.last(c.name);
    ASSERT_NE(r, nullptr) << c.rank;
    EXPECT_EQ(std::make_pair(r->x - menu().x, r->y - menu().y), std::make_pair(100, 142)) << c.rank;
    EXPECT_TRUE(same(r->colour, c.colour)) << c.rank;
  }
}

TEST_F(GuildInfoPage, ExperienceBarFillsItsShareAndItsTooltipGivesTheCost) {
  struct Case {
    std::int16_t level;
    std::int32_t exp;
    std::int32_t exp_next;
    // The share of 230 pixels, rounded down: 350 * 230 / 1000 = 80.5 gives 80. The share is held
    // between 0 and 230, so 1200 of 1000 fills the bar and -50 of 100 leaves it empty.
    int fill;  // -1: no bar
    bool max;
    // The missing experience is priced at 1000 gold and at 10 majestics or 10 contribution a
    // point: 650 missing makes 650000 and 6500. It stops at 0 when the goal is passed, but grows
    // for negative experience: 100 - (-50) = 150.
    std::vector<std::string> tooltip;
  };
  // The last two rows have no bar for different reasons. Level 10 is the highest and shows "MAX";
  // a goal of 0 at level 4 gives no share to work out, so neither bar, "MAX" nor tooltip appears.
  const Case cases[] = {
      {1, 350, 1000, 80, false,
       {"EXP needed: 650", "Gold: 650000", "Majestics: 6500", "Contribution: 6500", "War Win: 500 EXP each"}},
      {9, 1200, 1000, 230, false, {"EXP needed: 0", "Gold: 0"}},
      {3, -50, 100, 0, false, {"EXP needed: 150"}},
      // Too large for 32 bits once priced in gold.
      {2, 0, 2000000000, 0, false, {"EXP needed: 2000000000", "Gold: 2000000000000"}},
      {10, 5, 100, -1, true, {}},
      {4, 10, 0, -1, false, {}},
  };
  open_info(3);
  for (const Case& c : cases) {
    guild().level = c.level;
    guild().exp = c.exp;
    guild().exp_next = c.exp_next;
    // The mouse rests on the middle of the bar (120 + 230 / 2), because the tooltip shows only
    // while the bar is hovered.
    frame_at(wx(120 + 115), wy(217 + 4));
    const auto fills = fills_of(kBarFill);
    if (c.fill < 0) {
      EXPECT_TRUE(fills.empty()) << c.level;
    } else {
      // An empty bar still draws a fill of width 0, so one fill is expected whenever there is a
      // bar.
      ASSERT_EQ(fills.size(), 1u) << c.level;
      EXPECT_EQ(fills[0].width, c.fill) << c.level;
      EXPECT_EQ(std::make_pair(fills[0].x - menu().x, fills[0].y - menu().y), std::make_pair(120, 217));
      // The numbers are printed as they are, without the limits put on the bar: "1200/1000" and
      // "-50/100".
      EXPECT_TRUE(drawn(std::to_string(c.exp) + "/" + std::to_string(c.exp_next))) << c.level;
    }
    EXPECT_EQ(drawn("MAX"), c.max) << c.level;
    EXPECT_EQ(fills_of(kTipFill).empty(), c.tooltip.empty()) << c.level;
    for (const std::string& line : c.tooltip) EXPECT_TRUE(drawn(line)) << c.level << " " << line;
  }
}

TEST_F(GuildInfoPage, ExperienceNumbersAreCentredOnTheBarFourPointsSmaller) {
  open_info(3);
  guild().level = 1;
  guild().exp = 350;
  guild().exp_next = 1000;
  // The setting is shared by the whole program, so it is put back at the end for the tests that
  // follow.
  const int saved = ConfigManager::get().display.uiFontSize;
  // Four less than the setting, but not below 8: 15 gives 11, while 10 gives 8 and not 6.
  const std::pair<int, int> sizes[] = {{15, 11}, {10, 8}, {30, 26}};
  for (const auto& [setting, size] : sizes) {
    ConfigManager::get().display.uiFontSize = setting;
    frame();
    const RecordedText* numbers = texts.last("350/1000");
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->size, size) << setting;
    // The box for the numbers keeps its place and its height of 12 whatever the font size; it
    // starts 2 pixels above the bar.
    EXPECT_EQ(std::make_tuple(numbers->x - menu().x, numbers->y - menu().y, numbers->w, numbers->h),
              std::make_tuple(120, 215, kW - 130, 12));
  }
  ConfigManager::get().display.uiFontSize = saved;
}

TEST_F(GuildInfoPage, ExperienceTooltipStaysOnTheScreen) {
  open_info(3);
  guild().level = 1;
  guild().exp = 1;
  guild().exp_next = 2;
  struct Case {
    int sheet_x, sheet_y;
    int bar_dx;  // mouse on the bar, from its left end
    bool left_of_mouse;
    bool below_mouse;
  };
  // An ordinary place first, then one where the box would leave the screen on the right, then one
  // where it would leave it at the top.
  const Case cases[] = {{100, 200, 10, false, false}, {400, 200, 220, true, false}, {100, -150, 10, false, true}};
  for (const Case& c : cases) {
    sheet().x = static_cast<std::int16_t>(c.sheet_x);
    sheet().y = static_cast<std::int16_t>(c.sheet_y);
    // Drawn once at the new place before wx and wy turn window positions into mouse positions.
    frame();
    const int mx = wx(120 + c.bar_dx);
    const int my = wy(217 + 4);
    frame_at(mx, my);
    const auto box = fills_of(kTipFill);
    ASSERT_EQ(box.size(), 1u) << c.sheet_x << "," << c.sheet_y;
    // The box is 220 by 80. Turned to the left or set above, it keeps 4 pixels from the mouse,
    // hence 224 and 84; to the right it starts at 12 and below at 16.
    EXPECT_EQ(box[0].x, c.left_of_mouse ? mx - 224 : mx + 12);
    EXPECT_EQ(box[0].y, c.below_mouse ? my + 16 : my - 84);
    EXPECT_EQ(std::make_pair(box[0].width, box[0].height), std::make_pair(220, 80));
    const RecordedText* first = texts.last("EXP needed: 1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::make_pair(first->x, first->y), std::make_pair(box[0].x + 6, box[0].y + 4));
  }
}

TEST_F(GuildInfoPage, WarHistoryTooltipListsTheHoveredResultOnly) {
  open_info(3);
  GuildState& g = guild();
  const char* names[] = {"Ravens", "Wolves", "Bears", "Hawks", "Foxes"};
  // All five records are filled and all are wins. What a row does not show is therefore kept out
  // by the count or by the line hovered, not by an empty record.
  for (int i = 0; i < 5; ++i) {
    set_guild_text(g.war_history[static_cast<std::size_t>(i)].opponent, names[i]);
    g.war_history[static_cast<std::size_t>(i)].own_score = static_cast<std::uint16_t>(10 + i);
    g.war_history[static_cast<std::size_t>(i)].enemy_score = 3;
    g.war_history[static_cast<std::size_t>(i)].won = 1;
  }
  struct Case {
    std::int32_t count;
    int hover_dx;
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
  };
  // With a count of 2 the third record must stay hidden although it is filled. Over "War Lose" the
  // tooltip has no entry to list, since no war was lost.
  const Case cases[] = {
      {2, 10 + 20, {"vs Ravens  10-3", "vs Wolves  11-3", "Win"}, {"vs Bears  12-3"}},
      {2, 180 + 20, {}, {"vs Ravens  10-3", "Lose"}},
      // A count past the five kept entries lists the five.
      {9, 10 + 20, {"vs Ravens  10-3", "vs Foxes  14-3"}, {}},
      {0, 10 + 20, {}, {"vs Ravens  10-3"}},
  };
  for (const Case& c : cases) {
    g.war_history_count = c.count;
    // The wins and the losses share the line at y 192; only the x of the mouse decides which
    // result is asked for.
    frame_at(wx(c.hover_dx), wy(192 + 5));
    for (const std::string& t : c.shown) EXPECT_TRUE(drawn(t)) << c.count << " " << t;
    for (const std::string& t : c.hidden) EXPECT_FALSE(drawn(t)) << c.count << " " << t;
  }
}

TEST_F(GuildInfoPage, LogoButtonsExplainThemselvesBesideTheMouse) {
  open_info(0);
  struct Case {
    int dx, dy;
    std::vector<std::string> lines;
    // A box is 12 pixels a line plus 6, so two lines make 30 and three make 42. `above` is how far
    // its top lies over the mouse, 6 more than the height.
    int width, height, above;
  };
  const Case cases[] = {
      {80 + 30, 238 + 10, {"Choose a preset guild icon", "from the icon list."}, 180, 30, 36},
      {144 + 38, 238 + 10, {"Upload your own logo from", "the 'custom_logo' folder.", "Supports PNG, JPG, BMP."}, 200, 42,
       48},
  };
  for (const Case& c : cases) {
    const int mx = wx(c.dx);
    const int my = wy(c.dy);
    frame_at(mx, my);
    const auto box = fills_of(kTipFill);
    ASSERT_EQ(box.size(), 1u) << c.lines[0];
    EXPECT_EQ(std::make_tuple(box[0].x, box[0].y, box[0].width, box[0].height),
              std::make_tuple(mx + 12, my - c.above, c.width, c.height));
    for (const std::string& line : c.lines) EXPECT_TRUE(drawn(line)) << line;
  }
  // The recruitment switch is on the same line as the two logo buttons, so this also shows that
  // the tooltip goes away once the mouse has moved on.
  frame_at(wx(256 + 48), wy(238 + 10));
  EXPECT_TRUE(fills_of(kTipFill).empty()) << "no tooltip over the recruitment switch";
}

TEST_F(GuildInfoPage, MessageOfTheDayIsCutShorterBesideTheEditButton) {
  // Fixes the text width, so that the cut does not depend on the fixture's default.
  texts.truetype_char_width = 8;
  // 37 characters: 296 px, wider than the 240 left beside "Edit MOTD".
  const std::string motd(37, 'W');
  struct Case {
    int rank;
    bool cut;
  };
  // The cut follows the Edit MOTD button, which ranks 0 and 1 have; the others have the whole line
  // for the message.
  for (const Case& c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    open_info(c.rank);
    set_guild_text(guild().motd, motd);
    frame();
    EXPECT_EQ(drawn(motd), !c.cut) << c.rank;
    if (c.cut) {
      const auto cut = std::find_if(texts.draws.begin(), texts.draws.end(),
                                    [](const RecordedText& r) { return r.text.ends_with("..."); });
      ASSERT_NE(cut, texts.draws.end()) << c.rank;
      // The dots count towards the width: at 8 a character, the cut text with its "..." may be 30
      // characters long at most.
      EXPECT_LE(static_cast<int>(cut->text.size()) * 8, kW - 120) << c.rank;
    }
  }
}

TEST_F(GuildInfoPage, EmblemShowsItsIconOrNoneForThoseWithoutTheButtons) {
  auto* sheet = new RecordingSprite(5, 20, 20);
  // The game's sprite table holds the sheet; the plain pointer is kept to read what was drawn with
  // it.
  game.sprites.set(18500, sheet);
  struct Case {
    int rank;
    std::uint8_t icon;
    int frame;  // -1: no icon drawn
    bool none;
  };
  // Icon n is frame n - 1, so icon 3 draws frame 2 and the five frames serve icons 1 to 5. Icon
  // 255 draws nothing from this sheet, yet is not "None" either, because the guild does have a
  // mark.
  const Case cases[] = {
      {3, 3, 2, false}, {3, 0, -1, true},
      {3, 9, -1, true},  // past the sheet's frames
      {0, 0, -1, false},  // the Leader has the buttons instead
      {0, 5, 4, false},  {2, 255, -1, false},  // a custom mark on its way
  };
  for (const Case& c : cases) {
    open_info(c.rank);
    guild().icon = c.icon;
    // Forgets the draws made while the window was opened for this row, possibly with another icon.
    sheet->clear();
    frame();
    const auto draws = sheet->draws();
    if (c.frame < 0) {
      EXPECT_TRUE(draws.empty()) << c.rank << "/" << int(c.icon);
    } else {
      ASSERT_EQ(draws.size(), 1u) << c.rank << "/" << int(c.icon);
      EXPECT_EQ(draws[0].frame, c.frame);
      EXPECT_GE(draws[0].x - menu().x, 56);
      EXPECT_LT(draws[0].x - menu().x, 80) << "left of the Leader's buttons";
    }
    EXPECT_EQ(drawn("None"), c.none) << c.rank << "/" << int(c.icon);
  }
}

class GuildLeaderFigure : public GuildInfoPage {
 protected:
  GuildLeaderFigure() {
    // Kind 1 (the first male body model), standing: the eight direction
    // sheets 516..523 of that model's block from 500.
    for (int d = 0; d < 8; ++d) {
      // bodies[d] is direction d + 1: the game counts directions from 1 to 8 and the array from 0.
      // The sprite table gets the sheets, and these pointers only read their draws.
      bodies[d] = new RecordingSprite(8, 40, 60);
      game.sprites.set(static_cast<std::uint64_t>(516 + d), bodies[d]);
    }
  }
  // The (direction, frame) the figure was drawn with last frame, if any.
  std::optional<std::pair<int, int>> drawn_pose() {
    std::optional<std::pair<int, int>> out;
    for (int d = 0; d < 8; ++d) {
      for (const auto& draw : bodies[d]->draws()) {
        if (draw.params.shadow) continue;
        out = std::make_pair(d + 1, draw.frame);
        last_draw = draw;
      }
      bodies[d]->clear();
    }
    return out;
  }
  RecordingSprite* bodies[8] = {};
  RecordingSprite::Draw last_draw{};
};

TEST_F(GuildLeaderFigure, TurnsOneDirectionEverySixtyFourFrameSteps) {
  open_info(3);
  guild().leader_look_kind = 1;
  // The page borrows this shared record to draw the figure. Type 5 and direction 3 differ from the
  // figure's own, so a record not given back would be noticed.
  game.preview_object.type = 5;
  game.preview_object.direction = 3;
  // Called only to throw away draws made before this point.
  drawn_pose();
  frame();
  ASSERT_EQ(drawn_pose(), std::make_optional(std::make_pair(1, 1))) << "the first frame steps at once";
  EXPECT_EQ(std::make_pair(last_draw.x - menu().x, last_draw.y - menu().y), std::make_pair(kW - 43, 168));
  EXPECT_EQ(game.preview_object.type, 5) << "the game's preview record is given back";
  EXPECT_EQ(game.preview_object.direction, 3);

  // Time moves only when the test moves `now`, which allows the limit to be tested to the
  // millisecond.
  now += 100;
  frame();
  EXPECT_EQ(drawn_pose(), std::make_optional(std::make_pair(1, 1))) << "100 ms is not more than 100 ms";
  // Step 1 was the first frame, so the loop starts at 2. A walk through 8 frames is one cycle and
  // 8 cycles are one direction: step 9 shows frame 1 again, step 63 frame 7, and step 64 turns to
  // direction 2 at frame 0.
  for (int step = 2; step <= 64; ++step) {
    now += 101;
    frame();
    const auto pose = drawn_pose();
    ASSERT_TRUE(pose.has_value());
    const std::pair<int, int> expected = step < 64 ? std::make_pair(1, step % 8) : std::make_pair(2, 0);
    ASSERT_EQ(*pose, expected) << "step " << step;
  }
  // The cycles start again at 1, not at 0, when the direction changes.
  EXPECT_EQ(menu().preview_cycle, 1);
  EXPECT_EQ(menu().preview_direction, 2);

  // The position is kept while another page shows.
  menu().page = GuildMenuPage::War;
  // Long enough for many steps, so a figure that went on turning behind the other page would show
  // a changed direction.
  now += 5000;
  frame();
  EXPECT_FALSE(drawn_pose().has_value());
  EXPECT_EQ(menu().preview_direction, 2);
}

TEST_F(GuildLeaderFigure, DirectionEightTurnsBackToOne) {
  open_info(3);
  guild().leader_look_kind = 1;
  // The last position of the whole turn: one more step must carry over from frame to cycle and
  // from cycle to direction, and direction 8 must go to 1, not to 9.
  menu().preview_direction = 8;
  menu().preview_cycle = 8;
  menu().preview_frame = 7;
  frame();
  EXPECT_EQ(drawn_pose(), std::make_optional(std::make_pair(1, 0)));
}

TEST_F(GuildLeaderFigure, EachKindDrawsTheStandingSheetOfItsOwnBodyModel) {
  open_info(3);
  // Facing north: model m's block starts at 500 + 120 m, standing 16 in.
  std::vector<RecordingSprite*> north(7, nullptr);
  for (int kind = 2; kind <= 6; ++kind) {
    north[static_cast<std::size_t>(kind)] = new RecordingSprite(8, 40, 60);
    // Kind 2 uses sheet 500 + 120 + 16 = 636, kind 6 uses 500 + 600 + 16 = 1116.
    game.sprites.set(static_cast<std::uint64_t>(500 + 120 * (kind - 1) + 16), north[static_cast<std::size_t>(kind)]);
  }
  for (int kind = 1; kind <= 6; ++kind) {
    guild().leader_look_kind = static_cast<std::int16_t>(kind);
    // Set back to 1 for each kind, because only the sheets of that direction are provided for
    // kinds 2 to 6.
    menu().preview_direction = 1;
    frame();
    if (kind == 1) {
      // value_or turns a missing figure into direction 0, which fails the comparison instead of
      // throwing.
      EXPECT_EQ(drawn_pose().value_or(std::make_pair(0, 0)).first, 1);
      continue;
    }
    RecordingSprite* sheet = north[static_cast<std::size_t>(kind)];
    EXPECT_FALSE(sheet->draws().empty()) << "kind " << kind;
    sheet->clear();
  }
}

TEST_F(GuildLeaderFigure, NoFigureWithoutALookKind) {
  open_info(3);
  // Both 0 and a negative kind count as no look, so neither may be turned into a sheet number.
  for (std::int16_t kind : {std::int16_t{0}, std::int16_t{-1}}) {
    guild().leader_look_kind = kind;
    frame();
    EXPECT_FALSE(drawn_pose().has_value()) << kind;
    const auto boxes = shapes_of(guild_palette::kOutline);
    // The frame around the figure must go as well. Other boxes use the same outline colour, so it
    // is recognised by its size of 70 by 76.
    EXPECT_TRUE(std::none_of(boxes.begin(), boxes.end(), [&](const auto& s) {
      return s.width == 70 && s.height == 76;
    })) << kind;
  }
}

}  // namespace
}  // namespace qm::test
