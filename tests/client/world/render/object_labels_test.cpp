// Text choices of the labels over world objects: names, masks, tags and the
// tables fed by server numbers.
#include "client/world/render/object_labels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// The fields are 16 bits wide, so an id of 0x8000 is stored as -32768. Fields not set here keep
// the defaults of the struct.
CEntityRenderState object_of(int owner_type, int npc_table_id) {
  CEntityRenderState s;
  s.owner_type = static_cast<std::int16_t>(owner_type);
  s.npc_table_id = static_cast<std::int16_t>(npc_table_id);
  return s;
}

TEST(ObjectLabelText, OnlyType91HasNoLabel) {
  EXPECT_FALSE(has_object_label(91));
  // The neighbours 90 and 92 show that the exception is a single type and not a range.
  for (int type : {0, 1, 10, 90, 92, 255}) EXPECT_TRUE(has_object_label(type)) << type;
}

TEST(ObjectLabelText, NameChoice) {
  struct Case {
    const char* what;
    int owner_type, npc_id, kind_a, kind_b, ghost, berserk, frozen;
    const char* expected;
  };
  // The top bit of the id alone makes an object unknown, whatever the other bits hold. Type 64
  // takes a crop name for kinds 1 to 14 and otherwise keeps the given name. Types 36 and 39 become
  // kits when either kind is set. Status words are added last, Ghost in front and the others
  // behind, so they also apply to "Unknown".
  const Case cases[] = {
      {"plain", 10, 5, 0, 0, 0, 0, 0, "Slime"},
      {"unknown id", 10, 0x8000, 0, 0, 0, 0, 0, "Unknown"},
      {"unknown id, other bits", 10, static_cast<std::int16_t>(0xFFFF), 0, 0, 0, 0, 0, "Unknown"},
      {"ghost unknown", 10, 0x8000, 0, 0, 1, 0, 0, "Ghost Unknown"},
      {"crop first", 64, 3, 1, 0, 0, 0, 0, "WaterMelon"},
      {"crop last", 64, 3, 14, 0, 0, 0, 0, "Ginseng"},
      {"crop 0 falls back", 64, 3, 0, 0, 0, 0, 0, "Slime"},
      {"crop 15 falls back", 64, 3, 15, 0, 0, 0, 0, "Slime"},
      {"kit by first kind", 36, 7, 1, 0, 0, 0, 0, "Slime Kit"},
      {"kit by second kind", 39, 7, 0, 2, 0, 0, 0, "Slime Kit"},
      {"type 36 without kind", 36, 7, 0, 0, 0, 0, 0, "Slime"},
      {"type 40 is no kit", 40, 7, 1, 0, 0, 0, 0, "Slime"},
      {"all statuses", 10, 5, 0, 0, 1, 1, 1, "Ghost Slime Berserked Frozen"},
      {"frozen", 10, 5, 0, 0, 0, 0, 1, "Slime Frozen"},
  };
  for (const Case& c : cases) {
    CEntityRenderState s = object_of(c.owner_type, c.npc_id);
    s.kind_a = static_cast<std::uint8_t>(c.kind_a);
    s.kind_b = static_cast<std::uint8_t>(c.kind_b);
    s.ghost_form = static_cast<std::uint8_t>(c.ghost);
    s.berserk = static_cast<std::uint8_t>(c.berserk);
    s.frozen = static_cast<std::uint8_t>(c.frozen);
    // The given name is "Slime" in every case, so a different base name in the result was chosen
    // by the function.
    EXPECT_EQ(object_label_name(s, "Slime"), c.expected) << c.what;
  }
}

TEST(ObjectLabelText, LevelText) {
  struct Case {
    int npc_id;
    bool peaceful;
    int level;
    const char* expected;
  };
  // A level shows only from 1 to 11, for an object that is not peaceful and whose id is from 0 to
  // 199. Each limit is tested on both sides, and anything outside gives an empty text.
  const Case cases[] = {
      {5, false, 1, "Lv.1"},   {5, false, 11, "Lv.11"}, {5, false, 0, ""},
      {5, false, 12, ""},      {5, true, 5, ""},        {199, false, 3, "Lv.3"},
      {200, false, 3, ""},     {-1, false, 3, ""},      {-32768, false, 3, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(object_level_text(c.npc_id, c.peaceful, c.level), c.expected)
        << c.npc_id << " " << c.level;
}

TEST(ObjectLabelText, FamilyTag) {
  struct Case {
    int owner_type, manifest;
    const char* expected;
  };
  // A manifest value of -1 means there is none and the type decides. A value with bit 0x80 set
  // says "no family" and beats the type, so type 10 loses its tag. Other values replace the type's
  // family: type 1 has none of its own but becomes a Dragon with 2. Values past the last family,
  // 8, give "()", which is not the same as no tag.
  const Case cases[] = {
      {10, -1, "(Slime)"},   {105, -1, "(Slime)"},  {27, -1, "(Demon)"},
      {101, -1, "(Dragon)"}, {77, -1, "(Orc)"},     {65, -1, "(Golem)"},
      {80, -1, "(Plant)"},   {81, -1, "(Giant)"},   {54, -1, "(Undead)"},
      {98, -1, "(Mystic)"},  {1, -1, ""},           {91, -1, ""},
      {-5, -1, ""},          {10, 0x80, ""},        {10, 0xFF, ""},
      {1, 2, "(Dragon)"},    {10, 8, "(Mystic)"},   {10, 9, "()"},
      {10, 127, "()"},       {10, 0, "(Slime)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(family_tag(monster_family(c.owner_type, c.manifest)), c.expected)
        << c.owner_type << " " << c.manifest;
  // Numbers that no table holds make no tag text out of memory.
  EXPECT_EQ(family_tag(-7), "()");
  EXPECT_EQ(family_tag(1000), "()");
}

TEST(ObjectLabelText, TablesAnswerNoneOutsideTheirRange) {
  // Valid numbers are 1 to 14 for crops and 1 to 8 for traits. Everything else gives a null
  // pointer, so callers must check before using the text. The extreme ints guard against an index
  // calculation that overflows.
  for (int v : {INT_MIN, -1, 0, 15, 255, INT_MAX}) EXPECT_EQ(crop_name(v), nullptr) << v;
  for (int v : {INT_MIN, -1, 0, 9, 255, INT_MAX}) EXPECT_EQ(trait_name(v), nullptr) << v;
  EXPECT_STREQ(crop_name(8), "Chinese Bell Flower");
  EXPECT_STREQ(trait_name(1), "Clairvoyant");
  EXPECT_STREQ(trait_name(8), "Critical Explosive");
}

TEST(ObjectLabelText, NpcPlateIcons) {
  struct Case {
    int owner_type, npc_id, column;
  };
  // Type 67 is the one case here where the id matters: only 139 has an icon, not its neighbour
  // 138. Types 94 and 96 share column 11. A result of -1 means no icon is drawn, and negative or
  // huge types must give it too.
  const Case cases[] = {
      {15, 0, 0},   {26, 0, 5},   {67, 139, 6}, {67, 138, -1}, {67, -1, -1}, {69, 0, 7},
      {93, 0, 10},  {94, 0, 11},  {96, 0, 11},  {97, 0, -1},   {114, 0, 13}, {0, 0, -1},
      {-15, 0, -1}, {INT_MAX, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(npc_plate_icon_column(c.owner_type, c.npc_id), c.column) << c.owner_type;
}

TEST(ObjectLabelText, NameColourBySide) {
  const LabelColour hostile{235, 70, 70, 255};
  const LabelColour friendly{60, 210, 60, 255};
  // Only 254 and 255 are hostile; 253 is still friendly. Side 0 has no colour of its own for
  // names, although the health bar shows it as neutral.
  EXPECT_EQ(object_name_colour(254), hostile);
  EXPECT_EQ(object_name_colour(255), hostile);
  for (int side : {0, 1, 2, 253}) EXPECT_EQ(object_name_colour(side), friendly) << side;
}

TEST(PetLabel, KeyMatchesFirstFiveBytesOfTheName) {
  // Zero-filled, so the bytes after the copied letters are defined.
  std::array<char, 12> name{};
  std::memcpy(name.data(), "Fluff", 5);  // no terminator inside the key
  // A sixth letter follows the key without a break. A comparison that looked for a terminator or
  // the full name would fail here, so exactly five bytes may count. Case does matter, as the last
  // check shows.
  name[5] = 'y';
  EXPECT_TRUE(pet_key_matches({'F', 'l', 'u', 'f', 'f'}, name));
  EXPECT_FALSE(pet_key_matches({'F', 'l', 'u', 'f', 'x'}, name));
  EXPECT_FALSE(pet_key_matches({'f', 'l', 'u', 'f', 'f'}, name));
}

TEST(PetLabel, ModeWordAndColour) {
  struct Case {
    int mode;
    const char* word;
    LabelColour colour;
  };
  // Numbers other than 0 and 2 all read as Attack, including those the server should not send, so
  // the word is never null and the colour always fits it.
  const Case cases[] = {
      {0, "Peace", {80, 140, 220, 255}},  {1, "Attack", {80, 200, 80, 255}},
      {2, "Aggro", {220, 80, 80, 255}},   {3, "Attack", {80, 200, 80, 255}},
      {-1, "Attack", {80, 200, 80, 255}}, {INT_MAX, "Attack", {80, 200, 80, 255}},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(pet_mode_word(c.mode), c.word) << c.mode;
    EXPECT_EQ(pet_mode_colour(c.mode), c.colour) << c.mode;
  }
}

TEST(NpcPlateFrame, OnePlatePerObjectPerFrame) {
  NpcPlateFrameList list;
  list.begin_frame();
  EXPECT_TRUE(list.claim(7));
  EXPECT_FALSE(list.claim(7));
  EXPECT_TRUE(list.claim(8));
  // A new frame forgets the earlier claims. Without this call an object would get its plate once
  // and then lose it.
  list.begin_frame();
  EXPECT_TRUE(list.claim(7));
}

TEST(LabelNames, BoundedNameStopsAtTheFieldEnd) {
  // All twelve bytes are letters, so there is no terminator and the length must come from the
  // field. Reading it as a C string would run past the end.
  const std::array<char, 12> full{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L'};
  EXPECT_EQ(bounded_name(full), "ABCDEFGHIJKL");
  std::array<char, 12> short_name{};
  std::memcpy(short_name.data(), "Ann", 3);
  EXPECT_EQ(bounded_name(short_name), "Ann");
  EXPECT_EQ(bounded_name(std::array<char, 12>{}), "");
  // A null pointer gives an empty name even though a length of 12 is claimed.
  EXPECT_EQ(bounded_name(nullptr, 12), "");
}

TEST(LabelNames, EqualsIgnoreCase) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // Names of different length are unequal whichever is longer, so a prefix is not enough. A null
  // pointer equals nothing, not even another null, so two missing names do not count as the same
  // guild.
  const Case cases[] = {
      {"Guild", "gUILD", true}, {"", "", true},          {"Guild", "Guild2", false},
      {"Guild2", "Guild", false}, {"abc", "abd", false}, {nullptr, "a", false},
      {"a", nullptr, false},    {nullptr, nullptr, false}, {"A-1", "a-1", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(equals_ignore_case(c.a, c.b), c.equal)
        << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
}

TEST(LabelNames, DisplayNameUsesANonEmptyAlias) {
  // Bob's empty alias must not blank his label. The entry for the empty name must not give a
  // nameless player a name. The lookup is exact, so "ann" does not find "Ann".
  const std::unordered_map<std::string, std::string> aliases{
      {"Ann", "Annie"}, {"Bob", ""}, {"", "Nobody"}};
  EXPECT_EQ(display_name_for(aliases, "Ann"), "Annie");
  EXPECT_EQ(display_name_for(aliases, "Bob"), "Bob");
  EXPECT_EQ(display_name_for(aliases, "Cid"), "Cid");
  EXPECT_EQ(display_name_for(aliases, ""), "");
  EXPECT_EQ(display_name_for(aliases, "ann"), "ann");
}

TEST(PlayerLabelText, NameMasks) {
  struct Case {
    const char* what;
    const char* map;
    int object_id, side;
    bool illusion, last_blood, team, crusade;
    const char* text;
    NameMask mask;
  };
  // The player's own object id is 42 throughout.
  const Case cases[] = {
      {"plain", "town", 7, 1, false, false, false, false, "Ann", NameMask::kNone},
      {"illusion", "town", 42, 1, true, false, false, false, "?????", NameMask::kIllusion},
      {"illusion wins", "fightzone8", 7, 1, true, true, true, true, "?????", NameMask::kIllusion},
      {"last blood", "fightzone7", 7, 1, false, true, false, false, "#!%$&%",
       NameMask::kLastBlood},
      {"last blood, self", "fightzone7", 42, 1, false, true, false, false, "Ann",
       NameMask::kNone},
      {"last blood, monster id", "fightzone7", 10000, 1, false, true, false, false, "Ann",
       NameMask::kNone},
      {"last blood, other map", "team", 7, 1, false, true, false, false, "Ann", NameMask::kNone},
      {"team", "team", 7, 1, false, false, true, false, "$%!#&?", NameMask::kTeam},
      {"team switch off", "team", 7, 1, false, false, false, false, "Ann", NameMask::kNone},
      {"enemy", "fightzone8", 7, 1, false, false, false, false, "ENEMY", NameMask::kEnemy},
      {"enemy map, self", "fightzone8", 42, 1, false, false, false, false, "Ann",
       NameMask::kNone},
      {"crusade npc id", "town", 10000, 1, false, false, false, true, "Barbarian",
       NameMask::kCrusade},
      {"crusade side 255", "town", 7, 255, false, false, false, true, "7", NameMask::kCrusade},
      {"crusade side 1", "town", 7, 1, false, false, false, true, "Ann", NameMask::kNone},
      {"side 255 off crusade", "town", 7, 255, false, false, false, false, "Ann",
       NameMask::kNone},
  };
  for (const Case& c : cases) {
    PlayerNameInput in;
    in.display_name = "Ann";
    in.map_name = c.map;
    in.object_id = c.object_id;
    in.own_object_id = 42;
    in.side = c.side;
    in.illusion = c.illusion;
    in.last_blood = c.last_blood;
    in.team_vs_team = c.team;
    in.crusade = c.crusade;
    const PlayerLabelName name = choose_player_name(in);
    // The text and the mask are checked separately, because later steps decide on the mask and not
    // on the text.
    EXPECT_EQ(name.text, c.text) << c.what;
    EXPECT_EQ(name.mask, c.mask) << c.what;
  }
}

TEST(PlayerLabelText, MasksDecideDetailsAndParty) {
  struct Case {
    NameMask mask;
    bool details, party;
  };
  // Any mask hides the details, since guild or town would give the player away. The party mark is
  // dropped only under the team and enemy masks.
  const Case cases[] = {
      {NameMask::kNone, true, true},       {NameMask::kIllusion, false, true},
      {NameMask::kLastBlood, false, true}, {NameMask::kTeam, false, false},
      {NameMask::kEnemy, false, false},    {NameMask::kCrusade, false, true},
  };
  for (const Case& c : cases) {
    PlayerLabelName name{"x", c.mask};
    EXPECT_EQ(name.shows_details(), c.details) << static_cast<int>(c.mask);
    EXPECT_EQ(name.may_show_party(), c.party) << static_cast<int>(c.mask);
  }
}

TEST(PlayerLabelText, NameColour) {
  const LabelColour white{255, 255, 255, 255};
  const LabelColour red{255, 40, 40, 255};
  const LabelColour blue{120, 160, 255, 255};
  struct Case {
    bool observer, self, hostile;
    NameMask mask;
    LabelColour colour;
  };
  // The player is white in all cases, even as an observer or when hostile. An observer then sees
  // everyone else in blue. After that, hostility or the enemy mask is enough for red, so a masked
  // enemy is red even without the hostile flag.
  const Case cases[] = {
      {true, false, true, NameMask::kEnemy, blue}, {true, true, true, NameMask::kNone, white},
      {false, false, true, NameMask::kNone, red},  {false, false, false, NameMask::kEnemy, red},
      {false, true, true, NameMask::kNone, white}, {false, false, false, NameMask::kNone, white},
  };
  for (const Case& c : cases)
    EXPECT_EQ(player_name_colour(c.observer, c.self, c.hostile, c.mask), c.colour)
        << c.observer << c.self << c.hostile;
}

TEST(PlayerLabelText, GuildRankSuffix) {
  struct Case {
    int role, rank;
    const char* expected;
  };
  // Roles 1 and 2 put their own word in front and shorten the rank, except for Leader. Role 3 is
  // unknown and reads like role 0. A rank outside 0 to 3 gives no suffix, not even the role.
  const Case cases[] = {
      {0, 0, " - Leader"},          {0, 1, " - Captain"},          {0, 2, " - Veteran"},
      {0, 3, " - Member"},          {0, 4, ""},                    {0, -1, ""},
      {1, 0, " - Raidmaster Leader"}, {1, 1, " - Raidmaster Capt"}, {2, 2, " - Huntmaster Vet"},
      {2, 3, " - Huntmaster Mem"},  {2, 4, ""},                    {3, 1, " - Captain"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(guild_rank_suffix(c.role, c.rank), c.expected) << c.role << " " << c.rank;
}

TEST(PlayerLabelText, TownLineAndColour) {
  const LabelColour green{60, 210, 60, 255};
  const LabelColour red{230, 60, 60, 255};
  struct Case {
    int town, own_town;
    bool plate;
    const char* text;
    LabelColour colour;
  };
  // The plate drops the word "Combatant". A town other than 1 or 2 is a traveller, who has no such
  // word in either style and is green for everybody. Otherwise green means the same town as the
  // player's own, so a player with town 0 sees both towns in red.
  const Case cases[] = {
      {1, 1, true, "Vuzariv", green},           {1, 2, false, "Vuzariv Combatant", red},
      {2, 2, false, "Zazuvi Combatant", green}, {2, 0, true, "Zazuvi", red},
      {0, 1, true, "Traveller", green},         {7, 1, false, "Traveller", green},
      {-1, 1, false, "Traveller", green},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(town_line(c.town, c.plate), c.text) << c.town;
    EXPECT_EQ(town_colour(c.town, c.own_town), c.colour) << c.town << " " << c.own_town;
  }
}

TEST(PlayerLabelText, WantedOnlyForABounty) {
  EXPECT_EQ(wanted_text(250), "Wanted (250)");
  EXPECT_EQ(wanted_text(0), "");
  EXPECT_EQ(wanted_text(-5), "");
}

TEST(ObjectLabelLayout, AnchorFallbacks) {
  struct Case {
    int given, sprite_top, y, anchor;
  };
  // The given anchor is used if positive, then the sprite's top if positive, and last y - 60,
  // which is 240 for y 300. That last value is not held at 0: y 30 gives -30.
  const Case cases[] = {{120, 80, 300, 120}, {0, 80, 300, 80}, {-5, 1, 300, 1},
                        {0, 0, 300, 240},    {0, -9, 30, -30}};
  for (const Case& c : cases)
    EXPECT_EQ(label_anchor(c.given, c.sprite_top, c.y), c.anchor) << c.given << " " << c.sprite_top;
}

TEST(ObjectLabelLayout, LineRows) {
  struct Case {
    const char* what;
    int style;
    bool peaceful;
    bool plate;
    int name_y, family_y, bar_y;
  };
  // y 300, given anchor 0, sprite top 200.
  const Case cases[] = {
      {"classic", 0, false, false, 300, 314, 300},
      {"plate", 1, false, true, 158, 171, 189},
      {"plate style, peaceful NPC stays classic", 1, true, false, 300, 314, 300},
      {"unknown style is classic", 7, false, false, 300, 314, 300},
  };
  for (const Case& c : cases) {
    // The given anchor is 0, so the layout has to fall back to the sprite's top, and it reports
    // 200 in the classic style as well.
    const ObjectLabelLayout layout = object_label_layout(c.style, c.peaceful, 300, 0, 200);
    EXPECT_EQ(layout.plate, c.plate) << c.what;
    EXPECT_EQ(layout.anchor, 200) << c.what;
    EXPECT_EQ(layout.name_y, c.name_y) << c.what;
    EXPECT_EQ(layout.family_y, c.family_y) << c.what;
    EXPECT_EQ(layout.bar_y, c.bar_y) << c.what;
  }
}

TEST(ObjectLabelLayout, NameRows) {
  EXPECT_EQ(classic_label_name("Orc", "Lv.3"), "Orc (Lv.3)");
  EXPECT_EQ(classic_label_name("Orc", ""), "Orc");
  struct Case {
    int level_width, name_width, level_x, name_x;
  };
  // Level and name are centred on x 100 as one row with a gap of 4: 20 + 4 + 40 is 64, so the row
  // starts at 68 and the name at 92. Without a level the gap goes too, and both positions are 80.
  // A negative width counts as no level.
  const Case cases[] = {{20, 40, 68, 92}, {0, 40, 80, 80}, {-3, 40, 80, 80}, {10, 0, 93, 107}};
  for (const Case& c : cases) {
    const PlateNameRow row = plate_name_row(100, c.level_width, c.name_width);
    EXPECT_EQ(row.level_x, c.level_x) << c.level_width << " " << c.name_width;
    EXPECT_EQ(row.name_x, c.name_x) << c.level_width << " " << c.name_width;
  }
}

TEST(ObjectLabelLayout, HealthBarChoice) {
  const LabelColour green_bg{5, 25, 5, 240}, green{20, 150, 20, 255};
  const LabelColour red_bg{25, 5, 5, 240}, red{150, 20, 20, 255};
  const LabelColour blue_bg{5, 15, 35, 240}, blue{30, 90, 180, 255};
  struct Case {
    const char* what;
    HealthBarInput in;
    int style;
    bool shown;
    int bx, by, width, height, fill;
    LabelColour background, colour;
  };
  // x 100, y 300, anchor 200.
  const Case cases[] = {
      {"friendly classic", {10, 1, 50}, 0, true, 99, 317, 62, 7, 31, green_bg, green},
      {"hostile 254", {10, 254, 100}, 0, true, 99, 317, 62, 7, 62, red_bg, red},
      {"hostile 255 with family", {10, 255, 0, false, false, false, true, true}, 0, true, 99,
       331, 62, 7, 0, red_bg, red},
      {"neutral", {10, 0, 20}, 0, true, 99, 317, 62, 7, 12, blue_bg, blue},
      {"plate", {10, 1, 50}, 1, true, 78, 189, 44, 4, 22, green_bg, green},
      {"no entry", {10, 1, -1}, 0, false, 0, 0, 0, 0, 0, {}, {}},
      {"type 55 without entry", {55, 255, -1}, 0, true, 99, 317, 62, 7, 62, blue_bg, blue},
      {"type 56 with entry", {56, 1, 40}, 1, true, 78, 189, 44, 4, 17, blue_bg, blue},
      {"health past 100 is held", {10, 1, 255}, 0, true, 99, 317, 62, 7, 62, green_bg, green},
      {"kit", {36, 1, 50, true}, 0, false, 0, 0, 0, 0, 0, {}, {}},
      {"peaceful", {15, 1, 50, false, true}, 0, false, 0, 0, 0, 0, 0, {}, {}},
      {"boss", {55, 1, 50, false, false, true}, 0, false, 0, 0, 0, 0, 0, {}, {}},
      {"bar switched off", {55, 1, 50, false, false, false, false}, 0, false, 0, 0, 0, 0, 0,
       {}, {}},
  };
  for (const Case& c : cases) {
    // Here the anchor is given directly and the sprite's top is 0; the layout is the same as with
    // a fallback to 200.
    const ObjectLabelLayout layout = object_label_layout(c.style, false, 300, 200, 0);
    const LabelHealthBar bar = object_health_bar(c.in, layout, 100, 300);
    EXPECT_EQ(bar.shown, c.shown) << c.what;
    // A hidden bar promises nothing about its other fields.
    if (!c.shown) continue;
    EXPECT_EQ(bar.x, c.bx) << c.what;
    EXPECT_EQ(bar.y, c.by) << c.what;
    EXPECT_EQ(bar.width, c.width) << c.what;
    EXPECT_EQ(bar.height, c.height) << c.what;
    EXPECT_EQ(bar.fill_width, c.fill) << c.what;
    EXPECT_EQ(bar.background, c.background) << c.what;
    EXPECT_EQ(bar.fill, c.colour) << c.what;
  }
}

TEST(ObjectLabelLayout, TraitLine) {
  const ObjectLabelLayout classic = object_label_layout(0, false, 300, 200, 0);
  const ObjectLabelLayout plate = object_label_layout(1, false, 300, 200, 0);
  struct Case {
    const ObjectLabelLayout* layout;
    bool family;
    int y;
    bool centred;
  };
  // In the classic style the trait comes 27 below y and moves down by 14 when a family line is
  // shown. On a plate it hangs 4 above the anchor, where a family line does not reach it, so its
  // place stays the same.
  const Case cases[] = {{&classic, false, 327, false}, {&classic, true, 341, false},
                        {&plate, false, 196, true},    {&plate, true, 196, true}};
  for (const Case& c : cases) {
    const LabelPoint p = trait_position(*c.layout, 100, 300, c.family);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, c.y) << c.family;
    EXPECT_EQ(p.centred, c.centred);
  }
}

TEST(PlayerLabelText, NameSuffixesAndBadges) {
  struct Case {
    const char* what;
    NameMask mask;
    bool party, plate, berserk, frozen;
    const char* text;
    std::size_t badges;
  };
  // The mask decides about the party text, so a masked player is not revealed by it. The classic
  // style writes the statuses into the name. A plate keeps the name short and returns them as
  // separate badges instead, so each status appears in one of the two places.
  const Case cases[] = {
      {"party", NameMask::kNone, true, false, false, false, "Ann, Party Member", 0},
      {"party under team mask", NameMask::kTeam, true, false, false, false, "Ann", 0},
      {"party under ENEMY", NameMask::kEnemy, true, false, false, false, "Ann", 0},
      {"classic statuses", NameMask::kNone, false, false, true, true, "Ann Berserked Frozen", 0},
      {"plate statuses become badges", NameMask::kNone, true, true, true, true,
       "Ann, Party Member", 2},
      {"plate frozen", NameMask::kNone, false, true, false, true, "Ann", 1},
  };
  for (const Case& c : cases) {
    const PlayerLabelName name{"Ann", c.mask};
    EXPECT_EQ(player_name_with_suffixes(name, c.party, c.plate, c.berserk, c.frozen), c.text)
        << c.what;
    EXPECT_EQ(player_name_badges(c.plate, c.berserk, c.frozen).size(), c.badges) << c.what;
  }
  // The order is fixed, Berserk before Frozen, because the badges carry no position of their own.
  const auto both = player_name_badges(true, true, true);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].text, "(Berserk)");
  EXPECT_EQ(both[0].colour, (LabelColour{245, 228, 180, 255}));
  EXPECT_EQ(both[1].text, "(Frozen)");
  EXPECT_EQ(both[1].colour, (LabelColour{150, 215, 255, 255}));
}

// Puts text, row, centring and size of all lines into one string, so a single comparison also
// catches a missing, extra or reordered line. Colour and kind are not part of it.
std::string describe_lines(const std::vector<LabelLine>& lines) {
  std::string out;
  for (const LabelLine& l : lines)
    out += l.text + "@" + std::to_string(l.y) + (l.centred ? "c" : "") + ":" +
           std::to_string(l.size) + ";";
  return out;
}

TEST(PlayerLabelText, LinesUnderTheName) {
  PlayerLinesInput base;
  // Equal to the given name, so the base case has no line for the real name. The cases with an
  // alias change only this field.
  base.shown_name = "Ann";
  base.given_name = "Ann";
  base.guild = "Oaks";
  base.guild_rank = 3;
  base.town = 1;
  base.own_town = 1;
  base.title = "Gold Miner";
  base.title_rank = 2;
  base.bounty = 500;
  struct Case {
    const char* what;
    // The lambdas capture nothing and so convert to a plain function pointer. Each one states only
    // what differs from the base.
    void (*change)(PlayerLinesInput&);
    const char* expected;
  };
  const Case cases[] = {
      {"classic, all lines", [](PlayerLinesInput&) {},
       "Oaks - Member@114:0;Vuzariv Combatant@128:0;Gold Miner Lv.2@142:0;Wanted (500)@156:0;"},
      {"plate: lines centred below, bounty above", [](PlayerLinesInput& in) { in.plate = true; },
       "Oaks - Member@114c:11;Vuzariv@128c:11;Gold Miner Lv.2@142c:11;Wanted (500)@28c:11;"},
      {"guild off: town moves up", [](PlayerLinesInput& in) { in.show_guild = false; },
       "Vuzariv Combatant@114:0;Gold Miner Lv.2@128:0;Wanted (500)@142:0;"},
      {"alias shown: given name first, next at 27",
       [](PlayerLinesInput& in) { in.shown_name = "Annie"; },
       "(Ann)@114:11;Oaks - Member@127:0;Vuzariv Combatant@141:0;Gold Miner Lv.2@155:0;"
       "Wanted (500)@169:0;"},
      {"real name off", [](PlayerLinesInput& in) {
         in.shown_name = "Annie";
         in.show_real_name = false;
       },
       "Oaks - Member@114:0;Vuzariv Combatant@128:0;Gold Miner Lv.2@142:0;Wanted (500)@156:0;"},
      {"champion guild, case ignored", [](PlayerLinesInput& in) {
         in.champion_guild = "OAKS";
         in.champion_caption = "Champions";
         in.show_title = false;
         in.show_wanted = false;
       },
       "Oaks - Member@114:0;Champions@128:0;Vuzariv Combatant@142:0;"},
      {"no guild, traveller, title without rank", [](PlayerLinesInput& in) {
         in.guild.clear();
         in.town = 0;
         in.title_rank = 0;
         in.bounty = 0;
       },
       "Traveller@114:0;Gold Miner@128:0;"},
      {"all switched off", [](PlayerLinesInput& in) {
         in.show_guild = in.show_city = in.show_title = in.show_wanted = false;
       },
       ""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so changes do not carry over to the next one.
    PlayerLinesInput in = base;
    c.change(in);
    EXPECT_EQ(describe_lines(player_label_lines(in, 100)), c.expected) << c.what;
  }
}

TEST(PlayerLabelText, GuildMarkPlace) {
  EXPECT_FLOAT_EQ(guild_mark_scale(true), 0.72f);
  EXPECT_FLOAT_EQ(guild_mark_scale(false), 1.1f);
  struct Case {
    bool plate;
    int mark_w, mark_h, text_w;
    int mark_x, mark_y, text_x;
  };
  // x 100, line y 200.
  const Case cases[] = {
      {false, 21, 16, 50, 75, 198, 100},
      {true, 14, 11, 50, 66, 199, 84},
      {true, 0, 0, 50, 73, 204, 77},
  };
  for (const Case& c : cases) {
    const GuildMarkPlace p = guild_mark_place(c.plate, 100, 200, c.mark_w, c.mark_h, c.text_w);
    EXPECT_EQ(p.mark_x, c.mark_x) << c.plate << c.mark_w;
    EXPECT_EQ(p.mark_y, c.mark_y) << c.plate << c.mark_w;
    EXPECT_EQ(p.text_x, c.text_x) << c.plate << c.mark_w;
  }
}

TEST(NpcPlate, Geometry) {
  struct Case {
    const char* what;
    int owner_type, npc_id, text_width;
    bool highlighted;
    std::uint32_t ms;
    int top;
    float halo_x, text_x, icon_y;
    int icon_column, icon_row;
  };
  // x 400, y 300; sin(0) = 0, sin(1021.02 / 650) ~ 1.
  const Case cases[] = {
      {"shop keeper", 15, 0, 60, false, 0, 224, 362.0f, 366.0f, 176.35f, 0, 0},
      {"tall type, lit", 92, 0, 60, true, 0, 209, 362.0f, 366.0f, 161.35f, 9, 1},
      {"no icon", 97, 0, 40, false, 0, 224, 372.0f, 376.0f, 176.35f, -1, 0},
      {"icon bobs", 15, 0, 60, false, 1021, 224, 362.0f, 366.0f, 177.55f, 0, 0},
      {"negative width", 15, 0, -30, false, 0, 224, 392.0f, 396.0f, 176.35f, 0, 0},
  };
  for (const Case& c : cases) {
    const NpcPlateGeometry g =
        npc_plate_geometry(400, 300, c.owner_type, c.npc_id, c.text_width, c.highlighted, c.ms);
    EXPECT_EQ(g.top, c.top) << c.what;
    EXPECT_FLOAT_EQ(g.halo_x, c.halo_x) << c.what;
    EXPECT_FLOAT_EQ(g.halo_y, c.top - 4.8f) << c.what;
    EXPECT_FLOAT_EQ(g.halo_height, 25.6f) << c.what;
    EXPECT_FLOAT_EQ(g.text_x, c.text_x) << c.what;
    // A tolerance instead of an exact comparison, because 1021 ms only comes close to the peak of
    // the sine.
    EXPECT_NEAR(g.icon_y, c.icon_y, 0.01f) << c.what;
    // The icon has a fixed place 26 left of x, whatever the text width, and it is filled in even
    // when the column is -1.
    EXPECT_FLOAT_EQ(g.icon_x, 374.0f) << c.what;
    EXPECT_EQ(g.icon_column, c.icon_column) << c.what;
    EXPECT_EQ(g.icon_row, c.icon_row) << c.what;
    EXPECT_EQ(g.text_colour, c.highlighted ? (LabelColour{250, 246, 237, 255})
                                           : (LabelColour{242, 232, 210, 255}))
        << c.what;
  }
}

TEST(NpcPlate, FontChoice) {
  EXPECT_FALSE(npc_plate_needs_default_font("BLACKSMITH"));
  EXPECT_FALSE(npc_plate_needs_default_font(""));
  // Being outside ASCII is not enough for the default font: this three-byte character stays with
  // the plate font and the next one does not. The byte FF cannot occur in valid UTF-8, and a text
  // holding it goes to the default font too.
  EXPECT_FALSE(npc_plate_needs_default_font("\xE2\x80\x99"));
  EXPECT_TRUE(npc_plate_needs_default_font("\xE3\x81\x82"));
  EXPECT_TRUE(npc_plate_needs_default_font("A\xFF"));
}

}  // namespace

TEST(PlayerLabelText, TitleChoice) {
  const struct {
    int kind, rank;
    bool own;
    int counter_rank;
    const char* name;  // "" for no title line
    int shown_rank;
  } cases[] = {
      {0, 0, false, 0, "Slime Hunter", 0},
      {0, 3, false, 0, "Slime Hunter", 3},
      {0, 0, true, 0, "", 0},  // the player's own title below rank 1
      {0, 2, true, 0, "Slime Hunter", 2},
      {50, 4, false, 0, "Apprentice Miner", 4},
      {50, 9, true, 4, "Apprentice Miner", 4},  // held to the counter's rank
      {50, 4, true, 0, "", 0},
      {51, 1, false, 0, "Trainee Farmer", 1},
      {76, 1, false, 0, nullptr, 1},  // the last kill title, whatever its name
      {77, 1, false, 0, "", 0},
      {-1, 1, false, 0, "", 0},
      {-3, 1, true, 9, "", 0},
      {1000, 5, true, 5, "", 0},
  };
  for (const auto& c : cases) {
    const PlayerTitle title = player_title(c.kind, c.rank, c.own, c.counter_rank);
    // A null name in the table means that some title must exist, without fixing its wording.
    if (c.name == nullptr) {
      EXPECT_FALSE(title.name.empty()) << c.kind;
    } else {
      EXPECT_EQ(title.name, c.name) << c.kind << " rank " << c.rank << " own " << c.own;
    }
    // The rank is checked only where there is a title, since without one it is not shown.
    if (!title.name.empty()) {
      EXPECT_EQ(title.rank, c.shown_rank) << c.kind;
    }
  }
  // Both kinds lie between the profession titles 50 and 51 and the last kill title 76, so the
  // professions are not one unbroken range from 50 to 62.
  EXPECT_TRUE(is_profession_title_kind(62));
  EXPECT_FALSE(is_profession_title_kind(56));
}

namespace {

// Knows achievements 7 ("Seven", gold) and 0x0305 ("Far").
bool lookup_two(std::uint16_t id, std::string& name, std::uint32_t& argb) {
  if (id == 7) {
    name = "Seven";
    argb = 0xFFFFC450;
    return true;
  }
  if (id == 0x0305) {
    name = "Far";
    argb = 0xFFFFFFFF;
    return true;
  }
  return false;
}

}  // namespace

TEST(PlayerLabelText, AchievementTitles) {
  const struct {
    int kind, rank;
    bool own;
    std::uint16_t worn;
    const char* name;
    std::uint32_t argb;
  } cases[] = {
      {-1, 0, true, 7, "Seven", 0xFFFFC450},  // the player's worn achievement
      {-1, 0, true, 0, "", 0},                // nothing worn
      {-1, 0, true, 8, "", 0},                // not in the list
      {-5, 5, false, 0, "Far", 0xFFFFFFFF},   // ((5 - 2) << 8) | 5
      {-1, 5, false, 7, "", 0},               // another player's -1 is no title
      {-5, 0x105, false, 0, "Far", 0xFFFFFFFF},  // only the rank's low byte counts
  };
  for (const auto& c : cases) {
    const PlayerTitle title = player_title(c.kind, c.rank, c.own, 0, c.worn, lookup_two);
    EXPECT_EQ(title.name, c.name) << c.kind << " " << c.rank;
    EXPECT_EQ(title.argb, c.argb) << c.kind << " " << c.rank;
    EXPECT_EQ(title.rank, 0) << "achievement titles show no level";
  }
  // The lookup is optional, and a null one must not be called even though an achievement is worn.
  EXPECT_TRUE(player_title(-1, 0, true, 0, 7, nullptr).name.empty()) << "no lookup, no title";

  PlayerLinesInput in;
  in.title = "Seven";
  // The colour is packed with alpha in the top byte. C4 is 196 and 50 is 80, so the line must come
  // out as (255, 196, 80, 255).
  in.title_argb = 0xFFFFC450;
  bool found = false;
  for (const LabelLine& line : player_label_lines(in, 100)) {
    if (line.kind != LabelLine::kTitle) continue;
    found = true;
    // The title rank was left unset, so no "Lv." follows the name.
    EXPECT_EQ(line.text, "Seven");
    EXPECT_EQ(line.colour, (LabelColour{255, 196, 80, 255}));
  }
  // Without this check the test would also pass when no title line exists, because the loop would
  // then compare nothing.
  EXPECT_TRUE(found);
}
