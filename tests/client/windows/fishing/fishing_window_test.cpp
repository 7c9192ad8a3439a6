// The fishing window in the running game screen: opened through the game's
// dialog manager with an offer, drawn, and pressed by the player's hand; the
// attempt read back at the scripted server.
#include "client/windows/fishing/fishing_window.h"

#include <gtest/gtest.h>

#include <string>

#include "client/effects/character/fishing_state.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/notify/crafting_notices.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
namespace cn = crafting_notices;

// The one item the fixture defines. A catch named otherwise has no definition here, which the test
// of the unknown catch relies on.
constexpr int kFish = 700;

// The server's offer of a catch, cut to `length` bytes.
qm::test::MessageBuilder offer(std::uint16_t chance, std::int32_t value, const std::string& name,
                               std::size_t length = cn::kOfferSize) {
  // The length is set after the fields are written, so a short offer differs from a whole one just
  // by its missing tail.
  qm::test::MessageBuilder m(qm::test::kNotifyId, cn::kFishingOffer);
  m.u16(cn::kOfferChanceAt, chance).i32(cn::kOfferValueAt, value).text(cn::kOfferNameAt, name, cn::kOfferNameWidth);
  m.length(length);
  return m;
}

class FishingWindow : public qm::test::NpcWindowFixture {
 protected:
  // The fishing state lives outside the window and the fixture, so it is reset at both ends: an
  // attempt left active by one test would break the checks of is_active() in the next.
  FishingWindow() {
    fishing::reset();
    define_item(kFish, "Golden Carp");
  }
  ~FishingWindow() override { fishing::reset(); }

  DialogBox_Fishing& fishing_window() { return window<DialogBox_Fishing>(DialogBox_Fishing::kId); }
  // State, chance and value are three ints in a row, so the compiler will not notice a swapped
  // pair; keep them in this order.
  void open(int state, int chance, int value, const char* name) {
    dialogs().enable_dialog(DialogBox_Fishing::kId, state, chance, value, name);
  }
  // A person's press on the button: down and up in one frame.
  void press_button() {
    // The point is taken from the window's own position, 10 right and 5 down from the button's
    // corner, so the press still hits if the window is placed elsewhere.
    const DialogBox_Fishing& w = fishing_window();
    tap_on(w.x + DialogBox_Fishing::kButtonX + 10, w.y + DialogBox_Fishing::kButtonY + 5);
  }
  // Earlier text is dropped first, so that drawn() answers for this frame alone. The mouse at (0,
  // 0) is off the window, which stands at (193, 241).
  void draw() {
    texts.clear();
    hover(0, 0);
  }
  bool drawn(const std::string& text) const {
    return texts.last(text) != nullptr || !texts.pieces_of(text).empty();
  }
  // A message as the game receives it from the server.
  void receive(const qm::test::MessageBuilder& m) { game.on_game_message(m.size(), m.data()); }
};

TEST_F(FishingWindow, OpensThroughTheDialogManagerAndKeepsTheFirstOffer) {
  // The type is checked before fishing_window() is used, as that helper takes the dialog under
  // this id to be a DialogBox_Fishing.
  ASSERT_NE(dynamic_cast<DialogBox_Fishing*>(dialogs().get_dialog(DialogBox_Fishing::kId)), nullptr);
  const DialogBox_Fishing& w = fishing_window();
  EXPECT_EQ(w.x, 193);
  EXPECT_EQ(w.y, 241);
  EXPECT_EQ(w.w, 263);
  EXPECT_EQ(w.h, 100);
  EXPECT_FALSE(fishing::is_active());

  open(0, 25, 50, "Golden Carp");
  EXPECT_TRUE(window_open(DialogBox_Fishing::kId));
  EXPECT_TRUE(fishing::is_active());
  // Each of the four arguments differs from the first call, so a single overwritten field would
  // show below.
  open(3, 90, 999, "Old Boot");
  EXPECT_EQ(w.state, 0);
  EXPECT_EQ(w.probability, 25);
  EXPECT_EQ(w.value, 50);
  EXPECT_STREQ(w.item_name.data(), "Golden Carp");

  draw();
  EXPECT_TRUE(drawn("Golden Carp"));
  EXPECT_TRUE(drawn("Value: 50 Gold"));
  EXPECT_TRUE(drawn("Probability:"));
  // Asserted, not expected: the next lines read through the pointer. With the window at (193, 241)
  // the chance belongs at (350, 281).
  ASSERT_NE(texts.last("25 %"), nullptr);
  EXPECT_EQ(texts.last("25 %")->font, 1);
  EXPECT_EQ(texts.last("25 %")->x, w.x + 157);
  EXPECT_EQ(texts.last("25 %")->y, w.y + 40);

  // Closing through the manager, with no press of the button, must end the attempt as well.
  dialogs().disable_dialog(DialogBox_Fishing::kId);
  EXPECT_FALSE(fishing::is_active());
}

TEST_F(FishingWindow, TheServersOfferOpensItWithTheCatchItsValueAndChance) {
  receive(offer(25, 50, "Golden Carp"));
  ASSERT_TRUE(window_open(DialogBox_Fishing::kId));
  const DialogBox_Fishing& w = fishing_window();
  EXPECT_EQ(w.state, 0);
  EXPECT_EQ(w.probability, 25);
  EXPECT_EQ(w.value, 50);
  EXPECT_STREQ(w.item_name.data(), "Golden Carp");
  EXPECT_TRUE(fishing::is_active());
  draw();
  EXPECT_TRUE(drawn("Golden Carp"));
  EXPECT_TRUE(drawn("Value: 50 Gold"));
  EXPECT_NE(texts.last("25 %"), nullptr);

  // The same fish with another chance and value: a matching name must not let the new numbers in.
  receive(offer(90, 999, "Golden Carp"));
  EXPECT_EQ(w.probability, 25) << "an open window keeps its offer";
  EXPECT_EQ(w.value, 50);

  // The offer's button casts as the fishing key does.
  const auto sent = commands(sent_by(1, [&] { press_button(); }), cn::kFishingCommand);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(window_open(DialogBox_Fishing::kId));
}

TEST_F(FishingWindow, AnOfferCutShortOpensNothing) {
  // Eight characters longer than the field, so the whole message carries a name with no end mark
  // inside its width.
  const std::string name(cn::kOfferNameWidth + 8, 'k');
  // The cuts fall after the first six bytes, just before the name, and one byte short of the full
  // size. A partly read offer must neither open the window nor mark fishing as active.
  for (const std::size_t length : {std::size_t{6}, cn::kOfferNameAt, cn::kOfferSize - 1}) {
    SCOPED_TRACE(length);
    receive(offer(25, 50, name, length));
    EXPECT_FALSE(window_open(DialogBox_Fishing::kId));
    EXPECT_FALSE(fishing::is_active());
  }
  // A name filling its whole field is still ended inside the window.
  receive(offer(25, 50, name));
  ASSERT_TRUE(window_open(DialogBox_Fishing::kId));
  EXPECT_EQ(std::string(fishing_window().item_name.data()), name.substr(0, 31));
}

TEST_F(FishingWindow, AnUnknownCatchShowsTheNameOfItemZero) {
  open(0, 5, 7, "No Such Fish");
  draw();
  // The expected name is asked of the item text builder, so the test does not depend on its
  // wording; the check that follows keeps an empty name from passing as a match.
  const std::string fallback = ItemTextBuilder::instance().item_name_by_id(0).text;
  ASSERT_FALSE(fallback.empty());
  ASSERT_NE(texts.last(fallback), nullptr);
  EXPECT_EQ(texts.last(fallback)->x, fishing_window().x + 98);
  EXPECT_EQ(texts.last("No Such Fish"), nullptr);
}

// The same limit as for a server's offer, reached here through the dialog call: of 40 characters
// 31 stay, and the end mark follows them.
TEST_F(FishingWindow, ALongNameIsCutTo31Characters) {
  const std::string name(40, 'k');
  open(0, 1, 1, name.c_str());
  EXPECT_EQ(std::string(fishing_window().item_name.data()), name.substr(0, 31));
}

TEST_F(FishingWindow, ANonZeroStateShowsTheBodyOnlyAndTakesNoClick) {
  open(1, 25, 50, "Golden Carp");
  draw();
  EXPECT_FALSE(drawn("Golden Carp"));
  EXPECT_FALSE(drawn("Probability:"));
  // Requests made before this point are dropped, so that a sound found below can only come from
  // the press.
  AudioManager::instance().clear_sound_requests();
  const auto sent = sent_by(0, [&] { press_button(); });
  EXPECT_TRUE(commands(sent, 2583).empty());
  EXPECT_TRUE(window_open(DialogBox_Fishing::kId));
  EXPECT_TRUE(fishing::is_active());
  EXPECT_FALSE(posted("Attempting to Fish...."));
  EXPECT_TRUE(sounds().empty());
}

TEST_F(FishingWindow, APressTriesAtThePlayersTileAndCloses) {
  open(0, 25, 50, "Golden Carp");
  AudioManager::instance().clear_sound_requests();
  const auto sent = commands(sent_by(1, [&] { press_button(); }), 2583);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  // The size is settled before the reads at fixed offsets. Tile x is at byte 6 and y at byte 8,
  // and bytes 10 to 22 must be zero; the last four are not compared.
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(Bytes(m.begin() + 10, m.begin() + 23), Bytes(13, 0));
  EXPECT_TRUE(posted("Attempting to Fish...."));
  EXPECT_FALSE(window_open(DialogBox_Fishing::kId));
  EXPECT_FALSE(fishing::is_active());
  // back() on an empty list is undefined, so the list is checked first; the newest request is the
  // one compared.
  ASSERT_FALSE(AudioManager::instance().sound_requests().empty());
  const SoundRequest& cast = AudioManager::instance().sound_requests().back();
  EXPECT_EQ(cast.category, 2);
  EXPECT_EQ(cast.sound_id, 14);
  EXPECT_EQ(cast.distance, 5);
}

TEST_F(FishingWindow, AMissOfTheButtonSendsNothing) {
  open(0, 25, 50, "Golden Carp");
  const DialogBox_Fishing& w = fishing_window();
  // The point (20, 20) lies within the 263 x 100 window but off its button, so being inside the
  // window is not enough to cast or close it.
  const auto sent = sent_by(0, [&] { tap_on(w.x + 20, w.y + 20); });
  EXPECT_TRUE(commands(sent, 2583).empty());
  EXPECT_TRUE(window_open(DialogBox_Fishing::kId));
}

}  // namespace
