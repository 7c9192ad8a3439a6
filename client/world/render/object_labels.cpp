/*
 * Turns object and player state into label texts, colours and pixel positions, drawing nothing
 * itself. For objects, the name, level and family texts are chosen apart from the layout, and that
 * layout then places the health bar and the trait. For players, choose_player_name picks the text
 * and a mask that the colour and suffix functions read, while player_label_lines stacks the lines
 * below it. The functions share no changeable state, so a result depends on the arguments alone,
 * apart from the title names, which are fetched from the title helpers.
 */
#include "client/world/render/object_labels.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "client/core/title_names.h"

namespace {

// Indexed by crop kind minus one, so the order is part of the meaning: kind 1 is "WaterMelon" and
// kind 14 "Ginseng".
constexpr const char* kCropNames[14] = {
    "WaterMelon", "Pumpkin", "Garlic", "Barley", "Carrot", "Radish", "Corn",
    "Chinese Bell Flower", "Melone", "Tomato", "Grapes", "Blue Grape", "Mushroom", "Ginseng"};

constexpr const char* kTraitNames[8] = {"Clairvoyant",
                                        "Destruction of Magic Protection",
                                        "Anti-Physical Damage",
                                        "Anti-Magic Damage",
                                        "Poisonous",
                                        "Critical Poisonous",
                                        "Explosive",
                                        "Critical Explosive"};

// The position is the family number that built_in_family returns and family_tag reads, so a name
// may not be moved without changing those numbers too. kEmptyFamily (9) lies one past the end and
// must not be used as an index.
constexpr const char* kFamilyNames[9] = {"Slime", "Demon", "Dragon", "Orc",   "Golem",
                                         "Plant", "Giant", "Undead", "Mystic"};

// The fallback for types without a manifest category. Type 14 gives 3, shown as "(Orc)"; an
// unlisted type gives no tag.
int built_in_family(int owner_type) {
  switch (owner_type) {
    case 10: case 105: return 0;
    case 27: case 31: case 48: case 49: case 62: case 71: case 78: case 99: case 100: return 1;
    case 66: case 70: case 73: case 97: case 101: return 2;
    case 14: case 77: return 3;
    case 12: case 23: case 47: case 65: return 4;
    case 60: case 76: case 80: return 5;
    case 13: case 16: case 17: case 28: case 29: case 57: case 58: case 59: case 72: case 74:
    case 75: case 81: return 6;
    case 11: case 18: case 30: case 33: case 52: case 54: return 7;
    case 32: case 50: case 53: case 55: case 56: case 61: case 63: case 79: case 98: return 8;
    default: return kNoFamily;
  }
}

// Changes ASCII letters only, independent of the locale; other bytes pass through as they are.
char lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr LabelColour kWhite{255, 255, 255, 255};
constexpr LabelColour kCitizenGreen{60, 210, 60, 255};

}  // namespace

std::string bounded_name(const char* data, std::size_t capacity) {
  if (data == nullptr) return {};
  // The search never goes past the field: twelve filled bytes without a zero give a name of twelve
  // characters.
  const void* end = std::memchr(data, 0, capacity);
  const std::size_t length =
      end == nullptr ? capacity : static_cast<std::size_t>(static_cast<const char*>(end) - data);
  return std::string(data, length);
}

bool equals_ignore_case(const char* a, const char* b) {
  if (a == nullptr || b == nullptr) return false;
  for (; *a != 0 && *b != 0; ++a, ++b) {
    if (lower(*a) != lower(*b)) return false;
  }
  // At least one string has ended here, so equality means both have. "Orc" and "orcs" compare 0
  // with 's' and differ; two empty strings are equal.
  return *a == *b;
}

std::string display_name_for(const std::unordered_map<std::string, std::string>& aliases,
                             const std::string& name) {
  if (name.empty()) return name;
  // The lookup is exact, so an alias stored under another letter case is not found.
  const auto it = aliases.find(name);
  if (it == aliases.end() || it->second.empty()) return name;
  return it->second;
}

bool has_object_label(int owner_type) { return owner_type != 91; }

const char* crop_name(int crop_kind) {
  return (crop_kind >= 1 && crop_kind <= 14) ? kCropNames[crop_kind - 1] : nullptr;
}

const char* trait_name(int trait) {
  return (trait >= 1 && trait <= 8) ? kTraitNames[trait - 1] : nullptr;
}

// The manifest overrides the built-in table whenever it has an entry. Category 3 gives family 3,
// 12 gives the empty tag "()", and 0x83 gives no tag at all.
int monster_family(int owner_type, int manifest_category) {
  // Must stay ahead of the bit test: -1 has bit 0x80 set as well and would otherwise end as no
  // family instead of reaching the built-in table.
  if (manifest_category < 0) return built_in_family(owner_type);
  if ((manifest_category & 0x80) != 0) return kNoFamily;
  return manifest_category <= 8 ? manifest_category : kEmptyFamily;
}

std::string family_tag(int family) {
  if (family == kNoFamily) return {};
  std::string tag = "(";
  // kEmptyFamily skips this step, which leaves just the two brackets.
  if (family >= 0 && family <= 8) tag += kFamilyNames[family];
  tag += ")";
  return tag.substr(0, 23);
}

bool is_kit(const CEntityRenderState& state) {
  // The type alone is not enough: with both kinds zero, types 36 to 39 are named as ordinary
  // objects and can have a health bar.
  return state.owner_type >= 36 && state.owner_type <= 39 &&
         (state.kind_a != 0 || state.kind_b != 0);
}

// The base name is the first case that fits, then the states are added in a fixed order. A frozen,
// berserk ghost named "Orc" reads "Ghost Orc Berserked Frozen".
std::string object_label_name(const CEntityRenderState& state, const std::string& npc_name) {
  std::string text;
  const auto table_id = static_cast<std::uint16_t>(state.npc_table_id);
  // The top bit marks a negative table id, for example -1 stored as 65535. Ids above 199 are not
  // caught here; they show whatever npc_name the caller passed.
  if ((table_id & 0x8000) != 0) {
    text = "Unknown";
  } else if (state.owner_type == 64 && crop_name(state.kind_a) != nullptr) {
    text = crop_name(state.kind_a);
  } else if (is_kit(state)) {
    text = npc_name + " Kit";
  } else {
    text = npc_name;
  }
  if (state.ghost_form != 0) text = "Ghost " + text;
  if (state.berserk != 0) text += " Berserked";
  if (state.frozen != 0) text += " Frozen";
  return text;
}

std::string object_level_text(int npc_table_id, bool peaceful, int level_byte) {
  if (peaceful || npc_table_id < 0 || npc_table_id > 199) return {};
  // Levels 1 to 11 are shown; 0, which draw_monster_label passes for an invalid table id, gives no
  // text.
  if (level_byte < 1 || level_byte > 11) return {};
  return "Lv." + std::to_string(level_byte);
}

LabelColour object_name_colour(int side) {
  if (side == 254 || side == 255) return {235, 70, 70, 255};
  return kCitizenGreen;
}

int npc_plate_icon_column(int owner_type, int npc_table_id) {
  switch (owner_type) {
    case 15: return 0;
    case 19: return 1;
    case 20: return 2;
    case 24: return 3;
    case 25: return 4;
    case 26: return 5;
    // The one type whose icon also depends on the table id; with an id other than 139 it has none.
    case 67: return npc_table_id == 139 ? 6 : -1;
    case 69: return 7;
    case 90: return 8;
    case 92: return 9;
    case 93: return 10;
    case 94: case 95: case 96: return 11;
    case 104: return 12;
    case 114: return 13;
    default: return -1;
  }
}

// Compares raw bytes without stopping at a zero, so bytes after a terminator within the first five
// count too.
bool pet_key_matches(const std::array<char, 5>& key, const std::array<char, 12>& object_name) {
  return std::memcmp(key.data(), object_name.data(), key.size()) == 0;
}

const char* pet_mode_word(int mode) {
  if (mode == 0) return "Peace";
  if (mode == 2) return "Aggro";
  return "Attack";
}

LabelColour pet_mode_colour(int mode) {
  if (mode == 0) return {80, 140, 220, 255};
  if (mode == 2) return {220, 80, 80, 255};
  return {80, 200, 80, 255};
}

// The first rule that fits wins, so an illusion is masked ahead of the map and crusade rules. The
// mask goes back with the text because colour, party suffix and detail lines depend on it.
PlayerLabelName choose_player_name(const PlayerNameInput& in) {
  // Ids below 10000 count as players here. The map rules use this flag to leave the viewer's own
  // name alone; the illusion and crusade rules do not look at it.
  const bool other_player = in.object_id < 10000 && in.object_id != in.own_object_id;
  if (in.illusion) return {"?????", NameMask::kIllusion};
  if (in.last_blood && in.map_name == "fightzone7" && other_player)
    return {"#!%$&%", NameMask::kLastBlood};
  if (in.team_vs_team && in.map_name == "team" && other_player)
    return {"$%!#&?", NameMask::kTeam};
  if (in.map_name == "fightzone8" && other_player) return {"ENEMY", NameMask::kEnemy};
  if (in.crusade) {
    if (in.object_id >= 10000) return {"Barbarian", NameMask::kCrusade};
    // During a crusade a player of side 255 appears as the bare id, for example "1234"; players of
    // other sides fall through to the display name.
    if (in.side == 255) return {std::to_string(in.object_id), NameMask::kCrusade};
  }
  return {in.display_name, NameMask::kNone};
}

// An observer gets no hostile red, since that case returns first. Otherwise the enemy mask alone
// turns another player's name red, even when hostile is false.
LabelColour player_name_colour(bool observer, bool is_self, bool hostile, NameMask mask) {
  if (observer) return is_self ? kWhite : LabelColour{120, 160, 255, 255};
  if (!is_self && (hostile || mask == NameMask::kEnemy)) return {255, 40, 40, 255};
  return kWhite;
}

// Role 2 with rank 1 gives " - Huntmaster Capt", while rank 1 without a special role gives " -
// Captain". The range check must come first, as rank indexes both arrays.
std::string guild_rank_suffix(int role_flags, int rank) {
  if (rank < 0 || rank > 3) return {};
  static constexpr const char* kShort[4] = {"Leader", "Capt", "Vet", "Mem"};
  static constexpr const char* kLong[4] = {"Leader", "Captain", "Veteran", "Member"};
  if (role_flags == 1) return std::string(" - Raidmaster ") + kShort[rank];
  if (role_flags == 2) return std::string(" - Huntmaster ") + kShort[rank];
  return std::string(" - ") + kLong[rank];
}

std::string town_line(int town, bool plate) {
  if (town != 1 && town != 2) return "Traveller";
  std::string name = town == 1 ? "Vuzariv" : "Zazuvi";
  if (!plate) name += " Combatant";
  return name;
}

LabelColour town_colour(int town, int own_town) {
  if (town != 1 && town != 2) return kCitizenGreen;
  // A viewer whose own town is 0 matches neither town and sees both in red.
  return town == own_town ? kCitizenGreen : LabelColour{230, 60, 60, 255};
}

std::string wanted_text(int bounty) {
  return bounty > 0 ? "Wanted (" + std::to_string(bounty) + ")" : std::string{};
}

bool is_profession_title_kind(int kind) { return (kind >= 50 && kind <= 55) || kind == 62; }

// For another player's kind -3 and rank 5 the id is ((3 - 2) << 8) | 5 = 261. Kind -1 names
// nothing there, but on the player's own label any negative kind gives worn_id.
std::uint16_t achievement_title_id(int kind, int rank, bool own, std::uint16_t worn_id) {
  if (kind >= 0) return 0;
  if (own) return worn_id;
  if (kind >= -1) return 0;
  // Widening before the minus sign keeps the lowest int from overflowing; the cast then keeps the
  // low 16 bits.
  return static_cast<std::uint16_t>(((-static_cast<std::int64_t>(kind) - 2) << 8) | (rank & 0xFF));
}

PlayerTitle player_title(int kind, int rank, bool own, int counter_rank, std::uint16_t worn_id,
                         AchievementTitleLookup lookup) {
  if (kind < 0) {
    const std::uint16_t id = achievement_title_id(kind, rank, own, worn_id);
    PlayerTitle title;
    // A failed lookup returns a fresh empty title, so anything it wrote into name or argb is
    // discarded. On success the rank stays 0, and player_label_lines adds no level.
    if (id == 0 || lookup == nullptr || !lookup(id, title.name, title.argb)) return {};
    return title;
  }
  if (kind > 76) return {};
  const bool profession = is_profession_title_kind(kind);
  // A worn rank of 5 with a counter at 3 shows as 3; for other players the given rank is used as
  // it is.
  if (own && profession) rank = std::min(rank, counter_rank);
  // Applies to the own title only. Another player's profession kind with rank 0 passes and takes
  // its name from the kill title lookup below.
  if (own && rank < 1) return {};
  std::string name = profession && rank >= 1
                         ? qm::client::get_profession_title(static_cast<std::uint8_t>(kind), rank)
                         : qm::client::get_monster_kill_title(kind);
  if (name.empty()) return {};
  return {std::move(name), rank};
}

int label_anchor(int given_anchor, int sprite_top, int y) {
  if (given_anchor >= 1) return given_anchor;
  if (sprite_top >= 1) return sprite_top;
  return y - 60;
}

// Plate positions count up from the anchor, classic ones down from y. With anchor 200 the plate
// has its name at 158, family at 171 and bar at 189; in classic with y 200 they are 200, 214 and
// 200. Peaceful objects get the classic values even when the style is 1.
ObjectLabelLayout object_label_layout(int style, bool peaceful, int y, int given_anchor,
                                      int sprite_top) {
  ObjectLabelLayout layout;
  layout.plate = style == 1 && !peaceful;
  layout.anchor = label_anchor(given_anchor, sprite_top, y);
  if (layout.plate) {
    layout.name_y = layout.anchor - 42;
    layout.family_y = layout.anchor - 29;
    layout.bar_y = layout.anchor - 11;
  } else {
    layout.name_y = y;
    layout.family_y = y + 14;
    layout.bar_y = y;
  }
  return layout;
}

std::string classic_label_name(const std::string& name, const std::string& level_text) {
  if (level_text.empty()) return name;
  return name + " (" + level_text + ")";
}

// With x 100, a level 20 wide and a name 60 wide, the row is 84 wide: the level starts at 58 and
// the name at 82. Without a level the gap goes too, so the name alone is centred.
PlateNameRow plate_name_row(int x, int level_width, int name_width) {
  level_width = std::max(level_width, 0);
  name_width = std::max(name_width, 0);
  const int gap = level_width > 0 ? 4 : 0;
  const int left = x - (level_width + gap + name_width) / 2;
  return {left, left + level_width + gap};
}

LabelHealthBar object_health_bar(const HealthBarInput& in, const ObjectLabelLayout& layout, int x,
                                 int y) {
  LabelHealthBar bar;
  if (!in.show_bar || in.kit || in.peaceful || in.boss) return bar;
  // Types 55 and 56 show a bar even without a health entry, drawn as full; other types need an
  // entry.
  const bool always = in.owner_type == 55 || in.owner_type == 56;
  if (!always && in.health < 0) return bar;
  const int health = std::clamp(in.health < 0 ? 100 : in.health, 0, 100);
  if (always) {
    bar.background = {5, 15, 35, 240};
    bar.fill = {30, 90, 180, 255};
  } else if (in.side == 1) {
    bar.background = {5, 25, 5, 240};
    bar.fill = {20, 150, 20, 255};
  } else if (in.side == 254 || in.side == 255) {
    bar.background = {25, 5, 5, 240};
    bar.fill = {150, 20, 20, 255};
  } else {
    bar.background = {5, 15, 35, 240};
    bar.fill = {30, 90, 180, 255};
  }
  bar.shown = true;
  if (layout.plate) {
    // Multiplying before dividing keeps whole-number precision: health 50 gives 22 of 44 pixels
    // and 100 gives all 44. The colours set above survive, because the new value is fully built
    // before it replaces bar.
    bar = {true, x - 22, layout.anchor - 11, 44, 4, 22 * health / 50, bar.background, bar.fill};
  } else {
    // Makes room for the family line. The fill is scaled the same way, so health 33 gives 1023 /
    // 50 = 20 of 62 pixels.
    const int extra = in.family_drawn ? 14 : 0;
    bar = {true, x - 1, y + 17 + extra, 62, 7, 31 * health / 50, bar.background, bar.fill};
  }
  return bar;
}

// Both layouts leave three pixels under the health bar: the plate bar is 4 high with the trait 7
// below its top, and the classic bar ends at y + 24 with the trait at y + 27. The offsets must
// follow object_health_bar if that changes.
LabelPoint trait_position(const ObjectLabelLayout& layout, int x, int y, bool family_drawn) {
  if (layout.plate) return {x, layout.anchor - 11 + 7, true};
  return {x, y + 27 + (family_drawn ? 14 : 0), false};
}

std::string player_name_with_suffixes(const PlayerLabelName& name, bool party_member, bool plate,
                                      bool berserk, bool frozen) {
  std::string text = name.text;
  // The team and enemy masks suppress this suffix, which would otherwise tell masked players
  // apart.
  if (party_member && name.may_show_party()) text += ", Party Member";
  if (!plate) {
    if (berserk) text += " Berserked";
    if (frozen) text += " Frozen";
  }
  return text;
}

// The counterpart of player_name_with_suffixes: the plate style reports the two states here and
// the classic style in the name, so they are not shown twice.
std::vector<NameBadge> player_name_badges(bool plate, bool berserk, bool frozen) {
  std::vector<NameBadge> badges;
  if (!plate) return badges;
  if (berserk) badges.push_back({"(Berserk)", {245, 228, 180, 255}});
  if (frozen) badges.push_back({"(Frozen)", {150, 215, 255, 255}});
  return badges;
}

// A running offset places the lines, so a line that is left out leaves no gap.
std::vector<LabelLine> player_label_lines(const PlayerLinesInput& in, int y) {
  std::vector<LabelLine> lines;
  const int size = in.plate ? 11 : 0;
  int offset = 14;
  // Captures offset by reference: each added line takes the current position and moves the next
  // one down 14 pixels.
  auto add = [&](LabelLine::Kind kind, std::string text, LabelColour colour) {
    lines.push_back({kind, std::move(text), colour, y + offset, size, in.plate});
    offset += 14;
  };
  if (in.show_real_name && !in.given_name.empty() && in.shown_name != in.given_name) {
    lines.push_back({LabelLine::kGivenName, "(" + in.given_name + ")", {160, 160, 160, 255},
                     y + offset, 11, in.plate});
    // The given name line uses size 11 in both styles and takes 13 pixels instead of 14. With it,
    // a guild line sits at y + 27 and the town at y + 41.
    offset = 27;
  }
  if (in.show_guild && !in.guild.empty()) {
    add(LabelLine::kGuild, in.guild + guild_rank_suffix(in.guild_role, in.guild_rank),
        {180, 180, 180, 255});
    // Nested under the guild line, so hiding guilds also hides the champion caption.
    if (!in.champion_guild.empty() &&
        equals_ignore_case(in.guild.c_str(), in.champion_guild.c_str()))
      add(LabelLine::kChampion, in.champion_caption, {200, 168, 55, 255});
  }
  if (in.show_city) add(LabelLine::kTown, town_line(in.town, in.plate), town_colour(in.town, in.own_town));
  if (in.show_title && !in.title.empty()) {
    std::string text = in.title;
    if (in.title_rank >= 1) text += " Lv." + std::to_string(in.title_rank);
    // Zero picks the usual colour. Otherwise the top byte is ignored and the line is opaque:
    // 0x80102030 gives 16, 32, 48 with alpha 255.
    const LabelColour colour =
        in.title_argb != 0 ? LabelColour{static_cast<std::uint8_t>(in.title_argb >> 16),
                                         static_cast<std::uint8_t>(in.title_argb >> 8),
                                         static_cast<std::uint8_t>(in.title_argb), 255}
                           : LabelColour{255, 255, 204, 255};
    add(LabelLine::kTitle, std::move(text), colour);
  }
  if (in.show_wanted && in.bounty > 0) {
    if (in.plate) {
      // Sits above the label at a fixed height, so it neither uses nor moves the running offset.
      lines.push_back({LabelLine::kWanted, wanted_text(in.bounty), {0, 255, 255, 255}, y - 72,
                       size, true});
    } else {
      add(LabelLine::kWanted, wanted_text(in.bounty), {0, 255, 255, 255});
    }
  }
  return lines;
}

float guild_mark_scale(bool plate) { return plate ? 0.72f : 1.1f; }

// In the plate style mark and text are centred as one block: x 100, mark 16 and text 60 give a
// mark at 60 and text at 80. In classic the text stays at x and the mark ends 4 pixels to its
// left.
GuildMarkPlace guild_mark_place(bool plate, int x, int line_y, int mark_width, int mark_height,
                                int text_width) {
  GuildMarkPlace place;
  place.mark_y = line_y + (plate ? 0 : 2) + 4 - mark_height / 2;
  if (plate) {
    place.mark_x = x - (mark_width + 4 + text_width) / 2;
    place.text_x = place.mark_x + mark_width + 4;
  } else {
    place.text_x = x;
    place.mark_x = x - 4 - mark_width;
  }
  return place;
}

NpcPlateGeometry npc_plate_geometry(int x, int y, int owner_type, int npc_table_id,
                                    int text_width, bool highlighted, std::uint32_t ms) {
  NpcPlateGeometry g;
  const float w = static_cast<float>(std::max(text_width, 0));
  // With y 300 the top is 224, or 209 for types 92 and 93, whose plates sit 15 pixels higher. Halo
  // and icon heights follow from this value.
  g.top = y - (owner_type == 92 || owner_type == 93 ? 75 : 60) - 16;
  g.halo_x = static_cast<float>(x) - w / 2.0f - 8.0f;
  g.halo_y = static_cast<float>(g.top) - 4.8f;
  g.halo_width = w + 16.0f;
  g.halo_height = 25.6f;
  // The text box is 8 pixels wider than the text, so half of that sum keeps it centred on x.
  g.text_x = static_cast<float>(x) - (w + 8.0f) / 2.0f;
  g.text_box_width = static_cast<int>(w) + 8;
  g.text_colour = highlighted ? LabelColour{250, 246, 237, 255} : LabelColour{242, 232, 210, 255};
  g.icon_column = npc_plate_icon_column(owner_type, npc_table_id);
  g.icon_row = highlighted ? 1 : 0;
  g.icon_x = static_cast<float>(x - 26);
  // The sine moves the icon up and down by 1.2 pixels, one full cycle taking about 4.1 seconds of
  // ms.
  g.icon_y = static_cast<float>(g.top) - 47.65f +
             1.2f * static_cast<float>(std::sin(static_cast<double>(ms) / 650.0));
  return g;
}

bool npc_plate_needs_default_font(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) > 0xE2) return true;
  return false;
}
