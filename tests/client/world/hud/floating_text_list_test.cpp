// The texts over map objects: adding into slots tied to the map, the damage
// words and how hits stack, the sweep, the stamped drawing and the speech.
#include "client/world/hud/floating_text_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/core/sprite_tables.h"
#include "client/media/audio_manager.h"
#include "client/render/text/text_scale.h"
#include "client/render/view_projection.h"
#include "client/ui/dialogs/keep_on_screen.h"
#include "client/windows/chat/emoji_table.h"
#include "client/windows/damage_text/damage_style_sprites.h"
#include "client/windows/damage_text/damage_text.h"
#include "client/windows/options/emoji_sprite.h"
#include "client/windows/options/emoji_text.h"
#include "client/windows/options/ui_language.h"
#include "client/world/map/map_data.h"
#include "tests/client/core/settings/settings_test_home.h"
#include "tests/client/world/hud/hud_recorders.h"
#include "tests/support/damage_glyph_reader.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

namespace render = qm::shared::render;

// Orc stands at cell 10,10 and imp at 20,20 in each test. The absent id is placed in no cell, so
// adds that must find their object in the map have one they cannot find.
constexpr std::int32_t kOrc = 77;
constexpr std::int32_t kImp = 88;
constexpr std::int32_t kAbsent = 99;

// Compares the three colour channels only; alpha is left out and has to be checked apart wherever
// it matters.
bool same(const render::RgbaColor& c, int r, int g, int b) {
  return c.r == r && c.g == g && c.b == b;
}

// Gives each test its own map, list and settings. The settings, the sound requests and the view
// state live outside the list, so SetUp and TearDown put them into a known state; a test that
// changes them needs no clean-up of its own for these.
class FloatingTexts : public ::testing::Test {
 protected:
  void SetUp() override {
    map.set_pivot(0, 0);
    map.cell_at(10, 10)->object_id = kOrc;
    map.cell_at(20, 20)->object_id = kImp;
    // The starting point is the points form, the plain damage style and a size of 100, which
    // scales by one. A test states only what it changes from here.
    interface().linearDamageInline = false;
    interface().damageTextStyle = 0;
    interface().damageTextSize = 100;
    ConfigManager::get().display.detailLevel = 0;
    // The requests sit in a shared instance. Left over ones would be counted by immune_sounds and
    // break the exact counts.
    AudioManager::instance().clear_sound_requests();
    // Several drawing tests write the view's point offsets directly. The state saved here is what
    // TearDown puts back, so an offset cannot leak into the next test.
    saved_view = render::save_sprite_draw_state();
  }
  void TearDown() override {
    render::restore_sprite_draw_state(saved_view);
    AudioManager::instance().clear_sound_requests();
  }

  static ConfigManager::InterfaceSection& interface() { return ConfigManager::get().interface; }

  // Adds a plain living hit: no markers, severity 0, neither magic nor crush. The argument after
  // the severity stays false throughout these tests.
  int hit(std::int32_t amount, std::uint32_t now, std::int32_t id = kOrc) {
    return list.show_damage(amount, false, now, id, &map, 0, 0, 0, false, false, false) ? 1 : 0;
  }
  // Entry 0 is the newest hit. The stack is not checked for null, so call this only after a hit of
  // that id was shown and not yet swept or removed.
  const DamageEntry& newest(std::int32_t id = kOrc) {
    return list.damage_stack(id)->entries[0];
  }
  // Counts the entries still marked active. An object without a stack counts as 0, so this may be
  // called after the stack is gone, unlike newest.
  int active_hits(std::int32_t id = kOrc) {
    const DamageStack* s = list.damage_stack(id);
    int n = 0;
    if (s != nullptr) {
      for (const DamageEntry& e : s->entries) n += e.active != 0 ? 1 : 0;
    }
    return n;
  }
  // Counts only requests that match in sound, category, distance and pan. The same sound asked for
  // at a distance or off centre would not be counted, so the tests also pin that it plays centred
  // and at no distance.
  int immune_sounds() const {
    int n = 0;
    for (const SoundRequest& r : AudioManager::instance().sound_requests()) {
      if (r.category == 0 && r.sound_id == 17 && r.distance == 0 && r.pan == 0) ++n;
    }
    return n;
  }

  qm::test::FreshStatics fresh;
  qm::test::SettingsTestHome home;
  CMapData map{nullptr};
  FloatingTextList list;
  render::SpriteDrawState saved_view;
};

// ---------------------------------------------------------------- damage words

TEST_F(FloatingTexts, DamageWordsStylesAndSeverities) {
  struct Case {
    const char* what;
    std::int32_t amount;
    bool dead;
    bool linear;
    std::uint8_t marker_a;
    std::uint8_t severity_in;
    bool magic;
    bool crush;
    bool shown;
    const char* text;
    std::uint8_t style;
    // The severity the entry ends up with, which is often not severity_in: a number gets it from
    // its amount, while the immune and failed words keep the caller's.
    std::uint8_t severity;
    // The amount kept in the entry. The immune and failed values are stored as 0, and so is a
    // negative amount shown as a death.
    std::int32_t stored;
    int sounds;
  };
  // The rows sit on the edges between the rules. 32767 is still a number and 32768 is the critical
  // word; 499 gives severity 0 even though 3 is passed in, and 500 gives 2. With several flags
  // set, crush wins over the marker and the marker over magic. A negative amount other than the
  // two word values shows nothing unless the target is dead.
  const Case cases[] = {
      {"largest number, points form", 32767, false, false, 0, 3, false, false, true, "-32767Pts",
       kDamagePlain, 2, 32767, 0},
      {"largest number, inline form", 32767, false, true, 0, 3, false, false, true, "-32767",
       kDamagePlain, 2, 32767, 0},
      {"critical", 32768, false, false, 0, 0, false, false, true, "Critical!", kDamagePlain, 2,
       32768, 0},
      {"immune keeps the caller's severity", -32768, false, false, 0, 1, false, false, true,
       "* Immune *", kDamageImmune, 1, 0, 1},
      {"failed", -32767, false, false, 0, 3, false, false, true, "* Failed! *", kDamageFailed, 3,
       0, 1},
      {"dead", 30, true, false, 0, 0, false, false, true, "Dead!", kDamageDead, 2, 30, 0},
      {"499 is light whatever the caller says", 499, false, false, 0, 3, false, false, true,
       "-499Pts", kDamagePlain, 0, 499, 0},
      {"500 is heavy", 500, false, false, 0, 0, false, false, true, "-500Pts", kDamagePlain, 2,
       500, 0},
      {"crush beats the marker", 5, false, false, 4, 0, true, true, true, "-5Pts", kDamageCrush,
       0, 5, 0},
      {"marker beats magic", 5, false, false, 4, 0, true, false, true, "-5Pts", kDamageMarker, 0,
       5, 0},
      {"magic", 5, false, false, 0, 0, true, false, true, "-5Pts", kDamageMagic, 0, 5, 0},
      {"other negative amounts", -1, false, false, 0, 0, false, false, false, "", 0, 0, 0, 0},
      {"other negative amounts, even dead", -32766, true, false, 0, 0, false, false, true,
       "Dead!", kDamageDead, 2, 0, 0},
  };
  for (const Case& c : cases) {
    // The cases use the same object and the same time 1000. Without clearing, the inline case
    // would be joined to the text of the hit before it instead of starting its own.
    list.clear();
    AudioManager::instance().clear_sound_requests();
    interface().linearDamageInline = c.linear;
    const bool result = list.show_damage(c.amount, c.dead, 1000, kOrc, &map, c.marker_a, 9,
                                         c.severity_in, false, c.magic, c.crush);
    EXPECT_EQ(result, c.shown) << c.what;
    EXPECT_EQ(immune_sounds(), c.sounds) << c.what;
    // A refused amount must not even create a stack. The rest of the checks are skipped because
    // newest would read through a null stack.
    if (!c.shown) {
      EXPECT_EQ(list.damage_stack(kOrc), nullptr) << c.what;
      continue;
    }
    ASSERT_NE(list.damage_stack(kOrc), nullptr) << c.what;
    const DamageEntry& e = newest();
    EXPECT_EQ(e.text, c.text) << c.what;
    EXPECT_EQ(e.style, c.style) << c.what;
    EXPECT_EQ(e.severity, c.severity) << c.what;
    EXPECT_EQ(e.amount, c.stored) << c.what;
    // The second marker is handed through unchanged, whichever word or style was chosen.
    EXPECT_EQ(e.marker_b, 9) << c.what;
    EXPECT_EQ(e.time, 1000u) << c.what;
  }
}

// With the plain style an object shows one entry at a time. In the inline form a hit less than 150
// ms after the last is appended to its text, so 5 and 600 at a gap of 149 read -5-600; at 150 the
// new text stands alone. In the points form the new hit replaces the old one however close it is.
// The entry takes time, severity and crush from the later hit.
TEST_F(FloatingTexts, CloseHitsMergeInlineOrReplace) {
  struct Case {
    std::uint32_t gap;
    bool linear;
    const char* text;
    std::uint8_t severity;
    std::uint8_t crush;
  };
  const Case cases[] = {
      {149, true, "-5-600", 2, 1},
      {150, true, "-600", 2, 1},
      {10, false, "-600Pts", 2, 1},
  };
  for (const Case& c : cases) {
    list.clear();
    interface().linearDamageInline = c.linear;
    list.show_damage(5, false, 1000, kOrc, &map, 0, 0, 0, false, false, false);
    list.show_damage(600, false, 1000 + c.gap, kOrc, &map, 0, 0, 0, false, false, true);
    EXPECT_EQ(newest().text, c.text) << c.gap;
    EXPECT_EQ(newest().time, 1000 + c.gap) << c.gap;
    EXPECT_EQ(newest().severity, c.severity) << c.gap;
    EXPECT_EQ(newest().crush, c.crush) << c.gap;
    EXPECT_EQ(active_hits(), 1) << c.gap;
  }
}

TEST_F(FloatingTexts, HistoryKeepsSixHitsAndCapsTheCombo) {
  // Style 2 keeps a history of hits, where the plain style holds a single entry.
  interface().damageTextStyle = 2;
  std::vector<int> combos;
  // Nine hits 100 ms apart, amounts 10 to 18, each within the combo's reach of the one before. The
  // combo counts from 0 and stops at 7, so the eighth and ninth hits both carry 7.
  for (int i = 0; i < 9; ++i) {
    hit(10 + i, 1000 + 100 * static_cast<std::uint32_t>(i));
    combos.push_back(newest().combo);
  }
  EXPECT_EQ(combos, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 7}));
  EXPECT_EQ(active_hits(), kDamageEntries);
  const DamageStack& s = *list.damage_stack(kOrc);
  // Six entries are left of nine hits: 18 down to 13. The three oldest have been pushed out at the
  // end.
  for (int i = 0; i < kDamageEntries; ++i) {
    EXPECT_EQ(s.entries[static_cast<std::size_t>(i)].amount, 18 - i) << "newest first";
  }
  // The last hit of the loop came at 1000 + 800 = 1800, so this one is exactly 150 ms later, the
  // first gap that no longer continues the combo. The older entries stay all the same.
  hit(50, 1800 + 150);
  EXPECT_EQ(newest().combo, 0) << "150 ms after the last hit the combo starts again";
  EXPECT_EQ(active_hits(), kDamageEntries);
}

// ---------------------------------------------------------------- slots

TEST_F(FloatingTexts, AddsFindTheObjectInTheMapOrGiveTheSlotBack) {
  struct Case {
    const char* what;
    std::int32_t id;
    bool with_map;
    int tile_x;
    int tile_y;
    // The slot the add returns. 0 means that nothing was added, which is why real slots start at
    // 1.
    int slot;
  };
  // The tile is only a hint where to look first. The imp at 20,20 is found even from the hint
  // -10,-10, while an id that is in no cell, a missing map, a negative id and 70077 are all
  // refused.
  const Case cases[] = {
      {"hint on the object", kOrc, true, 10, 10, 1},
      {"hint near the object", kOrc, true, 12, 8, 1},
      {"whole window", kImp, true, -10, -10, 1},
      {"object not in the window", kAbsent, true, 10, 10, 0},
      {"no map", kOrc, false, 10, 10, 0},
      {"negative id", -5, true, 10, 10, 0},
      {"id past the map's ids", 70000 + kOrc, true, 10, 10, 0},
  };
  for (const Case& c : cases) {
    list.clear();
    // Each case begins with a cell that names no slot, whatever the case before it wrote there.
    map.cell_at(10, 10)->text_slot = 0;
    const int slot = list.add_chat_text("hi", 5, c.id, c.with_map ? &map : nullptr, c.tile_x,
                                        c.tile_y, 0);
    EXPECT_EQ(slot, c.slot) << c.what;
    // Looks through the whole list, not just the returned slot. An add that took a slot and then
    // failed to find its object would otherwise leak it unseen.
    int used = 0;
    for (int i = 0; i < kFloatingTextSlots; ++i) used += list.is_used(i) ? 1 : 0;
    EXPECT_EQ(used, c.slot == 0 ? 0 : 1) << c.what << ": a refused slot is freed";
  }
  // The last case was refused, so the list is empty here and the first free slot is 1. Notice and
  // status texts take no tile hint, yet find their object, and the slot number is written into the
  // object's cell.
  EXPECT_EQ(list.add_notice_text(0, "n", 5, kOrc, &map), 1);
  EXPECT_EQ(map.cell_at(10, 10)->text_slot, 1);
  EXPECT_EQ(list.add_status_text(3, "Level up!", 5, kImp, &map), 2);
  EXPECT_EQ(map.cell_at(20, 20)->text_slot, 2);
  const FloatingText* t = list.get_slot(2);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->family, kStatusFamily);
  EXPECT_EQ(t->status_kind, 3);
  EXPECT_EQ(t->owner, kImp);
  EXPECT_EQ(t->created, 5u);
  // A frame stamp of 0 means the text has not been anchored yet, so it is not drawn until
  // set_slot_anchor stamps it.
  EXPECT_EQ(t->frame_stamp, 0u);
}

TEST_F(FloatingTexts, AFullListAddsNothing) {
  // Fills slots 1 to the last; slot 0 stands for no slot and is never handed out. Kind 0 matters
  // here: a replaceable kind would remove the owner's earlier text at each add and the list would
  // not fill up.
  for (int i = 1; i < kFloatingTextSlots; ++i) {
    ASSERT_EQ(list.add_status_text(0, "x", 1, kOrc, &map), i);
  }
  EXPECT_EQ(list.add_chat_text("more", 1, kImp, &map, 20, 20, 0), 0);
  EXPECT_EQ(list.add_notice_text(0, "more", 1, kImp, &map), 0);
  EXPECT_EQ(list.add_status_text(0, "more", 1, kImp, &map), 0);
  EXPECT_TRUE(list.show_damage(5, false, 1, kImp, &map, 0, 0, 0, false, false, false))
      << "hits do not need a slot";
  // With one hole in a full list, the next add has to find exactly that slot.
  list.remove_slot(250);
  EXPECT_EQ(list.add_status_text(0, "again", 1, kImp, &map), 250);
}

TEST_F(FloatingTexts, ReplaceableStatusTextsGoWithTheirKindNotOthers) {
  // kind -> survives a later kind-8 text of the same owner
  const std::vector<std::pair<std::uint8_t, bool>> kinds = {
      {0, true}, {1, false}, {2, false}, {3, true}, {5, true}, {8, false},
      {9, false}, {10, true}, {11, true}, {12, false}};
  // Each kind starts with an old status text, a chat text of the same owner and a status text of
  // another owner. Only the first may be dropped by the later kind 8 text, and only if its kind is
  // 1, 2, 8, 9 or 12.
  for (const auto& [kind, survives] : kinds) {
    list.clear();
    const int old = list.add_status_text(kind, "old", 1, kOrc, &map);
    const int chat = list.add_chat_text("chat", 1, kOrc, &map, 10, 10, 0);
    const int others = list.add_status_text(kind, "other's", 1, kImp, &map);
    ASSERT_NE(list.add_status_text(8, "+3", 2, kOrc, &map), 0);
    const FloatingText* at_old = list.get_slot(old);
    // Asking whether the slot is used would not be enough: a freed slot can be taken at once by
    // the new +3 text. Only the old words prove that the old text is still there.
    EXPECT_EQ(at_old != nullptr && at_old->text == "old", survives) << int{kind};
    EXPECT_TRUE(list.is_used(chat)) << int{kind};
    EXPECT_TRUE(list.is_used(others)) << int{kind};
  }
  // The object's hits go with them, not another's.
  list.clear();
  hit(5, 1);
  hit(5, 1, kImp);
  ASSERT_NE(list.add_status_text(8, "+3", 2, kOrc, &map), 0);
  // A replaceable status text also clears the hit stack of its own object, so the points text and
  // the hits do not lie over each other.
  EXPECT_EQ(list.damage_stack(kOrc), nullptr);
  EXPECT_NE(list.damage_stack(kImp), nullptr);
  // A hit drops them too, but keeps the stack it lands in.
  list.clear();
  const int plus = list.add_status_text(9, "+3", 1, kOrc, &map);
  // It works the other way round too: the hit removes the +3 of kind 9, and the one active hit
  // shows that the clearing did not take the new hit along.
  hit(5, 2);
  EXPECT_FALSE(list.is_used(plus));
  EXPECT_EQ(active_hits(), 1);
}

TEST_F(FloatingTexts, SlotsOutsideTheListDoNothing) {
  ASSERT_EQ(list.add_chat_text("mine", 1, kOrc, &map, 10, 10, 0), 1);
  qm::test::RecordingText text;
  // Both sides of the range, far beyond it, and 0, which lies inside the array but stands for no
  // slot. The queries must answer false or null, and the calls without a result must leave the
  // text in slot 1 alone and draw nothing.
  for (const int slot : {-1, -500, 500, 501, 100000, 0}) {
    EXPECT_FALSE(list.is_used(slot)) << slot;
    EXPECT_FALSE(list.is_owned_by(slot, kOrc)) << slot;
    EXPECT_EQ(list.get_slot(slot), nullptr) << slot;
    EXPECT_EQ(list.place_slot(slot, FloatingText{}), nullptr) << slot;
    list.remove_slot(slot);
    list.set_slot_anchor(slot, 100, 100, 0);
    list.draw_slot_at(slot, 100, 100, 2, nullptr);
  }
  EXPECT_TRUE(list.is_owned_by(1, kOrc));
  EXPECT_FALSE(list.is_owned_by(1, kImp));
  EXPECT_TRUE(text.draws.empty());
}

TEST_F(FloatingTexts, RemovalByObjectAndWholesale) {
  const int a = list.add_chat_text("a", 1, kOrc, &map, 10, 10, 0);
  const int b = list.add_status_text(3, "b", 1, kOrc, &map);
  const int c = list.add_chat_text("c", 1, kImp, &map, 20, 20, 0);
  hit(5, 1);
  list.add_speech(kOrc, {"hello"}, 1, nullptr);
  // Frees the texts of one owner wherever they sit in the list. The imp's text, the orc's hits and
  // the orc's speech are kept apart from this and stay.
  list.remove_all_of(kOrc);
  EXPECT_FALSE(list.is_used(a));
  EXPECT_FALSE(list.is_used(b));
  EXPECT_TRUE(list.is_used(c));
  EXPECT_NE(list.damage_stack(kOrc), nullptr) << "hits go with the death, not with the texts";
  list.remove_damage_stack(kOrc);
  EXPECT_EQ(list.damage_stack(kOrc), nullptr);
  // The stack was just removed, so a new hit is needed for the check that clear drops stacks as
  // well as slots.
  hit(5, 1);
  list.clear();
  EXPECT_FALSE(list.is_used(c));
  EXPECT_EQ(list.damage_stack(kOrc), nullptr);
  EXPECT_NE(list.speech(kOrc), nullptr) << "speeches outlive a map change";
}

// ---------------------------------------------------------------- sweep

TEST_F(FloatingTexts, TheSweepFreesEndedTextsAndOldHits) {
  struct Case {
    const char* what;
    std::uint8_t family;
    std::uint8_t style;
    // How long the text lives in milliseconds. A text is still there when its age equals this and
    // goes one millisecond later; a style without a row has 0 and goes at age 1.
    std::uint32_t lifetime;
  };
  const Case cases[] = {
      {"chat", kChatFamily, 0, 4000},     {"emote", kChatFamily, 3, 3000},
      {"notice", kNoticeFamily, 2, 500},  {"skill change", kStatusFamily, 0, 4000},
      {"title", kStatusFamily, 5, 7500},  {"points", kStatusFamily, 10, 800},
      {"broken", kStatusFamily, 11, 1000}, {"style past the table", kChatFamily, 9, 0},
  };
  for (const Case& c : cases) {
    FloatingText t;
    t.family = c.family;
    // Each family reads its own style field. Setting the three to the same value lets one column
    // of the table serve every family.
    t.chat_style = t.notice_style = t.status_kind = c.style;
    t.owner = kOrc;
    // This start is 256 ms before the 32-bit clock wraps. A lifetime of 4000 then ends at clock
    // value 3744, so the sweep must work from the unsigned difference; comparing end times
    // directly would free the text at once.
    t.created = 0xFFFFFF00u;  // the clock wraps during the text's life
    list.place_slot(1, t);
    list.expire(0xFFFFFF00u + c.lifetime);
    EXPECT_TRUE(list.is_used(1)) << c.what << " at its end";
    list.expire(0xFFFFFF00u + c.lifetime + 1);
    EXPECT_FALSE(list.is_used(1)) << c.what << " past its end";
  }

  // Hits live 1000 ms in the plain style and 1800 ms in style 1, with the same edge as the texts:
  // still there at that age, gone one millisecond later. The imp's hit is 100 ms younger, which
  // shows that stacks age one by one.
  for (const int style : {0, 1}) {
    interface().damageTextStyle = style;
    const std::uint32_t life = style == 0 ? 1000 : 1800;
    list.clear();
    hit(5, 10000);
    hit(6, 10000 + 100, kImp);
    list.expire(10000 + life);
    EXPECT_EQ(active_hits(), 1) << style;
    list.expire(10000 + life + 1);
    EXPECT_EQ(list.damage_stack(kOrc), nullptr) << style << ": a stack with no hit goes";
    ASSERT_NE(list.damage_stack(kImp), nullptr) << style;
    EXPECT_EQ(active_hits(kImp), 1) << style;
  }
}

// ---------------------------------------------------------------- drawing

class FloatingTextDrawing : public FloatingTexts {
 protected:
  // Keeps a record of what is drawn as text. Its draws hold each single call, shadow copies
  // included, while texts() gives one entry per line; the tests compare both to count the copies.
  qm::test::RecordingText text;
};

TEST_F(FloatingTextDrawing, OnlyTextsStampedThisFrameAndInsideTheBoxAreDrawn) {
  const int slot = list.add_chat_text("hello", 0, kOrc, &map, 10, 10, 0);
  // The first four numbers are the left, top, right and bottom of the box, the fifth is the time.
  // The slot is in use but has no stamp, so nothing is drawn.
  list.draw_slots(-200, -200, 1000, 800, 100, nullptr);
  EXPECT_TRUE(text.draws.empty()) << "never anchored";

  struct Case {
    int x;
    int y;
    bool drawn;
  };
  // The box includes its borders: -200,-200 and 1000,800 are drawn, while one pixel further, -201
  // or 801, is not.
  const Case cases[] = {{-200, -200, true}, {1000, 800, true}, {-201, 0, false},
                        {0, 801, false},    {400, 300, true}};
  for (const Case& c : cases) {
    text.clear();
    list.set_slot_anchor(slot, c.x, c.y, 0);
    list.draw_slots(-200, -200, 1000, 800, 100, nullptr);
    EXPECT_EQ(text.last("hello") != nullptr, c.drawn) << c.x << "," << c.y;
  }
  // Drawing the hit stacks is what moves the frame counter on, so it has to come after the slots
  // of the same frame. From here the stamp set in the loop is out of date.
  list.draw_damage_stacks(100, nullptr);
  text.clear();
  list.draw_slots(-200, -200, 1000, 800, 100, nullptr);
  EXPECT_TRUE(text.draws.empty()) << "the next frame needs a new stamp";
  EXPECT_TRUE(list.is_used(slot)) << "an undrawn text stays";
}

TEST_F(FloatingTextDrawing, SlotRowsPlaceFontAndColour) {
  struct Case {
    const char* what;
    std::uint8_t family;
    std::uint8_t style;
    std::string text;
    std::uint32_t age;
    // Pixels the object itself adds above its anchor; they are subtracted from y along with the
    // rise.
    int lift;
    int detail;
    // Expected lines: text, font, x, y, colour, alpha, draws of the line
    // with its shadow copies.
    struct Line {
      std::string text;
      int font;
      int x;
      int y;
      int r, g, b;
      float alpha;
      // Counts the text itself too: 3 is a text with two shadow copies, 5 one with four, and 1 has
      // no shadow.
      int copies;
    };
    std::vector<Line> lines;
  };
  const int ax = 400;
  const int ay = 300;
  const std::string long_text(45, 'a');
  // The two-byte character begins at byte 20. A plain cut at twenty bytes would split it, so the
  // first line takes 21 bytes and the second starts with cc.
  const std::string wide = std::string(19, 'b') + "\xC3\xA9" + "cc";
  // Font 4 rows are centred by counting 8 px a byte: Bolt! has 5 bytes, so x is 400 - 20. Lines
  // are 16 px apart and stack upwards, the last one at the base height. The long text has 90
  // bytes, of which three lines show 60 and the rest is dropped. Its age of 80 ms gives the full
  // rise of 10, so its last line is at 300 - 55 - 10 = 235 and the first at 203.
  const std::vector<Case> cases = {
      // Notice 0: font 6, measured half width (7 px per byte), rise 20 over 200 ms.
      {"notice half-risen", kNoticeFamily, 0, "Hi", 100, 0, 0,
       {{"Hi", 6, ax - 7, ay - 55 - 10, 255, 255, 20, 1.0f, 3}}},
      {"notice style 2 counts its width", kNoticeFamily, 2, "Hi", 500, 0, 0,
       {{"Hi", 4, ax - 8, ay - 55 - 20, 255, 255, 20, 1.0f, 3}}},
      {"call-out of others", kStatusFamily, 1, "Bolt!", 0, 0, 2,
       {{"Bolt!", 4, ax - 20, ay - 55, 255, 32, 32, 1.0f, 3}}},
      {"call-out of the own side", kStatusFamily, 2, "Bolt!", 400, 6, 2,
       {{"Bolt!", 4, ax - 20, ay - 6 - 55 - 15, 32, 255, 32, 1.0f, 3}}},
      {"two-line title", kStatusFamily, 5, "NEW TITLE\nHero Lv.2", 0, 0, 2,
       {{"NEW TITLE", 4, ax - 36, ay - 20 - 16, 250, 255, 61, 1.0f, 5},
        {"Hero Lv.2", 4, ax - 36, ay - 20, 7, 255, 252, 1.0f, 5}}},
      {"kill text without a line feed", kStatusFamily, 6, "Orc!", 0, 0, 2,
       {{"Orc!", 4, ax - 16, ay - 20 - 16, 250, 255, 61, 1.0f, 5}}},
      {"detail on: translucent, no shadow", kStatusFamily, 10, "-5Pts", 0, 0, 2,
       {{"-5Pts", 4, ax - 20, ay - 55, 255, 255, 255, 0.7f, 1}}},
      {"three lines of twenty bytes at most", kStatusFamily, 3, long_text + long_text, 80, 0, 0,
       {{std::string(20, 'a'), 4, ax - 80, ay - 55 - 10 - 32, 255, 255, 20, 1.0f, 3},
        {std::string(20, 'a'), 4, ax - 80, ay - 55 - 10 - 16, 255, 255, 20, 1.0f, 3},
        {std::string(20, 'a'), 4, ax - 80, ay - 55 - 10, 255, 255, 20, 1.0f, 3}}},
      {"a wide character keeps its follower", kStatusFamily, 4, wide, 0, 0, 0,
       {{std::string(19, 'b') + "\xC3\xA9", 4, ax - 81, ay - 55 - 16, 255, 255, 20, 1.0f, 3},
        {"cc", 4, ax - 8, ay - 55, 255, 255, 20, 1.0f, 3}}},
  };
  for (const Case& c : cases) {
    list.clear();
    text.clear();
    ConfigManager::get().display.detailLevel = c.detail;
    FloatingText t;
    t.family = c.family;
    t.notice_style = t.status_kind = t.chat_style = c.style;
    t.text = c.text;
    t.owner = kOrc;
    t.created = 1000;
    list.place_slot(7, t);
    // The anchor both places the text and stamps it for this frame; without this call the draw
    // below would skip it.
    list.set_slot_anchor(7, ax, ay, c.lift);
    list.draw_slots(-200, -200, 1000, 800, 1000 + c.age, nullptr);
    const auto shown = text.texts();
    ASSERT_EQ(shown.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      const auto& want = c.lines[i];
      const auto& got = shown[i];
      EXPECT_EQ(got.text, want.text) << c.what;
      EXPECT_EQ(got.font, want.font) << c.what;
      EXPECT_EQ(got.x, want.x) << c.what << " " << want.text;
      EXPECT_EQ(got.y, want.y) << c.what << " " << want.text;
      EXPECT_TRUE(same(got.colour, want.r, want.g, want.b)) << c.what;
      EXPECT_FLOAT_EQ(got.alpha, want.alpha) << c.what;
      EXPECT_TRUE(got.anchored) << c.what;
      EXPECT_EQ(got.anchor_x, ax) << c.what;
      EXPECT_EQ(got.anchor_y, ay) << c.what;
    }
    int expected = 0;
    for (const auto& want : c.lines) expected += want.copies;
    EXPECT_EQ(static_cast<int>(text.draws.size()), expected) << c.what << ": shadow copies";
  }
  // The anchor lock is set in the shared view state while a text is drawn. If it stayed set,
  // whatever is drawn next would be tied to this object's anchor.
  EXPECT_FALSE(render::view_projection_state().options.anchor_locked) << "the anchor is undone";
}

TEST_F(FloatingTextDrawing, AnUnknownRowDrawsNothing) {
  FloatingText t;
  t.family = kStatusFamily;
  // Neither this status kind nor the family 7 below has a row of drawing settings. Both texts are
  // stamped and inside the box, so the missing row is the one reason left for drawing nothing.
  t.status_kind = 13;
  t.text = "x";
  list.place_slot(3, t);
  list.set_slot_anchor(3, 10, 10, 0);
  t.family = 7;
  list.place_slot(4, t);
  list.set_slot_anchor(4, 10, 10, 0);
  list.draw_slots(-200, -200, 1000, 800, 50, nullptr);
  EXPECT_TRUE(text.draws.empty());
}

TEST_F(FloatingTextDrawing, ChatTextsWrapCentredAboveTheSpeaker) {
  text.truetype_height = 14;
  const int slot = list.add_chat_text(std::string(40, 'w'), 0, kOrc, &map, 10, 10, 1);
  list.set_slot_anchor(slot, 300, 200, 4);
  list.draw_slots(-200, -200, 1000, 800, 100, nullptr);
  // 6 px per byte: 26 bytes fit 160 px, so two lines 15 px apart; half the
  // 10 px rise after 100 of 200 ms.
  const auto shown = text.texts();
  ASSERT_EQ(shown.size(), 2u);
  // Anchor 200, less the lift of 4, two lines of 15, the fixed 55 and the rise of 5, gives 106;
  // the second line follows at 121. The block grows upwards, so more lines never reach down over
  // the speaker.
  const int top = 200 - 4 - 2 * 15 - 55 - 5;
  for (int k = 0; k < 2; ++k) {
    const auto& line = shown[static_cast<std::size_t>(k)];
    EXPECT_EQ(line.font, 0);
    EXPECT_EQ(line.x, 300 - 80);
    EXPECT_EQ(line.w, 160);
    EXPECT_EQ(line.y, top + 15 * k);
    EXPECT_EQ(line.flags & 3, 1) << "centred";
    EXPECT_TRUE(same(line.colour, 40, 145, 255));
  }
  EXPECT_EQ(text.draws.size(), 2u * 4u) << "three shadow copies a line";
}

TEST_F(FloatingTextDrawing, AnEmoteIsOneGrowingEmoji) {
  qm::test::RecordingSprite sheet(kEmojiCount, 32, 32);
  qm::options::set_emoji_sprite(&sheet);
  // The code is built from the table entry at index 6, and the check below pins which one that is,
  // since the same index must come back as the frame drawn.
  const std::string code = ":" + std::string(emoji_table()[6].shortcode) + ":";
  ASSERT_EQ(code, ":joy:");
  // The spaces around the code must not matter: the text still counts as one emoji and not as
  // words to write.
  const int slot = list.add_chat_text("  " + code + " ", 0, kOrc, &map, 10, 10, kEmoteChatStyle);
  list.set_slot_anchor(slot, 300, 200, 0);
  struct Case {
    std::uint32_t t;
    int size;
  };
  // 46 * s, s rising from 0.45 to 1.18 by 140 ms and settling to 1 by 280 ms.
  const Case cases[] = {{0, 20}, {140, 54}, {280, 46}};
  // Sizes are cut to whole pixels: 46 * 0.45 = 20.7 gives 20, and 46 * 1.18 = 54.28 gives 54.
  for (const Case& c : cases) {
    sheet.clear();
    list.set_slot_anchor(slot, 300, 200, 0);
    list.draw_slots(-200, -200, 1000, 800, c.t, nullptr);
    ASSERT_EQ(sheet.draws().size(), 1u) << c.t;
    const auto& d = sheet.draws()[0];
    EXPECT_EQ(d.frame, 6);
    EXPECT_EQ(d.x, 300 - c.size / 2) << c.t;
    // A small swing on top of the rise, cut towards zero. At 280 ms it is -2.96, so -2, and
    // subtracting it moves the emoji 2 px down: y = 200 + 2 - 46 - 60 - 13 = 83.
    const int bob = static_cast<int>(-3.0 * std::sin(0.005 * c.t));
    const int rise = c.t < 300 ? static_cast<int>(c.t * 14 / 300) : 14;
    EXPECT_EQ(d.y, 200 - bob - c.size - 60 - rise) << c.t;
    EXPECT_FLOAT_EQ(d.scale(), static_cast<float>(c.size) / 32.0f) << c.t;
  }
  EXPECT_TRUE(text.draws.empty());
  // The sheet is local to this test, so the emoji drawing must let go of it before it is
  // destroyed.
  qm::options::set_emoji_sprite(nullptr);
}

TEST_F(FloatingTextDrawing, ThePlayersOwnSlotIsDrawnWhereItStandsNow) {
  const int slot = list.add_chat_text("me", 0, kOrc, &map, 10, 10, 0);
  render::view_projection_state().options.point_offset_x = 3.5f;
  // Draws one slot at a given spot without a stamp and without the box. The view offset is taken
  // as it is at this call, unlike the stacks, which keep the one from their anchoring.
  list.draw_slot_at(slot, 120, 140, 50, nullptr);
  const auto* drawn = text.last("me");
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(drawn->anchor_x, 120);
  EXPECT_EQ(drawn->anchor_y, 140);
  EXPECT_FLOAT_EQ(drawn->offset_x, 3.5f);
  EXPECT_EQ(list.get_slot(slot)->frame_stamp, 0u) << "no stamp is left behind";
}

TEST_F(FloatingTextDrawing, PlainHitsRiseInTheirSeverityFont) {
  interface().damageTextSize = 150;
  list.show_damage(499, false, 1000, kOrc, &map, 0, 0, 3, false, false, false);
  list.show_damage(500, false, 1000, kImp, &map, 0, 0, 0, false, false, true);
  // This id is in no cell, yet its hit is shown: hits belong to an id and do not need the object
  // in the map.
  list.show_damage(kImmuneAmount, false, 1000, kAbsent, &map, 0, 0, 1, false, false, false);
  render::view_projection_state().options.point_offset_y = -2.0f;
  list.set_object_anchor(kOrc, 100, 200);
  list.set_object_anchor(kImp, 300, 200);
  list.set_object_anchor(kAbsent, 500, 200);
  render::view_projection_state().options.point_offset_y = 0.0f;
  // Read after the anchors were set, so the difference checked at the end comes from the draw
  // calls alone.
  const std::uint32_t counter = list.frame_counter();

  struct Case {
    std::uint32_t at;
    int rise;
  };
  // The rise is 10 px over 80 ms: 5 at an age of 40, 10 at 80, and no further movement up to the
  // last visible millisecond.
  for (const Case& c : {Case{1000, 0}, Case{1040, 5}, Case{1080, 10}, Case{1999, 10}}) {
    text.clear();
    // Each draw ends the frame and with it the stamps, so every stack has to be anchored again
    // before the next draw.
    list.set_object_anchor(kOrc, 100, 200);
    list.set_object_anchor(kImp, 300, 200);
    list.set_object_anchor(kAbsent, 500, 200);
    list.draw_damage_stacks(c.at, nullptr);
    const auto* light = text.last("-499Pts");
    const auto* heavy = text.last("-500Pts");
    const auto* immune = text.last("* Immune *");
    ASSERT_NE(light, nullptr) << c.at;
    ASSERT_NE(heavy, nullptr) << c.at;
    ASSERT_NE(immune, nullptr) << c.at;
    EXPECT_EQ(light->font, 6);
    EXPECT_EQ(heavy->font, 4);
    EXPECT_EQ(immune->font, 5) << "the caller's severity for the words";
    // Seven bytes counted at 8 px make 56, half of which is 28. The count is not widened by the
    // text scale below.
    EXPECT_EQ(light->x, 100 - 28);
    EXPECT_EQ(light->y, 200 - c.rise - 55) << c.at;
    EXPECT_TRUE(same(light->colour, 255, 255, 20));
    EXPECT_TRUE(same(heavy->colour, 255, 60, 60)) << "crush";
    // The font's own factor of 1.3 times the size setting of 150 as 1.5, so 1.95.
    EXPECT_FLOAT_EQ(light->text_scale, 1.3f * 1.5f);
    EXPECT_TRUE(light->anchored);
    EXPECT_EQ(light->anchor_x, 100);
    EXPECT_EQ(light->anchor_y, 200);
    EXPECT_EQ(text.all("-499Pts").size(), 3u) << "drop shadow";
  }
  text.clear();
  list.set_object_anchor(kOrc, 100, 200);
  // An age of exactly 1000 is no longer drawn, although the sweep would free the hit only one
  // millisecond later.
  list.draw_damage_stacks(2000, nullptr);
  EXPECT_TRUE(text.draws.empty()) << "a hit shows for a second";
  // Four draws in the loop and the one just made. The last counts although it drew nothing.
  EXPECT_EQ(list.frame_counter(), counter + 5);
  EXPECT_FLOAT_EQ(qm::shared::text::text_scale(), 1.0f);
  EXPECT_FALSE(render::view_projection_state().options.anchor_locked);
}

TEST_F(FloatingTextDrawing, AnchorsTakeTheViewOffsetOfTheirMoment) {
  list.set_object_anchor(kOrc, 1, 2);
  EXPECT_EQ(list.damage_stack(kOrc), nullptr) << "no stack is made by anchoring";
  hit(5, 1000);
  render::view_projection_state().options.point_offset_x = 1.5f;
  render::view_projection_state().options.point_offset_y = -4.0f;
  list.set_object_anchor(kOrc, 10, 20);
  const DamageStack& s = *list.damage_stack(kOrc);
  EXPECT_EQ(s.anchor_x, 10);
  EXPECT_EQ(s.anchor_y, 20);
  // The stamp equals the running counter, which is the condition for the next draw to show this
  // stack.
  EXPECT_EQ(s.frame_stamp, list.frame_counter());
  EXPECT_FLOAT_EQ(s.view_offset_x, 1.5f);
  EXPECT_FLOAT_EQ(s.view_offset_y, -4.0f);
  // The view moves back before the draw. The hit must still use the 1.5 and -4 stored with its
  // anchor, or it would drift away from the object it was anchored to.
  render::view_projection_state().options.point_offset_x = 0.0f;
  render::view_projection_state().options.point_offset_y = 0.0f;
  list.draw_damage_stacks(1000, nullptr);
  const auto* drawn = text.last("-5Pts");
  ASSERT_NE(drawn, nullptr);
  EXPECT_FLOAT_EQ(drawn->offset_x, 1.5f);
  EXPECT_FLOAT_EQ(drawn->offset_y, -4.0f);
}

TEST_F(FloatingTextDrawing, StyledHitsDrawFromTheSheetNewestOnTop) {
  SpriteTable sheets;
  auto* sheet = new qm::test::RecordingSprite(800);
  sheets.set(900, sheet);
  qm::hud::set_damage_text_sprite(&sheets, 900);
  interface().damageTextStyle = 3;
  interface().damageTextSize = 80;
  // Marks the orc as the player's own object. That alone decides the sign below: the same kind of
  // hit reads -10 on the orc and 30 on the imp.
  list.player_id = kOrc;
  // Magic, a word and a marker in one stack. In the plain look they would differ, but the stack
  // look draws the three with the same glyph style.
  list.show_damage(10, false, 1000, kOrc, &map, 0, 0, 0, false, true, false);
  list.show_damage(kImmuneAmount, false, 1050, kOrc, &map, 0, 0, 0, false, false, false);
  list.show_damage(20, false, 1100, kOrc, &map, 2, 0, 0, false, false, false);
  list.show_damage(30, false, 1000, kImp, &map, 0, 0, 0, false, true, false);
  list.set_object_anchor(kOrc, 100, 300);
  list.set_object_anchor(kImp, 200, 300);
  list.draw_damage_stacks(1200, nullptr);

  // The stack style draws the oldest first, so the newest lies on top; the
  // player's own hits read as losses and words keep their kind. Each stack's
  // glyphs are centred on its own object's anchor.
  std::vector<qm::test::DamageGlyphText> own;
  std::vector<qm::test::DamageGlyphText> other;
  // The glyphs are sorted by which anchor they are centred on. Anything that is not within a pixel
  // of 100 must belong to the imp at 200, so a text that follows neither anchor fails here.
  for (const auto& t : qm::test::damage_glyph_texts(*sheet)) {
    if (std::abs(t.x - 100) <= 1) {
      own.push_back(t);
    } else {
      EXPECT_NEAR(t.x, 200, 1) << t.text << " follows no anchor";
      other.push_back(t);
    }
  }
  ASSERT_EQ(own.size(), 3u);
  EXPECT_EQ(own[0].text, "-10");
  EXPECT_EQ(own[1].text, "Immune");
  EXPECT_EQ(own[2].text, "-20");
  for (const auto& t : own) EXPECT_EQ(t.style, 2) << "the stack look";
  EXPECT_FLOAT_EQ(own[2].scale, 0.4f) << "half the size setting, no font factor";
  // The newest hangs from a baseline 30 x k below the lift of 82, centred on
  // the anchor; the older ones climb above it.
  EXPECT_NEAR(own[2].y, 300 - 82 + 12, 1);
  // With a scale of 0.4 the drop below the lift is 30 * 0.4 = 12, so the baseline checked just
  // before is 300 - 82 + 12 = 230.
  EXPECT_NEAR(own[2].x, 100, 1);
  EXPECT_LT(own[1].y, own[2].y);
  ASSERT_EQ(other.size(), 1u);
  EXPECT_EQ(other[0].text, "30");
  EXPECT_NEAR(other[0].y, 300 - 82 + 12, 1);
  EXPECT_EQ(text.last("-30Pts"), nullptr) << "no plain numbers beside the styled ones";
  EXPECT_TRUE(text.texts().empty()) << "the styled hits draw no text at all";

  // Without the sheet the plain numbers come back.
  text.clear();
  sheet->clear();
  // Taking the sheet away switches to plain numbers though the style setting is still 3. It also
  // drops the link to the local sprite table before that goes out of scope.
  qm::hud::set_damage_text_sprite(nullptr, 0);
  // Only the imp is anchored for this frame, so the orc's hits, still in their stack, stay out of
  // the picture.
  list.set_object_anchor(kImp, 200, 300);
  list.draw_damage_stacks(1200, nullptr);
  EXPECT_EQ(text.last("30"), nullptr);
  EXPECT_TRUE(sheet->draws().empty()) << "no glyphs beside the plain numbers";
  EXPECT_NE(text.last("-30Pts"), nullptr);
}

// ---------------------------------------------------------------- speech

TEST_F(FloatingTextDrawing, ThreeLinesSpeakInTurnAndCallBackOnce) {
  int done = 0;
  list.add_speech(kOrc, {"abcdefghij", "klmnopqrst", "uvwxyz0123"}, 1000, [&] { ++done; });
  list.set_speech_anchor(kOrc, 400, 300);
  // Typing takes 38 ms a letter, then the full line stays for 1200 ms: 1580 ms for ten letters.
  const std::uint32_t line = 10 * 38 + 1200;
  struct Step {
    std::uint32_t at;
    std::uint64_t index;
    int done;
    bool gone;
  };
  // Both sides of each change: at 2579 the first line still speaks and at 2580 the second does.
  // The speech ends at 5740 with one callback, and the last step at 7320 shows that later draws do
  // not call it again.
  const Step steps[] = {
      {1000 + line - 1, 0, 0, false}, {1000 + line, 1, 0, false},
      {1000 + 2 * line - 1, 1, 0, false}, {1000 + 2 * line, 2, 0, false},
      {1000 + 3 * line - 1, 2, 0, false}, {1000 + 3 * line, 0, 1, true},
      {1000 + 4 * line, 0, 1, true},
  };
  for (const Step& s : steps) {
    // Drawing is what moves the speech on: lines change, the speech is removed and the callback
    // runs inside this call.
    list.draw_speech(s.at, nullptr);
    EXPECT_EQ(done, s.done) << s.at;
    EXPECT_EQ(list.speech(kOrc) == nullptr, s.gone) << s.at;
    if (!s.gone) {
      EXPECT_EQ(list.speech(kOrc)->line_index, s.index) << s.at;
    }
  }
}

TEST_F(FloatingTextDrawing, SpeechCallbacksRunOnceAndOnlyForFinishedSpeeches) {
  int empty = 0;
  // Without lines there is nothing to wait for, so the callback runs inside add_speech and no
  // speech is stored. Code that waits for the end is not left hanging by an empty text.
  list.add_speech(kOrc, {}, 10, [&] { ++empty; });
  EXPECT_EQ(empty, 1) << "no lines: at once";
  EXPECT_EQ(list.speech(kOrc), nullptr);

  int replaced = 0;
  int replacing = 0;
  list.add_speech(kOrc, {"a"}, 10, [&] { ++replaced; });
  list.add_speech(kOrc, {"b"}, 10, [&] { ++replacing; });
  // One letter and the hold time end the speech at 1248. No anchor was set, and the speech runs to
  // its end all the same.
  list.draw_speech(10 + 38 + 1200, nullptr);
  EXPECT_EQ(replaced, 0) << "a replaced callback is dropped";
  EXPECT_EQ(replacing, 1);

  // A callback may start the next speech of its object.
  int second = 0;
  // The callback adds to the list while draw_speech is still at work on it. The finished speech
  // has to be out of the way by then, or its removal would take the new one with it.
  list.add_speech(kImp, {"a"}, 0, [&] { list.add_speech(kImp, {"next"}, 5000, [&] { ++second; }); });
  list.draw_speech(38 + 1200, nullptr);
  ASSERT_NE(list.speech(kImp), nullptr);
  EXPECT_EQ(list.speech(kImp)->lines[0], "next");
  // Next has four letters, so the second speech, started at 5000, ends at 5000 + 152 + 1200 =
  // 6352.
  list.draw_speech(5000 + 4 * 38 + 1200, nullptr);
  EXPECT_EQ(second, 1);
}

TEST_F(FloatingTextDrawing, SpeechLinesAreTranslatedWhenAdded) {
  replace_language_table({{"Welcome", "Bienvenido"}});
  list.add_speech(kOrc, {"Welcome", "Other"}, 0, nullptr);
  // The table is emptied before the lines are read, so only a translation made at the time of
  // adding can still be there. A line without an entry stays as it was given.
  replace_language_table({});
  ASSERT_NE(list.speech(kOrc), nullptr);
  EXPECT_EQ(list.speech(kOrc)->lines, (std::vector<std::string>{"Bienvenido", "Other"}));
}

TEST_F(FloatingTextDrawing, TheBubbleTypesItsLineOut) {
  qm::test::BoxRecorder boxes;
  list.add_speech(kOrc, {"Hello there"}, 1000, nullptr);
  list.set_speech_anchor(kOrc, 400, 300);
  struct Case {
    std::uint32_t elapsed;
    const char* shown;  // null: nothing drawn
  };
  // One letter appears for each full 38 ms, so 37 shows nothing, not even the bubble. At 38 * 30 =
  // 1140 ms the line is long finished and still in its hold time.
  const Case cases[] = {{0, nullptr}, {37, nullptr}, {38, "H"}, {38 * 5, "Hello"},
                        {38 * 11, "Hello there"}, {38 * 30, "Hello there"}};
  for (const Case& c : cases) {
    text.clear();
    boxes.boxes.clear();
    list.draw_speech(1000 + c.elapsed, &boxes);
    if (c.shown == nullptr) {
      EXPECT_TRUE(text.draws.empty()) << c.elapsed;
      EXPECT_TRUE(boxes.boxes.empty()) << c.elapsed;
      continue;
    }
    const auto* line = text.last(c.shown);
    ASSERT_NE(line, nullptr) << c.elapsed;
    EXPECT_EQ(text.draws.size(), 1u) << "no shadow";
    EXPECT_EQ(line->font, -3);
    EXPECT_EQ(line->size, 15);
    EXPECT_TRUE(same(line->colour, 242, 228, 192));
    // The typed part is centred by its own width, so the text moves left as it grows: H starts at
    // 397, Hello at 385 and the whole line at 367.
    const int width = 6 * static_cast<int>(std::string(c.shown).size());
    EXPECT_EQ(line->x, 400 - width / 2) << c.elapsed;
    // H = 14: top 208, text at top - (13 - 14) + 6.
    EXPECT_EQ(line->y, 208 + 1 + 6) << c.elapsed;
    EXPECT_TRUE(line->anchored);
    EXPECT_EQ(line->offset_x, 0.0f);

    // The bubble: 26 one-pixel rows over the whole line's width, edges gold.
    const auto rows = boxes.of("fill");
    ASSERT_EQ(rows.size(), 26u) << c.elapsed;
    // The width comes from the full line, 66 px plus 50 of margin, even while a single letter
    // shows. The bubble therefore keeps its size while the text is typed.
    const int left = 400 - (66 + 50) / 2;
    // The left side slants: the top row starts 9 px in and the offset shrinks row by row to 0 at
    // the bottom. The right edge stays straight, as 351 + 107 and 342 + 116 both give 458.
    EXPECT_EQ(rows.front().x, left + 9);
    EXPECT_EQ(rows.front().y, 208);
    EXPECT_EQ(rows.front().w, 66 + 50 - 9);
    EXPECT_EQ(rows.back().y, 208 + 25);
    EXPECT_EQ(rows.back().x, left + static_cast<int>(9 * (1.0 - 25.0 / 26)));
    EXPECT_TRUE(same(rows.front().colour, 201, 164, 74));
    EXPECT_TRUE(same(rows.back().colour, 201, 164, 74));
    EXPECT_TRUE(same(rows[1].colour, 20, 17, 13));
    EXPECT_EQ(rows[1].colour.a, 240);
    for (const auto& r : rows) EXPECT_EQ(r.h, 1);
  }
}

TEST_F(FloatingTextDrawing, ABubbleAtTheScreensEdgeStaysOnItAsTooltipsDo) {
  // "Hello there" is 66 wide: the bubble 116 x 26, its top 92 above the
  // anchor, its line centred in it.
  qm::test::BoxRecorder boxes;
  const struct {
    int anchor_x, anchor_y;
    int left, top;  // the bubble's corner once kept on the screen
  } cases[] = {
      {400, 300, 342, 208},  // room all round: where the anchor puts it
      {20, 300, 0, 208},     // at the left edge
      {790, 300, 683, 208},  // at the right edge: ends at 798
      {400, 40, 342, 0},     // under the top edge
      {5, 10, 0, 0},         // in the corner
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.anchor_x) + "," + std::to_string(c.anchor_y));
    // Adding again replaces the speech of the case before, so each case starts its typing anew at
    // 1000. At 38 * 11 ms the eleven letters are complete.
    list.add_speech(kOrc, {"Hello there"}, 1000, nullptr);
    list.set_speech_anchor(kOrc, c.anchor_x, c.anchor_y);
    text.clear();
    boxes.boxes.clear();
    list.draw_speech(1000 + 38 * 11, &boxes);
    const auto rows = boxes.of("fill");
    ASSERT_EQ(rows.size(), 26u);
    // The plain corner is half the width, 58, to the left of the anchor and 92 above it. For the
    // anchor at 790 that is 732, which would end at 848, so the rule moves it back to 683.
    const ScreenSpot kept = keep_on_screen(c.anchor_x - 58, c.anchor_y - 92, 116, 26);
    EXPECT_EQ(kept.x, c.left) << "the tooltips' rule";
    EXPECT_EQ(kept.y, c.top);
    EXPECT_EQ(rows.front().y, c.top);
    EXPECT_EQ(rows.front().x, c.left + 9) << "the slanted top row";
    EXPECT_EQ(rows.back().x, c.left);
    for (const auto& r : rows) {
      EXPECT_GE(r.x, 0);
      EXPECT_LE(r.x + r.w, 799);
      EXPECT_GE(r.y, 0);
    }
    const auto* line = text.last("Hello there");
    ASSERT_NE(line, nullptr);
    // Half the bubble less half the text, 58 - 33 = 25 from the bubble's left. Placed from the
    // anchor instead, the text would leave a bubble that was pushed inwards.
    EXPECT_EQ(line->x, c.left + 58 - 33) << "the line moves with its bubble";
    EXPECT_EQ(line->y, c.top + 1 + 6);
  }
}

TEST_F(FloatingTextDrawing, LongSpeechLinesBreakAtTheLastFittingSpace) {
  // 6 px per byte: 38 bytes fit 230 px.
  struct Case {
    std::string line;
    std::vector<std::string> parts;
  };
  const std::string fits(38, 'x');
  // 38 bytes are 228 px and fit; 39 are 234 and do not. The third case breaks after exactly 38
  // bytes. Where no space comes early enough, the rest stays in one piece, too wide as it is: in
  // the last case the 60 letters keep even the spaces behind them.
  const std::vector<Case> cases = {
      {fits, {fits}},
      {"aaaa bbbb " + fits, {"aaaa bbbb", fits}},
      {std::string(20, 'a') + " " + std::string(17, 'b') + " " + "cc",
       {std::string(20, 'a') + " " + std::string(17, 'b'), "cc"}},
      {std::string(39, 'y') + " z", {std::string(39, 'y') + " z"}},
      {std::string(10, 'a') + " " + std::string(60, 'b') + " c d",
       {std::string(10, 'a'), std::string(60, 'b') + " c d"}},
  };
  for (const Case& c : cases) EXPECT_EQ(wrap_speech_line(c.line, 230), c.parts) << c.line;

  // Two parts: the bubble grows by a row, typed text fills the parts in order.
  list.add_speech(kOrc, {"aaaa bbbb " + fits}, 0, nullptr);
  list.set_speech_anchor(kOrc, 400, 300);
  // Twelve letters are typed: nine fill the first part and three x start the second. If the space
  // at the break were counted, only two x would show.
  list.draw_speech(38 * 12, nullptr);
  ASSERT_NE(text.last("aaaa bbbb"), nullptr);
  ASSERT_NE(text.last("xxx"), nullptr) << "the cut space is not typed";
  // Each further part moves down by the line height of 14 and a gap of 6.
  EXPECT_EQ(text.last("xxx")->y - text.last("aaaa bbbb")->y, 14 + 6);
}

TEST_F(FloatingTextDrawing, WithoutTheSpeechFaceTheDefaultFontSpeaks) {
  // The speech face normally used is reported as not loaded, so the line must fall back to font 0
  // instead of vanishing.
  text.numbered_loaded = false;
  list.add_speech(kOrc, {"Hi"}, 0, nullptr);
  // 100 ms are two full steps of 38, just enough for both letters of the line.
  list.draw_speech(100, nullptr);
  ASSERT_NE(text.last("Hi"), nullptr);
  EXPECT_EQ(text.last("Hi")->font, 0);
}

}  // namespace
