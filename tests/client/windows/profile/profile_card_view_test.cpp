// The profile card's header and view page in the running game screen: the
// card opened as the player menu opens it, its record fed through the notify
// dispatcher, the texts read back from the recording fonts and the card's
// buttons tapped by the player's hand.
#include "client/windows/profile/profile_card.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/title_names.h"
#include "client/render/screen_layout.h"
#include "client/ui/cc/textbox.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/players/player_menu.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using profile_card::RgbaColor;
using qm::test::Bytes;
using qm::test::u32_at;

// The same id goes into open_player_card and into the records fed afterwards, and the trade test
// reads it back from the sent message.
constexpr std::uint16_t kBram = 4242;
// A middle dot in UTF-8 takes two bytes, so with its two spaces this is 4 bytes, or 24 px in the
// recording fonts. The subtitle test counts on that width.
constexpr char kDot[] = " \xC2\xB7 ";

// Packs a colour as 0xRRGGBB so that it compares with a hex literal. Alpha is dropped, so checks
// that depend on it read color.a themselves.
std::uint32_t rgb(RgbaColor c) { return static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b); }

// The 3215 record, written by offset.
class CardBytes {
 public:
  // The buffer starts as a full-size record of zeros, so whatever a test doesn't set reads as
  // hidden, empty or zero. The header fields are filled in here and the setters then write over
  // the rest.
  CardBytes(std::uint32_t player, bool own) {
    b_.assign(profile_card::kRecordSize, 0);
    put(0, 4, qm::test::kNotifyId);
    put(4, 2, dispatcher_payloads::kNotifyProfileCard);
    put(6, 4, player);
    b_[10] = own ? 1 : 0;
  }
  CardBytes& flags(std::uint16_t f) { return put(12, 2, f); }
  CardBytes& played(std::int32_t minutes) { return put(116, 4, static_cast<std::uint32_t>(minutes)); }
  CardBytes& showcase(std::int32_t a, std::int32_t b, std::int32_t c) {
    put(50, 4, static_cast<std::uint32_t>(a));
    put(54, 4, static_cast<std::uint32_t>(b));
    return put(58, 4, static_cast<std::uint32_t>(c));
  }
  // Copies at most 64 bytes and adds no terminator. A shorter phrase is ended by the zeros of the
  // constructor, so call this once per record: a second, shorter phrase would leave the tail of
  // the first.
  CardBytes& phrase(const std::string& text) {
    for (std::size_t i = 0; i < text.size() && i < 64; ++i) b_[120 + i] = static_cast<std::uint8_t>(text[i]);
    return *this;
  }
  // Slots lie 8 bytes apart from offset 272, so slot 9 starts at 344. The id fills the first two
  // bytes of its slot and the other six stay zero; a negative id such as -3 goes in as 0xFFFD.
  CardBytes& item(int slot, std::int16_t id) {
    return put(272 + 8 * static_cast<std::size_t>(slot), 2, static_cast<std::uint16_t>(id));
  }
  const Bytes& bytes() const { return b_; }

 private:
  // Writes the low width bytes of v, lowest first: put(6, 4, 4242) stores 92 10 00 00 in hex. The
  // offset plus the width must stay inside kRecordSize, as the write is not bounded here.
  CardBytes& put(std::size_t at, std::size_t width, std::uint32_t v) {
    for (std::size_t i = 0; i < width; ++i) b_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
  }
  Bytes b_;
};

class ProfileCardView : public qm::test::NpcWindowFixture {
 protected:
  // The two bytes hold signed values, and 0xFF reads as -1. Left at zero, byte 62 would mean rank
  // 0, which is the guild's leader.
  ProfileCardView() {
    tags[39] = 0xFF;  // no title
    tags[62] = 0xFF;  // no guild rank
  }
  // The text input manager is one instance shared by the tests, and the whisper test leaves it
  // bound to this fixture's chat line. Ending the input and dropping the pointer keeps that
  // binding from reaching the next test.
  ~ProfileCardView() override {
    text_input_manager::end_input();
    text_input_manager::instance().bound_text = nullptr;
  }

  DialogBox_ProfileCard& card() { return window<DialogBox_ProfileCard>(DialogBox_ProfileCard::kId); }
  DialogBox_Achievements& achievements() { return window<DialogBox_Achievements>(DialogBox_Achievements::kId); }
  // Appends to the book without looking for an existing id, so the entries of one test add up. The
  // description built from the name is what the tooltip checks search for.
  void know_achievement(std::uint16_t id, const std::string& name, std::uint16_t points = 10) {
    Achievement a;
    a.id = id;
    a.name = name;
    a.description = "Did " + name;
    a.points = points;
    achievements().book.list.push_back(a);
  }

  // Passes the tag block as it stands at this moment, so a test must change tags before calling
  // this. The ASSERT ends this helper and not the calling test.
  void open_other(const std::string& name = "Bram") {
    card().open_player_card(kBram, name, 1, {}, tags);
    ASSERT_TRUE(dialogs().is_enabled(DialogBox_ProfileCard::kId));
  }
  // Fills bytes 41 to 60, zeroing what a shorter name leaves over so that no letters of an earlier
  // case remain. A name of 20 bytes leaves no terminator, and the rank is stored as a signed byte.
  void set_guild(const std::string& guild, std::int8_t rank) {
    for (std::size_t i = 0; i < 20; ++i) tags[41 + i] = i < guild.size() ? static_cast<std::uint8_t>(guild[i]) : 0;
    tags[62] = static_cast<std::uint8_t>(rank);
  }
  // Sends the record by the route of a real notification and returns the dispatcher's answer,
  // which callers assert so that a refused record fails at once.
  bool feed(const CardBytes& record) {
    return game.notify_dispatch(qm::test::kNotifyId, record.bytes().data(), record.bytes().size());
  }
  // One frame with the mouse away from the card's controls.
  void draw_at(int x = 700, int y = 590) {
    // Clearing first means that drawn() and the shape checks see this frame alone. Pixel draws and
    // scissor pushes are not cleared here; a test that counts them has to do it itself.
    texts.clear();
    recorded().shapes.clear();
    hover(x, y);
  }
  // Matches the whole string and gives null when it was not drawn. Read what is needed from the
  // result before the next draw_at, which clears the texts.
  const qm::test::RecordedText* drawn(const std::string& text) { return texts.last(text); }
  // Worked out afresh on each call, because the sections shown depend on the record fed so far and
  // on the mode. Take it after feeding, not before.
  profile_card::CardViewLayout layout() { return card().view_layout(card().mode == profile_card::kPreviewOwn); }
  // Buttons count from 0: Whisper, Trade, Close, or Back as number 0 in the preview. The layout is
  // copied before the tap, since the tap may close the card or change its mode.
  void tap_button(int i) {
    const profile_card::CardViewLayout l = layout();
    tap(l.content_x + 40, l.button_y[static_cast<std::size_t>(i)] + 10);
  }

  // Offsets used by these tests: 33 town, 34 citizenship, 39 and 40 title code and its low byte,
  // 41 to 60 guild name, 62 guild rank.
  std::array<std::uint8_t, 70> tags{};
};

TEST_F(ProfileCardView, TownNamesAndColoursFollowTheTagBlock) {
  struct Case {
    std::uint8_t citizen;
    std::uint8_t town;
    const char* text;
    std::uint32_t town_colour;
    std::uint32_t name_colour;
  };
  // The first case sets a town but no citizenship and still expects Traveller, so the citizen byte
  // decides before the town byte is looked at.
  for (const Case c : {Case{0, 1, "Traveller", 0x3CD23C, 0xD6F0D6}, Case{1, 1, "Vuzariv Combatant", 0xE05A4A, 0xFFD9CF},
                       Case{1, 0, "Zazuvi Combatant", 0x5C9CFF, 0xCFE0FF}}) {
    SCOPED_TRACE(c.text);
    tags[33] = c.town;
    tags[34] = c.citizen;
    open_other();
    draw_at();
    const auto* town = drawn(c.text);
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(rgb(town->colour), c.town_colour);
    const auto* name = drawn("Bram");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(rgb(name->colour), c.name_colour);
    EXPECT_EQ(name->font, card_kit::kTitleFont);
    EXPECT_EQ(name->size, 14);
  }
}

TEST_F(ProfileCardView, AnotherPlayersTitleComesFromItsCode) {
  know_achievement(261, "Deep Diver", 50);
  const std::string kills = qm::client::get_monster_kill_title(12);
  // An empty name here would make the kill title rows skip their colour and drawing checks below,
  // and the test would pass without testing them.
  ASSERT_FALSE(kills.empty());
  struct Case {
    int code;
    std::uint8_t low;
    std::string title;
    std::uint32_t colour;
  };
  // Codes of -3 and below carry an achievement id in both bytes, -1 means no title, and 12 is a
  // monster kind with the low byte as its rank. An id or kind without a name gives an empty title
  // and not a placeholder.
  const Case cases[] = {
      {-3, 5, "Deep Diver", 0xFFC450},  // ((-2 - -3) x 256) + 5 = 261
      {-4, 5, "", 0},                   // 517: not in the list
      {12, 0, kills, 0xFFFFCC},         // rank 0: the plain title
      {12, 3, kills + " Lv.3", 0xFFFFCC},
      {12, 0xFE, kills, 0xFFFFCC},      // a negative rank still names it
      {77, 3, "", 0},
      {-1, 3, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The cast stores -3 as 0xFD, and the card has to read it back as a signed byte.
    tags[39] = static_cast<std::uint8_t>(c.code);
    tags[40] = c.low;
    open_other();
    const profile_card::CardHeaderTexts t = card().header_texts();
    EXPECT_EQ(t.title, c.title);
    if (!c.title.empty()) {
      EXPECT_EQ(rgb(t.title_colour), c.colour);
      draw_at();
      EXPECT_NE(drawn(c.title), nullptr);
    }
  }
}

TEST_F(ProfileCardView, TheOwnTitleTakesAStoredRankOnlyWhenReached) {
  constexpr int kCrafter = 52;
  const auto row = qm::client::title_rank_row(kCrafter);
  ASSERT_GE(row.size(), 4u);
  TitleState& titles = game.titles;
  titles.active_kind = kCrafter;
  // Index 3 of the row is the count needed for the fourth rank, because ranks start at 1. The
  // assert below confirms that this count gives rank 4.
  titles.counters[kCrafter] = row[3];
  ASSERT_EQ(qm::client::get_title_rank(kCrafter, row[3]), 4);
  // Opened once, before the loop. The later changes to the stored rank and the counter must still
  // show, so header_texts has to read the title state on each call and not keep a copy from the
  // opening.
  card().open_own_card();
  struct Case {
    int stored;
    int shown;
  };
  // With rank 4 reached, a stored 2 is kept as the player's choice of a lower rank. A stored 6 is
  // above what was reached and a stored 0 is no rank, so both fall back to 4.
  for (const Case c : {Case{2, 2}, Case{6, 4}, Case{0, 4}, Case{4, 4}}) {
    SCOPED_TRACE(c.stored);
    titles.active_level = c.stored;
    EXPECT_EQ(card().header_texts().title,
              qm::client::get_profession_title(kCrafter, c.shown) + " Lv." + std::to_string(c.shown));
  }
  // No rank reached: no title at all.
  titles.counters[kCrafter] = 0;
  // A stored 2 was accepted above while the counter stood at rank 4. With the counter at zero it
  // must not bring the title back.
  titles.active_level = 2;
  EXPECT_EQ(card().header_texts().title, "");
  // A worn achievement comes first.
  know_achievement(300, "Old Hand");
  achievements().book.equipped_id = 300;
  EXPECT_EQ(card().header_texts().title, "Old Hand");
}

TEST_F(ProfileCardView, GuildLineNamesTheRankWhenThereIsOne) {
  struct Case {
    std::string guild;
    int rank;
    std::string line;
    std::uint32_t colour;
  };
  // Ranks 0 to 3 have names. With -1 or 4 the guild stands alone, without the dash, and without a
  // guild the rank is ignored.
  const Case cases[] = {
      {"Ironhold", -1, "Ironhold", 0xF0F0F0},
      {"Ironhold", 0, "Ironhold - Leader", 0xF0F0F0},
      {"Ironhold", 3, "Ironhold - Member", 0xF0F0F0},
      {"Ironhold", 4, "Ironhold", 0xF0F0F0},
      {"", 1, "No guild", 0x8C8F9C},
      // All 20 bytes with no terminator: the field ends the name.
      {"ABCDEFGHIJKLMNOPQRST", 1, "ABCDEFGHIJKLMNOPQRST - Captain", 0xF0F0F0},
  };
  // This byte follows the 20-byte name field. In the last case no zero ends the name, so a read
  // past the field would show an X after the T.
  tags[61] = 'X';
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    set_guild(c.guild, static_cast<std::int8_t>(c.rank));
    open_other();
    const profile_card::CardHeaderTexts t = card().header_texts();
    EXPECT_EQ(t.guild, c.line);
    EXPECT_EQ(rgb(t.guild_colour), c.colour);
  }
  // The own card reads the player's own guild, at most 20 bytes of it.
  player().guild_name = "ABCDEFGHIJKLMNOPQRSTUVW";
  player().guild_rank = 2;
  card().open_own_card();
  EXPECT_EQ(card().header_texts().guild, "ABCDEFGHIJKLMNOPQRST - Veteran");
}

TEST_F(ProfileCardView, TheSubtitleShortensWhatDoesNotFit) {
  // The recording fonts give 6 px a byte; the subtitle of the 252-px card
  // has 212 px.
  know_achievement(261, "Deep Diver");
  tags[39] = static_cast<std::uint8_t>(-3);
  tags[40] = 5;
  // The full guild line is "ABCDEFGHIJKLMNOPQRST - Captain", 30 bytes or 180 px, which is more
  // than the title and the dot leave free.
  set_guild("ABCDEFGHIJKLMNOPQRST", 1);
  open_other();
  draw_at();
  ASSERT_NE(drawn("Deep Diver"), nullptr);
  ASSERT_NE(drawn(kDot), nullptr);
  // Starts false so that the test fails when no guild text is drawn at all; the loop alone would
  // then check nothing.
  bool shortened = false;
  for (const auto& t : texts.texts()) {
    if (t.text.rfind("ABCDEF", 0) == 0) {
      shortened = t.text.size() > 3 && t.text.substr(t.text.size() - 3) == "...";
      EXPECT_LE(static_cast<int>(t.text.size()) * 6, t.w);
      // The title takes 10 x 6 = 60 px and the dot 4 x 6 = 24 px. That leaves 128 px for the
      // guild, room for 21 bytes including the three dots.
      EXPECT_EQ(t.w, 212 - 60 - 24);
    }
  }
  EXPECT_TRUE(shortened);

  // A title that fills the row leaves no room for the guild line.
  know_achievement(262, std::string(40, 'W'));
  // The low byte 6 selects achievement 256 + 6 = 262. Its 40 letters need 240 px against the 212
  // px of the row, so the title itself is cut and the dot goes away with the guild line.
  tags[40] = 6;
  open_other();
  draw_at();
  for (const auto& t : texts.texts()) {
    EXPECT_EQ(t.text.find("ABCDEF"), std::string::npos) << t.text;
    if (t.text.rfind("WWW", 0) == 0) {
      EXPECT_EQ(t.text.substr(t.text.size() - 3), "...");
    }
  }
  EXPECT_EQ(drawn(kDot), nullptr);
}

TEST_F(ProfileCardView, PlayedTimeIsHoursUnderADayAndDaysAfter) {
  struct Case {
    std::int32_t minutes;
    const char* shown;
  };
  // 1440 minutes is the first value shown in days. 1500 is one day and 60 minutes over, hence 1d
  // 1h.
  for (const Case c : {Case{1500, "1d 1h"}, Case{59, "0h 59m"}, Case{1440, "1d 0h"}, Case{0, "0h 0m"}}) {
    SCOPED_TRACE(c.shown);
    open_other();
    // The value needs its visibility flag in the same record, since a statistic whose flag is off
    // is left out of the card.
    ASSERT_TRUE(feed(CardBytes(kBram, false).flags(profile_card::kShowPlayed).played(c.minutes)));
    draw_at();
    ASSERT_NE(drawn("Played"), nullptr);
    const auto* value = drawn(c.shown);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->size, 11);
    EXPECT_EQ(rgb(value->colour), 0xAFB2C3u);
  }
}

TEST_F(ProfileCardView, LoadingThenPrivateWhenEveryStatisticIsHidden) {
  // The card is opened for the same player id under another name. The record is matched to it by
  // the id, while the notices use the name given here.
  open_other("Cy");
  draw_at();
  EXPECT_NE(drawn("Loading..."), nullptr);
  EXPECT_EQ(drawn("Cy keeps their gear private."), nullptr) << "no sections before the record";

  ASSERT_TRUE(feed(CardBytes(kBram, false).flags(0)));
  draw_at();
  EXPECT_EQ(drawn("Loading..."), nullptr);
  const auto* notice = drawn("This player keeps everything private.");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(rgb(notice->colour), 0x8C8F9Cu);
  // The sections still follow their own flags: the equipment's hidden box.
  const profile_card::CardViewLayout l = layout();
  ASSERT_FALSE(l.equipment_shown);
  EXPECT_NE(drawn("Cy keeps their gear private."), nullptr);
  bool box = false;
  // Recorded shapes carry no names, so the hidden box is recognised by its exact place, size and
  // alpha together.
  for (const auto& s : recorded().shapes) {
    if (s.x == l.content_x && s.y == l.equipment_grid_y && s.width == l.content_width && s.height == 42 &&
        s.color.a == 0x59) {
      box = true;
    }
  }
  EXPECT_TRUE(box);
  // A hidden phrase drops its section, heading included, whereas hidden equipment leaves a notice
  // in its place.
  EXPECT_EQ(drawn("Phrase"), nullptr);

  // A name too long for the notice's 178 px is cut there (6 px a byte).
  open_other("Bartholomew");
  ASSERT_TRUE(feed(CardBytes(kBram, false).flags(0)));
  draw_at();
  // 178 / 6 gives 29 bytes: 26 of the sentence and the three dots. The whole sentence would take
  // 37 bytes, or 222 px, while the one for Cy takes 28 and fits.
  EXPECT_NE(drawn("Bartholomew keeps their ge..."), nullptr);
}

TEST_F(ProfileCardView, ThePortraitNeedsABodyButTheMedallionIsAlwaysThere) {
  auto* male = new qm::test::RecordingSprite(4, 32, 32);
  // The sprite is handed to the game's sprite table under the number that body 1 draws from, and
  // it is not deleted here. The pointer is kept to read its draws.
  game.sprites.set(200, male);
  for (const std::uint16_t body : {std::uint16_t{0}, std::uint16_t{1}}) {
    SCOPED_TRACE(body);
    // draw_at leaves these three lists alone. Without clearing them, draws and clips of the
    // previous pass would be counted in this one.
    male->clear();
    recorded().pixel_draws.clear();
    recorded().scissor_pushes.clear();
    card().open_player_card(kBram, "Bram", body, {}, tags);
    draw_at();
    const profile_card::CardViewLayout l = layout();
    const int hy = l.panel_y + 8;
    bool medallion = false;
    for (const auto& p : recorded().pixel_draws) {
      medallion = medallion || (p.x == l.content_x && p.y == hy && p.width == 62 && p.height == 62);
    }
    EXPECT_TRUE(medallion);
    int rings = 0;
    for (const auto& s : recorded().shapes) {
      // Each accepted outline has a radius of half its width, which makes it a full circle. The
      // sizes tell the portrait's rings from other round outlines on the card.
      if (s.kind == qm::test::RecordingRenderer::ShapeCall::kRoundOutline &&
          ((s.width == 64 && s.radius == 32) || (s.width == 68 && s.radius == 34) || (s.width == 70 && s.radius == 35))) {
        ++rings;
      }
    }
    EXPECT_EQ(rings, 3);
    if (body == 0) {
      EXPECT_TRUE(male->draws().empty());
      continue;
    }
    ASSERT_EQ(male->draws().size(), 1u);
    // The scale follows the 62 px medallion and comes to about 1.188. The tolerance allows for
    // float rounding.
    EXPECT_NEAR(male->draws()[0].scale(), 2.6825f * 62.0f / 140.0f, 1e-4);
    ASSERT_FALSE(recorded().scissor_pushes.empty());
    // The first clip pushed in the frame must be the medallion's own square, which keeps the body
    // from being drawn outside it.
    const auto clip = recorded().scissor_pushes.front();
    EXPECT_EQ(clip.x, l.content_x);
    EXPECT_EQ(clip.y, hy);
    EXPECT_EQ(clip.width, 62);
    EXPECT_EQ(clip.height, 62);
  }
}

TEST_F(ProfileCardView, ShowcaseDrawsAMedalPerIdAndNamesTheKnownOnes) {
  know_achievement(261, "Ace", 25);
  know_achievement(262, "Bow");
  open_other();
  // Id 999 is not in the book. It stands in the middle so that a medal lost there would also shift
  // the one after it.
  ASSERT_TRUE(feed(CardBytes(kBram, false).flags(profile_card::kShowShowcase).showcase(261, 999, 262)));
  draw_at();
  const profile_card::CardViewLayout l = layout();
  ASSERT_EQ(l.showcase_count, 3);
  // The unknown id adds neither a name nor a second dot, so the two known names end up side by
  // side.
  const auto* names = drawn(std::string("Ace") + kDot + "Bow");
  ASSERT_NE(names, nullptr);
  // Medals stand 30 px apart, so three of them take the first 90 px and the names begin right
  // after.
  EXPECT_EQ(names->x, l.content_x + 90);
  int medals = 0;
  for (const auto& s : recorded().shapes) {
    // The 24 px ring with this alpha sets a medal apart from the portrait's rings, which are 64 px
    // and wider.
    if (s.kind == qm::test::RecordingRenderer::ShapeCall::kRoundOutline && s.width == 24 && s.radius == 12 &&
        s.color.a == 0xB3) {
      ++medals;
    }
  }
  EXPECT_EQ(medals, 3);

  // The first medal's tooltip; the unknown middle one has none.
  const int medal_y = l.showcase_icons_y + (l.names_height - 22) / 2;
  // A medal is 22 px across and centred in the height of the names, so 11 px in both directions is
  // its middle. The second one's middle is 30 px further right, at 41.
  draw_at(l.content_x + 11, medal_y + 11);
  EXPECT_NE(drawn("Did Ace"), nullptr);
  const auto* points = drawn("25 points");
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(rgb(points->colour), 0xD6992Cu);
  draw_at(l.content_x + 41, medal_y + 11);
  EXPECT_EQ(drawn("Did Ace"), nullptr);
  EXPECT_EQ(drawn("Did Bow"), nullptr);
}

TEST_F(ProfileCardView, PhraseIsQuotedOrAPlaceholder) {
  struct Case {
    std::string phrase;
    std::string shown;
    std::uint32_t colour;
  };
  // An empty phrase with its flag on is shown as a placeholder, which differs from a hidden
  // phrase, where nothing is drawn. The quotation marks are added by the card and are not in the
  // record.
  for (const Case& c : {Case{"", "This player hasn't written anything yet.", 0x8C8F9C},
                        Case{"Well met", "\"Well met\"", 0xC8C2B6}}) {
    SCOPED_TRACE(c.shown);
    open_other();
    ASSERT_TRUE(feed(CardBytes(kBram, false).flags(profile_card::kShowPhrase).phrase(c.phrase)));
    draw_at();
    const auto* line = drawn(c.shown);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(rgb(line->colour), c.colour);
    EXPECT_EQ(line->font, card_kit::kPhraseFont);
  }
}

TEST_F(ProfileCardView, AnEmptyOrUnknownSlotShowsItsNameAndEmpty) {
  struct Case {
    int slot;
    std::int16_t item;
    const char* name;
  };
  // Id 0, an id that is no item and a negative id all have to end in the same tooltip: the slot's
  // name above Empty.
  for (const Case c : {Case{9, 0, "Weapon"}, Case{0, 5000, "Head"}, Case{12, -3, "Torch"}}) {
    SCOPED_TRACE(c.name);
    open_other();
    ASSERT_TRUE(feed(CardBytes(kBram, false).flags(profile_card::kShowEquipment).item(c.slot, c.item)));
    draw_at();
    const profile_card::CardViewLayout l = layout();
    ASSERT_TRUE(l.equipment_shown);
    // Seven slots to a row, 29 px apart, with rows 30 px apart; 13 px lands inside the slot. Slot
    // 9 is column 2 of row 1, so the mouse goes to +71, +43, and slot 12 to +158, +43.
    draw_at(l.content_x + 29 * (c.slot % 7) + 13, l.equipment_grid_y + 30 * (c.slot / 7) + 13);
    const auto* name = drawn(c.name);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(rgb(name->colour), 0xFAFA00u);
    const auto* empty = drawn("Empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(rgb(empty->colour), 0x8C8F9Cu);
  }
}

TEST_F(ProfileCardView, AWornItemShowsItsItemTooltip) {
  open_other();
  ASSERT_TRUE(feed(CardBytes(kBram, false).flags(profile_card::kShowEquipment).item(9, 1)));
  draw_at();
  const profile_card::CardViewLayout l = layout();
  // The same point as for slot 9 in the test above, but now with an item in it. The item's tooltip
  // must replace the slot's, so Empty may not appear.
  draw_at(l.content_x + 29 * 2 + 13, l.equipment_grid_y + 30 + 13);
  EXPECT_NE(drawn("DAGGER"), nullptr) << "the item tooltip's title";
  EXPECT_EQ(drawn("Empty"), nullptr);
}

TEST_F(ProfileCardView, WhisperWorksBeforeTheRecordArrives) {
  // A line already begun has to be cleared by the tap, or the whisper would start with the old
  // text.
  game.chat_input = "half a line";
  open_other();
  tap_button(0);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ProfileCard::kId));
  const text_input_manager& box = text_input_manager::instance();
  EXPECT_TRUE(box.is_bound_to(game.chat_input));
  EXPECT_TRUE(box.chat_mode);
  EXPECT_TRUE(game.chat_input.empty());
  // The name comes from open_player_card, as no record has been fed in this test.
  EXPECT_EQ(game.pending_whisper_target, "Bram");
}

TEST_F(ProfileCardView, TradeAsksForTheTargetBeforeTheRecordArrives) {
  open_other();
  const auto sent = commands(sent_by(1, [&] { tap_button(1); }), DialogBox_PlayerMenu::kTradeCommand);
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 27u);
  // The id at offset 11 can come from nowhere but open_player_card, because the card has not
  // received a record yet.
  EXPECT_EQ(u32_at(sent[0], 11), kBram);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ProfileCard::kId));
}

TEST_F(ProfileCardView, CloseAndTheCloseDiscOnlyClose) {
  for (const bool disc : {false, true}) {
    SCOPED_TRACE(disc ? "disc" : "button");
    open_other();
    const auto sent = sent_by(0, [&] {
      if (disc) {
        const profile_card::CardViewLayout l = layout();
        // The disc sits in the top right corner, so the tap goes 8 px left of the content's right
        // edge and 15 px below the panel's top.
        tap(l.content_x + l.content_width - 8, l.panel_y + 15);
      } else {
        tap_button(2);
      }
    });
    EXPECT_FALSE(dialogs().is_enabled(DialogBox_ProfileCard::kId));
    EXPECT_TRUE(commands(sent, DialogBox_PlayerMenu::kTradeCommand).empty());
    // Holds whatever test ran before, because the fixture's destructor drops the binding that a
    // whisper leaves.
    EXPECT_FALSE(text_input_manager::instance().is_bound_to(game.chat_input));
  }
}

TEST_F(ProfileCardView, BackInThePreviewReturnsToTheEditorSendingNothing) {
  card().open_own_card();
  ASSERT_TRUE(feed(CardBytes(0, true).flags(profile_card::kInitialVisibility)));
  // The mode is set directly, without going through the editor's controls, so the test covers the
  // preview and the way back from it.
  card().mode = profile_card::kPreviewOwn;
  draw_at();
  EXPECT_NE(drawn("Preview: this is what others see."), nullptr);
  EXPECT_NE(drawn("Back"), nullptr);
  EXPECT_EQ(drawn("Whisper"), nullptr);
  // In the preview the first button is Back, which is why index 0 doesn't start a whisper here.
  const auto sent = sent_by(0, [&] { tap_button(0); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(card().mode, profile_card::kEditOwn);
  EXPECT_TRUE(dialogs().is_enabled(DialogBox_ProfileCard::kId));
  const profile_card::CardEditorLayout editor = card().editor_layout();
  // The dialog's width has to follow the mode back to the editor: the panel less 26, scaled and
  // rounded to the nearest pixel.
  EXPECT_EQ(card().w, static_cast<int>(std::lround(static_cast<float>(editor.panel_width - 26) * editor.scale)));
}

}  // namespace
