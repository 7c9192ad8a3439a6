// What the labels above world objects say: the text choices of the monster,
// pet, NPC plate and player labels, kept apart from the drawing so they can be
// checked without a window. Every table lookup takes server-fed numbers and
// answers "none" outside its range.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "client/world/render/entity_render_state.h"

struct LabelColour {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const LabelColour& o) const {
    return r == o.r && g == o.g && b == o.b && a == o.a;
  }
};

// Text of a fixed name field that may lack its terminator: stops at the first
// zero byte or at the end of the field.
std::string bounded_name(const char* data, std::size_t capacity);
template <std::size_t N>
std::string bounded_name(const std::array<char, N>& field) {
  return bounded_name(field.data(), N);
}

// Both present and equal letter by letter after lower-casing.
bool equals_ignore_case(const char* a, const char* b);
// The alias of a character name when one is set and not empty, else the name.
std::string display_name_for(const std::unordered_map<std::string, std::string>& aliases,
                             const std::string& name);

// ---- object label

bool has_object_label(int owner_type);
// Crop kind 1..14; null otherwise.
const char* crop_name(int crop_kind);
// Trait byte 1..8; null otherwise.
const char* trait_name(int trait);
inline constexpr int kNoFamily = -1;
inline constexpr int kEmptyFamily = 9;
// The family shown for an owner type: 0..8, kEmptyFamily for an empty tag,
// kNoFamily for none. manifest_category < 0 means the manifest gives none.
int monster_family(int owner_type, int manifest_category);
// "(Slime)", "()" or "" for no tag; at most 23 characters.
std::string family_tag(int family);
bool is_kit(const CEntityRenderState& state);
// The name line of a monster, NPC, crop or kit, before the level.
std::string object_label_name(const CEntityRenderState& state, const std::string& npc_name);
// "Lv.N" or "" when no level is shown.
std::string object_level_text(int npc_table_id, bool peaceful, int level_byte);
LabelColour object_name_colour(int side);
// Column of the NPC plate icon sheet; -1 for none.
int npc_plate_icon_column(int owner_type, int npc_table_id);

// ---- pets

// The key equals the first five bytes of the object's name.
bool pet_key_matches(const std::array<char, 5>& key, const std::array<char, 12>& object_name);
// 0 "Peace", 2 "Aggro", anything else "Attack".
const char* pet_mode_word(int mode);
LabelColour pet_mode_colour(int mode);

// ---- NPC plates: one per object per frame

class NpcPlateFrameList {
 public:
  void begin_frame() { drawn_.clear(); }
  // True the first time an object asks in this frame.
  bool claim(std::uint16_t object_id) { return drawn_.insert(object_id).second; }

 private:
  std::unordered_set<std::uint16_t> drawn_;
};

// ---- player label

enum class NameMask : std::uint8_t {
  kNone,         // the display name
  kIllusion,     // "?????"
  kLastBlood,    // "#!%$&%"
  kTeam,         // "$%!#&?"
  kEnemy,        // "ENEMY"
  kCrusade,      // "Barbarian" or the object id
};

struct PlayerNameInput {
  std::string display_name;
  std::string map_name;
  int object_id = 0;
  int own_object_id = 0;
  int side = 0;
  bool illusion = false;
  bool last_blood = false;
  bool team_vs_team = false;
  bool crusade = false;
};

struct PlayerLabelName {
  std::string text;
  NameMask mask = NameMask::kNone;
  // The lines under the name (guild, town, title, bounty) are drawn.
  bool shows_details() const { return mask == NameMask::kNone; }
  bool may_show_party() const { return mask != NameMask::kTeam && mask != NameMask::kEnemy; }
};

PlayerLabelName choose_player_name(const PlayerNameInput& in);
LabelColour player_name_colour(bool observer, bool is_self, bool hostile, NameMask mask);
// " - Leader" ... " - Member", " - Raidmaster Capt" ...; "" outside ranks 0..3.
std::string guild_rank_suffix(int role_flags, int rank);
// town: 0 none, 1 Vuzariv, 2 Zazuvi.
std::string town_line(int town, bool plate);
LabelColour town_colour(int town, int own_town);
std::string wanted_text(int bounty);

// ---- titles

// Kinds 50..55 and 62 name a profession; the others up to 76 a kill title.
bool is_profession_title_kind(int kind);
struct PlayerTitle {
  std::string name;  // empty: no title line
  int rank = 0;
  std::uint32_t argb = 0;  // 0: the plate's own title colour
};
// Finds a worn achievement's name and colour by its id; false when unknown.
using AchievementTitleLookup = bool (*)(std::uint16_t id, std::string& name, std::uint32_t& argb);
// The achievement a negative title kind names: the player's own worn one
// (worn_id), or for another player ((-kind - 2) << 8) | the rank's low byte
// when the kind is below -1. 0 for none.
std::uint16_t achievement_title_id(int kind, int rank, bool own, std::uint16_t worn_id);
// The title line of title kind 0..76 at a rank. For the player's own title
// (own) a profession rank is held to the rank its counter reached
// (counter_rank) and a rank below 1 shows nothing. Negative kinds are
// achievement titles, resolved through `lookup` when one is given.
PlayerTitle player_title(int kind, int rank, bool own, int counter_rank, std::uint16_t worn_id = 0,
                         AchievementTitleLookup lookup = nullptr);

// ---- object label layout

// The given anchor, else the sprite top the object drawing published, else
// 60 pixels above y.
int label_anchor(int given_anchor, int sprite_top, int y);

struct ObjectLabelLayout {
  bool plate = false;  // centred lines above the head
  int anchor = 0;
  int name_y = 0;
  int family_y = 0;
  int bar_y = 0;
};
// style: the effective name plate style (0 classic, 1 plate).
ObjectLabelLayout object_label_layout(int style, bool peaceful, int y, int given_anchor,
                                      int sprite_top);

// Classic names carry the level in brackets behind them.
std::string classic_label_name(const std::string& name, const std::string& level_text);

// The plate style's level and name side by side, centred on x, 4 pixels apart.
struct PlateNameRow {
  int level_x = 0;
  int name_x = 0;
};
PlateNameRow plate_name_row(int x, int level_width, int name_width);

struct HealthBarInput {
  int owner_type = 0;
  int side = 0;
  int health = -1;  // the health table's value, -1 when it has no entry
  bool kit = false;
  bool peaceful = false;
  bool boss = false;
  bool show_bar = true;
  bool family_drawn = false;
};
struct LabelHealthBar {
  bool shown = false;
  int x = 0, y = 0, width = 0, height = 0, fill_width = 0;
  LabelColour background, fill;
};
LabelHealthBar object_health_bar(const HealthBarInput& in, const ObjectLabelLayout& layout, int x,
                                 int y);

struct LabelPoint {
  int x = 0, y = 0;
  bool centred = false;
};
LabelPoint trait_position(const ObjectLabelLayout& layout, int x, int y, bool family_drawn);

// ---- player label lines

// Classic names carry the statuses as words; the plate style shows badges.
struct NameBadge {
  std::string text;
  LabelColour colour;
};
std::string player_name_with_suffixes(const PlayerLabelName& name, bool party_member, bool plate,
                                      bool berserk, bool frozen);
std::vector<NameBadge> player_name_badges(bool plate, bool berserk, bool frozen);

struct PlayerLinesInput {
  bool plate = false;
  std::string shown_name;
  std::string given_name;
  bool show_real_name = true, show_guild = true, show_city = true, show_title = true,
       show_wanted = true;
  std::string guild;
  int guild_role = 0;
  int guild_rank = -1;
  std::string champion_guild;  // the champion-guild record
  std::string champion_caption;
  int town = 0;
  int own_town = 0;
  std::string title;  // the resolved title name, empty for none
  int title_rank = 0;
  std::uint32_t title_argb = 0;  // 0: the usual title colour
  int bounty = 0;
};
struct LabelLine {
  enum Kind : std::uint8_t { kGivenName, kGuild, kChampion, kTown, kTitle, kWanted };
  Kind kind = kGivenName;
  std::string text;
  LabelColour colour;
  int y = 0;
  int size = 0;  // 0: the font's default
  bool centred = false;
};
// The lines under a player's name, for a label anchored at y.
std::vector<LabelLine> player_label_lines(const PlayerLinesInput& in, int y);

// Where a guild mark and its line's text go; mark sizes are already scaled.
struct GuildMarkPlace {
  int mark_x = 0, mark_y = 0;
  int text_x = 0;
};
float guild_mark_scale(bool plate);
GuildMarkPlace guild_mark_place(bool plate, int x, int line_y, int mark_width, int mark_height,
                                int text_width);

// ---- NPC plate geometry

struct NpcPlateGeometry {
  int top = 0;
  float halo_x = 0, halo_y = 0, halo_width = 0, halo_height = 0;
  float text_x = 0;  // drawn again one pixel to the right
  int text_box_width = 0;
  LabelColour text_colour;
  int icon_column = -1;  // -1: no icon
  int icon_row = 0;      // 1 when highlighted
  float icon_x = 0, icon_y = 0;
};
// text_width: the upper-cased name's width at size 12; ms: the bob clock.
NpcPlateGeometry npc_plate_geometry(int x, int y, int owner_type, int npc_table_id,
                                    int text_width, bool highlighted, std::uint32_t ms);
// The plate font lacks the glyphs of bytes above 0xE2.
bool npc_plate_needs_default_font(const std::string& text);
