// The guild search window in the running game: opening asks for every
// guild, the typed filter and SEARCH, the rows of the server's list with
// their emblems, selection and the wheel, and the join request that only a
// player without a guild gets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_search.h"
#include "tests/client/windows/guild/guild_notice_window_fixture.h"

namespace qm::test {
namespace {

// Feeds the search window lists built as the server's reply and reads back the requests it sends.
// Opening resets the selection, scroll and search text, binds the text box to the search text and
// asks for the list with an empty name. The list itself changes when a reply is delivered, so the
// tests open first, then deliver a list, then draw a frame before they check or tap rows. A
// selected row is an index into the whole list and not a position on screen, which matters once
// the list is scrolled.
struct ListedGuild {
  std::string name;
  int members;
  int level;
  int icon;
};

class GuildSearchWindow : public GuildNoticeWindowFixture {
 protected:
  GuildSearchWindow() : GuildNoticeWindowFixture(DialogBox_GuildSearch::kId) {}
  DialogBox_GuildSearch& search() {
    return *dynamic_cast<DialogBox_GuildSearch*>(dialogs().get_dialog(DialogBox_GuildSearch::kId));
  }
  // The server's guild list reply.
  void list(const std::vector<ListedGuild>& guilds) {
    // A row takes 41 bytes from byte 10 on: the name at +0, the member count at +21, the level at
    // +39 and the icon at +40. Row 1 thus starts at 51, and a list of two is 92 bytes long.
    MessageBuilder m(kGuildNoticeId, 36);
    // The count is a single byte, so a list here must stay below 256 guilds.
    m.u8(6, static_cast<std::uint8_t>(guilds.size()));
    for (std::size_t i = 0; i < guilds.size(); ++i) {
      const std::size_t at = 10 + 41 * i;
      m.text(at, guilds[i].name, 21).u16(at + 21, static_cast<std::uint16_t>(guilds[i].members));
      m.u8(at + 39, static_cast<std::uint8_t>(guilds[i].level)).u8(at + 40, static_cast<std::uint8_t>(guilds[i].icon));
    }
    deliver(m.length(10 + 41 * guilds.size()));
  }
  // Every name differs, so a drawn name tells which list entry a row shows. Icon 0 keeps emblems
  // out of these rows.
  static std::vector<ListedGuild> numbered(int count) {
    std::vector<ListedGuild> out;
    for (int i = 0; i < count; ++i) out.push_back({"Guild" + std::to_string(i), 10 + i, 1 + i, 0});
    return out;
  }
  // Opened as the guild window's no-guild page opens it.
  std::vector<Bytes> open_search() {
    // The frame is drawn inside the callback, so the opening request is collected together with
    // anything that first frame sends.
    return guild_sent(1, [&] {
      dialogs().enable_dialog(DialogBox_GuildSearch::kId, 0, 0, 0, nullptr);
      frame();
    });
  }
  // The length is bounded by the 21-byte field, so a name without an ending zero does not run on
  // into the bytes after it.
  static std::string name_at(const Bytes& m, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(m.data() + at), strnlen(reinterpret_cast<const char*>(m.data() + at), 21));
  }
  // Every notch gets an input frame and a draw of its own, so the window handles them one by one.
  // The mouse is placed at (180, 200), over the rows.
  void wheel_back(int notches) {
    for (int notch = 0; notch < notches; ++notch) {
      input()->begin_frame();
      input()->feed_mouse_position(wx(180), wy(200));
      input()->feed_wheel(-120);
      dialogs().draw_all();
    }
  }
  // Must be in place before the frame under test, since the window takes its emblems from sheet
  // 18500. The returned reference lets a test read the recorded draws.
  RecordingSprite& icon_sheet(int frames) {
    auto* sheet = new RecordingSprite(frames, 20, 20);
    game.sprites.set(18500, sheet);
    return *sheet;
  }
};

TEST_F(GuildSearchWindow, OpeningAsksForEveryGuildAndStartsAFreshSearch) {
  // Leftovers are planted first, so the clean values checked below can only come from the opening.
  search().selected = 3;
  search().scroll = 2;
  search().search_text = "old";
  const auto sent = open_search();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 35);
  EXPECT_EQ(sent[0].size(), 30u);
  // The request is 30 bytes with its fields after the first 6, which leaves 24 bytes to be zero.
  EXPECT_EQ(Bytes(sent[0].begin() + 6, sent[0].end()), Bytes(24, 0)) << "an empty name and city 0";
  EXPECT_EQ(search().selected, -1);
  EXPECT_EQ(search().scroll, 0);
  EXPECT_EQ(search().search_text, "");
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(search().search_text));
}

TEST_F(GuildSearchWindow, SearchSendsTheTypedNameCutToTwentyAndClearsTheSelection) {
  open_search();
  list(numbered(3));
  frame();
  // Rows are 22 high from y 78, so y 100 is the first pixel of the second row, index 1.
  tap_window(100, 78 + 22);
  ASSERT_EQ(search().selected, 1);
  type("Iron");
  EXPECT_EQ(search().search_text, "Iron");
  const auto sent = guild_sent(1, [&] { tap_window(272 + 40, 32 + 10); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 35);
  EXPECT_EQ(name_at(sent[0], 6), "Iron");
  EXPECT_EQ(sent[0][27], 0);
  EXPECT_EQ(search().selected, -1);
  EXPECT_EQ(search().listed(), 3) << "the list changes only with the reply";

  // 25 letters overrun the 21-byte name field. The request carries 20, which keeps byte 26 as the
  // ending zero.
  type(std::string(25, 'x'));
  // (351, 51) is still on SEARCH, 79 and 19 from its corner at (272, 32).
  const auto longer = guild_sent(1, [&] { tap_window(272 + 79, 32 + 19); });
  ASSERT_EQ(longer.size(), 1u);
  EXPECT_EQ(name_at(longer[0], 6).size(), 20u);
}

TEST_F(GuildSearchWindow, RowsAreDrawnFromEightyTwoAndHitFromSeventyEight) {
  open_search();
  list({{"Ironhold", 42, 7, 0}, {"Ashen Oath", 128, 12, 0}});
  frame();
  const RecordedText* first = texts.last("Ironhold");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x, wx(34));
  EXPECT_EQ(first->y, wy(82));
  ASSERT_NE(texts.last("42/128"), nullptr);
  EXPECT_EQ(texts.last("42/128")->x, wx(180));
  ASSERT_NE(texts.last("12"), nullptr);
  EXPECT_EQ(texts.last("12")->x, wx(260));
  EXPECT_EQ(texts.last("Ashen Oath")->y, wy(82 + 22));

  struct Tap {
    int dx;
    int dy;
    int selected;
  };
  // A row is hit over x 8 to 351 and for 22 pixels from y 78, so the first ends at 99 and the
  // second at 121. The hit area begins 4 above the text's y of 82.
  const Tap taps[] = {
      {8, 78, 0},        {351, 99, 0},  {8, 100, 1}, {351, 121, 1},
      {100, 77, -1},     {7, 90, -1},   {352, 90, -1},
      {100, 122, -1},  // a third row that does not exist
  };
  for (const Tap& t : taps) {
    // Cleared before each tap, so a miss reads -1 and not the row that the tap before it chose.
    search().selected = -1;
    tap_window(t.dx, t.dy);
    EXPECT_EQ(search().selected, t.selected) << t.dx << "," << t.dy;
  }
}

TEST_F(GuildSearchWindow, TwelveGuildsScrollTwoRows) {
  open_search();
  list(numbered(12));
  frame();
  EXPECT_TRUE(drawn("Guild9"));
  EXPECT_FALSE(drawn("Guild10"));
  // Ten rows fit, so twelve guilds can scroll by 12 - 10 = 2. Five notches go past that and must
  // stop at 2.
  wheel_back(5);
  EXPECT_EQ(search().scroll, 2);
  frame();
  // Guild10 and Guild11 are on screen now, so this relies on drawn() comparing whole texts and not
  // beginnings.
  EXPECT_FALSE(drawn("Guild1"));
  EXPECT_EQ(texts.last("Guild2")->y, wy(82));
  EXPECT_EQ(texts.last("Guild11")->y, wy(82 + 22 * 9));
  // The top row holds list entry 2 at scroll 2, so the tap must add the scroll to the row's
  // position.
  tap_window(100, 78);
  EXPECT_EQ(search().selected, 2) << "rows are hit from the first one shown";
}

TEST_F(GuildSearchWindow, OnlyAPlayerWithoutAGuildCanRequestToJoinTheSelectedGuild) {
  open_search();
  list({{"Ironhold", 42, 7, 0}, {"Ashen Oath", 128, 12, 0}});
  frame();
  EXPECT_FALSE(drawn("REQUEST TO JOIN")) << "nothing selected";
  // The spot lies where the button appears once a row is selected, so an invisible button must not
  // send a request.
  EXPECT_TRUE(guild_sent(0, [&] { tap_window(180, 349); }).empty());

  tap_window(100, 100);
  frame();
  EXPECT_TRUE(drawn("REQUEST TO JOIN"));
  const auto sent = guild_sent(1, [&] { tap_window(16, 338); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 15);
  EXPECT_EQ(sent[0].size(), 30u);
  EXPECT_EQ(name_at(sent[0], 6), "Ashen Oath");

  // Nothing else is tapped in between: being in a guild is what takes the button away.
  join_guild(3);
  frame();
  EXPECT_FALSE(drawn("REQUEST TO JOIN"));
  EXPECT_TRUE(guild_sent(0, [&] { tap_window(180, 349); }).empty());
}

TEST_F(GuildSearchWindow, PresetEmblemsDrawAtThreeQuartersAndUnknownIconsNotAtAll) {
  RecordingSprite& sheet = icon_sheet(4);
  open_search();
  // Icons count from 1 and frames from 0, so icon 3 draws frame 2. Icon 0 has no emblem, and icon
  // 5 would need frame 4 of a sheet that ends at frame 3.
  list({{"Ironhold", 1, 1, 3}, {"Plain", 1, 1, 0}, {"Beyond", 1, 1, 5}});
  // Drops what earlier frames may have drawn, so the count below is that of one frame.
  sheet.clear();
  frame();
  ASSERT_EQ(sheet.draws().size(), 1u);
  EXPECT_EQ(sheet.draws()[0].frame, 2);
  EXPECT_EQ(sheet.draws()[0].x, wx(10));
  EXPECT_EQ(sheet.draws()[0].y, wy(82 - 2));
  EXPECT_FLOAT_EQ(sheet.draws()[0].scale(), 0.75f);
}

TEST_F(GuildSearchWindow, ClosingEndsItsOwnTypingOnly) {
  open_search();
  ASSERT_TRUE(text_input_manager::instance().active);
  tap_window(360 - 12, 14);
  EXPECT_FALSE(open());
  EXPECT_FALSE(text_input_manager::instance().active);

  open_search();
  std::string other;
  // The text box now belongs to another string. Closing the search window must check whose typing
  // it is before ending it.
  text_input_manager::instance().start_input(10, 10, 20, other);
  dialogs().disable_dialog(DialogBox_GuildSearch::kId);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(other));
  // The box lets go of `other` before it goes with the test.
  text_input_manager::end_input();
}

}  // namespace
}  // namespace qm::test
