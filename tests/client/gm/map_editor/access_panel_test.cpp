// The Map tab's Access panel as a game master uses it: inviting names, the
// reason presets and the typed reason, closing with its second click, Save
// while a closed map's settings differ from the server's (again after a
// refusal), the map choice, and the card players will see.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/map_editor/map_editor_state.h"
#include "client/gm/map_editor/map_editor_texts.h"
#include "client/gm/map_editor/map_messages.h"
#include "client/gm/map_editor/map_sections.h"
#include "client/gm/notices/map_closed_notice.h"
#include "client/windows/chat/event_message_log.h"
#include "tests/client/gm/map_editor/map_tools_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using map_editor::texts::kReasonPresets;

constexpr std::uint32_t kReplyId = 0x1E000002;

// What the server says about the access map.
struct Access {
  // The map the panel works on; reopen swaps it for another key to make the panel drop its edits.
  std::string key = "huntzone1";
  bool closed = false;
  std::uint8_t mode = 0;
  bool city = true;
  std::string reason;
  std::vector<std::string> invited;
  std::int16_t players = 0;
};

struct ListedMap {
  std::string key;
  bool closed;
};

// Builds the server's snapshot at fixed offsets; `maps` fills the list of the map choice and may
// stay empty.
MessageBuilder snapshot(const Access& a, const std::vector<ListedMap>& maps = {}) {
  MessageBuilder m(kReplyId, map_editor::kMapSnapshot);
  m.length(map_editor::kSnapshotBase);
  m.u8(7, a.closed ? 1 : 0).u8(8, a.mode).u8(9, a.city ? 1 : 0);
  // Byte 10 holds huntzone1 whatever the access map is; a.key goes to byte 22, so a test can
  // change one without the other.
  m.text(10, "huntzone1", 11).text(22, a.key, 11).i16(34, 100).i16(36, 100).i16(38, a.players);
  m.text(48, a.reason, 128);
  m.u8(21, static_cast<std::uint8_t>(a.invited.size()));
  // Names are 11 bytes each from 176 on. Sixteen of them end at 176 + 176 = 352, exactly where the
  // map keys begin, so a longer list would run into those.
  for (std::size_t i = 0; i < a.invited.size(); ++i) m.text(176 + 11 * i, a.invited[i], 11);
  m.u16(44, static_cast<std::uint16_t>(maps.size()));
  for (std::size_t i = 0; i < maps.size(); ++i) {
    // Keys and closed flags are two parallel runs: 120 keys of 11 bytes fill 352 up to 1672, where
    // the flags start, one byte per map.
    m.text(352 + 11 * i, maps[i].key, 11).u8(1672 + i, maps[i].closed ? 1 : 0);
  }
  return m;
}

// Status 0 means the edit was done and anything else a refusal; byte 7 says which kind of edit is
// being answered.
MessageBuilder access_result(std::uint8_t status, const std::string& text) {
  MessageBuilder m(kReplyId, map_editor::kEditorResult);
  m.u8(6, status).u8(7, map_editor::kAccessEdit).text(10, text, 96);
  return m;
}

std::string text_at(const Bytes& m, std::size_t at, std::size_t width) {
  std::string out;
  // Stops at a zero byte, at the field's width or at the end of the message, so a field filled to
  // its last byte reads correctly too.
  for (std::size_t i = at; i < at + width && i < m.size() && m[i] != 0; ++i) {
    out.push_back(static_cast<char>(m[i]));
  }
  return out;
}

class AccessPanelTest : public MapToolsTest {
 protected:
  // The panel's left edge in the fixture's window.
  static constexpr int kPanelLeft = kCanvasX + kSide + 19;

  AccessPanelTest() {
    // The event log and the closed-map card are shared by the whole process, so lines or a card
    // from an earlier test are removed first.
    EventMessageLog::instance().clear();
    gm_notices::map_closed_notice() = {};
  }
  // A card raised by a test must not stay up for the next one.
  ~AccessPanelTest() override { gm_notices::map_closed_notice() = {}; }

  void reply(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  }
  void open(const Access& a, const std::vector<ListedMap>& maps = {}) {
    // The snapshot comes before the section is opened, so the first frame already draws the panel
    // with these settings.
    reply(snapshot(a, maps));
    state().section = map_editor::kAccessSection;
    frame();
  }
  // A snapshot of another map first, so the next one's settings are taken whole.
  void reopen(const Access& a) {
    Access elsewhere;
    elsewhere.key = "resetzone";
    reply(snapshot(elsewhere));
    open(a);
  }

  bool shown(const std::string& label) {
    // Forgets earlier frames and draws a new one, so the answer is about the panel as it is now.
    // It therefore costs a frame on each call.
    text.clear();
    frame();
    return text.last(label) != nullptr;
  }
  // The access edits a tap sends.
  std::vector<Bytes> access_sent_by(std::size_t expected, const std::string& label) {
    // Runs the tap inside sent_by and keeps the access edits; with `expected` 0 it states that the
    // tap sends nothing.
    return requests(sent_by(expected, [&] { tap_label(label); }), map_editor::kAccessEdit);
  }
  void tap_record(const RecordedText& t) {
    // A text recorded without a width or height has no middle to aim at, so the tap goes two
    // pixels inside its corner.
    tap(t.w > 0 ? t.x + t.w / 2 : t.x + 2, t.h > 0 ? t.y + t.h / 2 : t.y + 2);
  }
  void invite(const std::string& typed) {
    // The field is found by its placeholder, which needs an empty name; callers clear the name
    // first.
    tap_label("Character or account");
    type(typed);
    tap_label("ADD");
  }
  // The panel's texts inside the reason box's rows, in order, joined.
  std::string reason_box_text() {
    text.clear();
    frame();
    const RecordedText* reason = text.last("Reason");
    std::string out;
    if (reason == nullptr) return out;
    for (const RecordedText& t : text.texts()) {
      // The box is located from the "Reason" label: texts more than 28 and less than 71 pixels
      // below it count as its rows.
      if (t.x >= kPanelLeft && t.y > reason->y + 13 + 15 && t.y < reason->y + 13 + 18 + 40) {
        // Nothing is put between the rows, so the result equals the reason only if wrapping keeps
        // each character, spaces included.
        out += t.text;
      }
    }
    return out;
  }
};

TEST_F(AccessPanelTest, InvitedNamesLoseLeadingSpacesStayUniqueAndStopAtSixteen) {
  Access a;
  // Fourteen names leave room for two more, so the cases reach the limit of sixteen and then try
  // to pass it.
  for (int i = 1; i <= 14; ++i) a.invited.push_back("p" + std::to_string(i));
  open(a);
  tap_label("GMs + invited");
  ASSERT_EQ(state().access_mode, 1);
  ASSERT_TRUE(shown("p1"));

  struct Case {
    const char* typed;
    std::size_t count;
    const char* last;
    const char* field_after;
  };
  // The cases build on each other: "ann" is added as the fifteenth, refused as a duplicate, two
  // spaces add nothing and stay in the field, and "bob" fills the list.
  const Case cases[] = {
      {"   ann", 15, "ann", ""},
      {"ann", 15, "ann", ""},
      {"  ", 15, "ann", "  "},
      {"bob", 16, "bob", ""},
      // "Add" is disabled at sixteen: the name waits in its field.
      {"cy", 16, "bob", "cy"},
  };
  for (const Case& c : cases) {
    // The previous case may have left text in the field, which would hide the placeholder that
    // invite taps.
    state().invite_name.clear();
    invite(c.typed);
    EXPECT_EQ(state().invited.size(), c.count) << c.typed;
    EXPECT_EQ(state().invited.back(), c.last) << c.typed;
    EXPECT_EQ(state().invite_name, c.field_after) << c.typed;
  }

  // "x" takes out its own row; the others keep their order.
  state().invited = {"ann", "bob", "cy"};
  text.clear();
  frame();
  std::vector<RecordedText> removers;
  for (const RecordedText& t : text.texts()) {
    // The left limit leaves out any "x" drawn outside the panel, so three hits mean one remover
    // per name.
    if (t.text == "x" && t.x >= kPanelLeft) removers.push_back(t);
  }
  ASSERT_EQ(removers.size(), 3u);
  // The middle one is chosen so that removing the first or the last row by mistake would show.
  tap_record(removers[1]);
  EXPECT_EQ(state().invited, (std::vector<std::string>{"ann", "cy"}));
}

TEST_F(AccessPanelTest, GmsOnlyHidesTheListButClosingStillSendsItWithModeZero) {
  Access a;
  a.mode = 1;
  a.invited = {"ann", "bob"};
  a.reason = "ignored while open";
  open(a);
  ASSERT_TRUE(shown("ann"));

  tap_label("GMs only");
  EXPECT_FALSE(shown("ann"));
  EXPECT_FALSE(shown("Character or account"));
  EXPECT_FALSE(shown("ADD"));

  // The first click only asks "Sure?"; any other control takes that back.
  EXPECT_TRUE(access_sent_by(0, "CLOSE MAP").empty());
  EXPECT_TRUE(shown("SURE?"));
  // Choosing "Event" does two things here: it takes back the question and replaces the server's
  // reason by preset 1.
  tap_label("Event");
  EXPECT_TRUE(shown("CLOSE MAP"));
  EXPECT_TRUE(access_sent_by(0, "CLOSE MAP").empty());

  // The click before this one asked again, so this second click on the same button is the one that
  // sends.
  const auto sent = access_sent_by(1, "SURE?");
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  // Sixteen name fields of 11 bytes from byte 150 end at 150 + 176 = 326, so the size is the same
  // for any number of invited names.
  ASSERT_EQ(m.size(), 326u);
  EXPECT_EQ(m[6], 1) << "close";
  EXPECT_EQ(m[7], 0) << "GMs only";
  EXPECT_EQ(m[8], 1) << "send to city";
  // The number of invited names: both are sent although the mode is 0 and the panel hides them.
  EXPECT_EQ(m[9], 2);
  EXPECT_EQ(text_at(m, 10, 11), "huntzone1");
  EXPECT_EQ(text_at(m, 22, 128), kReasonPresets[1]);
  EXPECT_EQ(text_at(m, 150, 11), "ann");
  EXPECT_EQ(text_at(m, 161, 11), "bob");
  EXPECT_TRUE(shown("CLOSE MAP")) << "spent by the send";
}

TEST_F(AccessPanelTest, APresetShowsItsTextUntilClickedAndComesBackWithTheServersReason) {
  Access a;
  a.closed = true;
  a.reason = "Gone fishing";
  open(a);
  EXPECT_EQ(state().reason_preset, map_editor::texts::kCustomReason);

  struct Case {
    const char* chip;
    std::int32_t preset;
  };
  // "Event" comes last on purpose: its text is the one clicked and edited below.
  for (const Case& c : {Case{"Maintenance", 0}, Case{"Building", 2}, Case{"Event", 1}}) {
    tap_label(c.chip);
    EXPECT_EQ(state().reason_preset, c.preset) << c.chip;
    EXPECT_EQ(state().reason, kReasonPresets[c.preset]) << c.chip;
    EXPECT_EQ(reason_box_text(), kReasonPresets[c.preset]) << "wrapped in the box: " << c.chip;
  }

  // A click on the box makes the text the game master's own and types into it.
  tap_label(kReasonPresets[1]);
  EXPECT_EQ(state().reason_preset, map_editor::texts::kCustomReason);
  EXPECT_TRUE(tester().is_editing());
  EXPECT_EQ(tester().edit_field_id, map_editor::kReasonField);
  type("!");
  EXPECT_EQ(state().reason, std::string(kReasonPresets[1]) + "!");
  // Makes sure the typed character really changed the text before it is set back to the preset's.
  ASSERT_NE(state().reason, kReasonPresets[1]);

  // Typed back to the preset's text and saved, nothing is pending: the
  // server's next snapshot with that text picks "Event" again.
  state().reason = kReasonPresets[1];
  // Ends the typing before the tap on Save, so the text set on the line above is the one that is
  // sent.
  tester().end_edit();
  const auto sent = access_sent_by(1, "SAVE");
  ASSERT_EQ(sent.size(), 1u);
  // Action 3 saves the settings of a closed map, where 1 closes an open one.
  EXPECT_EQ(sent[0][6], 3);
  // The text equals preset 1 again, but the choice stays custom; it is the server's snapshot that
  // picks the preset.
  EXPECT_EQ(state().reason_preset, map_editor::texts::kCustomReason);
  // The answer has to come before the snapshot: until then the sent settings wait and the server's
  // are not taken over.
  reply(access_result(0, "ok"));
  a.reason = kReasonPresets[1];
  reply(snapshot(a));
  EXPECT_EQ(state().reason_preset, 1);
  EXPECT_EQ(reason_box_text(), kReasonPresets[1]);
}

TEST_F(AccessPanelTest, SaveShowsOnlyWhileTheMapIsClosedAndItsSettingsDiffer) {
  struct Case {
    const char* what;
    bool closed;
    const char* tap;
    bool save;
  };
  // Save needs a closed map and a real difference. Choosing "Maintenance" when the server already
  // has that text changes nothing, so it stays hidden.
  const Case cases[] = {
      {"open, untouched", false, nullptr, false},
      {"open, changed", false, "GMs + invited", false},
      {"closed, untouched", true, nullptr, false},
      {"closed, mode", true, "GMs + invited", true},
      {"closed, send to city", true, "Send the ones inside to their city when closing", true},
      {"closed, reason", true, "Building", true},
      {"closed, the server's preset again", true, "Maintenance", false},
  };
  for (const Case& c : cases) {
    Access a;
    a.closed = c.closed;
    a.reason = kReasonPresets[0];
    // Opening another map in between drops the edits of the previous case, which would otherwise
    // count as pending in this one.
    reopen(a);
    if (c.tap != nullptr) tap_label(c.tap);
    EXPECT_EQ(shown("SAVE"), c.save) << c.what;
    // The changed flag does not depend on the map being closed: an open map with a change is
    // marked too, though it shows no Save.
    EXPECT_EQ(state().access_dirty, c.save || (!c.closed && c.tap != nullptr)) << c.what;
    EXPECT_EQ(shown("OPEN MAP"), c.closed) << c.what;
    EXPECT_EQ(shown("CLOSE MAP"), !c.closed) << c.what;
  }
}

TEST_F(AccessPanelTest, ARefusedSaveShowsSaveAgainAndASuccessfulOneDoesNot) {
  struct Case {
    const char* what;
    bool snapshot_before_answer;
    std::uint8_t status;
    bool save_after;
  };
  // The answer is tried with and without an older snapshot arriving first, since that snapshot
  // still carries the setting from before the save.
  const Case cases[] = {
      {"refused", false, 1, true},
      {"refused after an older snapshot", true, 1, true},
      {"done", false, 0, false},
      {"done after an older snapshot", true, 0, false},
  };
  for (const Case& c : cases) {
    Access a;
    a.closed = true;
    a.city = true;
    a.reason = "Gone fishing";
    reopen(a);
    tap_label("Send the ones inside to their city when closing");
    ASSERT_TRUE(shown("SAVE")) << c.what;
    const auto sent = access_sent_by(1, "SAVE");
    ASSERT_EQ(sent.size(), 1u) << c.what;
    // Byte 8 is the city option; the tap turned it from on to off, so the save carries 0.
    EXPECT_EQ(sent[0][8], 0) << c.what;
    // While the answer is awaited the button is hidden, so the same settings are not sent twice.
    EXPECT_FALSE(shown("SAVE")) << "sent: " << c.what;
    // The server's settings from before the save still arrive; the sent
    // ones wait for their answer.
    if (c.snapshot_before_answer) {
      reply(snapshot(a));
      EXPECT_FALSE(state().send_to_city) << c.what;
      EXPECT_FALSE(shown("SAVE")) << c.what;
    }
    EventMessageLog::instance().clear();
    reply(access_result(c.status, c.status != 0 ? "Not allowed" : "Saved"));
    EXPECT_EQ(shown("SAVE"), c.save_after) << c.what;
    EXPECT_FALSE(state().send_to_city) << "the form keeps the choice: " << c.what;
    // The known server value moves to false on success alone. After a refusal it stays true and
    // differs from the form, which is what brings Save back.
    EXPECT_EQ(state().server_send_to_city, c.status == 0 ? false : true) << c.what;
    const auto lines = event_lines();
    ASSERT_FALSE(lines.empty()) << c.what;
    // A refusal shows the server's own words; a success shows the client's text, told apart from
    // the server's "Saved" by its full stop.
    EXPECT_EQ(lines.back().text, c.status != 0 ? "Not allowed" : "Saved.") << c.what;
    EXPECT_EQ(lines.back().colour, c.status != 0 ? 40 : 1) << c.what;
  }
}

TEST_F(AccessPanelTest, TheMapChoiceMarksClosedMapsSelectsTheAccessMapInAnyCaseAndAsks) {
  Access a;
  a.key = "huntzone1";
  a.reason = "This one";
  // The access map is listed last and in another case, so both its move to the top and the
  // comparison without case are put to the test.
  open(a, {{"town", false}, {"arena", true}, {"HuntZone1", false}});
  const std::string shown_name = tester().map_display_name("huntzone1");
  tap_label(shown_name);
  ASSERT_TRUE(tester().dropdown.open);
  // The access map comes first, then the others in the server's order; a closed one has a mark
  // after its name.
  const std::vector<std::string> expected = {
      tester().map_display_name("HuntZone1"), tester().map_display_name("town"),
      tester().map_display_name("arena") + "  \xC2\xB7 CLOSED"};
  EXPECT_EQ(tester().dropdown.options, expected);
  EXPECT_EQ(tester().dropdown.selected, 0) << "the key differs only in case";

  // A pick asks for that map without the monster list and drops the reason.
  const auto picked = requests(sent_by(1, [&] { tap_label(expected[1]); }), map_editor::kMapRequest);
  ASSERT_EQ(picked.size(), 1u);
  EXPECT_EQ(text_at(picked[0], 6, 11), "town");
  // Byte 17 says whether the monster list is wanted; this panel does not need it, so it is 0.
  EXPECT_EQ(picked[0][17], 0);
  EXPECT_EQ(state().requested_map, "town");
  EXPECT_TRUE(state().reason.empty());

  // The pick above emptied the reason, so it is filled again to show that this button drops it as
  // well.
  state().reason = "Again";
  const auto mine = requests(sent_by(1, [&] { tap_label("MY MAP"); }), map_editor::kMapRequest);
  ASSERT_EQ(mine.size(), 1u);
  // An empty key asks for the map the game master is on.
  EXPECT_EQ(text_at(mine[0], 6, 11), "");
  EXPECT_EQ(mine[0][17], 0);
  EXPECT_TRUE(state().requested_map.empty());
  EXPECT_TRUE(state().reason.empty());
}

TEST_F(AccessPanelTest, PlayersScreenRaisesTheCardWithTheReasonAsPlayersWouldSeeIt) {
  Access a;
  a.closed = true;
  a.reason = "Gone fishing";
  a.city = true;
  open(a);
  // The clock is moved first, so the time on the card has to come from this click and not from
  // when the panel was opened.
  now += 1234;
  // The preview is local: the card is raised without an access edit going to the server.
  EXPECT_TRUE(access_sent_by(0, "PLAYER'S SCREEN").empty());
  const gm_notices::MapClosedNotice& card = gm_notices::map_closed_notice();
  EXPECT_TRUE(card.shown);
  EXPECT_EQ(card.map_key, "huntzone1");
  EXPECT_EQ(card.reason, "Gone fishing");
  EXPECT_FALSE(card.sent_to_city) << "a preview, whatever the option says";
  EXPECT_EQ(card.shown_at_ms, static_cast<std::uint32_t>(now));
}

TEST_F(AccessPanelTest, TheStateLineAndTheConsequenceFollowTheChoices) {
  struct Case {
    bool closed;
    std::uint8_t mode;
    bool city;
    const char* state;
    const char* who;
    const char* consequence;
  };
  // The state and mode decide who may enter, and the city option decides what happens to those
  // inside; the third case shows that invited players are left out of the move.
  const Case cases[] = {
      {false, 0, true, "OPEN", "Everyone can enter.", "When closing, they go to their city."},
      {true, 0, false, "CLOSED", "Only GMs can enter.", "They stay; nobody else gets in."},
      {true, 1, true, "CLOSED", "Only GMs and the invited players can enter.",
       "When closing, the ones not invited go to their city."},
  };
  for (const Case& c : cases) {
    Access a;
    a.closed = c.closed;
    a.mode = c.mode;
    a.city = c.city;
    a.players = 7;
    reopen(a);
    EXPECT_TRUE(shown(c.state)) << c.who;
    EXPECT_TRUE(shown(c.who));
    // The player count and the consequence are drawn as a single text, so the whole line has to
    // match.
    EXPECT_TRUE(shown(std::string("On the map now: 7. ") + c.consequence)) << c.who;
  }
}

}  // namespace
}  // namespace qm::test
