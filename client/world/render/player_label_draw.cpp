// The label above a player: the (possibly masked) name block, then the given
// name, guild with its mark, town, title and bounty lines.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/core/title_names.h"
#include "client/render/text/styled_text.h"
#include "client/windows/options/emoji_text.h"
#include "client/windows/titles/dialog_box_achievements.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/player/player_record.h"
#include "client/world/render/label_text.h"
#include "client/world/render/object_labels.h"
#include "client/world/screen/screen_on_game.h"

using qm::shared::render::RgbaColor;
using qm::shared::sprite::ISprite;
namespace sprite = qm::shared::sprite;

namespace {

// Draws a player's label in one of two styles, plate or classic, picked once per call and carried
// in PlayerLabelLayout. draw_player_label settles which name may be shown, fills the layout and
// writes the name block, and stops there when the chosen name shows no details. Otherwise it
// gathers guild, town, title and bounty, from the local player's own data or from the render state
// of anyone else, and player_label_lines turns them into placed lines. The guild line goes through
// draw_guild_line to get its mark; the rest go through draw_label_line.
constexpr int kGuildMarkSprite = 18500;

// What the two line writers share.
struct PlayerLabelLayout {
  // The centre of the label in plate style but its left edge in classic style, so it must be read
  // together with plate.
  int x = 0;
  bool plate = false;
  int name_y = 0;
  std::string name;
  int name_size = 14;
  // Set only in plate style for a name that shows details; level stays empty otherwise.
  bool has_level = false;
  std::string level;
  std::vector<NameBadge> badges;
};

// A name may carry inline emoji; the emoji writer centres, so the left edge
// is turned into a centre.
void draw_name_text(int left, int y, const std::string& text, RgbaColor colour, int size) {
  if (!qm::options::has_emoji(text)) {
    label_text::draw(left, y, text, colour, size);
    return;
  }
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.effect = 3;
  style.size = size;
  // At least 1 even if the text measures as nothing. With left 100 and width 60 the centre is 130
  // and the wrap width 124, which leaves 64 to spare so that a name is not broken at its own
  // measured width.
  const int width = std::max(label_text::width(text, size), 1);
  qm::options::draw_emoji_text_wrapped(text, left + width / 2, y, width + 64, size + 2, size,
                                       style);
}

// Plate: centred on the label's x at the given size; classic: left-aligned.
void draw_label_line(const PlayerLabelLayout& layout, int y, const std::string& text,
                     RgbaColor colour, int size) {
  if (layout.plate) {
    label_text::draw_centred(layout.x, y, text, colour, size);
  } else {
    label_text::draw(layout.x, y, text, colour, size);
  }
}

// Measures the whole row first, then draws it left to right, so the gaps of 4 and the size 11 must
// be the same in both halves or the row drifts off centre. With a name of 60, a level of 30 and
// one badge of 20, total is 60 + 34 + 24 = 118: the level starts at x - 59, the name at x - 25 and
// the badge at x + 39, ending at x + 59. Classic style draws only the name.
void draw_label_name_block(const PlayerLabelLayout& layout, RgbaColor colour) {
  if (!layout.plate) {
    draw_name_text(layout.x, layout.name_y, layout.name, colour, layout.name_size);
    return;
  }
  const int level_width = layout.has_level ? label_text::width(layout.level, 11) : 0;
  const int name_width = label_text::width(layout.name, layout.name_size);
  int total = name_width;
  if (layout.has_level) total += level_width + 4;
  for (const NameBadge& badge : layout.badges) total += 4 + label_text::width(badge.text, 11);
  int left = layout.x - total / 2;
  if (layout.has_level) {
    label_text::draw(left, layout.name_y + 2, layout.level, RgbaColor{90, 210, 90, 255}, 11);
    left += level_width + 4;
  }
  draw_name_text(left, layout.name_y, layout.name, colour, layout.name_size);
  left += name_width;
  for (const NameBadge& badge : layout.badges) {
    left += 4;
    label_text::draw(left, layout.name_y + 2, badge.text, label_text::rgba(badge.colour), 11);
    left += label_text::width(badge.text, 11);
  }
}

// One shape for the guild data of the local player and of others. It is filled from a braced list
// in field order, and rank, role and mark_kind are all ints, so swapping two of them would still
// compile.
struct GuildOf {
  std::string name;
  int rank = -1;
  int role = 0;
  // 0 is no mark, 255 a custom mark looked up by guild name, and other values a frame number
  // counted from 1.
  int mark_kind = 0;
};

// The guild line with its mark beside it; a custom mark not yet cached is
// asked for and left out this frame.
void draw_guild_line(CGame& game, const PlayerLabelLayout& layout, const LabelLine& line,
                     const GuildOf& guild) {
  const float scale = guild_mark_scale(layout.plate);
  int mark_width = 0;
  int mark_height = 0;
  ISprite* sheet = nullptr;
  GuildMarkCache& cache = GuildMarkCache::instance();
  if (guild.mark_kind == 255) {
    int w = 19;
    int h = 15;
    // On false both mark sizes stay 0, so the text is drawn without a mark and the lookup is tried
    // again on the next draw.
    if (cache.get_info(guild.name, w, h)) {
      mark_width = static_cast<int>(static_cast<float>(w) * scale);
      mark_height = static_cast<int>(static_cast<float>(h) * scale);
    } else {
      cache.request(guild.name, &game);
    }
  } else if (guild.mark_kind != 0) {
    sheet = game.sprites.get(kGuildMarkSprite);
    // Kinds count from 1 and frames from 0: kind 3 is frame 2 and needs a sheet of at least three
    // frames.
    if (sheet != nullptr && guild.mark_kind - 1 < sheet->frame_count()) {
      const auto rect = sheet->frame_rect(guild.mark_kind - 1);
      mark_width = static_cast<int>(static_cast<float>(rect.width) * scale);
      mark_height = static_cast<int>(static_cast<float>(rect.height) * scale);
    } else {
      sheet = nullptr;
    }
  }
  // The scaled sizes are cut down to whole numbers, so a very small mark can also end up as 0 and
  // count as none.
  const bool has_mark = mark_width > 0 && mark_height > 0;
  if (!has_mark) {
    draw_label_line(layout, line.y, line.text, label_text::rgba(line.colour), line.size);
    return;
  }
  const GuildMarkPlace place =
      guild_mark_place(layout.plate, layout.x, line.y, mark_width, mark_height,
                       label_text::width(line.text, line.size));
  // A mark exists at this point, so a null sheet can only mean the custom one from the cache.
  if (sheet != nullptr) {
    sprite::SpriteDrawParams params;
    params.scale = scale;
    sheet->draw(place.mark_x, place.mark_y, guild.mark_kind - 1, &params);
  } else {
    cache.draw(label_text::renderer_of(&game), guild.name, place.mark_x, place.mark_y, scale);
  }
  label_text::draw(place.text_x, line.y, line.text, label_text::rgba(line.colour), line.size);
}

}  // namespace

void Screen_OnGame::draw_player_label(int x, int y, const char* name,
                                      const CEntityRenderState& status, int object_id) {
  CGame* game = owner();
  if (game == nullptr) return;
  const CPlayer* player = game->player;
  const bool own = player != nullptr && object_id == player->object_id;
  const std::string given = name != nullptr ? bounded_name(name, 12) : std::string{};

  PlayerNameInput in;
  in.display_name = game->display_name_for(given);
  in.map_name = game->map_key;
  in.object_id = object_id;
  in.own_object_id = player != nullptr ? player->object_id : -1;
  in.side = status.side;
  in.illusion = illusion_active != 0;
  in.last_blood = game->last_blood_event != 0;
  in.team_vs_team = game->team_mode != 0;
  in.crusade = crusade_active != 0;
  const PlayerLabelName chosen = choose_player_name(in);

  const bool plate = label_text::effective_plate_style() == 1;
  // The party list holds character names as the server sent them; an
  // aliased member is found by either name.
  const bool party_member = party_status != 0 && (is_party_member(given) ||
                                                 is_party_member(in.display_name));

  PlayerLabelLayout layout;
  layout.x = x;
  layout.plate = plate;
  // Only the name block is moved up here; player_label_lines gets the plain y together with the
  // style.
  layout.name_y = plate ? y - 86 : y;
  layout.name_size = plate ? 13 : 14;
  layout.name = player_name_with_suffixes(chosen, party_member, plate, status.berserk != 0,
                                          status.frozen != 0);
  layout.badges = player_name_badges(plate, status.berserk != 0, status.frozen != 0);
  if (plate && chosen.shows_details()) {
    layout.has_level = true;
    layout.level = "Lv." + std::to_string(own ? player->level : status.level);
  }
  const bool hostile = status.side == 254 || status.side == 255;
  draw_label_name_block(layout,
                        label_text::rgba(player_name_colour(spectator_mode != 0, own, hostile,
                                                            chosen.mask)));

  // Comes after the name block, so a label without details, or one drawn while there is no local
  // player, still has its name.
  if (!chosen.shows_details() || player == nullptr) return;

  const auto& display = ConfigManager::get().display;
  GuildOf guild;
  if (own) {
    guild = {player->guild_name, player->guild_rank, player->guild_role,
             player->guild_mark_kind};
  } else {
    guild = {bounded_name(status.guild_name), status.guild_rank, status.guild_role,
             status.guild_mark_kind};
  }

  PlayerLinesInput lines_in;
  lines_in.plate = plate;
  lines_in.shown_name = chosen.text;
  lines_in.given_name = given;
  lines_in.show_real_name = display.plateShowRealName;
  lines_in.show_guild = display.plateShowGuild;
  lines_in.show_city = display.plateShowCity;
  lines_in.show_title = display.plateShowTitle;
  lines_in.show_wanted = display.plateShowWanted;
  lines_in.guild = guild.name;
  lines_in.guild_role = guild.role;
  lines_in.guild_rank = guild.rank;
  lines_in.champion_guild = game->weekly_guild_name;
  lines_in.champion_caption = game->weekly_title;
  const int own_town = player->town();
  lines_in.town = own ? own_town : status.town;
  lines_in.own_town = own_town;
  PlayerTitle title;
  if (own) {
    const TitleState& titles = game->titles;
    const int kind = titles.active_kind;
    // An active_kind outside the counters, such as a negative one, counts as 0 instead of indexing
    // past them.
    const int counter =
        kind >= 0 && kind < static_cast<int>(titles.counters.size())
            ? titles.counters[static_cast<std::size_t>(kind)]
            : 0;
    // The range test comes before the narrowing cast, which would turn 256 into kind 0.
    const int reached =
        kind >= 0 && kind <= 255
            ? qm::client::get_title_rank(static_cast<std::uint8_t>(kind), counter)
            : 0;
    // A rank left at 0 shows the highest one reached, as the titles tab does.
    const int shown = titles.active_level >= 1 ? titles.active_level : reached;
    title = player_title(kind, shown, true, reached, worn_achievement_id(), worn_achievement_title);
  } else {
    title = player_title(status.title_kind, status.title_rank, false, 0, 0, worn_achievement_title);
  }
  lines_in.title = title.name;
  lines_in.title_rank = title.rank;
  lines_in.title_argb = title.argb;
  lines_in.bounty = own ? player->wanted : status.bounty;

  for (const LabelLine& line : player_label_lines(lines_in, y)) {
    if (line.kind == LabelLine::kGuild) {
      draw_guild_line(*game, layout, line, guild);
    } else {
      draw_label_line(layout, line.y, line.text, label_text::rgba(line.colour), line.size);
    }
  }
}
