/*
 * Turns casts into entries of the shared instance list and looks after them until they end. Cast
 * messages arrive through the installed hooks, own casts through start_local_preview, and both
 * reach start, which marks an entry pending while its sprites load. Once per frame update preloads
 * sprites, clears the list on a map change, releases a held travel line, wakes pending entries,
 * removes finished ones and raises the camera shake. The playback state ties these together: the
 * stamp and tile of the last own preview decide whether an echo is swallowed and a travel line is
 * held.
 */
#include "client/effects/sprite_fx/spell_hd_playback.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/world_event_handlers.h"

namespace spell_hd {

namespace {

constexpr std::int32_t kPreviewSpell = 12;
constexpr std::int32_t kRepeatMs = 1000;       // a second own cast this soon is the same one
constexpr std::int32_t kEchoMs = 10000;        // the server's echo of an own preview
constexpr std::int32_t kHoldLineMs = 1300;     // a travel line waits this long after the preview
constexpr std::uint32_t kRecentCastMs = 60000;
constexpr std::int32_t kPendingMs = 1500;      // longest wait for sprites
// Compared with >, so a retry comes 2000 ms after the last attempt at the earliest.
constexpr std::int32_t kPreloadRetryMs = 1999;
constexpr std::int32_t kPreloadAll = -2;
constexpr float kShakeTiles = 12.0f;
constexpr float kLeastShake = 0.05f;

// The game the cast hooks call; it outlives the process statics' resets.
const CGame* g_hooked_game = nullptr;

// Wraps like the 32-bit stamps do, so a stamp just before the wrap still
// reads as recent.
std::int32_t since(std::int32_t now, std::int32_t then) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(then));
}

// As unsigned, a negative spell becomes a huge number, so the one comparison rejects both ends.
bool in_table(std::int32_t spell) { return static_cast<std::uint32_t>(spell) < static_cast<std::uint32_t>(kSpellCount); }

// The range check has to come first, since it guards the index into the definitions.
bool usable(std::int32_t spell) { return in_table(spell) && definitions()[static_cast<std::size_t>(spell)].loaded; }

bool hd_on() { return ConfigManager::get().display.spellsHd; }

bool knows(const CPlayer& player, std::int32_t spell) {
  return spell >= 0 && static_cast<std::size_t>(spell) < player.spells_known.size() &&
         player.spells_known[static_cast<std::size_t>(spell)] > 0;
}

bool on_preview_tile(const CGame& game) {
  const playback_state& s = playback();
  return game.player != nullptr && game.player->x == s.preview_x && game.player->y == s.preview_y;
}

std::int32_t living_object_at(const CGame& game, std::int32_t x, std::int32_t y) {
  if (game.map_data == nullptr) return 0;
  const MapCell* cell = game.map_data->cell_at(x, y);
  return cell != nullptr ? cell->object_id : 0;
}

// A definition read with a frame time of zero or less has no frames to play:
// its effect counts as over rather than dividing by it.
std::int64_t frame_index(const spell_def& record, std::int32_t elapsed) {
  // The negated comparison also catches NaN. The maximum lies past the end of the shake list and
  // the frame count it is compared with, so the effect ends and shakes nothing.
  if (!(record.fms > 0.0f) || !std::isfinite(record.fms)) return std::numeric_limits<std::int64_t>::max();
  // A negative elapsed time counts as 0. With an fms of 40, 100 ms gives floor(2.5), frame 2.
  const double frames = std::floor(static_cast<double>(std::max(0, elapsed)) / record.fms);
  return static_cast<std::int64_t>(frames);
}

void remove_own() {
  std::erase_if(instances(), [](const instance& i) { return i.own; });
}

// Needs a player, which update checks. With a memory tier of 0 only known spells are preloaded,
// above that every usable one. preload_done is set only once a spell below 100 was asked for, so
// update keeps retrying while no definition is loaded or no spell is known.
void preload_known(CGame& game) {
  playback_state& s = playback();
  const std::int32_t tier = map3d::gpu_memory_tier();
  const CPlayer& player = *game.player;
  const SpriteTable& sprites = game.effect_sprites;
  if (usable(kPreviewSpell) && knows(player, kPreviewSpell)) preload(sprites, kPreviewSpell);
  for (std::int32_t i = 0; i < 100; ++i) {
    if (usable(i) && (tier > 0 || knows(player, i))) {
      preload(sprites, i);
      s.preload_done = true;
    }
  }
  // The burning tiles' looping variants of spells 40 and 41.
  if (usable(100) && (tier > 0 || knows(player, 40))) preload(sprites, 100);
  if (usable(101) && (tier > 0 || knows(player, 41))) preload(sprites, 101);
}

// Sends a held travel line once its wait is over; drops it when the player
// has left the preview tile.
void settle_held_line(CGame& game, std::int32_t now, bool moved) {
  playback_state& s = playback();
  if (s.held_line.empty()) return;
  // Without an own preview on record there is nothing to wait for, and the line goes out at once.
  if (!moved && s.preview_ever && since(now, s.preview_start) < kHoldLineMs) return;
  // The line leaves the state before it is sent, because an empty held_line is what marks that
  // nothing is waiting.
  std::string line = std::move(s.held_line);
  s.held_line.clear();
  if (!moved) {
    // Once the jump is requested the echo is no longer expected, so the next cast message for the
    // preview spell starts an effect of its own.
    s.awaiting_echo = false;
    game.submit_chat_line(line.c_str());
  }
}

// Takes the strongest shake among the playing effects, not their sum, and weakens each by its
// distance from the player.
void raise_shake(CGame& game, std::int32_t now) {
  const ConfigManager& config = ConfigManager::get();
  if (game.player == nullptr || !config.display.screenShake || config.display.reducedMotion) return;
  const std::int32_t px = game.player->x;
  const std::int32_t py = game.player->y;
  float strongest = 0.0f;
  for (const instance& i : instances()) {
    if (i.pending || !in_table(i.spell)) continue;
    const spell_def& record = definitions()[static_cast<std::size_t>(i.spell)];
    if (record.shake.empty()) continue;
    const std::int64_t frame = frame_index(record, since(now, i.start));
    if (frame >= static_cast<std::int64_t>(record.shake.size())) continue;
    const float s = record.shake[static_cast<std::size_t>(frame)];
    if (!(s > 0.0f)) continue;
    // The larger of the two axis distances counts. A target 3 tiles across and 6 down is 6 away,
    // the factor is 1 - 6 / 12 = 0.5, and a shake of 0.8 arrives as 0.4.
    const int tiles = std::max(std::abs(i.target_x - px), std::abs(i.target_y - py));
    const float factor = std::clamp(1.0f - static_cast<float>(tiles) / kShakeTiles, 0.0f, 1.0f);
    strongest = std::max(strongest, s * factor);
  }
  // Only ever raises the kick, so a stronger one already under way is kept.
  if (strongest > kLeastShake && strongest > game.camera.kick) game.camera.kick = strongest;
}

}  // namespace

// The object ids are those standing on the two tiles at this moment, 0 where there is none. The
// start stamp first measures the wait for sprites; update stamps a pending entry anew when they
// are ready.
instance& start(CGame& game, std::int32_t spell, std::int32_t caster_x, std::int32_t caster_y,
                std::int32_t target_x, std::int32_t target_y) {
  instance made;
  made.spell = spell;
  made.caster_x = caster_x;
  made.caster_y = caster_y;
  made.target_x = target_x;
  made.target_y = target_y;
  made.start = now_ms();
  made.target_id = living_object_at(game, target_x, target_y);
  made.caster_id = living_object_at(game, caster_x, caster_y);
  if (!sprites_ready(game.effect_sprites, spell)) {
    preload(game.effect_sprites, spell);
    made.pending = true;
  }
  instances().push_back(made);
  return instances().back();
}

// A message spell of 0 to 99 wins over the type. Otherwise types 100 to 199 map to type - 100
// apart from the listed exceptions: 145 gives 45, but 187 gives 78 and 132 gives none.
std::int32_t spell_for_effect(std::int32_t type, std::int32_t spell) {
  if (static_cast<std::uint32_t>(spell) < 100u) return spell;
  switch (type) {
    case 132:
    case 133:
    case 150:
    case 165:
      return -1;
    case 187:
      return 78;
    case 222:
      return 75;
    case 223:
      return 87;
    default:
      return type >= 100 && type <= 199 ? type - 100 : -1;
  }
}

bool on_cast_effect(CGame& game, std::int32_t spell, std::int32_t caster_x, std::int32_t caster_y,
                    std::int32_t target_x, std::int32_t target_y) {
  // False leaves the cast to the ordinary effect.
  if (!usable(spell) || !hd_on()) return false;
  playback_state& s = playback();
  const std::int32_t now = now_ms();
  if (spell == kPreviewSpell && s.awaiting_echo) {
    // One preview swallows one message at most. The flag falls even when the message comes after
    // the 10 seconds, and such a late one starts a normal effect.
    s.awaiting_echo = false;
    if (s.preview_ever && since(now, s.preview_start) < kEchoMs) return true;
  }
  if (spell == 40 || spell == 41) {
    // Casts older than 60 seconds are dropped whenever a new one is recorded, which keeps the list
    // from growing without end.
    std::erase_if(s.recent_casts, [now](const recent_cast& c) {
      return static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(c.time) > kRecentCastMs;
    });
    s.recent_casts.push_back({spell, target_x, target_y, now});
    const std::int32_t variant = spell == 40 ? 100 : 101;
    if (usable(variant) && !sprites_ready(game.effect_sprites, variant)) preload(game.effect_sprites, variant);
  }
  start(game, spell, caster_x, caster_y, target_x, target_y);
  return true;
}

void start_local_preview(CGame& game, std::int32_t spell, std::int32_t x, std::int32_t y) {
  if (spell != kPreviewSpell || x <= 0 || y <= 0 || !usable(kPreviewSpell) || !hd_on()) return;
  playback_state& s = playback();
  const std::int32_t now = now_ms();
  bool own = false;
  if (game.player != nullptr && game.player->x == x && game.player->y == y) {
    // Returning here leaves the first preview's stamp alone, so repeated calls cannot stretch the
    // hold or echo times.
    if (s.preview_ever && since(now, s.preview_start) < kRepeatMs) return;
    s.held_line.clear();
    s.preview_start = now;
    // At most one own effect plays at a time. The removal has to come before start appends the new
    // one, or it would take that one too.
    remove_own();
    s.preview_ever = true;
    s.preview_x = x;
    s.preview_y = y;
    s.awaiting_echo = true;
    own = true;
  } else {
    // For another tile the repeat check reads the list itself, as the preview stamp covers only
    // the player's own tile.
    for (const instance& i : instances()) {
      if (i.spell == kPreviewSpell && i.caster_x == x && i.caster_y == y && !i.own &&
          since(now, i.start) < kRepeatMs) {
        return;
      }
    }
  }
  // The reference from start is used at once, before anything can change the list and invalidate
  // it.
  start(game, kPreviewSpell, x, y, x, y).own = own;
}

// A second line within the wait replaces the first. With a preview at 5000, a line given at 5400
// stays held until the first update at 6300 or later.
void submit_travel_line(CGame& game, const char* line) {
  if (line == nullptr || line[0] == '\0') return;
  playback_state& s = playback();
  if (on_preview_tile(game) && s.preview_ever && since(now_ms(), s.preview_start) < kHoldLineMs) {
    s.held_line = line;
    return;
  }
  game.submit_chat_line(line);
}

int show_around_player(CGame& game, int which) {
  if (game.player == nullptr) return 0;
  const std::int32_t now = now_ms();
  const std::int32_t px = game.player->x;
  const std::int32_t py = game.player->y;
  int count = 0;
  for (std::int32_t i = 0; i < 100; ++i) {
    if (!usable(i) || (which >= 0 && i != which)) continue;
    // When showing, a spell without ready sprites is only preloaded and not counted, so a later
    // call can show it.
    if (which == kPreloadAll || !sprites_ready(game.effect_sprites, i)) {
      preload(game.effect_sprites, i);
      if (which == kPreloadAll) ++count;
      continue;
    }
    instance shown;
    shown.spell = i;
    shown.caster_x = px + 3;
    shown.caster_y = py + 5;
    shown.target_x = px;
    shown.target_y = py;
    shown.start = now;
    shown.target_id = game.player->object_id;
    instances().push_back(shown);
    ++count;
  }
  return count;
}

// A pending entry is judged by its waiting time, a playing one by its frame. With an fms of 50 and
// an n of 10, the entry goes at 500 ms, when the index reaches 10.
int expire(std::int32_t now) {
  const std::size_t before = instances().size();
  std::erase_if(instances(), [now](const instance& i) {
    if (i.pending) return since(now, i.start) > kPendingMs;
    if (!in_table(i.spell)) return true;
    const spell_def& record = definitions()[static_cast<std::size_t>(i.spell)];
    return frame_index(record, since(now, i.start)) >= record.n;
  });
  return static_cast<int>(before - instances().size());
}

void update(CGame& game, std::int32_t now) {
  playback_state& s = playback();
  if (!s.preload_done && game.player != nullptr && since(now, s.preload_last) > kPreloadRetryMs) {
    s.preload_last = now;
    preload_known(game);
  }
  if (game.map_key != s.current_map) {
    s.current_map = game.map_key;
    instances().clear();
  }
  const bool moved = !on_preview_tile(game);
  settle_held_line(game, now, moved);
  if (moved) remove_own();
  if (instances().empty()) return;
  // Waking comes before expire, so an entry whose sprites are ready in this frame plays from its
  // first frame even if its wait has just run out.
  for (instance& i : instances()) {
    if (i.pending && sprites_ready(game.effect_sprites, i.spell)) {
      i.pending = false;
      i.start = now;
    }
  }
  expire(now);
  raise_shake(game, now);
}

void install_cast_hooks(CGame& game) {
  g_hooked_game = &game;
  world_events::WorldEventHooks& hooks = world_events::hooks();
  hooks.hd_effect_kind = [](int kind, int variant) { return spell_for_effect(kind, variant); };
  // The hook holds a reference to the game, so release_cast_hooks has to run before the game is
  // destroyed.
  hooks.hd_effect_cast = [&game](int spell, int x, int y, int tx, int ty) {
    return on_cast_effect(game, spell, x, y, tx, ty);
  };
  // The handler sets the flag around the ordinary effect and then puts the
  // former value back, so this sets or clears it and hands back the former.
  hooks.swap_effect_suppression = [](bool on) {
    std::uint8_t former = 0;
    exchange_effect_flag(former, 0);
    restore_effect_flag(on ? 1 : 0);
    return former != 0;
  };
}

void release_cast_hooks(const CGame& game) {
  // When another game has installed its hooks since, releasing the older one must leave them in
  // place.
  if (g_hooked_game != &game) return;
  g_hooked_game = nullptr;
  world_events::WorldEventHooks& hooks = world_events::hooks();
  hooks.hd_effect_kind = nullptr;
  hooks.hd_effect_cast = nullptr;
  hooks.swap_effect_suppression = nullptr;
}

}  // namespace spell_hd
