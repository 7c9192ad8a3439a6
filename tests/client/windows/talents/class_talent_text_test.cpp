// Class talent texts in both languages: value kinds, numerals, digit groups,
// placeholders and the next level's gains.
#include "client/windows/talents/class_talent_text.h"

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/windows/talents/class_talent_state.h"
#include "client/windows/talents/class_talent_tables.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"

namespace {

// Compares finished talent texts with literal strings, switching the language setting just before
// a text is built. Values come from the built-in table while the state's values_received is 0,
// which is how the fixture starts, and from the state's own numbers once it is set. Single values
// are checked first, then the descriptions and level gains built from them. Indices outside the
// tables give an empty text or zero.
class ClassTalentText : public ::testing::Test {
 protected:
  void spanish(bool on) { ConfigManager::get().display.language = on ? 1 : 0; }
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  ClassTalentState state;
};

TEST_F(ClassTalentText, ValueKindsInBothLanguages) {
  struct Case {
    int kind;
    double a, b;
    const char* english;
    const char* spanish;
  };
  // Kind 3 is a time: 59.6 rounds to 60 and turns into 1:00, while 12 stays in seconds. Kinds 5
  // and 7 show a range that shrinks to one number when both ends are equal. An unknown kind such
  // as 42 prints the bare number. Spanish takes a decimal comma and a space before the percent
  // sign.
  const Case cases[] = {
      {3, 59.6, 59.6, "1:00", "1:00"},
      {3, 480.0, 480.0, "8:00", "8:00"},
      {3, 12.0, 12.0, "12 s", "12 s"},
      {0, 1.25, 1.25, "+1.25%", "+1,25 %"},
      {0, 20.0, 20.0, "+20%", "+20 %"},
      {1, 6.5, 6.5, "6.5%", "6,5 %"},
      {2, 1.5, 1.5, "1.5 s", "1,5 s"},
      {4, 3.0, 3.0, "3 tiles", "3 tiles"},
      {5, 80.0, 160.0, "80-160", "80-160"},
      {5, 300.0, 300.0, "300", "300"},
      {6, 50.0, 50.0, "50 HP", "50 HP"},
      {7, 110.0, 160.0, "110-160 HP/s", "110-160 HP/s"},
      {7, 50.0, 50.0, "50 HP/s", "50 HP/s"},
      {8, 3.0, 3.0, "3", "3"},
      {9, 12.0, 12.0, "12 shots", "12 disparos"},
      {42, 36.0, 36.0, "36", "36"},
  };
  for (const Case& c : cases) {
    spanish(false);
    EXPECT_EQ(format_talent_value(c.kind, c.a, c.b), c.english) << c.kind << " " << c.a;
    spanish(true);
    EXPECT_EQ(format_talent_value(c.kind, c.a, c.b), c.spanish) << c.kind << " " << c.a;
  }
}

TEST_F(ClassTalentText, TableValuesThroughTheTalentsKinds) {
  // The arguments are talent, ability, parameter and level; ability and parameter count from 0,
  // talent and level from 1. 48000 is 480 seconds, so 8:00.
  EXPECT_EQ(talent_value_text(state, 1, 1, 2, 5), "8:00") << "48000 hundredths";
  EXPECT_EQ(talent_value_text(state, 7, 1, 1, 1), "80-160") << "meteor damage at I";
  EXPECT_EQ(talent_value_text(state, 7, 1, 1, 9), "110-220") << "levels clamp to V";
  EXPECT_EQ(talent_value_text(state, 1, 0, 1, 1), "") << "the passive has one parameter";
  EXPECT_EQ(talent_value_text(state, 13, 0, 0, 1), "");
  // Talent, ability, parameter and number index go out of range one at a time, and each is
  // answered with zero.
  EXPECT_EQ(talent_param_value(state, 0, 0, 0, 1, 0), 0.0f);
  EXPECT_EQ(talent_param_value(state, 1, 2, 0, 1, 0), 0.0f);
  EXPECT_EQ(talent_param_value(state, 1, 0, 4, 1, 0), 0.0f);
  EXPECT_EQ(talent_param_value(state, 1, 0, 0, 1, 2), 0.0f);
}

TEST_F(ClassTalentText, NumeralsAndDigitGroups) {
  // Numerals exist for 1 to 5, the talent levels; anything outside gives an empty text.
  EXPECT_EQ(roman_numeral(0), "");
  EXPECT_EQ(roman_numeral(5), "V");
  EXPECT_EQ(roman_numeral(6), "");
  EXPECT_EQ(roman_numeral(-1), "");
  struct Case {
    long long n;
    const char* english;
    const char* spanish;
  };
  // The minus sign stays out of the grouping, so -45000 becomes -45,000 with no separator right
  // after the sign.
  for (const Case c : {Case{0, "0", "0"}, Case{999, "999", "999"}, Case{1234, "1,234", "1.234"},
                       Case{1234567, "1,234,567", "1.234.567"}, Case{-45000, "-45,000", "-45.000"}}) {
    EXPECT_EQ(group_digits(c.n, false), c.english);
    EXPECT_EQ(group_digits(c.n, true), c.spanish);
  }
}

TEST_F(ClassTalentText, StaffEffectFollowsTheStaffInHand) {
  struct Case {
    int staff;
    const char* english;
    const char* spanish;
  };
  // The sentence about the chance stays the same while the ending follows the staff's item number:
  // none, Ice, Energy or Force. The number is taken from the state, so it has to be stored before
  // the text is built.
  const Case cases[] = {
      {0, "It needs a Battle Staff in your hand.", "Sin un Battle Staff en la mano no se activa."},
      {943, "Your staff (Ice): freezes for 2 s.", "Con tu staff (Hielo): congela 2 s."},
      {951, "Your staff (Energy): drains 8% of its mana.",
       "Con tu staff (Energía): le quita el 8 % de su maná."},
      {1234, "Your staff (Force): +50% damage on that hit.",
       "Con tu staff (Fuerza): +50 % de daño en ese golpe."},
  };
  for (const Case& c : cases) {
    state.staff_item = static_cast<std::uint16_t>(c.staff);
    spanish(false);
    EXPECT_EQ(expand_talent_description(state, 12, 0, 1),
              std::string("6% chance for your staff hit to apply its element's effect. ") + c.english);
    spanish(true);
    EXPECT_EQ(expand_talent_description(state, 12, 0, 1),
              std::string("6 % de probabilidad de que tu golpe de staff aplique el efecto de su elemento. ") +
                  c.spanish);
  }
}

TEST_F(ClassTalentText, DescriptionsFillEveryPlaceholder) {
  EXPECT_EQ(expand_talent_description(state, 1, 1, 1),
            "For 12 s you gain +20% attack and can't be knocked back. Drains 1% of your max HP per "
            "second (never kills you).");
  EXPECT_EQ(expand_talent_description(state, 0, 0, 1), "");
  for (int talent = 1; talent <= 12; ++talent) {
    for (int ability = 0; ability < 2; ++ability) {
      for (bool es : {false, true}) {
        spanish(es);
        const std::string text = expand_talent_description(state, talent, ability, 3);
        EXPECT_FALSE(text.empty()) << talent;
        // A brace left in the text means a placeholder without a value. Talents, abilities and
        // languages are all crossed, which makes 48 texts at level 3.
        EXPECT_EQ(text.find('{'), std::string::npos) << talent << " " << ability << " " << text;
      }
    }
    // The loops above end on Spanish, so the mastery texts are read in that language.
    EXPECT_FALSE(talent_mastery_text(talent).empty()) << talent;
  }
}

TEST_F(ClassTalentText, LevelGainsListWhatChanges) {
  // Takes the current level and names the next one in front, so level 1 lists what II brings.
  // Level 5 has no next level and level 0 is not owned, and both give an empty text.
  EXPECT_EQ(talent_level_gains(state, 1, 1),
            "II: Attack per stack +1.25% · Attack +25% · Duration 13 s · Cooldown 10:30");
  EXPECT_EQ(talent_level_gains(state, 1, 5), "");
  EXPECT_EQ(talent_level_gains(state, 1, 0), "");
  EXPECT_EQ(talent_level_gains(state, 13, 1), "");
  EXPECT_EQ(talent_level_gains(state, 3, 4), "V: Critical chance +7% · Critical damage +4% · Range 8 tiles · "
                                             "Cooldown 8:00")
      << "the paralysis stays at 10 s";
  spanish(true);
  EXPECT_EQ(talent_level_gains(state, 1, 1),
            "II: Ataque por carga +1,25 % · Ataque +25 % · Duración 13 s · Reutilización 10:30");
}

TEST_F(ClassTalentText, ServerValuesReplaceTheTableOnceSent) {
  // 777 hundredths are ignored until values_received is set, then read as 7.77.
  state.param_values[0][0][0][0][0] = 777;
  EXPECT_EQ(talent_value_text(state, 1, 0, 0, 1), "+1%") << "not yet received";
  state.values_received = 1;
  EXPECT_EQ(talent_value_text(state, 1, 0, 0, 1), "+7.77%");
  // The switch covers the whole table: this value was left at 0 in the state and shows as 0, with
  // no fallback to the built-in one.
  EXPECT_EQ(talent_value_text(state, 1, 1, 0, 1), "+0%") << "every value from the server";
}

TEST(ClassTalentTables, LookupsCheckTheirRange) {
  EXPECT_STREQ(talent_class_name(4), "Battle Mage");
  EXPECT_STREQ(talent_class_name(0), "");
  EXPECT_STREQ(talent_class_name(9), "");
  // An unknown class still gets a colour, where its name is empty and its number 0.
  EXPECT_EQ(talent_class_colour(9), 0xD4A64Au);
  EXPECT_EQ(talent_class_of(7), 3);
  EXPECT_EQ(talent_class_of(13), 0);
  EXPECT_EQ(class_talent_def(0), nullptr);
  for (int t = 1; t <= 12; ++t) {
    EXPECT_EQ(class_talent_def(t)->id, t);
    // Three talents to a class in integer division: 1 to 3 give 1, 7 gives 9 / 3 = 3, and 12 gives
    // 14 / 3 = 4.
    EXPECT_EQ(class_talent_def(t)->class_id, (t + 2) / 3);
  }
}

}  // namespace

namespace {

TEST_F(ClassTalentText, UnclosedOrUnknownPlaceholders) {
  struct Case {
    const char* text;
    const char* filled;
  };
  // An opening brace without a closing one is copied as it stands, with the text behind it. A
  // closed but unknown name is dropped, and a closing brace on its own is plain text.
  const Case cases[] = {
      {"Gain {atk_pct} now {and more", "Gain +20% now {and more"},
      {"{nothing} left", " left"},
      {"{atk_pct}{duration_s}", "+20%12 s"},
      {"no braces", "no braces"},
      {"} {atk_pct", "} {atk_pct"},
  };
  for (const Case& c : cases) EXPECT_EQ(expand_talent_placeholders(c.text, state, 1, 1, 1), c.filled);
}

}  // namespace
