/*
 * Applies decoded server messages to the client: tile marks, the cape cache, voice notes, three
 * list stores, light, spell cooldowns and selling rates. In most handlers a reader from
 * dispatcher_payloads turns the bytes into a plain struct, and the handler then checks that the
 * map, player or screen it needs is there. A voice note takes two routes, one for notes from
 * others and one for the server's answer to the player's own. The lists build up over several
 * messages until one asks for a restart.
 */
#include "client/world/notify/dispatcher_handlers.h"

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/effects/weather/light_focus.h"
#include "client/media/voice_notes.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/items/custom_cape_cache.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/spells/spell_cooldowns.h"
#include "client/world/tooltip/item_tooltip_values.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

namespace payloads = dispatcher_payloads;

namespace {

constexpr std::uint8_t kNoticeColour = 10;
constexpr std::int32_t kGuildChannel = 1;
constexpr std::int32_t kPartyChannel = 4;

// The map's tile grid, or null while no map is loaded.
CMapData* loaded_map(CGame& game) {
  CMapData* map = game.map_data.get();
  // A map with a side below 1 counts as not loaded, so callers can use both sizes as bounds.
  if (map == nullptr || map->map_size_x < 1 || map->map_size_y < 1) return nullptr;
  return map;
}

// The event list's speaker line of a voice note: a control byte, then the name.
void post_voice_speaker(CGame& game, const std::string& name, std::uint8_t colour) {
  // The control byte stays in a literal of its own: a hex escape takes in all hex digits that
  // follow, so a name starting with "a" written into the same literal would turn it into another
  // byte.
  const std::string line = "\x02" + name + ":";
  game.add_event_message(line.c_str(), colour, true);
}

}  // namespace

void notify_rare_item_found(CGame& game, const NotifyReader& message) {
  const payloads::RareItemNotice notice = payloads::read_rare_item(message);
  const std::string item_name =
      ItemTextBuilder::instance().item_name_by_id(static_cast<std::int16_t>(notice.item_id)).text;
  // An exact comparison, case included. Without a player record the finder's name is shown as
  // sent.
  const bool is_player = game.player != nullptr && notice.finder == game.player->name;
  const std::string line =
      payloads::rare_item_line(is_player ? "You" : notice.finder, item_name, notice.source);
  game.add_event_message(line.c_str(), payloads::rare_item_colour(notice.rarity), true);
}

void notify_walk_marks(CGame& game, const NotifyReader& message) {
  CMapData* map = loaded_map(game);
  if (map == nullptr) return;
  // Only the tiles named in the message change; the others keep their mark.
  for (const payloads::TileMark& mark : payloads::read_walk_marks(message)) {
    if (!payloads::tile_mark_accepted(mark, map->map_size_x, map->map_size_y)) continue;
    // The sense is turned round: the message says blocked, the tile stores 1 for walkable and 0
    // for blocked.
    if (MapTile* tile = map->tile_at(mark.x, mark.y)) tile->walk_mark = mark.blocked ? 0 : 1;
  }
}

void notify_occupied_marks(CGame& game, const NotifyReader& message) {
  CMapData* map = loaded_map(game);
  if (map == nullptr) return;
  const payloads::OccupiedMarks marks = payloads::read_occupied_marks(message);
  // The wipe has to come before the new marks, or it would erase them. Without a reset the marks
  // add to those already set, and since the loop below only writes 1, a tile is freed only by a
  // message with a reset.
  if (marks.reset) {
    for (int x = 0; x < map->map_size_x; ++x) {
      for (int y = 0; y < map->map_size_y; ++y) {
        if (MapTile* tile = map->tile_at(x, y)) tile->occupied_mark = 0;
      }
    }
  }
  for (const payloads::TileMark& mark : marks.tiles) {
    if (!payloads::tile_mark_accepted(mark, map->map_size_x, map->map_size_y)) continue;
    if (MapTile* tile = map->tile_at(mark.x, mark.y)) tile->occupied_mark = 1;
  }
}

void notify_custom_cape(const NotifyReader& message) {
  payloads::CapeImage image;
  // An image that cannot be read leaves the cache untouched.
  if (!payloads::read_cape_image(message, image)) return;
  // The pixels belong to the local image and are gone when this function returns.
  custom_cape_cache::store(image.owner_key, image.pixels.data(), image.width, image.height,
                           image.picture, image.alpha, image.pixels.size());
}

void notify_voice_note(CGame& game, const NotifyReader& message) {
  payloads::VoiceNoteArrival note;
  if (!payloads::read_voice_note(message, note)) return;
  VoiceNotes& notes = VoiceNotes::instance();
  // A claimed length past what a note can hold would lock playback for it.
  const auto frames = static_cast<std::uint16_t>(VoiceNotes::clamp_frames(note.frames));
  // The sound data is moved out here, so only the other fields of the note may be used below. The
  // clamped length goes both to the clip and into the seconds shown, which keeps the two in step.
  const std::int32_t clip = notes.add_received(std::move(note.data), frames, note.sender);
  const std::string line = std::string("[") + (note.guild ? "Guild" : "Party") + "] " +
                           note.sender + " sent a voice note (" +
                           std::to_string(payloads::voice_note_seconds(frames)) +
                           "s) - click to play";
  // The clip number ties the chat line to the recording that a click on it plays.
  ChatManager::instance().add_voice_line(line, note.guild ? kGuildChannel : kPartyChannel, clip, note.guild, false);
  post_voice_speaker(game, note.sender, note.guild ? 1 : 4);
}

void notify_voice_note_result(CGame& game, const NotifyReader& message) {
  const payloads::VoiceNoteResult result = payloads::read_voice_note_result(message);
  VoiceNotes& notes = VoiceNotes::instance();
  // A null text means the server accepted the note. On a refusal the player's own recording is
  // dropped and no chat line is made.
  if (const char* refusal = payloads::voice_note_refusal(result.result)) {
    game.add_event_message(refusal, kNoticeColour, true);
    notes.drop_own();
    return;
  }
  const std::string name = game.player != nullptr ? game.player->name : std::string();
  // Without a recording there is no clip to play, so no line offers one.
  const std::int32_t clip = notes.store_own(name);
  // Zero stands for no recording.
  if (clip != 0) {
    std::string line = name;
    line.append(" sent a voice note - click to play");
    ChatManager::instance().add_voice_line(line, result.guild ? kGuildChannel : kPartyChannel, clip, result.guild,
                                           false);
    post_voice_speaker(game, name, 4);
  }
  // Independent of the clip: the player learns that nobody is online even when there was no
  // recording to list.
  if (!result.anyone_online) {
    std::string line = "Nobody from your ";
    line.append(result.guild ? "guild" : "party").append(" is online right now.");
    game.add_event_message(line.c_str(), kNoticeColour, true);
  }
}

// The three lists work alike. The reader has to run first because it sets restart; the store is
// then cleared if asked, and the entries are appended. A restarting part of 3 entries followed by
// a plain part of 2 therefore appends 5 in a row, while clearing after the append would lose the
// new part.
void notify_store_list(std::uint16_t sub_code, const NotifyReader& message) {
  bool restart = false;
  switch (sub_code) {
    case 3172: {
      auto entries = payloads::read_alchemy_recipes(message, restart);
      auto& store = alchemy_recipe_store();
      if (restart) store.clear();
      for (auto& e : entries) store.append(std::move(e));
      return;
    }
    case 3173: {
      auto entries = payloads::read_teleport_destinations(message, restart);
      auto& store = teleport_destination_store();
      if (restart) store.clear();
      for (auto& e : entries) store.append(std::move(e));
      return;
    }
    case 3174: {
      auto entries = payloads::read_scheduled_events(message, restart);
      auto& store = scheduled_event_store();
      if (restart) store.clear();
      for (auto& e : entries) store.append(std::move(e));
      return;
    }
    // Any other sub-code leaves all three stores alone.
    default: return;
  }
}

void notify_light_and_hit(CGame& game, const NotifyReader& message) {
  const payloads::LightMessage light = payloads::read_light(message);
  // A message without light ends here, and its amount is not looked at either.
  if (!light.has_light) return;
  set_light_focus(light.mode, light.x, light.y, light.radius, light.fall_width,
                  static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  // The light is already set by now, so it takes effect even if no damage text can be shown. An
  // amount of zero is light alone.
  if (light.amount == 0 || game.player == nullptr || game.map_data == nullptr) return;
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  // The number floats over the player's own character, found by its object id.
  screen->floating_texts().show_damage(light.amount, false, game.now_ms, game.player->object_id,
                                       game.map_data.get(), 0, 0, 0, false, false, false);
}

void notify_spell_cooldown(CGame& game, const NotifyReader& message) {
  constexpr std::size_t kFieldsAt = 6;
  constexpr std::size_t kFieldsBytes = 6;
  // Three 16-bit fields at 6, 8 and 10 make the message at least 12 bytes long. A shorter one is
  // dropped whole, so no cooldown is set from missing fields.
  if (!message.has(kFieldsAt, kFieldsBytes)) {
    qm::logger::write(1, qm::logger::error, "[notify] enfriamiento de hechizo demasiado corto: se ignora");
    return;
  }
  // The current game time is passed along as the moment the cooldown is set.
  spell_cooldowns().set(message.u16(6), message.u16(8), message.u16(10), game.game_time_ms);
}

void notify_sell_factors(const NotifyReader& message) {
  float ratio = 0.0f;
  float cap = 0.0f;
  // The rates change only together and only after a successful read; otherwise the earlier ones
  // stay and the zeros above are never used.
  if (payloads::read_sell_factors(message, ratio, cap)) set_sell_price_rates(ratio, cap);
}
