// The typed forms: a donation needs an amount of at least 1, a war needs an
// enemy name picked or typed from the guild list with its city filter, and
// the message of the day is saved and shown at once.
#include <gtest/gtest.h>

#include "client/windows/guild/guild_input_forms.h"
#include "client/windows/guild/guild_palette.h"
#include "client/render/rgba_word.h"
#include "tests/client/windows/guild/guild_forms_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;

// The position in this array is also the currency number: the donate test expects it in byte 6 of
// the request, and the second test picks the title and the held amount by it. A new order here
// needs the same order in those tables.
constexpr const char* kDonateButtons[] = {"GOLD", "MAJEST", "CONTRI", "EKS"};

// Each test joins a guild, opens the window, opens one form and taps or types into it; the bytes
// collected by guild_sent and the state left in menu() are then compared. The guild list is filled
// directly through list_guild, without a reply from the server.
class GuildInputForms : public GuildFormsFixture {
 protected:
  // Appends at the current count and raises it, so guilds keep the order of the calls. There is no
  // bounds check: the caller must stay within the size of guild_list.
  GuildListEntry& list_guild(const std::string& name, const std::string& city) {
    GuildListEntry& e = guild().guild_list[static_cast<std::size_t>(guild().guild_list_count++)];
    set_guild_text(e.name, name);
    set_guild_text(e.city, city);
    return e;
  }
};

TEST_F(GuildInputForms, DonateSendsOnlyAnAmountOfAtLeastOne) {
  struct Case {
    int currency;
    const char* typed;
    bool by_enter;
    std::int32_t amount;  // 0: nothing sent
  };
  // Zero in any spelling counts as no amount, so "000" sends nothing. Letters are dropped, which
  // makes "12ab" 12, and 9999999999 is held at the largest 32-bit value, 2147483647.
  const Case cases[] = {
      {0, "", false, 0},    {0, "0", false, 0},   {1, "000", true, 0},  {2, "1500", false, 1500},
      {3, "7", true, 7},    {0, "", true, 0},     {1, "12ab", false, 12}, {0, "9999999999", false, 2147483647},
  };
  join_guild(0);
  open_guild();
  for (const Case& c : cases) {
    open_from_info(kDonateButtons[c.currency]);
    type(c.typed);
    const auto sent = guild_sent(c.amount > 0 ? 1 : 0, [&] {
      if (c.by_enter) {
        enter();
      } else {
        // The confirming button; Cancel sits on the same line, starting at x 190 instead of 90.
        tap_window(90 + 40, 212 + 11);
      }
    });
    // The form closes and typing ends whether or not anything was sent, so a refused amount does
    // not keep it open.
    EXPECT_EQ(menu().mode, GuildMenuMode::None) << "'" << c.typed << "'";
    EXPECT_FALSE(text_input_manager::instance().active);
    // With nothing sent there is no first message to index, so the byte checks below must be
    // skipped.
    if (c.amount == 0) {
      EXPECT_TRUE(sent.empty()) << "'" << c.typed << "'";
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << "'" << c.typed << "'";
    EXPECT_EQ(sent[0].size(), 14u);
    // The sub type is a 16-bit value at byte 4, the currency follows at byte 6 and the 32-bit
    // amount fills bytes 10 to 13, which ends the 14-byte message.
    EXPECT_EQ(u16_at(sent[0], 4), 27);
    EXPECT_EQ(sent[0][6], c.currency);
    EXPECT_EQ(static_cast<std::int32_t>(u32_at(sent[0], 10)), c.amount);
  }
}

TEST_F(GuildInputForms, DonateShowsWhatThePlayerHasOfTheCurrency) {
  join_guild(0);
  open_guild();
  // The gold is split over two slots, so the expected 1,234 is the sum 1000 + 234 and one pile
  // alone would fail.
  carry(3, 90, 0, 0, 1000);
  carry(7, 90, 0, 0, 234);
  // A negative contribution is shown as 0, not as -5.
  player().contribution = -5;
  player().enemy_kills = 1234567;
  on_game->majestic_points = 42;
  const std::pair<int, std::string> cases[] = {
      {0, "You have: 1,234"}, {1, "You have: 42"}, {2, "You have: 0"}, {3, "You have: 1,234,567"}};
  const char* titles[] = {"Donate Gold", "Donate Majestics", "Donate Contribution", "Donate EKs"};
  for (const auto& [currency, held] : cases) {
    open_from_info(kDonateButtons[currency]);
    frame();
    EXPECT_TRUE(drawn(held)) << held;
    EXPECT_FALSE(texts.pieces_of(titles[currency]).empty()) << titles[currency];
    EXPECT_TRUE(drawn("Enter amount:"));
  }
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(menu().text));
  // The last form of the loop is still open, so this goes into the EK form: the x is dropped and
  // 123 remains.
  type("12x3");
  EXPECT_EQ(menu().text, "123") << "digits only";
}

TEST_F(GuildInputForms, WarWithAnEmptyNameClosesWithoutDeclaring) {
  join_guild(0);
  open_guild();
  // The form is opened again in each round because the tap closes it both times.
  for (const char* typed : {"", "Ashen"}) {
    open_declare_war_form(menu());
    type(typed);
    const bool named = typed[0] != '\0';
    const auto sent = guild_sent(named ? 1 : 0, [&] { tap_window(90 + 40, 162 + 11); });
    EXPECT_EQ(menu().mode, GuildMenuMode::None) << typed;
    ASSERT_EQ(sent.size(), named ? 1u : 0u) << typed;
    if (named) {
      EXPECT_EQ(sent[0].size(), 30u);
      EXPECT_EQ(u16_at(sent[0], 4), 37);
      // Reading the name as a C string relies on a zero byte after it inside the message.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), "Ashen");
    }
  }
}

TEST_F(GuildInputForms, OpeningTheWarFormAsksForEveryGuild) {
  join_guild(0);
  open_guild();
  // Leftovers of an earlier visit: opening must replace the city by 1 (all) and the scroll by 0,
  // and both are checked below.
  menu().war_list_city = 2;
  menu().war_list_scroll = 4;
  // The request comes from opening the form; no button is tapped here.
  const auto sent = guild_sent(1, [&] { open_declare_war_form(menu()); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u16_at(sent[0], 4), 35);
  EXPECT_EQ(sent[0][6], 0) << "no name filter";
  EXPECT_EQ(sent[0][27], 1) << "all cities";
  EXPECT_EQ(menu().war_list_scroll, 0);
  EXPECT_EQ(menu().last_guild_list_request_ms, static_cast<std::uint32_t>(now));
}

TEST_F(GuildInputForms, TheCityButtonCyclesAndAsksAgainFromTheTop) {
  join_guild(0);
  open_guild();
  open_declare_war_form(menu());
  // Opening leaves the filter at 1, so the taps walk 1, 2, 3 and back to 1; the fourth step shows
  // that the cycle goes on after wrapping.
  const std::pair<const char*, int> steps[] = {{"VUZARIV", 2}, {"ZAZUVI", 3}, {"ALL", 1}, {"VUZARIV", 2}};
  for (const auto& [label, city_byte] : steps) {
    // Set away from 0 before each tap, otherwise the reset could only be seen in the first round.
    menu().war_list_scroll = 3;
    const auto sent = guild_sent(1, [&] { tap_window(286 + 33, 192 + 7); });
    ASSERT_EQ(sent.size(), 1u) << label;
    EXPECT_EQ(u16_at(sent[0], 4), 35);
    EXPECT_EQ(sent[0][27], city_byte) << label;
    EXPECT_EQ(menu().war_list_scroll, 0) << label;
    frame();
    EXPECT_TRUE(drawn(label)) << label << " (button labels are upper-cased)";
  }
  EXPECT_EQ(menu().mode, GuildMenuMode::DeclareWar);
}

TEST_F(GuildInputForms, TheWarListLeavesOutTheOwnGuildAndATapNamesTheEnemy) {
  join_guild(0, "Ironhold");
  open_guild();
  list_guild("Ashen", "Vuzariv");
  // The own guild sits in the middle on purpose: rows and list positions differ from here on, so
  // Copper is entry 2 of the list but drawn in row 1.
  list_guild("Ironhold", "Zazuvi");
  list_guild("Copper", "Zazuvi");
  list_guild("Drift", "Nowhere");
  open_declare_war_form(menu());
  frame();
  EXPECT_FALSE(drawn("Ironhold"));
  EXPECT_EQ(drawn_text("Ashen").y, wy(208 + 2));
  EXPECT_EQ(drawn_text("Copper").y, wy(208 + 18 + 2));
  EXPECT_EQ(drawn_text("Copper").x, wx(12));
  // The row counts drawn rows, not list entries: Drift is entry 3 but stands in row 2. Its city is
  // none of the known ones and gets the grey colour.
  const struct {
    const char* city;
    int row;
    qm::shared::render::RgbaColor colour;
  } cities[] = {{"Vuzariv", 0, rgba(0xFFDCA050)}, {"Zazuvi", 1, rgba(0xFF3C78DC)}, {"Nowhere", 2, rgba(0xFFB4B4B4)}};
  for (const auto& c : cities) {
    bool found = false;
    // The city name alone is not enough; one of its texts must have the right row, column and
    // colour together.
    for (const RecordedText& r : texts.all(c.city)) {
      if (r.y == wy(208 + 18 * c.row + 2) && r.x == wx(290) && same(r.colour, c.colour)) found = true;
    }
    EXPECT_TRUE(found) << c.city;
  }
  // The middle of row 1, 208 + 18 + 9. Taken as a list position, the 1 would name Ironhold, the
  // guild that is left out.
  tap_window(200, 208 + 18 + 9);
  EXPECT_EQ(menu().text, "Copper");
  EXPECT_EQ(text_input_manager::instance().get_text(), "Copper");
  EXPECT_EQ(menu().mode, GuildMenuMode::DeclareWar);
}

TEST_F(GuildInputForms, TheWarListScrollsByTheWheelWithinItsLength) {
  join_guild(0);
  open_guild();
  for (int i = 0; i < 18; ++i) list_guild("G" + std::to_string(i), "Vuzariv");
  open_declare_war_form(menu());
  // Six steps are asked for, but 18 - 15 leaves room for three; the rows then run from G3 to G17.
  wheel_at(100, 250, 6);
  EXPECT_EQ(menu().war_list_scroll, 3) << "18 guilds, 15 rows";
  frame();
  EXPECT_FALSE(drawn("G2"));
  EXPECT_TRUE(drawn("G3"));
  EXPECT_TRUE(drawn("G17"));
}

TEST_F(GuildInputForms, SavingTheMessageOfTheDaySendsItAndShowsItAtOnce) {
  join_guild(0);
  set_guild_text(guild().motd, "Old news");
  open_guild();
  open_from_info("EDIT MOTD");
  EXPECT_EQ(menu().text, "Old news");
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(menu().text));
  // Written straight into the field, past the typing, so the cut to 37 characters must happen on
  // saving. The message is then 6 + 37 + 1 = 44 bytes.
  menu().text = std::string(45, 'm');
  const auto sent = guild_sent(1, [&] { tap_window(90 + 40, 192 + 11); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 44u);
  EXPECT_EQ(u16_at(sent[0], 4), 52);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&sent[0][6])), std::string(37, 'm'));
  // No reply has been delivered at this point, so the new text comes from the save itself, cut to
  // the same 37 characters as the request.
  EXPECT_EQ(std::string(guild_field_text(guild().motd)), std::string(37, 'm'));
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
}

TEST_F(GuildInputForms, CancelClosesEachTypedFormWithoutARequest) {
  join_guild(0);
  open_guild();
  const struct {
    const char* info_button;  // null: the war form
    int cancel_dy;
  } forms[] = {{"GOLD", 212}, {nullptr, 162}, {"EDIT MOTD", 192}};
  for (const auto& f : forms) {
    if (f.info_button != nullptr) {
      open_from_info(f.info_button);
    } else {
      open_declare_war_form(menu());
    }
    // "5" would be accepted as an amount, a guild name and a message alike, so only the Cancel tap
    // can explain that nothing is sent.
    type("5");
    const auto sent = guild_sent(0, [&] { tap_window(190 + 40, f.cancel_dy + 11); });
    EXPECT_TRUE(sent.empty()) << f.cancel_dy;
    EXPECT_EQ(menu().mode, GuildMenuMode::None) << f.cancel_dy;
    EXPECT_FALSE(text_input_manager::instance().active);
  }
}

}  // namespace
}  // namespace qm::test
