// The world labels as drawn: what the monster, pet and player labels and the
// NPC plate write and fill, in the classic and the plate layouts, recorded on
// the text and renderer back-ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/core/loading/npc_tables.h"
#include "client/core/title_names.h"
#include "client/core/settings/config_manager.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/game_server_link.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_scripted_server.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;
using qm::test::RecordedText;

// Fills with their colour, pictures with their source cell.
class LabelRenderer : public qm::test::RecordingRenderer {
 public:
  // Draws world labels through the real screen object and checks the recorded texts, fills,
  // pictures and sprite marks. The fixture wires a test game to this renderer, a local player with
  // object id 7 and two NPC table entries, and its helpers monster_label() and player_label() draw
  // at the fixed point kX, kY. Recordings pile up until a test clears them, so a second look at
  // the same label needs a clear in between. NPC plates also remember what was drawn in the
  // current frame, and only begin_frame() on that record lets the same object have another plate.
  LabelRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}

  struct Fill {
    int x, y, w, h;
    RgbaColor colour;
  };
  struct Image {
    std::string path;
    float x, y, w, h;
    int sx, sy, sw, sh;
    int alpha;  // -1 untinted
  };
  std::vector<Fill> fills;
  std::vector<Image> images;
  // Size answered for the NPC plate's icon sheet; 0 = unknown picture.
  int icon_sheet_width = 0;

  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const RgbaColor* colour) override {
    // A call without a colour is recorded with the default RgbaColor, so it can't be told from a
    // fill that passes that colour.
    fills.push_back({x, y, w, h, colour != nullptr ? *colour : RgbaColor{}});
  }
  void draw_image(const char* path, float x, float y, float w, float h, std::int32_t sx,
                  std::int32_t sy, std::int32_t sw, std::int32_t sh, const RgbaColor* colour,
                  bool, bool, const char*, float, float) override {
    // A null path is stored as an empty string. An untinted picture gets alpha -1, which no real
    // tint can have, so it differs from one drawn fully transparent.
    images.push_back({path != nullptr ? path : "", x, y, w, h, sx, sy, sw, sh,
                      colour != nullptr ? colour->a : -1});
  }
  bool get_image_size(const char* path, std::int32_t* w, std::int32_t* h) override {
    // Any other picture is reported as unknown and the output sizes are left untouched.
    if (icon_sheet_width <= 0 || std::string(path) != "sprites/effects/npcplate_icons.png")
      return false;
    *w = icon_sheet_width;
    *h = 128;
    return true;
  }
  // Leaves icon_sheet_width alone, so a test can clear the recordings and go on with the same
  // sheet.
  void clear() {
    fills.clear();
    images.clear();
  }
};

// Alpha is not compared; a test that cares about it has to check it separately.
bool same(const RgbaColor& c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }

// Empties the field first so that nothing of a longer old name remains. A name of 12 or more bytes
// fills the field and leaves no terminator, which the out-of-range test relies on.
void set_name(std::array<char, 12>& field, const std::string& name) {
  field = {};
  std::memcpy(field.data(), name.data(), std::min<std::size_t>(name.size(), field.size()));
}

class LabelDraw : public ::testing::Test {
 protected:
  LabelDraw() : screen(&game) {}

  void SetUp() override {
    game.renderer = &renderer;
    game.player = &player;
    player.object_id = 7;
    player.name = "Hero";
    player.level = 42;
    // Table id 5 is the monster with a level and id 3 the NPC without one; the tests pass these
    // ids as npc_id.
    NpcType& orc = game.npc_types[5];
    orc.present = 1;
    orc.name = "Orc";
    orc.level = 5;
    NpcType& smith = game.npc_types[3];
    smith.present = 1;
    smith.name = "Smith";
    display().namePlateStyle = 0;
    // -1 means that no preview is active. Any other choice would win over the saved style that the
    // tests set.
    ConfigManager::get().name_plate_preview = -1;
  }
  void TearDown() override {
    // The player member is destroyed before the game, so the game must not keep pointing at it.
    game.player = nullptr;
    game.renderer = nullptr;
    // TearDown runs before any destructor. The online fixture's server is a member of the derived
    // class and goes before the game, so the socket has to be closed here.
    game.m_game_socket.reset();
    // This table is shared by the whole process and would change the family lines of later tests.
    slaying_categories.clear();
  }

  static ConfigManager::DisplaySection& display() { return ConfigManager::get().display; }

  std::vector<RecordedText> texts() const { return text.texts(); }
  // The first drawn text (no shadow copy) equal to s; kept for the test's life.
  const RecordedText* find(const std::string& s) {
    for (const RecordedText& t : text.texts()) {
      // Stores a copy and returns its address. Adding to the back of a deque doesn't move existing
      // elements, so pointers from earlier calls stay valid, even after the text recorder is
      // cleared.
      if (t.text == s) return &found_.emplace_back(t);
    }
    return nullptr;
  }
  std::vector<std::string> words() const {
    std::vector<std::string> out;
    for (const RecordedText& t : text.texts()) out.push_back(t.text);
    return out;
  }

  // Always object id 12000, so two monsters made here count as the same object for the health
  // table and the one-plate-per-frame rule.
  CEntityRenderState monster(int owner_type, const std::string& name = "orc01") {
    CEntityRenderState s;
    s.object_id = 12000;
    s.owner_type = static_cast<std::int16_t>(owner_type);
    set_name(s.name, name);
    return s;
  }
  void monster_label(const CEntityRenderState& s, int npc_id, int anchor = 0,
                     bool show_name = true, bool show_bar = true) {
    // The object being labelled is also made the loaded one, as in the normal case. The plate test
    // calls the screen directly to have the two differ.
    game.current_object = s;
    screen.draw_monster_label(kX, kY, s.owner_type, s, npc_id, anchor, show_name, show_bar);
  }
  void player_label(const CEntityRenderState& s, const char* name, int id) {
    screen.draw_player_label(kX, kY, name, s, id);
  }

  static constexpr int kX = 300;
  static constexpr int kY = 400;

  // Members are built in this order and destroyed in reverse: the game exists before the screen
  // takes its address and is still there when the screen goes.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::RecordingText text;
  LabelRenderer renderer;
  qm::test::TestGame game;
  Screen_OnGame screen;
  CPlayer player;

 private:
  std::deque<RecordedText> found_;
};

// ---- object labels

TEST_F(LabelDraw, OwnerType91HasNoLabelAtAll) {
  CEntityRenderState s = monster(91);
  // With a health entry and a known NPC id at hand, it is left to the type to suppress the label.
  game.m_hp_percent_by_object[s.object_id] = 50;
  for (const int style : {0, 1}) {
    display().namePlateStyle = style;
    monster_label(s, 3);
  }
  EXPECT_TRUE(text.draws.empty());
  EXPECT_TRUE(renderer.fills.empty());
  EXPECT_TRUE(renderer.images.empty());
}

TEST_F(LabelDraw, MatchingPetDrawsOnlyThePetLabel) {
  PetTableEntry pet;
  // The key is shorter than the object name Fluff1234 used below and still matches it.
  std::memcpy(pet.key.data(), "Fluff", 5);
  // The literal has 21 characters and its last one is not copied, so the expected label ends in
  // "Pup" without the exclamation mark.
  std::memcpy(pet.name.data(), "Fluffy the Great Pup!", 20);  // all 20 bytes, no terminator
  pet.level = 7;
  pet.health_percent = 50;
  pet.second_percent = 80;
  pet.mode = 2;
  player.pet_table.push_back(pet);

  // A peaceful type would otherwise get a plate, a hostile one a health bar.
  for (const int owner_type : {15, 77}) {
    text.clear();
    renderer.clear();
    CEntityRenderState s = monster(owner_type, "Fluff1234");
    s.side = 255;
    game.m_hp_percent_by_object[s.object_id] = 10;
    monster_label(s, 3);
    // Comparing the complete word list also shows that neither the NPC's own name nor a family
    // line was written.
    EXPECT_EQ(words(), (std::vector<std::string>{"Fluffy the Great Pup", "Level: 7", "Aggro"}))
        << owner_type;
    ASSERT_NE(find("Fluffy the Great Pup"), nullptr);
    EXPECT_TRUE(same(find("Fluffy the Great Pup")->colour, 0, 255, 0));
    EXPECT_EQ(find("Level: 7")->y, kY + 14);
    EXPECT_EQ(find("Aggro")->y, kY + 50);
    EXPECT_TRUE(same(find("Aggro")->colour, 220, 80, 80));
    EXPECT_TRUE(renderer.images.empty()) << "no NPC plate";
    ASSERT_FALSE(renderer.fills.empty());
    // 2 left and 29 down is the offset at which pet_bar_rects places its first frame.
    EXPECT_EQ(renderer.fills.front().x, kX - 2) << "the pet's first bar frame";
    EXPECT_EQ(renderer.fills.front().y, kY + 29);
  }

  // Both percentages 0: a red name, no bars, no mode.
  player.pet_table[0].health_percent = 0;
  player.pet_table[0].second_percent = 0;
  text.clear();
  renderer.clear();
  monster_label(monster(77, "Fluff"), 3);
  EXPECT_EQ(words(), (std::vector<std::string>{"Fluffy the Great Pup", "Level: 7"}));
  EXPECT_TRUE(same(find("Fluffy the Great Pup")->colour, 255, 0, 0));
  EXPECT_TRUE(renderer.fills.empty());

  // A pet entry without a name matches nothing.
  player.pet_table[0].name = {};
  text.clear();
  monster_label(monster(77, "Fluff"), 5);
  EXPECT_NE(find("Orc (Lv.5)"), nullptr);
}

TEST_F(LabelDraw, TableIdWithBit15ReadsUnknown) {
  // 0x8000 and -32768 have the same low 16 bits, so both forms of the id are covered. 0x8000 | 5
  // must not fall through to entry 5, the orc. The ghost prefix is put in front of whatever name
  // results.
  const struct {
    int npc_id;
    bool ghost;
    const char* expected;
  } cases[] = {
      {0x8000, false, "Unknown"},
      {-32768, false, "Unknown"},
      {0x8000 | 5, true, "Ghost Unknown"},
      {5, true, "Ghost Orc (Lv.5)"},
  };
  for (const auto& c : cases) {
    text.clear();
    CEntityRenderState s = monster(77);
    s.ghost_form = c.ghost ? 1 : 0;
    monster_label(s, c.npc_id);
    ASSERT_FALSE(texts().empty()) << c.npc_id;
    EXPECT_EQ(texts().front().text, c.expected) << c.npc_id;
  }
}

TEST_F(LabelDraw, ClassicMonsterLabelStacksNameFamilyBarAndTrait) {
  CEntityRenderState s = monster(14);  // an orc
  // Side 255 paints the name and the bar in the hostile red; the plate test uses side 1 for the
  // green variant.
  s.side = 255;
  s.trait = 5;
  game.m_hp_percent_by_object[s.object_id] = 50;
  monster_label(s, 5);

  const RecordedText* name = find("Orc (Lv.5)");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, kX);
  EXPECT_EQ(name->y, kY);
  EXPECT_TRUE(same(name->colour, 235, 70, 70));
  const RecordedText* family = find("(Orc)");
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->x, kX);
  EXPECT_EQ(family->y, kY + 14);
  EXPECT_EQ(family->size, 11);
  const RecordedText* trait = find("Poisonous");
  ASSERT_NE(trait, nullptr);
  // The extra 14 is the height of the family line, which pushes the trait and the bar down.
  EXPECT_EQ(trait->y, kY + 27 + 14);
  EXPECT_TRUE(same(trait->colour, 240, 240, 70));

  ASSERT_GE(renderer.fills.size(), 3u);
  EXPECT_EQ(renderer.fills[0].x, kX - 2) << "bar frame";
  // The bar itself starts at kY + 31, and its frame lies one pixel higher and further left.
  EXPECT_EQ(renderer.fills[0].y, kY + 17 + 14 - 1);
  EXPECT_EQ(renderer.fills[1].w, 62);
  EXPECT_EQ(renderer.fills[1].h, 7);
  EXPECT_TRUE(same(renderer.fills[1].colour, 25, 5, 5));
  EXPECT_EQ(renderer.fills[2].w, 31) << "half the bar";

  // No health entry: no bar.
  renderer.clear();
  game.m_hp_percent_by_object.clear();
  monster_label(s, 5);
  EXPECT_TRUE(renderer.fills.empty());
}

TEST_F(LabelDraw, PlateMonsterLabelSitsAboveTheAnchor) {
  display().namePlateStyle = 1;
  CEntityRenderState s = monster(14);
  s.side = 1;
  game.m_hp_percent_by_object[s.object_id] = 100;
  monster_label(s, 5, 100);

  const RecordedText* level = find("Lv.5");
  const RecordedText* name = find("Orc");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(name, nullptr);
  // In this layout the vertical positions count up from the anchor 100 and not from kY: name at
  // 58, family at 71, bar at 89.
  EXPECT_EQ(name->y, 100 - 42);
  EXPECT_EQ(name->size, 13);
  EXPECT_EQ(level->y, 100 - 42 + 2);
  EXPECT_EQ(level->size, 11);
  EXPECT_TRUE(same(level->colour, 90, 210, 90));
  // 6 px per byte: "Lv.5" 24, gap 4, "Orc" 18, centred on x.
  EXPECT_EQ(level->x, kX - 23);
  EXPECT_EQ(name->x, kX - 23 + 28);
  const RecordedText* family = find("(Orc)");
  ASSERT_NE(family, nullptr);
  EXPECT_EQ(family->y, 100 - 29);
  // "(Orc)" is 5 bytes or 30 pixels wide, so it starts 15 left of the centre.
  EXPECT_EQ(family->x, kX - 15);
  ASSERT_GE(renderer.fills.size(), 2u);
  EXPECT_EQ(renderer.fills[1].x, kX - 22);
  EXPECT_EQ(renderer.fills[1].y, 100 - 11);
  EXPECT_EQ(renderer.fills[1].w, 44);
  EXPECT_EQ(renderer.fills[1].h, 4);
  EXPECT_TRUE(same(renderer.fills[1].colour, 5, 25, 5));

  // The options preview overrides the saved style.
  text.clear();
  ConfigManager::get().name_plate_preview = 0;
  monster_label(s, 5, 100);
  EXPECT_NE(find("Orc (Lv.5)"), nullptr);
}

TEST_F(LabelDraw, ManifestCategoryOverridesTheBuiltInFamily) {
  const struct {
    int category;  // -1: none in the manifest
    const char* family;
  } cases[] = {{-1, "(Orc)"}, {2, "(Dragon)"}, {0, "(Slime)"}};
  for (const auto& c : cases) {
    slaying_categories.clear();
    // Keyed by owner type, not by NPC id. Category 0 is a real entry and must give its own family,
    // so an entry of 0 has to be told from no entry.
    if (c.category >= 0) slaying_categories[14] = static_cast<std::uint8_t>(c.category);
    text.clear();
    monster_label(monster(14), 5);
    EXPECT_NE(find(c.family), nullptr) << c.category;
  }
}

TEST_F(LabelDraw, KitShowsItsConstructionProgress) {
  CEntityRenderState s = monster(36);
  s.kind_a = 1;
  game.m_hp_percent_by_object[s.object_id] = 250;  // held at 100
  monster_label(s, 3);
  const RecordedText* percent = find("100%");
  ASSERT_NE(percent, nullptr);
  EXPECT_EQ(percent->x, kX + 30);
  // The kit bar of a type as low as 36 starts 53 above the label point, that is kY - 60 + 7, and
  // its text another 4 higher.
  EXPECT_EQ(percent->y, kY - 60 + 7 - 4);
  EXPECT_EQ(renderer.images.size(), 1u) << "the kit is peaceful: it gets the plate";
  bool plate_text = false;
  // The plate writes the table name in capitals and adds KIT to it.
  for (const RecordedText& t : texts()) plate_text = plate_text || t.text == "SMITH KIT";
  EXPECT_TRUE(plate_text);
}

// ---- NPC plates

TEST_F(LabelDraw, OnePlatePerNpcPerFrame) {
  CEntityRenderState s = monster(15, "smith");
  monster_label(s, 3);
  // The repeated call writes nothing: one halo picture and four copies of the text are the yield
  // of a single plate.
  monster_label(s, 3);
  ASSERT_EQ(renderer.images.size(), 1u);
  EXPECT_EQ(renderer.images[0].path, "sprites/effects/npcplate_halo.png");
  EXPECT_EQ(renderer.images[0].alpha, 191);
  EXPECT_EQ(text.all("SMITH").size(), 4u) << "twice, each with one black copy";
  EXPECT_EQ(find("(Orc)"), nullptr);

  // Another NPC in the same frame has its own plate, also when another object
  // is the one loaded for drawing (the focus pass); a new frame draws again.
  CEntityRenderState other = s;
  other.object_id = 12001;
  game.current_object = s;
  // Called directly so that s stays the loaded object while other is labelled. The plate must be
  // counted under the id of the object passed in.
  screen.draw_monster_label(kX, kY, 15, other, 3, 0, true, true);
  EXPECT_EQ(renderer.images.size(), 2u);
  EXPECT_EQ(game.current_object.object_id, s.object_id) << "the loaded object is left alone";
  screen.draw_monster_label(kX, kY, 15, other, 3, 0, true, true);
  EXPECT_EQ(renderer.images.size(), 2u);
  // Forgets which objects already had a plate, so the same id may be drawn again.
  game.npc_plates_drawn.begin_frame();
  monster_label(s, 3);
  EXPECT_EQ(renderer.images.size(), 3u);
}

TEST_F(LabelDraw, PlateTextIconAndHighlight) {
  // Fifteen columns of 40 pixels, from which the source column of the icon follows.
  renderer.icon_sheet_width = 15 * 40;
  CEntityRenderState s = monster(19, "smith");
  game.label_focus_id = s.object_id;
  monster_label(s, 3);

  const int w = 5 * 6;  // "SMITH"
  const int top = kY - 60 - 16;
  const std::vector<RecordedText> plate = text.all("SMITH");
  ASSERT_EQ(plate.size(), 4u);
  // The text box is 30 + 8 = 38 wide and centred, so it starts 19 left of kX. The later copy, one
  // pixel to the right, thickens the letters.
  EXPECT_EQ(plate[1].x, kX - (w + 8) / 2);
  EXPECT_EQ(plate[3].x, kX - (w + 8) / 2 + 1);
  EXPECT_EQ(plate[1].y, top);
  EXPECT_EQ(plate[1].w, w + 8);
  EXPECT_EQ(plate[1].h, 16);
  EXPECT_EQ(plate[1].font, -3);
  EXPECT_TRUE(same(plate[1].colour, 250, 246, 237)) << "highlighted";
  ASSERT_EQ(renderer.images.size(), 2u);
  const LabelRenderer::Image& icon = renderer.images[1];
  EXPECT_EQ(icon.path, "sprites/effects/npcplate_icons.png");
  EXPECT_EQ(icon.sx, 1 * 40) << "column of type 19";
  EXPECT_EQ(icon.sy, 64) << "highlighted row";
  EXPECT_EQ(icon.w, 52.0f);
  EXPECT_EQ(icon.h, 64.0f);
  // Half of the drawn width of 52, so the icon is centred on the label point.
  EXPECT_EQ(icon.x, kX - 26.0f);

  // Not under the cursor: plain colour, first row; a sheet too narrow: no icon.
  game.npc_plates_drawn.begin_frame();
  game.label_focus_id = 0;
  renderer.clear();
  text.clear();
  monster_label(s, 3);
  EXPECT_TRUE(same(text.all("SMITH").back().colour, 242, 232, 210));
  ASSERT_EQ(renderer.images.size(), 2u);
  EXPECT_EQ(renderer.images[1].sy, 0);
  game.npc_plates_drawn.begin_frame();
  renderer.clear();
  // 14 pixels over 15 columns leave less than one pixel for each, so the halo remains the only
  // picture.
  renderer.icon_sheet_width = 14;
  monster_label(s, 3);
  EXPECT_EQ(renderer.images.size(), 1u);
}

// ---- player labels

TEST_F(LabelDraw, NameMasks) {
  // The illusion hides even the player's own name (id 7), while Last Blood spares it and applies
  // only on fightzone7. On fightzone8 the name becomes ENEMY. During a crusade, id 12000 reads as
  // a monster and a hostile player (side 255) is shown by object id alone.
  const struct {
    const char* what;
    int illusion;
    bool last_blood;
    bool crusade;
    const char* map;
    int object_id;
    int side;
    const char* expected;
  } cases[] = {
      {"plain", 0, false, false, "middleland", 55, 1, "Rook"},
      {"illusion", 9, false, false, "middleland", 55, 1, "?????"},
      {"illusion self", 9, false, false, "middleland", 7, 1, "?????"},
      {"last blood", 0, true, false, "fightzone7", 55, 1, "#!%$&%"},
      {"last blood self", 0, true, false, "fightzone7", 7, 1, "Rook"},
      {"last blood elsewhere", 0, true, false, "middleland", 55, 1, "Rook"},
      {"arena", 0, false, false, "fightzone8", 55, 1, "ENEMY"},
      {"crusade monster id", 0, false, true, "middleland", 12000, 1, "Barbarian"},
      {"crusade hostile", 0, false, true, "middleland", 55, 255, "55"},
  };
  for (const auto& c : cases) {
    text.clear();
    // Each switch is written in every round, since screen and game last for the whole test and a
    // mask left on would hide the next case.
    screen.illusion_active = c.illusion;
    screen.crusade_active = c.crusade ? 1 : 0;
    game.last_blood_event = c.last_blood ? 1 : 0;
    game.map_key = c.map;
    CEntityRenderState s;
    s.side = static_cast<std::uint8_t>(c.side);
    player_label(s, "Rook", c.object_id);
    ASSERT_FALSE(texts().empty()) << c.what;
    EXPECT_EQ(texts().front().text, c.expected) << c.what;
    const bool masked = std::string(c.expected) != "Rook";
    EXPECT_EQ(find("Traveller") != nullptr, !masked) << c.what << ": lines only when unmasked";
  }
}

TEST_F(LabelDraw, AliasIsShownWithTheGivenNameBelow) {
  game.name_aliases["Rook"] = "Raven";
  player_label(CEntityRenderState{}, "Rook", 55);
  ASSERT_NE(find("Raven"), nullptr);
  const RecordedText* given = find("(Rook)");
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->y, kY + 14);
  EXPECT_EQ(given->size, 11);
  EXPECT_TRUE(same(given->colour, 160, 160, 160));
  ASSERT_NE(find("Traveller"), nullptr);
  // The given name takes up 13 pixels, so the town line moves from kY + 14 to kY + 27.
  EXPECT_EQ(find("Traveller")->y, kY + 27);
}

TEST_F(LabelDraw, PlateAndClassicPositions) {
  CEntityRenderState s;
  s.level = 30;
  set_name(s.name, "Rook");
  std::memcpy(s.guild_name.data(), "Ash", 3);
  s.guild_rank = 2;
  s.town = 1;
  s.berserk = 1;

  player_label(s, "Rook", 55);
  // The classic layout appends the state to the name itself, whereas the plate layout below writes
  // it as a separate badge.
  const RecordedText* name = find("Rook Berserked");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, kX);
  EXPECT_EQ(name->y, kY);
  EXPECT_EQ(name->size, 14);
  EXPECT_EQ(find("Lv.30"), nullptr) << "classic shows no level";
  ASSERT_NE(find("Ash - Veteran"), nullptr);
  EXPECT_EQ(find("Ash - Veteran")->x, kX);
  EXPECT_EQ(find("Ash - Veteran")->y, kY + 14);
  ASSERT_NE(find("Vuzariv Combatant"), nullptr);
  EXPECT_EQ(find("Vuzariv Combatant")->y, kY + 28);
  EXPECT_TRUE(same(find("Vuzariv Combatant")->colour, 230, 60, 60)) << "not the player's town";

  text.clear();
  display().namePlateStyle = 1;
  player_label(s, "Rook", 55);
  const RecordedText* level = find("Lv.30");
  // Looked up again because the earlier pointer refers to a stored copy of the classic drawing.
  name = find("Rook");
  const RecordedText* badge = find("(Berserk)");
  ASSERT_NE(level, nullptr);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(name->y, kY - 86);
  EXPECT_EQ(name->size, 13);
  EXPECT_EQ(level->y, kY - 86 + 2);
  EXPECT_EQ(badge->y, kY - 86 + 2);
  EXPECT_TRUE(same(badge->colour, 245, 228, 180));
  // 30 + 4 + 24 + 4 + 54 = 116 wide, centred on x.
  EXPECT_EQ(level->x, kX - 58);
  EXPECT_EQ(name->x, kX - 58 + 34);
  // Past the level and the name with a gap after each: 30 + 4 + 24 + 4 = 62.
  EXPECT_EQ(badge->x, kX - 58 + 62);
  const RecordedText* guild = find("Ash - Veteran");
  ASSERT_NE(guild, nullptr);
  EXPECT_EQ(guild->y, kY + 14);
  EXPECT_EQ(guild->size, 11);
  // 13 bytes at 6 pixels are 78, and half of that is 39.
  EXPECT_EQ(guild->x, kX - 39) << "centred";
  ASSERT_NE(find("Vuzariv"), nullptr);
  EXPECT_EQ(find("Vuzariv")->y, kY + 28);
}

TEST_F(LabelDraw, GuildOffMovesTheTownLineUp) {
  CEntityRenderState s;
  std::memcpy(s.guild_name.data(), "Ash", 3);
  s.guild_rank = 0;
  s.guild_mark_kind = 255;
  display().plateShowGuild = false;
  player_label(s, "Rook", 55);
  EXPECT_EQ(find("Ash - Leader"), nullptr);
  ASSERT_NE(find("Traveller"), nullptr);
  // This is the place the guild line would have taken; hiding it leaves no gap.
  EXPECT_EQ(find("Traveller")->y, kY + 14);
  EXPECT_FALSE(GuildMarkCache::instance().was_requested("Ash")) << "no mark either";
}

TEST_F(LabelDraw, ObserverModePaintsOtherPlayersLightBlue) {
  // With observer mode on, other players turn light blue even when hostile (side 255). The
  // player's own name, id 7, stays white in every row, and with the mode off a hostile player is
  // red again.
  const struct {
    int observer;
    int object_id;
    int side;
    int r, g, b;
  } cases[] = {
      {1, 55, 255, 120, 160, 255}, {1, 55, 1, 120, 160, 255}, {1, 7, 255, 255, 255, 255},
      {0, 55, 255, 255, 40, 40},   {0, 55, 1, 255, 255, 255}, {0, 7, 255, 255, 255, 255},
  };
  for (const auto& c : cases) {
    text.clear();
    screen.spectator_mode = static_cast<std::uint8_t>(c.observer);
    CEntityRenderState s;
    s.side = static_cast<std::uint8_t>(c.side);
    player_label(s, "Rook", c.object_id);
    ASSERT_FALSE(texts().empty());
    EXPECT_TRUE(same(texts().front().colour, c.r, c.g, c.b))
        << c.observer << " " << c.object_id << " " << c.side;
  }
}

TEST_F(LabelDraw, OwnPlayerLinesComeFromThePlayerRecord) {
  player.guild_name = "Ash";
  player.guild_rank = 1;
  player.guild_role = 1;
  player.is_citizen = 1;
  player.is_vuzariv = 1;
  player.wanted = 3;
  game.titles.active_kind = 50;
  game.titles.active_level = 9;
  game.titles.counters[50] = 0;  // the counter reached no rank: no title
  // Differs from the player's guild name only in case and must still earn the weekly title line.
  game.weekly_guild_name = "ASH";
  game.weekly_title = "Champion of the Week";
  display().namePlateStyle = 1;
  CEntityRenderState s;
  // A decoy: the own label has to show wanted from the player record, 3, and not this value.
  s.bounty = 99;
  player_label(s, "Hero", 7);

  EXPECT_NE(find("Lv.42"), nullptr);
  ASSERT_NE(find("Ash - Raidmaster Capt"), nullptr);
  ASSERT_NE(find("Champion of the Week"), nullptr);
  EXPECT_EQ(find("Champion of the Week")->y, kY + 28);
  EXPECT_TRUE(same(find("Vuzariv")->colour, 60, 210, 60));
  ASSERT_NE(find("Wanted (3)"), nullptr);
  EXPECT_EQ(find("Wanted (3)")->y, kY - 72);
  // Looks for a part of the text, so a title line with a rank behind it would be caught as well.
  for (const std::string& w : words()) EXPECT_EQ(w.find("Miner"), std::string::npos) << w;
}

TEST_F(LabelDraw, OwnWornTitleShowsTheChosenRankOrTheHighestReached) {
  struct Case {
    int kind, level, counter;
    const char* shown;  // null: no title line
  };
  // Kind 0 is a kill title; 50 a profession title, capped by the counter.
  const std::string kill = qm::client::get_monster_kill_title(0);
  // Built from the title functions instead of fixed wording. The string has to outlive the table
  // below, which holds a pointer into it.
  const std::string rank1 = kill + " Lv." + std::to_string(qm::client::get_title_rank(0, 100000));
  const Case cases[] = {
      {0, 0, 100000, rank1.c_str()},
      {0, 0, 0, nullptr},
      {-1, 0, 100000, nullptr},
  };
  for (const Case& c : cases) {
    text.clear();
    game.titles.active_kind = c.kind;
    game.titles.active_level = c.level;
    game.titles.counters.fill(0);
    // Kind -1 means that no title is worn; as an index it would turn into a huge number, so it is
    // kept away from the counters.
    if (c.kind >= 0) game.titles.counters[static_cast<std::size_t>(c.kind)] = c.counter;
    CEntityRenderState s;
    player_label(s, "Hero", 7);
    bool any = false;
    for (const std::string& w : words()) any = any || w.find(kill) != std::string::npos;
    if (c.shown == nullptr) {
      EXPECT_FALSE(any) << c.kind << " " << c.counter;
    } else {
      EXPECT_NE(find(c.shown), nullptr) << c.shown;
    }
  }
}

// The server outlives nothing of the game: the socket goes in TearDown first.
class LabelDrawOnline : public LabelDraw {
 protected:
  qm::test::NetScriptedServer server;
};

TEST_F(LabelDrawOnline, CustomGuildMarkIsAskedForOnceThroughTheCache) {
  CEntityRenderState s;
  std::memcpy(s.guild_name.data(), "Ash", 3);
  s.guild_rank = 3;
  s.guild_mark_kind = 255;
  GuildMarkCache& cache = GuildMarkCache::instance();

  // No game socket (a server change): nothing is counted, the line still shows.
  player_label(s, "Rook", 55);
  // An attempt without a connection must not be noted as a request, or the mark would never be
  // asked for once the connection is there.
  EXPECT_FALSE(cache.was_requested("Ash"));
  EXPECT_NE(find("Ash - Member"), nullptr);

  ASSERT_TRUE(qm::test::connect_game_to(game, server));
  player_label(s, "Rook", 55);
  // The second label finds the guild already noted in the cache and must not send another request.
  player_label(s, "Rook", 55);
  EXPECT_TRUE(cache.was_requested("Ash"));
  const auto requests = [&] {
    std::size_t n = 0;
    for (const auto& m : server.received()) {
      // The length test comes first, so that short messages are never read past their end.
      if (m.size() >= 6 && m[0] == 0x03 && m[3] == 0x1C && m[4] == 60) ++n;
    }
    return n;
  };
  ASSERT_TRUE(qm::test::pump_game_until(game, server, [&] { return requests() >= 1; }));
  // Gives a second request time to arrive before the count is required to be exactly one.
  for (int i = 0; i < 20; ++i) qm::test::pump_game_once(game, server);
  EXPECT_EQ(requests(), 1u);
  EXPECT_FALSE(cache.has("Ash")) << "no mark drawn until it arrives";
}

TEST_F(LabelDraw, SpriteGuildMarkStandsLeftOfTheText) {
  auto* sheet = new qm::test::RecordingSprite(4, 20, 10);
  game.sprites.set(18500, sheet);
  CEntityRenderState s;
  std::memcpy(s.guild_name.data(), "Ash", 3);
  s.guild_rank = 0;
  s.guild_mark_kind = 3;
  player_label(s, "Rook", 55);
  ASSERT_FALSE(sheet->draws().empty());
  // The sheet has 4 frames, and mark kind 3 uses frame 2: kinds count from 1 and frames from 0.
  EXPECT_EQ(sheet->draws().back().frame, 2);
  EXPECT_FLOAT_EQ(sheet->draws().back().params.scale, 1.1f);
  // 20 x 10 at 1.1: 22 x 11, 4 px left of the text at x.
  EXPECT_EQ(sheet->draws().back().x, kX - 4 - 22);
  // The scaled mark is 11 high and 11 / 2 rounds down to 5, so it lands at 400 + 14 + 2 + 4 - 5 =
  // 415.
  EXPECT_EQ(sheet->draws().back().y, kY + 14 + 2 + 4 - 11 / 2);
  EXPECT_EQ(find("Ash - Leader")->x, kX);

  // A kind past the sheet's frames draws no mark; the text stays.
  sheet->clear();
  text.clear();
  s.guild_mark_kind = 200;
  player_label(s, "Rook", 55);
  EXPECT_TRUE(sheet->draws().empty());
  EXPECT_EQ(find("Ash - Leader")->x, kX);
}

// The label fields travel with the status block (the own and the illusion look).
TEST(LabelFields, CopiedWithTheStatusBlock) {
  CEntityRenderState from;
  from.level = 77;
  std::memcpy(from.guild_name.data(), "Ash", 3);
  from.guild_rank = 2;
  from.guild_role = 1;
  from.guild_mark_kind = 255;
  from.town = 2;
  from.title_kind = 12;
  from.title_rank = 4;
  from.bounty = 900;
  from.trait = 3;
  CEntityRenderState to;
  copy_status_block(to, from);
  EXPECT_EQ(to.level, 77);
  // The guild name is a fixed-size field that need not end in a zero byte, so it is read through
  // bounded_name().
  EXPECT_EQ(bounded_name(to.guild_name), "Ash");
  EXPECT_EQ(to.guild_rank, 2);
  EXPECT_EQ(to.guild_role, 1);
  EXPECT_EQ(to.guild_mark_kind, 255);
  EXPECT_EQ(to.town, 2);
  EXPECT_EQ(to.title_kind, 12);
  EXPECT_EQ(to.title_rank, 4);
  EXPECT_EQ(to.bounty, 900);
  EXPECT_EQ(to.trait, 3);
}

// ---- server-fed values outside their tables

TEST_F(LabelDraw, OutOfRangeServerValuesDrawSafely) {
  // Covers both ends of the 16-bit range along with ordinary types, the unlabelled 91 and the
  // taller 92. With 6 ids and 2 styles this makes 144 drawings.
  const int owner_types[] = {-32768, -1, 0, 1, 6, 10, 36, 64, 91, 92, 200, 32767};
  const int npc_ids[] = {-32768, -1, 0, 199, 200, 0x7FFF};
  for (const int type : owner_types) {
    for (const int id : npc_ids) {
      for (const int style : {0, 1}) {
        display().namePlateStyle = style;
        CEntityRenderState s = monster(type, "abcdefghijkl");  // no terminator
        s.kind_a = 255;
        s.kind_b = 255;
        s.trait = static_cast<std::uint8_t>(type & 0xFF);
        s.side = 254;
        // A health value beyond 100 %, which has to be held at a full bar.
        game.m_hp_percent_by_object[s.object_id] = 255;
        monster_label(s, id);
        // All these monsters share one object id, so without a new frame only the first peaceful
        // one would get as far as the plate code.
        game.npc_plates_drawn.begin_frame();
      }
    }
  }
  // Player fields: unterminated names, ranks, towns, title kinds, mark kinds.
  CEntityRenderState s;
  // Fills the field to its last byte, so reading it as an ordinary string would run past its end.
  std::memset(s.guild_name.data(), 'G', s.guild_name.size());
  for (const int rank : {-128, -1, 4, 127}) {
    for (const int town : {0, 3, 255}) {
      for (const int kind : {-128, -2, -1, 0, 76, 77, 127}) {
        s.guild_rank = static_cast<std::int8_t>(rank);
        s.town = static_cast<std::uint8_t>(town);
        s.title_kind = static_cast<std::int8_t>(kind);
        s.title_rank = 255;
        s.guild_mark_kind = static_cast<std::uint8_t>(kind & 0xFF);
        s.bounty = -5;
        // The passed name fills all 12 bytes. Recorded texts are not cleared inside the loops, so
        // the checks below look at the output of every combination.
        player_label(s, "abcdefghijkl", 55);
      }
    }
  }
  ASSERT_NE(find(std::string(20, 'G')), nullptr) << "the guild name is cut at its field";
  EXPECT_NE(find("abcdefghijkl"), nullptr) << "the name is cut at its 12 bytes";
  // The bounty was -5 throughout, and a negative one must not produce a wanted line.
  for (const std::string& w : words()) EXPECT_EQ(w.find("Wanted"), std::string::npos);
  // These last two calls have no check on their output; what counts is that a null name and a
  // title kind of 300 with huge counters are drawn without a crash.
  player_label(s, nullptr, 55);
  game.titles.active_kind = 300;
  game.titles.counters.fill(1 << 30);
  player_label(s, "Hero", 7);
}

}  // namespace
