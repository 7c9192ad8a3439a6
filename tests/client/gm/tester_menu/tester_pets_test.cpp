// The Pets detail tab: request 40's bytes, reply 41 read field by field for
// the selected player only, the cards and the gift tiles, and the release
// behind a second click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

// A request opens with this id as a u32 at offset 0 and its sub-number as a u16 at offset 4;
// pet_requests matches both, so other traffic never counts.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// One 36-byte slot record of the reply: type, upgrade and out in the first three bytes, a and b at
// 4 and 8, the name's 21 bytes from 12.
struct SlotBytes {
  std::int8_t type = 0;
  std::int8_t upgrade = 0;
  std::uint8_t out = 0;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::string name;
};

// Reply 41 as the server would send it. The fixed part ends at 118 and three slots of 36 bytes
// follow, so a full message is 118 + 3 * 36 = 226 bytes.
struct PetsReply {
  std::uint8_t status = 0;
  std::uint8_t show = 0;
  std::string name = "Cora";
  std::string text;
  SlotBytes slots[3];
  std::size_t length = 226;

  MessageBuilder build() const {
    MessageBuilder m(kReplyId, 41);
    // 0xBEEF, 0x5A and the 0x77 and 0x66 below fill gaps between fields. They are non-zero so that
    // a read one byte off its field picks up a visibly wrong value.
    m.u8(6, status).u8(7, show).u16(8, 0xBEEF).text(10, name, 11).u8(21, 0x5A);
    m.text(22, text, 96);
    for (std::size_t k = 0; k < 3; ++k) {
      // The slots start at 118, 154 and 190.
      const std::size_t at = 118 + 36 * k;
      const SlotBytes& s = slots[k];
      m.u8(at, static_cast<std::uint8_t>(s.type)).u8(at + 1, static_cast<std::uint8_t>(s.upgrade));
      m.u8(at + 2, s.out).u8(at + 3, 0x77).i32(at + 4, s.a).i32(at + 8, s.b);
      m.text(at + 12, s.name, 21).u8(at + 33, 0x66);
    }
    // Set last, so that a test can cut or lengthen a message whose fields are already written.
    m.length(length);
    return m;
  }
};

class TesterPetsTest : public TesterMenuFixture {
 protected:
  // Puts the window straight on the Pets tab with a selection, marking the details as received by
  // hand instead of sending a details reply first.
  TesterPetsTest() {
    tester().select_tab(tester_menu::kPlayersTab);
    auto& p = tester().players;
    p.selected_player = "Cora";
    p.details.received = true;
    p.detail_tab = tester_menu::kDetailPets;
  }
  tester_menu::players_tab_state& players() { return tester().players; }

  // Hands the bytes directly to apply_pets, without the dispatcher.
  void reply(const PetsReply& r) {
    const MessageBuilder m = r.build();
    tester().apply_pets(m.data(), m.size());
  }
  // One slot of each kind: an unnamed pet that is out, a named one with a negative upgrade, and an
  // empty slot of type 0.
  static PetsReply three_pets() {
    PetsReply r;
    r.slots[0] = {4, 3, 1, 11, 12, ""};
    r.slots[1] = {2, -1, 0, 0, 0, "Whiskers"};
    r.slots[2] = {0, 0, 0, 0, 0, ""};
    return r;
  }
  static std::vector<Bytes> pet_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The size test comes first because both header reads need six bytes.
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 40) out.push_back(m);
    }
    return out;
  }
  std::vector<RecordedText> boxes(const std::string& label) {
    // Clearing before drawing keeps texts of earlier frames out of the result, so counts and
    // positions describe the current state. Labels must match whole.
    text.clear();
    frame();
    std::vector<RecordedText> out;
    for (const RecordedText& t : text.texts()) {
      if (t.text == label) out.push_back(t);
    }
    return out;
  }
  bool shown(const std::string& label) { return !boxes(label).empty(); }
  std::vector<Bytes> tap_box(const RecordedText& b, std::size_t expected) {
    return pet_requests(sent_by(expected, [&] { tap(b.x + b.w / 2, b.y + b.h / 2); }));
  }
  // The release "x" of a card, left to right.
  RecordedText release_x(std::size_t slot) {
    const auto xs = boxes("x");
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. The
    // index counts drawn "x" labels, and empty cards have none, so it equals the slot number only
    // while the slots before it are filled.
    EXPECT_GT(xs.size(), slot);
    return xs.size() > slot ? xs[slot] : RecordedText{};
  }
};

TEST_F(TesterPetsTest, RequestCarriesTheCutNameOperationTypeAndSlot) {
  struct RequestCase {
    const char* name;
    int operation, type, slot;
    const char* sent_name;
    std::uint8_t type_byte, slot_byte;
  };
  // Operation 0 sends neither type nor slot, 1 sends the type alone and 2 the slot alone: in the
  // first case 5 and 2 both go out as zero. The twelve-letter name is cut to ten, leaving byte 16
  // as the terminator of its 11-byte field.
  const RequestCase cases[] = {
      {"Cora", 0, 5, 2, "Cora", 0, 0},
      {"Abcdefghijkl", 1, 12, 2, "Abcdefghij", 12, 0},
      {"Cora", 2, 7, 1, "Cora", 0, 1},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.sent_name);
    players().selected_player = c.name;
    const auto sent =
        pet_requests(sent_by(1, [&] { tester().request_pets(c.operation, c.type, c.slot); }));
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 22u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 6)), c.sent_name);
    EXPECT_EQ(m[16], 0);
    EXPECT_EQ(m[17], c.operation);
    EXPECT_EQ(m[18], c.type_byte);
    EXPECT_EQ(m[19], c.slot_byte);
    EXPECT_EQ(m[20], 0);
    EXPECT_EQ(m[21], 0);
  }
  // With no player selected the request is dropped, not sent with an empty name.
  players().selected_player.clear();
  EXPECT_TRUE(pet_requests(sent_by(0, [&] { tester().request_pets(0, 0, 0); })).empty());
}

TEST_F(TesterPetsTest, ReplyForTheSelectionFillsTheSlotsFieldByField) {
  PetsReply r = three_pets();
  // The selection is "Cora", so this shows that names are compared without regard to case, while
  // pets_owner keeps the reply's spelling.
  r.name = "CORA";
  // Thirty letters fill the 21-byte name field and leave no terminator, and -5 shows that the
  // value is read as signed.
  r.slots[2] = {13, 9, 1, -5, 6, std::string(30, 'n')};
  reply(r);
  EXPECT_TRUE(players().pets_valid);
  EXPECT_EQ(players().pets_owner, "CORA");
  const auto& s = players().pets;
  EXPECT_EQ(s[0].type, 4);
  EXPECT_EQ(s[0].upgrade, 3);
  EXPECT_TRUE(s[0].out);
  EXPECT_EQ(s[0].value_a, 11);
  EXPECT_EQ(s[0].value_b, 12);
  EXPECT_EQ(s[0].name, "");
  EXPECT_EQ(s[1].upgrade, -1);
  EXPECT_EQ(s[1].name, "Whiskers");
  EXPECT_EQ(s[2].value_a, -5);
  // The name stops at its field's end.
  EXPECT_EQ(s[2].name, std::string(21, 'n'));

  EXPECT_TRUE(shown("PETS OF CORA"));
  EXPECT_TRUE(shown("BABY AZRAEL"));
  // C2 B7 is the UTF-8 middle dot. An unnamed pet is titled with its species, a named one with its
  // name in capitals.
  EXPECT_TRUE(shown("Upgrade +3 \xC2\xB7 Dark \xC2\xB7 out"));
  EXPECT_TRUE(shown("WHISKERS"));
  EXPECT_TRUE(shown("Upgrade +-1"));
  // Type 13 is no species.
  EXPECT_EQ(boxes("Empty slot").size(), 1u);
  // The third slot was stored as it came, but its card is drawn as empty, so it offers no release.
  EXPECT_EQ(boxes("x").size(), 2u);
}

TEST_F(TesterPetsTest, ReplyLinesAndWhoseSlotsTheyAre) {
  reply(three_pets());
  EventMessageLog::instance().clear();

  // A reply about someone else may still report its text, but must leave Cora's slots alone. Type
  // 9 in place of the stored 4 would show up if it did not.
  PetsReply other = three_pets();
  other.name = "Joanna";
  other.slots[0].type = 9;
  other.show = 1;
  other.text = "gave a pet";
  reply(other);
  EXPECT_EQ(players().pets_owner, "Cora");
  EXPECT_EQ(players().pets[0].type, 4);
  EXPECT_TRUE(shown("BABY AZRAEL"));
  EXPECT_FALSE(shown("DONNIE"));
  auto lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Joanna: gave a pet");
  EXPECT_EQ(lines[0].colour, 1);

  // Not flagged, or flagged with no text: no line.
  EventMessageLog::instance().clear();
  other.show = 0;
  reply(other);
  other.show = 1;
  other.text.clear();
  reply(other);
  EXPECT_TRUE(event_lines().empty());

  // A failure about the selected player drops the slots already held, so the tab falls back to
  // waiting. Its text is shown in colour 40 instead of 1.
  PetsReply failed = three_pets();
  failed.status = 2;
  failed.show = 1;
  failed.text = "no free slot";
  reply(failed);
  EXPECT_FALSE(players().pets_valid);
  lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Cora: no free slot");
  EXPECT_EQ(lines[0].colour, 40);
  EXPECT_TRUE(shown("Waiting for the server..."));
  EXPECT_FALSE(shown("BABY AZRAEL"));

  EventMessageLog::instance().clear();
  // Status 1 shows a fixed line and ignores the reply's own text. pets_valid is already false
  // here, so the last check is that a denial does not set it.
  PetsReply denied = three_pets();
  denied.status = 1;
  denied.show = 1;
  denied.text = "ignored";
  reply(denied);
  lines = event_lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].text, "Only a GM can use the Players tab.");
  EXPECT_EQ(lines[0].colour, 40);
  EXPECT_FALSE(players().pets_valid);
}

TEST_F(TesterPetsTest, ShortOrOddRepliesAreReadSafely) {
  reply(three_pets());
  PetsReply cut = three_pets();
  cut.name = "Cora";
  cut.slots[0].type = 9;
  // Nothing, the bare header, a cut inside the first slot (118 to 153) and one byte less than the
  // full 226. At 225 the first slot is complete, yet the reply must be refused whole: type stays
  // 4, not 9.
  for (const std::size_t length : {std::size_t{0}, std::size_t{6}, std::size_t{150},
                                   std::size_t{225}}) {
    SCOPED_TRACE(length);
    cut.length = length;
    const MessageBuilder m = cut.build();
    tester().apply_pets(m.data(), length);
    EXPECT_EQ(players().pets[0].type, 4);
  }
  // A null pointer is refused whatever length comes with it, and the earlier slots stay valid.
  tester().apply_pets(nullptr, 400);
  EXPECT_TRUE(players().pets_valid);

  PetsReply odd = three_pets();
  // Types below and above the known species draw as empty, and an out byte of 7 counts as true.
  // Bytes past 226 do not make the reply invalid.
  odd.slots[0] = {-3, 0, 0, 0, 0, ""};
  odd.slots[1] = {127, 0, 7, 0, 0, ""};
  odd.slots[2] = {0, 0, 0, 0, 0, ""};
  odd.length = 400;
  reply(odd);
  EXPECT_TRUE(players().pets[1].out);
  EXPECT_EQ(boxes("Empty slot").size(), 3u);
  EXPECT_TRUE(boxes("x").empty());
}

TEST_F(TesterPetsTest, WaitsForAReplyAboutTheSelection) {
  EXPECT_TRUE(shown("Waiting for the server..."));
  reply(three_pets());
  EXPECT_FALSE(shown("Waiting for the server..."));
  // No new reply arrives here: the slots held belong to Cora, so changing the selection alone is
  // enough to hide them.
  players().selected_player = "Joanna";
  EXPECT_TRUE(shown("Waiting for the server..."));
}

TEST_F(TesterPetsTest, ReleaseArmsThenConfirmsAndAnyOtherClickDisarms) {
  reply(three_pets());
  // The armed state is visible in the colour of the "x", so it is compared with the recorded
  // text's packed colour.
  const std::uint32_t armed = tester_menu::rgba(255, 138, 120, 255);
  EXPECT_TRUE(tap_box(release_x(1), 0).empty());
  EXPECT_EQ(tester_menu::pack(release_x(1).colour), armed);
  EXPECT_EQ(boxes("click again").size(), 1u);

  // Any other click of the window, here a gift, disarms.
  const auto gift = tap_box(boxes("Rabbit")[0], 1);
  ASSERT_EQ(gift.size(), 1u);
  EXPECT_EQ(gift[0][17], 1);
  EXPECT_TRUE(tester().armed_key.empty());
  // So the next click on the "x" arms it again instead of releasing.
  EXPECT_TRUE(tap_box(release_x(1), 0).empty());
  EXPECT_EQ(tester().armed_key, "pet1");
  const auto sent = tap_box(release_x(1), 1);
  ASSERT_EQ(sent.size(), 1u);
  // Operation 2 with the type zero and slot 1, the card that was clicked.
  EXPECT_EQ(sent[0][17], 2);
  EXPECT_EQ(sent[0][18], 0);
  EXPECT_EQ(sent[0][19], 1);
  // The release spent the confirmation: the "x" no longer asks for a click.
  EXPECT_NE(tester_menu::pack(release_x(1).colour), armed);
  EXPECT_TRUE(boxes("click again").empty());
  EXPECT_EQ(tap_box(boxes("Cat")[0], 1).size(), 1u);

  // Armed on one card, the other card's "x" only arms itself.
  EXPECT_TRUE(tap_box(release_x(0), 0).empty());
  EXPECT_TRUE(tap_box(release_x(1), 0).empty());
  EXPECT_EQ(tester().armed_key, "pet1");
}

TEST_F(TesterPetsTest, GiftTilesInIdOrderAskForThatSpecies) {
  reply(three_pets());
  const auto rabbit = boxes("Rabbit");
  const auto minidall = boxes("Minidall");
  ASSERT_EQ(rabbit.size(), 1u);
  ASSERT_EQ(minidall.size(), 1u);
  // Six to a row: the eleventh is on the second.
  EXPECT_GT(minidall[0].y, rabbit[0].y);
  // Labels match whole, so the first card's "Upgrade +3" line, which also names an element, could
  // not add to such a count.
  EXPECT_EQ(boxes("Strike").size(), 3u);
  EXPECT_EQ(boxes("-").size(), 3u);
  const auto sent = tap_box(minidall[0], 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0][17], 1);
  EXPECT_EQ(sent[0][18], 11);
  EXPECT_EQ(sent[0][19], 0);
}

TEST_F(TesterPetsTest, ALongNameIsCutToANarrowTile) {
  reply(three_pets());
  text.clear();
  // draw_pets is called directly here, so what the last frame left is cleared by hand.
  tester().hit_regions.clear();
  // Tiles of 50 pixels: 46 for the name, 28 of them before the "...".
  tester().draw_pets({0, 0, 320, 300});
  bool cut = false;
  for (const RecordedText& t : text.texts()) {
    if (t.text == "Baby Baashido") ADD_FAILURE() << "drawn whole";
    // At 6 pixels a byte "Baby" takes 24 of the 28 pixels and the space after it would make 30, so
    // the cut falls there. The whole name needs 78.
    if (t.text == "Baby...") cut = true;
  }
  EXPECT_TRUE(cut);
  // Wide enough, it stays whole.
  text.clear();
  tester().draw_pets({0, 0, 616, 300});
  EXPECT_NE(text.last("Baby Baashido"), nullptr);
}

// Elements run from 1 to 5; the ids on either side, and negative ones, give an empty name instead
// of reading past the table.
TEST(TesterPetElements, NamesTheFiveElementsOnly) {
  const char* const expected[] = {"", "Fire", "Ice", "Dark", "Light", "Strike", ""};
  for (int e = 0; e <= 6; ++e) EXPECT_EQ(tester_menu::element_name(e), expected[e]) << e;
  EXPECT_EQ(tester_menu::element_name(-1), "");
}

}  // namespace
}  // namespace qm::test
