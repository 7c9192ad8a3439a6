// Casting against a game screen in the world: the checks in their order with
// their texts, the 2571 request, the casting state afterwards, targeting, and
// the mana cost after the worn items' reductions.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/spell_cast_texts.h"
#include "client/windows/items/spell_caster.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

namespace t = spell_cast_text;
// Spell id used by default in these tests. With its cost of 20 and id 12, a successful cast leaves
// last_action at 100 + 12 = 112.
constexpr int kSpell = 12;

// Starts each test with a player who passes every check, so a case changes only the one thing it
// is about. The helpers write straight into the game's records, and the tests then go through the
// SpellCaster singleton and look at what was sent, the event lines and the player's state.
class CastRules : public qm::test::ItemNoticeFixture {
 public:
  using KeysFixture::define_item;
  using KeysFixture::game;
  using KeysFixture::give_item;
  using KeysFixture::player;
  using ItemNoticeFixture::on_game;

  // In equip_slots, indexed by body position, -1 means nothing is there; equipped is indexed by
  // inventory slot. Intelligence 30 against 20 and mana 100 against 20 leave room for the cases to
  // lower them.
  CastRules() {
    game.equip_slots.fill(-1);
    game.equipped.fill(0);
    player().hp = 50;
    player().mp = 100;
    player().intelligence = 30;
    learn(kSpell, 20, 20, 1);
    EventMessageLog::instance().clear();
  }
  // Sets both the definition and the known flag, because a cast needs both. The table owns the
  // definition: learning the same id again replaces it, and a reference from the earlier call then
  // dangles.
  CMagic& learn(int spell, int cost, int intelligence, int kind) {
    auto magic = std::make_unique<CMagic>();
    magic->name = "Spell";
    magic->mana_cost = cost;
    magic->required_intelligence = intelligence;
    magic->spell_kind = kind;
    CMagic& out = *magic;
    game.magic_table[static_cast<std::size_t>(spell)] = std::move(magic);
    player().spells_known[static_cast<std::size_t>(spell)] = 1;
    return out;
  }
  // Worn: the instance in `slot`, its definition at `position`.
  CItem& wear(int slot, int id, int position, int kind = 0) {
    CItem& def = define_item(id, "Worn", kind);
    def.equip_position = static_cast<std::uint8_t>(position);
    give_item(slot, id);
    game.equipped[static_cast<std::size_t>(slot)] = 1;
    // A second item at the same position overwrites this entry, while both inventory slots stay
    // marked in equipped. The mana test depends on that when it wears two items at position 6.
    game.equip_slots[static_cast<std::size_t>(position)] = static_cast<std::int16_t>(slot);
    return def;
  }
  // The first three pieces are fixed, so the leggings alone decide the outcome: 978 completes the
  // set and 977 does not.
  void wear_mage_set(int leggings) {
    wear(1, 968, 1);
    wear(2, 973, 2);
    wear(3, 974, 3);
    wear(4, leggings, 4);
  }
  SpellCaster& caster() { return SpellCaster::instance(); }
};

struct CastCase {
  const char* name;
  int spell;
  // Runs after the loop has reset the shared state, so it states only how this case differs from a
  // cast that succeeds.
  std::function<void(CastRules&)> arrange;
  const char* text;  // empty: no line
  bool casts;
};

// The order of the checks shows in the cases that break two rules at once: the text that appears,
// or the silence, tells which check came first.
TEST_F(CastRules, ChecksRunInOrderWithTheirTexts) {
  const std::vector<CastCase> cases = {
      {"casts", kSpell, [](CastRules&) {}, "", true},
      {"spell 100", 100, [](CastRules&) {}, "", false},
      {"not learned", kSpell, [](CastRules& f) { f.player().spells_known[kSpell] = 0; }, "", false},
      {"no definition", 13, [](CastRules& f) { f.player().spells_known[13] = 1; }, "", false},
      {"intelligence", kSpell, [](CastRules& f) { f.player().intelligence = 19; }, t::kLowIntelligence, false},
      {"angelic intelligence counts", kSpell,
       [](CastRules& f) {
         // 15 + 5 = 20, exactly the required intelligence, so this also shows that reaching the
         // requirement is enough.
         f.player().intelligence = 15;
         f.game.accessory_bonuses[2] = 5;
       },
       "", true},
      {"spell 98 with leggings 977", 98,
       [](CastRules& f) {
         // Cost 10 and intelligence 10 are well within the player's means, which leaves the worn
         // set as the only possible reason to refuse.
         f.learn(98, 10, 10, 1);
         f.wear_mage_set(977);
       },
       t::kNeedsMageSet, false},
      {"spell 98 with the set", 98,
       [](CastRules& f) {
         f.learn(98, 10, 10, 1);
         f.wear_mage_set(978);
       },
       "", true},
      {"intelligence before the set", 98,
       [](CastRules& f) { f.learn(98, 10, 99, 1); }, t::kLowIntelligence, false},
      {"mounted", kSpell, [](CastRules& f) { f.player().drawing[26] = 3; }, t::kMounted, false},
      {"hp 0 silent", kSpell, [](CastRules& f) { f.player().hp = 0; }, "", false},
      {"awaiting a target silent", kSpell, [](CastRules& f) { f.on_game->awaiting_target = 1; }, "", false},
      {"mana", kSpell, [](CastRules& f) { f.player().mp = 19; }, "", false},
      {"sword in the right hand", kSpell, [](CastRules& f) { f.wear(5, 200, 8, 1); }, t::kHandsBusy, false},
      {"two-hand axe", kSpell, [](CastRules& f) { f.wear(5, 201, 9, 3); }, t::kHandsBusy, false},
      {"shield does not block", kSpell, [](CastRules& f) { f.wear(5, 202, 7, 0); }, "", true},
      {"two-hand wand does not block", kSpell, [](CastRules& f) { f.wear(5, 203, 9, 7); }, "", true},
      {"mana before the hands", kSpell,
       [](CastRules& f) {
         // Mana 1 is below the cost of 20 and the sword would give the busy hands text. No line is
         // expected, so the mana check must end the cast first.
         f.player().mp = 1;
         f.wear(5, 200, 8, 1);
       },
       "", false},
      {"skill in use", kSpell, [](CastRules& f) { f.on_game->skill_in_use = 1; }, t::kUsingSkill, false},
  };
  // All cases share one fixture, so whatever an earlier arrange may have touched is put back
  // before the next one runs.
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    player().intelligence = 30;
    player().hp = 50;
    player().mp = 100;
    player().drawing[26] = 0;
    player().action = 0;
    game.accessory_bonuses.fill(0);
    game.equipped.fill(0);
    game.equip_slots.fill(-1);
    for (auto& item : player().inventory) item.reset();
    on_game->awaiting_target = 0;
    on_game->skill_in_use = 0;
    // Also restores the known flag that the "not learned" case cleared.
    learn(kSpell, 20, 20, 1);
    // The "no definition" case marks spell 13 as known without defining it; the mark must not
    // outlive that case.
    player().spells_known[13] = 0;
    // -1 is no cast's value, since a cast stores 100 plus the spell id, so a refused cast shows as
    // an untouched -1.
    game.last_action = -1;
    EventMessageLog::instance().clear();
    c.arrange(*this);
    const auto sent = sent_by(c.casts ? 1 : 0, [&] { caster().cast_spell(c.spell); });
    EXPECT_EQ(sent.size(), c.casts ? 1u : 0u);
    // Action 4 is the casting action; a refused cast must leave the 0 set above.
    EXPECT_EQ(player().action, c.casts ? 4 : 0);
    EXPECT_EQ(game.last_action, c.casts ? 100 + c.spell : -1);
    const std::string text = c.text;
    if (text.empty()) {
      // The streamed front() is evaluated only when the expectation fails, and then the list has
      // at least one line.
      EXPECT_TRUE(event_lines().empty()) << event_lines().front();
    } else {
      // Comparing the whole list also catches a second line posted by a later check.
      EXPECT_EQ(event_lines(), std::vector<std::string>{text});
    }
  }
}

TEST_F(CastRules, CastSendsTheRequestAndSetsTheCastingState) {
  player().x = 301;
  player().y = 402;
  // Opened beforehand so that the cast has something to close; the last expectation of the test
  // looks at it.
  on_game->dialogs()->enable_dialog(3, 0, 0, 0, nullptr);
  const auto sent = sent_by(1, [&] { caster().cast_spell(kSpell); });
  ASSERT_EQ(sent.size(), 1u);
  const qm::test::Bytes& m = sent[0];
  // The checked fields end at 19 + 4 = 23, and the remaining four bytes count only towards the
  // length.
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(qm::test::u16_at(m, 4), 2571);
  EXPECT_EQ(qm::test::u16_at(m, 6), 301);
  EXPECT_EQ(qm::test::u16_at(m, 8), 402);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(qm::test::u32_at(m, 11), 0u);
  EXPECT_EQ(qm::test::u32_at(m, 15), 0u);
  EXPECT_EQ(qm::test::u32_at(m, 19), 0u);
  EXPECT_EQ(game.spell_id, kSpell);
  EXPECT_EQ(game.magic_shortcut, kSpell);
  EXPECT_EQ(on_game->pending_target_value, 100 + kSpell);
  EXPECT_FALSE(window_open(3));
}

// The request is the only thing attack mode leaves out: the action, the last action, the pending
// value and the closing of dialog 3 come out as in a normal cast.
TEST_F(CastRules, AttackModeSendsNothingButStillCasts) {
  player().attack_mode = 1;
  on_game->dialogs()->enable_dialog(3, 0, 0, 0, nullptr);
  const auto sent = sent_by(0, [&] { caster().cast_spell(kSpell); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player().action, 4);
  EXPECT_EQ(game.last_action, 100 + kSpell);
  EXPECT_EQ(on_game->pending_target_value, 100 + kSpell);
  EXPECT_FALSE(window_open(3));
}

TEST_F(CastRules, CharacterTargetingFollowsTheSpellKind) {
  // Attack mode keeps the 61 casts of the loop from sending requests, which do not matter here.
  player().attack_mode = 1;
  for (int kind = 0; kind <= 60; ++kind) {
    learn(kSpell, 1, 1, kind);
    // The previous cast left the action at 4, so each kind starts from 0 again.
    player().action = 0;
    caster().cast_spell(kSpell);
    // The nine kinds that aim at a character. The sweep also covers the kinds between them and up
    // to 60, so a kind wrongly added fails as well as one left out.
    const bool aims = kind == 2 || kind == 6 || kind == 11 || kind == 13 || kind == 32 || kind == 34 ||
                      kind == 36 || kind == 45 || kind == 58;
    EXPECT_EQ(mouse_cursor::spell_aim(), aims) << "kind " << kind;
  }
}

TEST_F(CastRules, TownSpellMarksTheCastTileInTheHomeTown) {
  player().attack_mode = 1;
  player().x = 55;
  player().y = 66;
  player().name = "Hero";
  // Home is zazuvi for a citizen with vuzariv 0 and vuzariv for one with 1. The mark needs
  // citizenship, the home map and no flag in hand.
  struct Case {
    const char* name;
    int citizen, vuzariv;
    const char* map;
    bool carrier;
    bool marked;
  } const cases[] = {
      {"zazuvi citizen at home", 1, 0, "zazuvi", false, true},
      {"vuzariv citizen at home", 1, 1, "vuzariv", false, true},
      {"vuzariv citizen in zazuvi", 1, 1, "zazuvi", false, false},
      {"traveller", 0, 0, "zazuvi", false, false},
      {"flag carrier", 1, 0, "zazuvi", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Kind 8 is the one that marks the tile.
    learn(kSpell, 1, 1, 8);
    game.town_cast_marker = 0;
    player().is_citizen = static_cast<std::uint8_t>(c.citizen);
    player().is_vuzariv = static_cast<std::uint8_t>(c.vuzariv);
    game.map_key = c.map;
    // The carrier's name is the player's in every row, so only the running event separates the
    // flag carrier from the citizen at home.
    game.ctf_active = c.carrier ? 1 : 0;
    game.ctf_flags[1].carrier_kind = 1;
    std::snprintf(game.ctf_flags[1].carrier_name, sizeof game.ctf_flags[1].carrier_name, "%s", "Hero");
    caster().cast_spell(kSpell);
    EXPECT_EQ(game.town_cast_marker, c.marked ? 1 : 0);
    if (c.marked) {
      EXPECT_EQ(game.town_cast_x, 55);
      EXPECT_EQ(game.town_cast_y, 66);
    }
  }
}

// Reductions are added up and capped at 80 percent, and the result is cut to a whole number no
// lower than 1. So 60 + 35 = 95 becomes 80 and 50 costs 10, while 7 less 10 percent is 6.3 and
// costs 6.
TEST_F(CastRules, ManaCostFollowsTheWornReductions) {
  struct Case {
    const char* name;
    int cost;
    std::vector<int> values4;  // one effect-13 item each
    int expected;
  } const cases[] = {
      {"none", 50, {}, 50},
      {"95 caps at 80", 50, {60, 35}, 10},
      {"cost 1 at 80 stays 1", 1, {80}, 1},
      {"half", 30, {50}, 15},
      {"truncated", 7, {10}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.equipped.fill(0);
    for (auto& item : player().inventory) item.reset();
    learn(kSpell, c.cost, 1, 1);
    int slot = 10;
    for (int v : c.values4) {
      // Every item goes to position 6 but to its own inventory slot. Both 60 and 35 must count, so
      // the sum has to follow equipped and not equip_slots, which keeps only the last one.
      CItem& def = wear(slot, 500 + slot, 6);
      def.effect_type = 13;
      // For effect 13 the reduction is read from the fourth value.
      def.effect_value[3] = static_cast<std::int16_t>(v);
      ++slot;
    }
    EXPECT_EQ(caster().mana_cost(kSpell), c.expected);
  }
  // Effect 14 counts its second value only when its first is 2.
  game.equipped.fill(0);
  learn(kSpell, 100, 1, 1);
  CItem& a = wear(20, 600, 6);
  a.effect_type = 14;
  a.effect_value[0] = 2;
  a.effect_value[1] = 25;
  CItem& b = wear(21, 601, 10);
  b.effect_type = 14;
  b.effect_value[0] = 1;
  b.effect_value[1] = 25;
  // 100 less 25 percent. Had the second item counted too, the cost would be 50.
  EXPECT_EQ(caster().mana_cost(kSpell), 75);
  // Carried but not worn does not count.
  game.equipped[20] = 0;
  EXPECT_EQ(caster().mana_cost(kSpell), 100);
  // A cost of 1 is also the answer when there is no definition to read: id 100 is refused by the
  // cast itself, and id 50 is not learned here.
  EXPECT_EQ(caster().mana_cost(100), 1);
  EXPECT_EQ(caster().mana_cost(50), 1);
}

}  // namespace
