// Spell effects, learning, mastery, slates and boosts as the player sees them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/client/world/notify/notice_fixture.h"

namespace {

using qm::test::kNotifyId;
using qm::test::MessageBuilder;

class MagicNotices : public qm::test::NoticeFixture {
 protected:
  // A skill's level is held twice, in the game's table and in the player's list, and the handlers
  // must keep the two in step. The table takes ownership of the record; an index not defined here
  // has no record, which the index tests below rely on.
  void define_skill(int index, const std::string& name, int level) {
    auto skill = std::make_unique<CSkill>();
    skill->name = name;
    skill->level = level;
    game.skill_table[static_cast<std::size_t>(index)] = std::move(skill);
    player->skill_levels[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(level);
  }
  // The value at 12 matters to the illusion, where it is the id of the object to copy. Left at 0
  // it also serves as the message that ends one.
  void effect(std::uint16_t sub_code, int kind, int variant, int value = 0) {
    magic(MessageBuilder(kNotifyId, sub_code).i16(6, kind).i16(8, variant).i16(12, value));
  }
};

TEST_F(MagicNotices, SpellEffectLinesByKindAndVariant) {
  struct Case {
    int kind;
    int variant;
    const char* start;
    const char* end;
  };
  // Each row is sent as a start with 2855 and then as an end with 2856, and a null text means that
  // no line may appear. Kinds 47 and 48 are silent at the start and speak at the end. The last
  // four rows cover a known kind with an unknown variant, an unknown kind and negative numbers.
  const Case cases[] = {
      {11, 1, "You are completely protected from arrows!", "Protection from arrows has vanished."},
      {11, 4, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished."},
      {11, 5, "You are completely protected from magic!", "Absolute Magic Protection has been vanished."},
      {13, 1, "You are now invisible, no one can see you!", "Invisibility magic effect has vanished."},
      {16, 1, "No one understands you because of language confusion magic!",
       "Language confuse magic effect has vanished."},
      {18, 1, "Berserk Magic Casted!", "Berserk mode released."},
      {23, 7, "You have been frozen! Your movement decreases to 50", "Freeze effect released."},
      {45, 0, "Haste effect is on!", "Haste effect has vanished."},
      {47, 3, nullptr, "Sniper mode released."},
      {48, 1, nullptr, "Evocation of Force mode released."},
      // Not in the table: nothing either way.
      {11, 6, nullptr, nullptr},
      {18, 2, nullptr, nullptr},
      {99, 1, nullptr, nullptr},
      {-1, -1, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.variant));
    clear_logs();
    effect(2855, c.kind, c.variant);
    // The null case needs its own branch, as a string cannot be built from a null pointer.
    EXPECT_EQ(lines(), c.start ? std::vector<std::string>{c.start} : std::vector<std::string>{});
    clear_logs();
    effect(2856, c.kind, c.variant);
    EXPECT_EQ(lines(), c.end ? std::vector<std::string>{c.end} : std::vector<std::string>{});
  }
}

TEST_F(MagicNotices, SpellEffectsSetAndClearTheirFlags) {
  // Each flag is raised by the start and dropped by the end of the same kind and variant. Variants
  // of kind 16 have separate flags, so the variant has to be looked at as well as the kind.
  effect(2855, 12, 2);
  EXPECT_EQ(game.magic_stats.held, 1);
  EXPECT_EQ(lines().back(), "You were bounded by a Paralysis spell! Unable to move!");
  effect(2856, 12, 2);
  EXPECT_EQ(game.magic_stats.held, 0);

  effect(2855, 16, 2);
  EXPECT_EQ(game.magic_stats.allegiance_hidden, 1);
  effect(2856, 16, 2);
  EXPECT_EQ(game.magic_stats.allegiance_hidden, 0);

  effect(2855, 16, 4);
  EXPECT_EQ(game.magic_stats.flustered, 1);
  effect(2856, 16, 4);
  EXPECT_EQ(game.magic_stats.flustered, 0);
  EXPECT_EQ(lines().back(), "At last, you gather your senses.");

  // Poison is begun with variant 9 and ended with variant 3, so the flag follows the kind alone.
  effect(2855, 17, 9);
  EXPECT_EQ(player->poisoned, 1);
  EXPECT_EQ(lines().back(), "You were poisoned!");
  clear_logs();
  effect(2856, 17, 3);
  EXPECT_EQ(player->poisoned, 0);
  // The end of the poison clears the flag without a line, unlike the end of the other effects that
  // speak here.
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(line_codes(), std::vector<std::uint8_t>{});
}

TEST_F(MagicNotices, IllusionCopiesTheSourceLookAndEndsWithSourceZero) {
  CMapData& map = *game.map_data;
  // The source is looked up on the map by its object id, so the cell must carry 300 before the
  // message comes. Its type and appearance are copied from there.
  map.cell_at(12, 10)->object_id = 300;
  map.cell_at(12, 10)->object_type = 5;
  map.cell_at(12, 10)->appearance[3] = 0x42;
  effect(2855, 16, 3, 300);
  EXPECT_EQ(lines().back(), "Illusion magic casted, impossible to tell who is who!");
  // The field holds the id of the source and not just 1, and 0 stands for no illusion.
  EXPECT_EQ(screen->illusion_active, 300);
  EXPECT_EQ(screen->illusion_owner_type, 5);
  EXPECT_EQ(player->illusion_appearance[3], 0x42);

  effect(2856, 16, 3);
  EXPECT_EQ(screen->illusion_active, 0);
  EXPECT_EQ(lines().back(), "Illusion magic has vanished.");

  // No object with the id: the source is taken, nothing is copied.
  effect(2855, 16, 3, 999);
  // The owner type is still the 5 of the earlier source, since there is no cell to read a new one
  // from.
  EXPECT_EQ(screen->illusion_active, 999);
  EXPECT_EQ(screen->illusion_owner_type, 5);
}

TEST_F(MagicNotices, LearningAndUnlearningSpells) {
  magic(MessageBuilder(kNotifyId, 2832).u8(6, 42).text(7, "Fire Ball", 30));
  EXPECT_EQ(player->spells_known[42], 1);
  EXPECT_EQ(lines(), std::vector<std::string>{"Magic(Fire Ball): learned!"});
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 23}}));
  // Forty letters fill the whole 30-byte field and leave no zero byte at its end, so the reader
  // has to stop at the width of the field.
  magic(MessageBuilder(kNotifyId, 2943).u8(6, 42).text(7, std::string(40, 'x'), 30));
  EXPECT_EQ(player->spells_known[42], 0);
  EXPECT_EQ(lines().back(), "Spell unlearned: " + std::string(30, 'x'));
}

TEST_F(MagicNotices, LearningFailures) {
  // The name ends at 8 + 30 = 38, where the reason starts. Reason 0 posts a second line with the
  // INT needed from offset 42, while reason 1 posts one line and leaves the 35 out.
  magic(MessageBuilder(kNotifyId, 2833).text(8, "Heal", 30).i32(38, 0).i32(42, 35));
  EXPECT_EQ(lines(), (std::vector<std::string>{"Magic (Heal): You failed learning!", "INT must be more than 35 to learn."}));
  clear_logs();
  magic(MessageBuilder(kNotifyId, 2833).text(8, "Heal", 30).i32(38, 1).i32(42, 35));
  EXPECT_EQ(lines(), std::vector<std::string>{"Magic (Heal) :You failed learning magic! Insufficient Gold or Int ."});
}

TEST_F(MagicNotices, IndicesFromTheServerAreCheckedBeforeUse) {
  define_skill(5, "Mining", 10);
  struct Case {
    const char* name;
    MessageBuilder message;
  };
  // Spells run from 0 to 99 and skills from 0 to 59, so 100 and 60 are the first numbers past the
  // end. Skills 6 and 7 are within range but have no record in the table, and must be refused for
  // that reason.
  const Case cases[] = {
      {"learn spell 100", MessageBuilder(kNotifyId, 2832).u8(6, 100).text(7, "X", 30)},
      {"learn spell 255", MessageBuilder(kNotifyId, 2832).u8(6, 255).text(7, "X", 30)},
      {"unlearn spell 100", MessageBuilder(kNotifyId, 2943).u8(6, 100).text(7, "X", 30)},
      {"mastery skill 60", MessageBuilder(kNotifyId, 2851).i16(6, 60).i16(8, 50)},
      {"mastery skill -1", MessageBuilder(kNotifyId, 2851).i16(6, -1).i16(8, 50)},
      {"mastery undefined skill", MessageBuilder(kNotifyId, 2851).i16(6, 6).i16(8, 50)},
      {"new skill 60", MessageBuilder(kNotifyId, 2834).u8(6, 60).u8(7, 50)},
      {"new skill 200", MessageBuilder(kNotifyId, 2834).u8(6, 200).u8(7, 50)},
      {"new undefined skill", MessageBuilder(kNotifyId, 2834).u8(6, 7).u8(7, 50)},
  };
  // These are copies taken before the first message, so a write to any spell or skill shows up in
  // the comparison, not just one at the index sent.
  const auto spells = player->spells_known;
  const auto skills = player->skill_levels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_logs();
    magic(c.message);
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(player->spells_known, spells);
    EXPECT_EQ(player->skill_levels, skills);
    EXPECT_EQ(game.skill_table[5]->level, 10);
  }
}

TEST_F(MagicNotices, TablesReplaceSpellsAndSkillsAndDefinedMasteries) {
  define_skill(2, "Fishing", 0);
  MessageBuilder m(kNotifyId, 3062);
  // The spells take 100 bytes from 6 to 105 and the skills 60 bytes from 106 to 165, so this sets
  // the last entry of both. Skill 59 has no record: the player's list takes its level and the
  // table is left alone.
  m.u8(6 + 99, 1).u8(106 + 2, 40).u8(106 + 59, 7);
  magic(m);
  EXPECT_EQ(player->spells_known[99], 1);
  EXPECT_EQ(player->spells_known[0], 0);
  EXPECT_EQ(player->skill_levels[2], 40);
  EXPECT_EQ(player->skill_levels[59], 7);
  EXPECT_EQ(game.skill_table[2]->level, 40);

  // A short message reads zeros past its end.
  magic(MessageBuilder(kNotifyId, 3068).u8(6, 1));
  // This message ends after its first spell byte. The tables are replaced and not merged, so spell
  // 99 and the level of 40 for skill 2 are both lost.
  EXPECT_EQ(player->spells_known[0], 1);
  EXPECT_EQ(player->spells_known[99], 0);
  EXPECT_EQ(player->skill_levels[2], 0);
}

TEST_F(MagicNotices, MasteryRiseAndFall) {
  define_skill(3, "Alchemy", 30);
  // The message carries the new level, and the change is worked out from the one in the table: 25
  // - 30 = -5, with the sound of a failure.
  magic(MessageBuilder(kNotifyId, 2851).i16(6, 3).i16(8, 25));
  EXPECT_EQ(lines(), std::vector<std::string>{"Skill Alchemy: decreased by 5%."});
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 24}}));
  EXPECT_EQ(floating_texts_of(qm::test::kPlayerId), std::vector<std::string>{"Alchemy -5%"});
  EXPECT_EQ(game.skill_table[3]->level, 25);
  EXPECT_EQ(player->skill_levels[3], 25);

  clear_logs();
  // The base is now the 25 stored by the message before, so the line says 37 - 25 = 12. Had the
  // table not been updated, it would say 7.
  magic(MessageBuilder(kNotifyId, 2851).i16(6, 3).i16(8, 37));
  EXPECT_EQ(lines(), std::vector<std::string>{"Skill Alchemy: increased by 12%."});
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 23}}));
  // The earlier text above the player went first.
  EXPECT_EQ(floating_texts_of(qm::test::kPlayerId), std::vector<std::string>{"Alchemy +12%"});
  EXPECT_EQ(player->skill_levels[3], 37);
}

TEST_F(MagicNotices, SkillNoticesAndAbilityAttempts) {
  define_skill(8, "Farming", 0);
  // The index and the level are single bytes here, while the mastery message sends both as 16-bit
  // values.
  magic(MessageBuilder(kNotifyId, 2834).u8(6, 8).u8(7, 20));
  EXPECT_EQ(lines().back(), "Skill(Farming): You have learned a new ability! The ability level is 20%.");
  EXPECT_EQ(player->skill_levels[8], 20);
  EXPECT_EQ(game.skill_table[8]->level, 20);

  magic(MessageBuilder(kNotifyId, 2835));
  EXPECT_EQ(lines().back(), "You failed to train skill.");
  EXPECT_EQ(sounds().back(), (std::pair<int, int>{2, 24}));

  game.magic_stats.ability_use_wait = 1;
  magic(MessageBuilder(kNotifyId, 2858).i16(6, 1));
  EXPECT_EQ(lines().back(), "You succeeded in using the ability!");
  EXPECT_EQ(game.magic_stats.ability_use_wait, 0);
  // The wait is set again before the failure, because the success has already cleared it. Both
  // outcomes must end the wait.
  game.magic_stats.ability_use_wait = 1;
  magic(MessageBuilder(kNotifyId, 2858).i16(6, 0));
  EXPECT_EQ(lines().back(), "You failed the ability attempt.");
  EXPECT_EQ(game.magic_stats.ability_use_wait, 0);

  magic(MessageBuilder(kNotifyId, 2905).i16(6, 12));
  EXPECT_EQ(screen->skill_state, 12);
}

TEST_F(MagicNotices, SlatesPostTheirLineAndSetTheSlateFlag) {
  struct Case {
    std::uint16_t sub_code;
    const char* text;
    int flag_after;  // starting from 1
  };
  const Case cases[] = {
      {3009, "The ancient prophecy slate is completed.", 1},
      {3041, "The effect of the prophecy-slate is disappeared.", 0},
      {3010, "The slates are broken with a sharp clink.", 0},
      {3032, "Zidorid doubles your vitality! Max HP x2 and faster recovery.", 1},
      {3033, "Your mana will be refilled by great Wizard.", 1},
      {3040, "You've got the wisdom. Now, the amount of experience, wich you get from enermy, is icreased.", 1},
      {3053, "Berserk magic casted!", 1},
  };
  // The flag is set once and then carried from row to row, so the order of the rows matters. After
  // 3010 has left it at 0, 3032 must set it to 1 itself. The rows that begin with 1 and expect 1
  // show just that the flag is not cleared.
  screen->slate_active = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sub_code);
    clear_logs();
    magic(MessageBuilder(kNotifyId, c.sub_code));
    EXPECT_EQ(lines(), std::vector<std::string>{c.text});
    EXPECT_EQ(line_codes(), std::vector<std::uint8_t>{10});
    EXPECT_EQ(screen->slate_active, c.flag_after);
  }
}

TEST_F(MagicNotices, TimedBoostTakesTheSlotOfItsIdModuloEight) {
  now = 1000;
  // Id 9 goes to slot 9 % 8 = 1, and the time left becomes an end time, 1000 + 60000 = 61000. The
  // 30 letters sent are cut to 23 in the stored text, which still needs its closing zero.
  magic(MessageBuilder(kNotifyId, 3184).u8(6, 9).u8(7, 1).i16(8, -5).u8(10, 3).i32(12, 60000).text(
      16, std::string(30, 'b'), 30));
  const TimedBoost& boost = game.magic_stats.boosts[1];
  EXPECT_EQ(boost.active, 1);
  EXPECT_EQ(boost.id, 9);
  EXPECT_EQ(boost.value, -5);
  EXPECT_EQ(boost.kind, 3);
  EXPECT_EQ(boost.end_ms, 61000u);
  EXPECT_EQ(std::string(boost.text.data()), std::string(23, 'b'));
  for (std::size_t i = 0; i < kTimedBoostSlots; ++i) {
    if (i != 1) {
      EXPECT_EQ(game.magic_stats.boosts[i].active, 0) << i;
    }
  }

  // The highest id a byte can hold still finds a slot, 255 % 8 = 7.
  magic(MessageBuilder(kNotifyId, 3184).u8(6, 255).u8(7, 1).i32(12, 5).text(16, "Luck", 8));
  EXPECT_EQ(game.magic_stats.boosts[7].active, 1);
  EXPECT_EQ(std::string(game.magic_stats.boosts[7].text.data()), "Luck");

  // Id 1 shares slot 1 with id 9, so its message switches off the boost that id 9 put there. The
  // slot decides, not the id stored in it.
  magic(MessageBuilder(kNotifyId, 3184).u8(6, 1).u8(7, 0));
  EXPECT_EQ(game.magic_stats.boosts[1].active, 0);
}

}  // namespace
