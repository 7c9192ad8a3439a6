// Prices with their currency icons: which words get one, where the text
// pieces and the icons land with a recording measurer (6 pixels a byte) and
// made-up icon sizes, and that measuring gives what drawing takes.
#include "client/ui/hud/currency_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/text/font_table.h"
#include "client/ui/hud/currency_text_layout.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::test::RecordingSprite;
using qm::shared::text::TextStyle;

constexpr int kPackAtlas = 2;
// An item picture is found in steps: the item id indexes the item table, the item's display id (31
// for gold) is looked up in the metadata, and that gives the frame (5) in the atlas. SetUp builds
// all three steps, and a break in the first leaves the currency without an icon.
constexpr int kGoldItem = 90;
constexpr int kCoinsItem = 5950;
constexpr std::int16_t kGoldPicture = 31;
constexpr std::int16_t kCoinsPicture = 32;
constexpr int kGoldFrame = 5;
constexpr int kCoinsFrame = 6;
constexpr int kChar = 6;  // the recording measurer's pixels per byte
constexpr const char* kMajesticImage = "sprites/effects/cur_majestic.png";
constexpr const char* kEkImage = "sprites/effects/cur_ek.png";
constexpr const char* kContributionImage = "sprites/effects/cur_contribution.png";

// Counts bytes, not characters, as the recording measurer does.
int width_of(const std::string& s) { return kChar * static_cast<int>(s.size()); }

// Holds everything a price needs to be drawn without a window: a recording renderer for the points
// images, a recording sprite for item pictures, and a text recorder with fixed widths. Tests
// change the pieces freely (font setting, item table, frame sizes), because SetUp builds them anew
// and TearDown restores what is shared by the whole process.
class CurrencyText : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scope.ok());
    renderer = static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
    // The points images: square, twice as wide, square.
    renderer->image_sizes[kMajesticImage] = {32, 32};
    // Drawn 14 high, this image is 28 wide, so its advance differs from that of the square icons
    // and a wrong width shows up.
    renderer->image_sizes[kEkImage] = {40, 20};
    renderer->image_sizes[kContributionImage] = {16, 16};
    // The setting belongs to the whole process; it is saved here and put back in TearDown. At 15
    // the default icon is 17 high.
    saved_font_size = ConfigManager::get().display.uiFontSize;
    ConfigManager::get().display.uiFontSize = 15;

    // Pack pictures 20 pixels square: at icon size 14 they are 14 wide.
    pack = new RecordingSprite(16, 20, 20);
    game.item_sprites.set(kPackAtlas, pack);
    // define() indexes the table without growing it, so the table must already reach past 5950.
    game.item_table.resize(7000);
    define(kGoldItem, kGoldPicture);
    define(kCoinsItem, kCoinsPicture);
    qm::test::SettingsTestHome::write(folder.path() / "meta.json",
                                      R"([{"id": 31, "inventory_frame_index": 5},
                                          {"id": 32, "inventory_frame_index": 6}])");
    // The metadata is one shared instance, so TearDown clears it to keep these pictures out of
    // later tests.
    ASSERT_TRUE(ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string()));
  }
  void TearDown() override {
    ItemSpriteMetadata::instance().clear();
    ConfigManager::get().display.uiFontSize = saved_font_size;
  }
  // Puts an item in the table at its own id, replacing what was there. Tests also use it to bring
  // back a picture they removed.
  void define(int id, std::int16_t picture) {
    auto item = std::make_unique<CItem>();
    item->id = static_cast<std::int16_t>(id);
    item->display_id = picture;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
  }
  // Lists the points images alone. Gold and coins are drawn through the sprite and are found in
  // pack->draws(), so a test has to look in both places to see all icons.
  std::vector<std::string> images_drawn() const { return record->names_starting("renderer.draw_image"); }
  // The texts drawn, in order, without shadow copies.
  std::vector<std::string> pieces() const {
    std::vector<std::string> out;
    for (const auto& t : text.texts()) out.push_back(t.text);
    return out;
  }
  static TextStyle sized(int size) {
    TextStyle style;
    style.size = size;
    return style;
  }

  qm::test::SettingsHome home;
  // Must be declared before scope, whose initialiser uses it: members are initialised in the order
  // of declaration.
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope scope{record};
  qm::test::RecordingRenderer* renderer = nullptr;
  qm::test::RecordingText text;
  qm::test::TestGame game;
  qm::test::TempDir folder;
  RecordingSprite* pack = nullptr;
  int saved_font_size = 15;
};

// The text is cut right before the currency word, so the blank stays with the amount: "500 " is 4
// x 6 = 24 wide, the icon starts at 124 and "Gold" at 141. Drawing and both ways of measuring must
// agree on 65, or text placed by a measured width would be off.
TEST_F(CurrencyText, PriceDrawsTheSpaceThenTheIconThenTheWord) {
  // Size 12: icons 14 high (14 wide, 17 with the gap), centred 6 below the top.
  const int width = draw_currency_text_at(&game, 0, 100, 50, "500 Gold", sized(12));
  const auto drawn = text.texts();
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].text, "500 ");
  EXPECT_EQ(drawn[0].x, 100);
  EXPECT_EQ(drawn[1].text, "Gold");
  EXPECT_EQ(drawn[1].x, 100 + 24 + 17);
  EXPECT_EQ(drawn[1].y, 50);
  ASSERT_EQ(pack->draws().size(), 1u);
  const RecordingSprite::Draw& icon = pack->draws()[0];
  EXPECT_EQ(icon.frame, kGoldFrame);
  EXPECT_EQ(icon.x, 124);
  EXPECT_EQ(icon.y, 56 - 7);
  EXPECT_FLOAT_EQ(icon.scale(), 14.0f / 20.0f);
  EXPECT_EQ(width, 24 + 17 + 24);
  EXPECT_EQ(width, measure_currency_text(&game, 0, "500 Gold", 12));
  EXPECT_EQ(width, currency_text_width(&game, 0, "500 Gold", 12));
}

// A match is case-sensitive and takes the longest form, so "Majestic Points" is 15 bytes and not
// 8. A letter on either side rules a Latin word out, while digits and punctuation before it do
// not.
TEST_F(CurrencyText, WordsMatchOnlyWhereTheyStandAlone) {
  struct Case {
    const char* text;
    std::size_t length;  // bytes the scanner may read
    std::size_t pos;
    int type;
    std::size_t matched;
  };
  const Case cases[] = {
      {"Goldsmith", 9, 0, 0, 0},
      {"Majority", 8, 0, 0, 0},
      {"(Gold", 5, 1, currency::kGold, 4},
      {"5Gold", 5, 1, currency::kGold, 4},
      {"xGold", 5, 1, 0, 0},
      {"gold", 4, 0, 0, 0},
      {"Majestic Points", 15, 0, currency::kMajestic, 15},
      {"Majestics", 9, 0, currency::kMajestic, 9},
      {"Majestic!", 9, 0, currency::kMajestic, 8},
      {"EK's", 4, 0, currency::kEnemyKills, 4},
      {"5 EK", 4, 2, currency::kEnemyKills, 2},
      {"EKx", 3, 0, 0, 0},
      {"Oathmere Coins", 14, 0, currency::kCoins, 14},
      {"Contribución", std::strlen("Contribución"), 0, currency::kContribution, std::strlen("Contribución")},
      // A Korean or Chinese word stands alone whatever touches it.
      {"골드abc", std::strlen("골드abc"), 0, currency::kGold, std::strlen("골드")},
      {"a골드", std::strlen("a골드"), 1, 0, 0},
      {"x威严点数", std::strlen("x威严点数"), 1, 0, 0},
      {"5威严点数", std::strlen("5威严点数"), 1, currency::kMajestic, std::strlen("威严点数")},
      // The end of the bytes given is the end of the text.
      {"Golden", 4, 0, currency::kGold, 4},
      {"Gol", 3, 0, 0, 0},
      {"Gold", 4, 4, 0, 0},
      {"Gold", 4, 9, 0, 0},
  };
  // pos may be equal to or beyond length; both give no match.
  for (const Case& c : cases) {
    const CurrencyWordMatch m = match_currency_word(c.text, c.length, c.pos);
    EXPECT_EQ(m.type, c.type) << c.text << " at " << c.pos;
    EXPECT_EQ(m.length, c.matched) << c.text << " at " << c.pos;
  }
  // A null text has type 0, even with a length given.
  EXPECT_EQ(match_currency_word(nullptr, 4, 0).type, 0);

  // The quick scan finds what trying every position finds.
  for (const Case& c : cases) {
    // Tries each start, including those in the middle of a word or of a multi-byte character. When
    // nothing matches, the expected position is the length itself, so callers can tell the end of
    // the text from a hit at 0.
    for (std::size_t from = 0; from <= c.length; ++from) {
      std::size_t expect = c.length;
      for (std::size_t i = from; i < c.length && expect == c.length; ++i) {
        if (match_currency_word(c.text, c.length, i).type != 0) expect = i;
      }
      const CurrencyWordAt found = next_currency_word(c.text, c.length, from);
      EXPECT_EQ(found.pos, expect) << c.text << " from " << from;
      EXPECT_EQ(found.match.type, match_currency_word(c.text, c.length, found.pos).type) << c.text;
    }
  }
}

// Text after a word stays joined to it until the next icon: "2 Gold + 3 Contrib" gives "2 ", "Gold
// + 3 ", "Contrib".
TEST_F(CurrencyText, EachCurrencyWordGetsOneIcon) {
  struct Case {
    const char* text;
    std::size_t gold_icons;
    std::vector<std::string> images;  // path prefixes, in order
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"Goldsmith", 0, {}, {"Goldsmith"}},
      {"Majority rules", 0, {}, {"Majority rules"}},
      {"(Gold)", 1, {}, {"(", "Gold)"}},
      {"5Gold", 1, {}, {"5", "Gold"}},
      {"30 Majestic Points", 0, {kMajesticImage}, {"30 ", "Majestic Points"}},
      {"Majestics", 0, {kMajesticImage}, {"Majestics"}},
      {"5 EK's", 0, {kEkImage}, {"5 ", "EK's"}},
      {"Pay 5 EK", 0, {kEkImage}, {"Pay 5 ", "EK"}},
      {"2 Gold + 3 Contrib", 1, {kContributionImage}, {"2 ", "Gold + 3 ", "Contrib"}},
      {"9 Oathmere Coins", 0, {}, {"9 ", "Oathmere Coins"}},
  };
  for (const Case& c : cases) {
    pack->clear();
    record->clear();
    text.clear();
    const int width = draw_currency_text_at(&game, 0, 0, 0, c.text, sized(12));
    std::size_t gold = 0;
    // Coins are drawn from the same sprite, so gold is counted by its frame and not by the number
    // of draws.
    for (const auto& d : pack->draws()) gold += d.frame == kGoldFrame ? 1 : 0;
    EXPECT_EQ(gold, c.gold_icons) << c.text;
    const auto images = images_drawn();
    ASSERT_EQ(images.size(), c.images.size()) << c.text;
    for (std::size_t i = 0; i < images.size(); ++i) {
      // A search fixed at position 0 tests for a prefix; the recorded call goes on with
      // coordinates that are not checked here.
      EXPECT_EQ(images[i].rfind("renderer.draw_image " + c.images[i], 0), 0u) << c.text << ": " << images[i];
    }
    EXPECT_EQ(pieces(), c.pieces) << c.text;
    EXPECT_EQ(width, measure_currency_text(&game, 0, c.text, 12)) << c.text;
  }
  // Coins show their own item's picture.
  pack->clear();
  draw_currency_text_at(&game, 0, 0, 0, "9 OC", sized(12));
  ASSERT_EQ(pack->draws().size(), 1u);
  EXPECT_EQ(pack->draws()[0].frame, kCoinsFrame);
}

// Unlike the search inside a text, the whole label has to be a currency name once blanks around it
// and colons after it are dropped. So " Maj : :" counts, while "Gold Coins", a leading colon and a
// tab do not.
TEST_F(CurrencyText, LabelsNameACurrencyWhole) {
  struct Case {
    const char* label;
    int type;
  };
  const Case cases[] = {
      {"  Gold: ", currency::kGold},     {"gold", 0},
      {"Oro", currency::kGold},          {"Gold Coins", 0},
      {" Maj : :", currency::kMajestic}, {"Majestic Points", currency::kMajestic},
      {"Enemy Kill", currency::kEnemyKills}, {"EK's:", currency::kEnemyKills},
      {"Contribution Points", currency::kContribution}, {"Oathmere Coin", currency::kCoins},
      {":Gold", 0},                      {"", 0},
      {"   ", 0},                        {"Gold\t", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(currency_type_from_label(c.label, std::strlen(c.label)), c.type) << '"' << c.label << '"';
  }
  // The null check has to come before the length is believed.
  EXPECT_EQ(currency_type_from_label(nullptr, 3), 0);
  // Only the bytes given count.
  EXPECT_EQ(currency_type_from_label("Gold: more", 5), currency::kGold);

  // In running text the first currency word decides: "Pay 10 Gold or 5 OC" is gold.
  const Case in_text[] = {{"Costs 5 EK's", currency::kEnemyKills},
                          {"Pay 10 Gold or 5 OC", currency::kGold},
                          {"Goldsmith", 0},
                          {"", 0}};
  for (const Case& c : in_text) EXPECT_EQ(currency_type_in_text(c.label), c.type) << c.label;
  EXPECT_EQ(currency_type_in_text(nullptr), 0);
}

// The text itself is passed on with size 0, while the icon needs a real number and takes it from
// the setting. Setting 10 gives 10 x 14 / 12 = 11.67, so 12; setting 15 would give 18 and is held
// at 17. The centre lies half the text size below the top, with 7.5 becoming 8.
TEST_F(CurrencyText, SizeZeroMeasuresAtTheDefaultAndSizesIconsFromTheSetting) {
  struct Case {
    int setting;
    int icon;
    int centre_offset;
  };
  const Case cases[] = {{15, 17, 8}, {12, 14, 6}, {10, 12, 5}};
  for (const Case& c : cases) {
    ConfigManager::get().display.uiFontSize = c.setting;
    pack->clear();
    text.clear();
    EXPECT_EQ(currency_icon_size(0), c.icon) << c.setting;
    EXPECT_EQ(currency_icon_baseline(40, 0), 40 + c.centre_offset) << c.setting;
    const int width = draw_currency_text_at(&game, 0, 0, 40, "1 Gold", sized(0));
    ASSERT_EQ(pack->draws().size(), 1u);
    EXPECT_FLOAT_EQ(pack->draws()[0].scale(), static_cast<float>(c.icon) / 20.0f) << c.setting;
    // The icon is centred on that line with its half height cut down: for 15 it is 40 + 8 - 8 =
    // 40, for 12 it is 40 + 6 - 7 = 39.
    EXPECT_EQ(pack->draws()[0].y, 40 + c.centre_offset - c.icon / 2) << c.setting;
    for (const auto& t : text.texts()) EXPECT_EQ(t.size, 0) << c.setting;
    EXPECT_EQ(width, 12 + c.icon + 3 + 24) << c.setting;
  }
}

// The label shrinks but the icon does not: both cases reserve 15 + 3 beside the text. At width 30
// the pair is wider than the button, so the icon starts left of it, at 10 - 18 = -8; at width 200
// it starts at 77.
TEST_F(CurrencyText, ButtonShrinksItsLabelToSevenAtTheLeast) {
  // Setting 15: the label starts at 13 with an icon of 15 (15 + 3 wide).
  struct Case {
    int w;
    int size;
    int icon_x;
  };
  // "500 GOLD" is 48 wide whatever the size, so a narrow button shrinks to 7.
  const Case cases[] = {{30, 7, 10 + (30 - 48 - 18) / 2}, {200, 13, 10 + (200 - 48 - 18) / 2}};
  for (const Case& c : cases) {
    pack->clear();
    text.clear();
    draw_currency_button(&game, 10, 20, c.w, 24, "500 Gold", false, true, false);
    // The label is drawn in capitals, so it has to be looked up that way.
    const qm::test::RecordedText* label = text.last("500 GOLD");
    ASSERT_NE(label, nullptr) << c.w;
    EXPECT_EQ(label->size, c.size) << c.w;
    EXPECT_EQ(label->font, -3);
    EXPECT_EQ(label->x, c.icon_x + 18) << c.w;
    // The label's box is 4 wider than its measured text.
    EXPECT_EQ(label->w, 48 + 4);
    EXPECT_EQ(label->h, 24);
    EXPECT_EQ(label->flags, 4);
    ASSERT_EQ(pack->draws().size(), 1u) << c.w;
    EXPECT_EQ(pack->draws()[0].x, c.icon_x) << c.w;
    EXPECT_EQ(pack->draws()[0].y, 20 + 12 - 15 / 2) << c.w;
  }
  // A label without a currency is the ordinary button.
  pack->clear();
  text.clear();
  draw_currency_button(&game, 10, 20, 100, 24, "Close", false, true, false);
  EXPECT_TRUE(pack->draws().empty());
  ASSERT_NE(text.last("CLOSE"), nullptr);
  // Without an icon the label's box is the whole button, with no room set aside.
  EXPECT_EQ(text.last("CLOSE")->x, 10);
  EXPECT_EQ(text.last("CLOSE")->w, 100);
}

// A currency without a picture must not split the text: one piece, no gap, and the width of the
// plain string.
TEST_F(CurrencyText, WithoutTheGoldPictureAPriceIsPlainText) {
  game.item_table[kGoldItem].reset();
  const int width = draw_currency_text_at(&game, 0, 7, 9, "Cost: 500 Gold", sized(12));
  EXPECT_TRUE(pack->draws().empty());
  EXPECT_EQ(pieces(), std::vector<std::string>{"Cost: 500 Gold"});
  EXPECT_EQ(width, width_of("Cost: 500 Gold"));
  EXPECT_EQ(measure_currency_text(&game, 0, "Cost: 500 Gold", 12), width_of("Cost: 500 Gold"));
  // A picture that cannot be read, and no game at all, the same.
  renderer->image_sizes.erase(kEkImage);
  EXPECT_EQ(measure_currency_text(&game, 0, "5 EK", 12), width_of("5 EK"));
  EXPECT_EQ(measure_currency_text(nullptr, 0, "5 Gold", 12), width_of("5 Gold"));
  // A null text measures as nothing.
  EXPECT_EQ(measure_currency_text(&game, 0, nullptr, 12), 0);
  EXPECT_EQ(draw_currency_text_at(&game, 0, 0, 0, "", sized(12)), 0);
}

// The caller names the currency here, so the words in the text do not matter: "Sell for 12 Gold"
// gets one icon, before 12, and none before "Gold". A marker that is empty, absent or longer than
// the text puts the icon at the start and leaves the text whole. The width is the text plus 17
// wherever the icon lands.
TEST_F(CurrencyText, MarkedTextPutsOneIconBeforeTheMarker) {
  struct Case {
    const char* text;
    std::string marker;
    std::vector<std::string> pieces;
    int icon_x;
  };
  const Case cases[] = {
      {"Price: 1,500 gold", "1,500", {"Price: ", "1,500 gold"}, 42},
      {"Price: 1,500 gold", "9,999", {"Price: 1,500 gold"}, 0},
      {"Price: 1,500 gold", "", {"Price: 1,500 gold"}, 0},
      {"12", "123", {"12"}, 0},
      {"Sell for 12 Gold", "12", {"Sell for ", "12 Gold"}, 54},
  };
  for (const Case& c : cases) {
    pack->clear();
    text.clear();
    const int width = draw_marked_currency_text_at(&game, currency::kGold, 0, 0, 10, c.text, c.marker, sized(12));
    EXPECT_EQ(pieces(), c.pieces) << c.text << " / " << c.marker;
    ASSERT_EQ(pack->draws().size(), 1u) << c.text;
    EXPECT_EQ(pack->draws()[0].x, c.icon_x) << c.text << " / " << c.marker;
    EXPECT_EQ(text.texts().back().x, c.icon_x + 17) << c.text;
    EXPECT_EQ(width, width_of(c.text) + 17) << c.text;
    EXPECT_EQ(width, measure_marked_currency_text(&game, currency::kGold, 0, c.text, c.marker, 12)) << c.text;
    EXPECT_EQ(width, marked_currency_text_width(&game, currency::kGold, 0, c.text, c.marker, 12)) << c.text;
  }
}

// The draw calls differ in how they turn x into a left edge. In a box 80 wide the text starts at
// 100 + 33 / 2 = 116; with a box of 0, x acts as the middle and it starts at 77; right-aligned it
// ends at 100 and starts at 53.
TEST_F(CurrencyText, VariantsPlaceTheTextAndTakeTheIconsLook) {
  // "3 Maj" at size 12: "3 " 12, the square image 14 + 3, "Maj" 18: 47 wide.
  const int w = 12 + 17 + 18;
  TextStyle faded = sized(12);
  // The icon takes its alpha from the text's style, so a faded price does not keep a bright icon.
  faded.color = {10, 20, 30, 128};
  faded.opacity = 0.5f;
  struct Case {
    const char* name;
    std::function<int()> draw;
    int left;
  };
  const qm::shared::render::RgbaColor grey{9, 9, 9, 255};
  const Case cases[] = {
      {"at", [&] { return draw_currency_text_at(&game, 0, 100, 30, "3 Maj", faded); }, 100},
      {"centred", [&] { return draw_currency_text_centered(&game, 0, 100, 30, 80, "3 Maj", faded); },
       100 + (80 - w) / 2},
      {"narrow centred", [&] { return draw_currency_text_centered(&game, 0, 100, 30, 0, "3 Maj", faded); },
       100 - w / 2},
      {"right", [&] { return draw_currency_text_right(&game, 0, 100, 30, "3 Maj", faded); }, 100 - w},
  };
  for (const Case& c : cases) {
    text.clear();
    record->clear();
    EXPECT_EQ(c.draw(), w) << c.name;
    ASSERT_FALSE(text.texts().empty()) << c.name;
    EXPECT_EQ(text.texts().front().x, c.left) << c.name;
    const auto images = images_drawn();
    ASSERT_EQ(images.size(), 1u) << c.name;
    // Centred 6 below the top (30 + 6 - 7); alpha 128 x 0.5.
    EXPECT_EQ(images[0], "renderer.draw_image " + std::string(kMajesticImage) + " " + std::to_string(c.left + 12) +
                             ",29 14x14 src 0,0 32x32 a64")
        << c.name;
  }

  // Font 0 at the default size: icons from the setting (15: 17 high).
  const int plain = 12 + 20 + 18;
  const Case plain_cases[] = {
      {"coloured", [&] { return draw_currency_text_colored(&game, 100, 30, "3 Maj", grey); }, 100},
      {"between", [&] { return draw_currency_text_between(&game, 100, 200, 30, "3 Maj", grey); },
       100 + (100 - plain) / 2},
      {"right aligned", [&] { return draw_currency_text_right_aligned(&game, 100, 30, "3 Maj", grey, 0); },
       100 - plain},
  };
  for (const Case& c : plain_cases) {
    text.clear();
    EXPECT_EQ(c.draw(), plain) << c.name;
    ASSERT_FALSE(text.texts().empty()) << c.name;
    EXPECT_EQ(text.texts().front().x, c.left) << c.name;
    EXPECT_EQ(text.texts().front().size, 0) << c.name;
    // draws counts shadow copies as well and texts() leaves them out, so equal counts mean there
    // were none.
    EXPECT_EQ(text.draws.size(), text.texts().size()) << c.name << ": drawn plain, without copies";
  }
  text.clear();
  // An explicit size goes to the text and the icon alike, which brings the width back to 47.
  draw_currency_text_right_aligned(&game, 100, 30, "3 Maj", grey, 12);
  EXPECT_EQ(text.texts().front().size, 12);
  EXPECT_EQ(text.texts().front().x, 100 - w);
}

// The title's size is worked out again here to find where its centred text begins, and the icon
// goes just left of that: 111 - 20 = 91. The recorder's widths do not shrink with the size, so the
// narrow box drives it down to the least size, 9.
TEST_F(CurrencyText, IconsBesideTitlesAndLabels) {
  // "BUY WITH GOLD" is 78 wide: in a box 300 wide it stays at 15 (icon 17).
  draw_currency_icon_beside_title(&game, 0, 0, 300, 40, "Buy with Gold");
  ASSERT_EQ(pack->draws().size(), 1u);
  EXPECT_EQ(pack->draws()[0].x, (300 - 78) / 2 - 20);
  EXPECT_EQ(pack->draws()[0].y, 20 - 8);
  // Too wide for 100 - 80: down to 9, icon 11 (14 with the gap).
  pack->clear();
  draw_currency_icon_beside_title(&game, 0, 0, 100, 40, "Buy with Gold");
  ASSERT_EQ(pack->draws().size(), 1u);
  // In a narrow box the icon may start left of the box: 11 - 14 = -3.
  EXPECT_EQ(pack->draws()[0].x, (100 - 78) / 2 - 14);
  EXPECT_FLOAT_EQ(pack->draws()[0].scale(), 11.0f / 20.0f);
  pack->clear();
  draw_currency_icon_beside_title(&game, 0, 0, 300, 40, "Goldsmith");
  EXPECT_TRUE(pack->draws().empty());

  // The result is the advance to add before the label, gap included, and 0 when no icon is drawn,
  // so a caller can add it without asking first.
  EXPECT_EQ(draw_currency_icon_for_label(&game, " Gold:", 5, 10, 12), 17);
  ASSERT_EQ(pack->draws().size(), 1u);
  EXPECT_EQ(pack->draws()[0].y, 10 + 6 - 7);
  EXPECT_EQ(draw_currency_icon_for_label(&game, "Gems", 5, 10, 12), 0);
  EXPECT_EQ(draw_currency_icon_in_line(&game, currency::kEnemyKills, 5, 10, 12), 28 + 3);
  EXPECT_EQ(draw_currency_icon_in_line(&game, 0, 5, 10, 12), 0);
}

// Gold and coins alone have item pictures among the types tried; a points currency gives a null
// sprite. A frame with no width counts as no picture too, and then no gap is left either.
TEST_F(CurrencyText, ItemIconsComeFromThePackAtlas) {
  const CurrencyItemIcon gold = currency_item_icon(&game, currency::kGold, 14);
  EXPECT_EQ(gold.sprite, pack);
  EXPECT_EQ(gold.frame, kGoldFrame);
  EXPECT_FLOAT_EQ(gold.scale, 0.7f);
  EXPECT_EQ(gold.width, 14);
  EXPECT_EQ(currency_item_icon(&game, currency::kCoins, 14).frame, kCoinsFrame);
  EXPECT_EQ(currency_item_icon(&game, currency::kMajestic, 14).sprite, nullptr);
  pack->set_frame_size(0, 20);
  EXPECT_EQ(currency_item_icon(&game, currency::kGold, 14).sprite, nullptr);
  EXPECT_EQ(currency_icon_width(&game, currency::kGold, 14), 0);
}

// The sprite and the currency stay the same while the frame size changes under them. A width kept
// from an earlier case must therefore be tied to the frame size and icon size, or a repeated case
// would get its neighbour's answer.
TEST_F(CurrencyText, ItemIconWidthsFollowEveryFrameSizeAndIconSize) {
  struct Case {
    int frame_w;
    int frame_h;
    int size;
  };
  // More frame and icon sizes than are kept at once, then the first ones again.
  const Case cases[] = {{20, 20, 14}, {40, 20, 14}, {20, 40, 14}, {20, 20, 12}, {33, 17, 15},
                        {7, 50, 17},  {20, 20, 14}, {40, 20, 14}, {33, 17, 15}, {64, 24, 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame_w << "x" << c.frame_h << " at " << c.size);
    pack->set_frame_size(c.frame_w, c.frame_h);
    const float scale = static_cast<float>(c.size) / static_cast<float>(c.frame_h);
    // Rounded half up after a multiplication in float: a 33 x 17 frame at size 15 is 29.1 wide and
    // gives 29, a 64 x 24 frame at 13 is 34.67 and gives 35.
    const int width = static_cast<int>(static_cast<double>(static_cast<float>(c.frame_w) * scale) + 0.5);
    const CurrencyItemIcon gold = currency_item_icon(&game, currency::kGold, c.size);
    EXPECT_FLOAT_EQ(gold.scale, scale);
    EXPECT_EQ(gold.width, width);
    EXPECT_EQ(currency_icon_width(&game, currency::kGold, c.size), width + 3);
  }
  // The icon size of every text size is 14/12 of it rounded half up, 17 at most.
  for (int size = 1; size <= 40; ++size) {
    EXPECT_EQ(currency_icon_size(size), std::min(static_cast<int>(std::floor(size * 14.0 / 12.0 + 0.5)), 17))
        << size;
  }
}

// Each piece before an icon measured with a "|" after it less the bar's own
// width, the rest measured plainly: the widths the text has always had, made
// here from the public pieces to check the measuring against.
int width_piece_by_piece(const CGame* game, int font, const std::string& shown, int size) {
  namespace text = qm::shared::text;
  auto plain = [&](const std::string& s) {
    // The width is in the low 32 bits of the measured value; a negative one counts as 0.
    return s.empty() ? 0 : std::max(static_cast<int>(text::measure_text(font, s.c_str(), size, false) & 0xFFFFFFFFu), 0);
  };
  const int icon_size = currency_icon_size(size);
  int offset = 0;
  std::size_t p = 0;
  // i is where the search goes on and p is where the text not yet counted begins. They part ways
  // when a word has no picture: i moves past it, p stays, and the word remains inside the current
  // piece.
  for (std::size_t i = 0; i < shown.size();) {
    const CurrencyWordAt found = next_currency_word(shown.c_str(), shown.size(), i);
    if (found.match.type == 0) break;
    i = found.pos;
    if (const int advance = currency_icon_width(game, found.match.type, icon_size); advance > 0) {
      // The bar keeps a trailing blank inside the measured string instead of at its edge. With the
      // "by size" measurer at 12, "500 |" is 26 and "|" is 2, which gives 24, where "500 " alone
      // would be 25.
      const int before = i > p ? std::max(plain(shown.substr(p, i - p) + "|") - plain("|"), 0) : 0;
      offset += before + advance;
      // The next piece begins at the word itself, so the word is measured together with what
      // follows it.
      p = i;
    }
    // Steps over the word; without this the same word would be found again for ever.
    i += found.match.length;
  }
  return offset + plain(shown.substr(p));
}

// Widths that do not add up are what tells the two ways apart: with a fixed width per byte, a sum
// over wrongly cut pieces would still come out right.
TEST_F(CurrencyText, MeasuredWidthsEqualThePiecesMeasuredOneByOne) {
  struct Measurer {
    const char* name;
    int side_bearing;
    std::function<int(const std::string&, int, bool)> width;
  };
  // Fixed widths, blanks with empty sides, and widths that grow with the
  // size and are not additive (a pair "| " narrower than its halves).
  const Measurer measurers[] = {
      {"fixed", 0, {}},
      {"blank sides", 2, {}},
      {"by size", 0, [](const std::string& s, int size, bool) {
         int w = 0;
         for (std::size_t i = 0; i < s.size(); ++i) {
           // Size 0 stands for 12 here, so that the default has a width of its own that is not
           // zero.
           w += s[i] == '|' ? 2 : (size > 0 ? size : 12) / 2 + (s[i] == ' ' ? 1 : 0);
           if (i > 0 && s[i - 1] == ' ' && s[i] == '|') w -= 1;
         }
         return w;
       }},
  };
  const char* texts[] = {"500 Gold",
                         "Gold",
                         "Price: 1037 Gold ",
                         "Reward: 20 Contribution and 300 Gold",
                         "Bounty: 7 EK's, 9 EK's",
                         "Buy for 12 Oathmere Coins",
                         "Goldsmith's fee 40",
                         "  Gold  Gold",
                         "Sold out"};
  for (const Measurer& m : measurers) {
    text.truetype_side_bearing = m.side_bearing;
    text.truetype_width = m.width;
    // A change of face is a new font generation, as the font table makes it.
    qm::shared::text::bump_font_generation();
    // Size 0 is included because the text is then measured at 0 while the icon takes its size from
    // the setting.
    for (const int size : {0, 9, 12, 16}) {
      for (const char* t : texts) {
        SCOPED_TRACE(std::string(m.name) + ", size " + std::to_string(size) + ": " + t);
        EXPECT_EQ(measure_currency_text(&game, 0, t, size), width_piece_by_piece(&game, 0, t, size));
      }
    }
  }
}

// The steps build on each other. The price at size 12 is kept from the first step, so each later
// return to it shows that one change (font generation, picture gone, picture back) was noticed.
TEST_F(CurrencyText, KeptWidthsAreMeasuredOnceForEachChangeAndNeverAgain) {
  int measures = 0;
  text.truetype_width = [&measures](const std::string& s, int, bool) {
    ++measures;
    return kChar * static_cast<int>(s.size());
  };
  // The measurer has just been replaced, so widths kept under the previous one must not be taken
  // over.
  qm::shared::text::bump_font_generation();
  const std::string price = "Price: 1037 Gold";
  // Icons 14 wide at size 12 and 13 at 11, 3 after them.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::string text;
    int size;
    int icon;  // the icon's advance; 0: none
  };
  const Step steps[] = {
      {"first sight", [] {}, price, 12, 17},
      {"another amount", [] {}, "Price: 1038 Gold", 12, 17},
      {"another size", [] {}, price, 11, 16},
      {"another font generation", [] { qm::shared::text::bump_font_generation(); }, price, 12, 17},
      {"the gold picture gone", [this] { game.item_table[kGoldItem].reset(); }, price, 12, 0},
      {"the gold picture back", [this] { define(kGoldItem, kGoldPicture); }, price, 12, 17},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // The price is 16 bytes, so 96 wide, and 113 with the icon. At size 11 the icon is 13 and the
    // total 112.
    const int width = width_of(step.text) + step.icon;
    // Set to zero after the change, so that measuring done by the change itself is not counted.
    measures = 0;
    EXPECT_EQ(measure_currency_text(&game, 0, step.text.c_str(), step.size), width);
    // Proves that the width was really worked out again; the right number alone could also be an
    // old one.
    EXPECT_GT(measures, 0);
    measures = 0;
    EXPECT_EQ(measure_currency_text(&game, 0, step.text.c_str(), step.size), width);
    text.clear();
    EXPECT_EQ(draw_currency_text_at(&game, 0, 0, 0, step.text.c_str(), sized(step.size)), width);
    // Covers the second measuring and the drawing together: neither may call the measurer.
    EXPECT_EQ(measures, 0);
    // Drawing from kept widths puts the pieces where measuring them would.
    const auto drawn = text.texts();
    int x = 0;
    for (const auto& piece : drawn) {
      EXPECT_EQ(piece.x, x) << piece.text;
      // An icon follows a piece that ends in a blank: "Price: 1037 " ends at 72 and "Gold" begins
      // at 89. Without the picture the text is one piece and the sum stops there.
      x += width_of(piece.text) + (piece.text.back() == ' ' ? step.icon : 0);
    }
  }
}

// Works on the store directly, with the font generation as the last argument. find() fills in the
// words of a new text but not its widths; measured tells the caller whether those still have to be
// worked out, and the caller sets it.
TEST(CurrencyTextLayouts, HoldsAtMostItsCapacityKeepingWhatIsFoundAgain) {
  auto layouts = std::make_unique<CurrencyTextLayouts>();
  const std::string kept = "Kept: 5 Gold";
  CurrencyTextLayout* first = layouts->find(kept, 0, 12, 1);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->words.size(), 1u);
  // The position is a byte offset: "Kept: 5 " is 8 bytes long.
  EXPECT_EQ(first->words[0].pos, 8u);
  EXPECT_EQ(first->words[0].type, currency::kGold);
  // types has one bit for each currency type found in the text.
  EXPECT_EQ(first->types, 1u << currency::kGold);
  EXPECT_FALSE(first->measured);
  first->measured = true;
  // Three times the capacity forces entries to be replaced many times over.
  for (std::size_t i = 0; i < 3 * CurrencyTextLayouts::kCapacity; ++i) {
    const std::string other = "Price: " + std::to_string(i) + " EK";
    CurrencyTextLayout* layout = layouts->find(other, 0, 12, 1);
    ASSERT_NE(layout, nullptr);
    EXPECT_FALSE(layout->measured) << other;
    ASSERT_EQ(layout->words.size(), 1u) << other;
    EXPECT_EQ(layout->words[0].type, currency::kEnemyKills) << other;
    // Marks the entry as used, so that a newcomer taking its place would be caught if it inherited
    // the flag.
    layout->measured = true;
    // Found again after every other: never the one replaced.
    EXPECT_EQ(layouts->find(kept, 0, 12, 1), first);
    EXPECT_TRUE(first->measured);
  }
  EXPECT_LE(layouts->held(), CurrencyTextLayouts::kCapacity);
  // Another generation keeps the words and asks for the widths again; a
  // longer text than a price line is not kept at all.
  EXPECT_EQ(layouts->find(kept, 0, 12, 2), first);
  EXPECT_FALSE(first->measured);
  EXPECT_EQ(first->words.size(), 1u);
  const std::size_t held = layouts->held();
  // One byte over the limit gives null, so callers must be ready to measure without a kept layout.
  // The count beside it shows that the refused text takes no place.
  EXPECT_EQ(layouts->find(std::string(CurrencyTextLayouts::kLongestText + 1, 'a'), 0, 12, 2), nullptr);
  EXPECT_EQ(layouts->held(), held);
  // Entries handed out earlier, such as first, are not used after this.
  layouts->clear();
  EXPECT_EQ(layouts->held(), 0u);
}

}  // namespace
