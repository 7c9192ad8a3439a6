// Spell effects on the player, learning spells and skills, mastery changes,
// prophecy slates and timed boosts.
#include "client/world/notify/magic_notices.h"

#include <algorithm>
#include <array>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"
#include "client/world/notify/notice_posting.h"

namespace {

constexpr int kEffectSound = 2;
constexpr int kLearnSound = 23;
constexpr int kFailSound = 24;
constexpr std::size_t kSpellNameWidth = 30;
constexpr std::size_t kBoostTextWidth = 24;

void effect_sound(int id) { AudioManager::instance().play_sound(kEffectSound, id, 0, 0); }

// Which flag a spell effect sets on start and clears on end.
enum class EffectFlag { none, held, allegiance_hidden, illusion, flustered, poisoned };

// Ties one kind and variant to a flag and two texts. An effect that merely posts text needs no
// more than a row; a new flag also needs a case in on_spell_effect.
struct SpellEffectRow {
  std::int16_t kind;
  // -1 matches every variant.
  std::int16_t variant;
  EffectFlag flag;
  const char* start_text;  // null: nothing posted
  const char* end_text;
};

// The size is written by hand and has to match the rows: one row too many does not compile, and a
// size set too large adds zeroed rows that match kind 0, variant 0. Rows are tried from the top,
// so a -1 row placed above specific rows of the same kind would hide them.
constexpr std::array<SpellEffectRow, 19> kSpellEffects{{
    {11, 1, EffectFlag::none, "You are completely protected from arrows!", "Protection from arrows has vanished."},
    {11, 2, EffectFlag::none, "You are protected from magic!", "Protection from magic has vanished."},
    {11, 3, EffectFlag::none, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished."},
    {11, 4, EffectFlag::none, "Defense ratio increased by a magic shield!", "Defense shield effect has vanished."},
    {11, 5, EffectFlag::none, "You are completely protected from magic!", "Absolute Magic Protection has been vanished."},
    {12, 1, EffectFlag::held, "You were bounded by a Hold Person spell! Unable to move!", "Hold person magic effect has vanished."},
    {12, 2, EffectFlag::held, "You were bounded by a Paralysis spell! Unable to move!", "Paralysis magic effect has vanished."},
    {13, 1, EffectFlag::none, "You are now invisible, no one can see you!", "Invisibility magic effect has vanished."},
    {16, 1, EffectFlag::none, "No one understands you because of language confusion magic!", "Language confuse magic effect has vanished."},
    {16, 2, EffectFlag::allegiance_hidden, "Confusion magic casted, impossible to determine player allegience.", "Confusion magic has vanished."},
    {16, 3, EffectFlag::illusion, "Illusion magic casted, impossible to tell who is who!", "Illusion magic has vanished."},
    {16, 4, EffectFlag::flustered, "You are thrown into confusion, and you are flustered yourself.", "At last, you gather your senses."},
    {17, -1, EffectFlag::poisoned, "You were poisoned!", nullptr},
    {18, 1, EffectFlag::none, "Berserk Magic Casted!", "Berserk mode released."},
    {20, 1, EffectFlag::none, "Transformation magic effect, you have been transformed as a monster", "Transformation magic effect released."},
    {23, -1, EffectFlag::none, "You have been frozen! Your movement decreases to 50", "Freeze effect released."},
    {45, -1, EffectFlag::none, "Haste effect is on!", "Haste effect has vanished."},
    {47, -1, EffectFlag::none, nullptr, "Sniper mode released."},
    {48, -1, EffectFlag::none, nullptr, "Evocation of Force mode released."},
}};

// The first match wins. Kind 17 with variant 3 finds the poison row through its -1, while kind 11
// with variant 6 finds nothing and returns null, which makes the caller drop the message.
const SpellEffectRow* find_spell_effect(std::int16_t kind, std::int16_t variant) {
  for (const SpellEffectRow& row : kSpellEffects) {
    if (row.kind == kind && (row.variant == -1 || row.variant == variant)) return &row;
  }
  return nullptr;
}

// A spell index 0..99 from the server, or -1.
int checked_spell(int value) {
  return value >= 0 && value < static_cast<int>(kKnownSpellSlots) ? value : -1;
}

// A skill index 0..59 that has a definition, or -1.
int checked_skill(const CGame& game, int value) {
  // The range test has to come before the lookup, because the value indexes the table directly.
  // Callers dereference the entry without a test of their own and rely on the null check that
  // follows.
  if (value < 0 || value >= static_cast<int>(kSkillSlots)) return -1;
  return game.skill_table[static_cast<std::size_t>(value)] != nullptr ? value : -1;
}

// Handles both learning and forgetting; `learned` picks the stored flag and the wording, and the
// sound is the same for both. The name shown comes from the message, not from a local spell table.
void on_spell_learned(CGame& game, const NotifyReader& message, bool learned) {
  const int spell = checked_spell(message.u8(6));
  // Leaves before the line and the sound, so the player is never told of a change that was not
  // stored.
  if (spell < 0 || game.player == nullptr) return;
  game.player->spells_known[static_cast<std::size_t>(spell)] = learned ? 1 : 0;
  const std::string name = message.text(7, kSpellNameWidth);
  notify_post::line(game, learned ? "Magic(" + name + "): learned!" : "Spell unlearned: " + name);
  effect_sound(kLearnSound);
}

void on_spell_learn_failed(CGame& game, const NotifyReader& message) {
  const std::string name = message.text(8, kSpellNameWidth);
  // The name fills bytes 8 to 37 and this value follows it. Zero or less selects the text that
  // names the INT needed, read from 42; a positive value selects the general text.
  if (message.i32(38) <= 0) {
    notify_post::line(game, "Magic (" + name + "): You failed learning!");
    notify_post::line(game, "INT must be more than " + std::to_string(message.i32(42)) + " to learn.");
    return;
  }
  notify_post::line(game, "Magic (" + name + ") :You failed learning magic! Insufficient Gold or Int .");
}

// The message carries the new mastery, not the difference. The change is worked out against the
// level still held in the definition: 40 held and 43 received gives "+3%". An equal value posts no
// line and plays no sound, but the levels are still written.
void on_mastery_change(CGame& game, const NotifyReader& message) {
  const int skill = checked_skill(game, message.i16(6));
  if (skill < 0 || game.player == nullptr) return;
  CSkill& definition = *game.skill_table[static_cast<std::size_t>(skill)];
  const int mastery = message.i16(8);
  // Has to be read before the definition is overwritten at the end, or the difference would come
  // out as 0.
  const int old = definition.level;
  Screen_OnGame* screen = get_game_screen();
  // Clears the player's earlier floating texts, so quick successive changes do not pile up. This
  // also happens when the mastery turns out unchanged.
  if (screen != nullptr) screen->floating_texts().remove_all_of(game.player->object_id);
  const std::string& name = definition.name;
  std::string floating;
  if (mastery > old) {
    const std::string rise = std::to_string(mastery - old);
    notify_post::line(game, "Skill " + name + ": increased by " + rise + "%.");
    effect_sound(kLearnSound);
    floating = name + " +" + rise + "%";
  } else if (mastery < old) {
    const std::string fall = std::to_string(old - mastery);
    notify_post::line(game, "Skill " + name + ": decreased by " + fall + "%.");
    effect_sound(kFailSound);
    floating = name + " -" + fall + "%";
  }
  // An empty string here means the mastery did not change. Without a game screen the chat line and
  // sound have already gone out and just the floating text is skipped.
  if (!floating.empty() && screen != nullptr) {
    screen->floating_texts().add_status_text(0, floating, static_cast<std::uint32_t>(qm::shared::get_time_ms()),
                                             game.player->object_id, game.map_data.get());
  }
  // The level is kept twice, in the skill definition and in the player's byte table. Write both
  // together, since the next mastery change is measured against the definition.
  definition.level = mastery;
  game.player->skill_levels[static_cast<std::size_t>(skill)] = static_cast<std::uint8_t>(mastery);
}

// Takes the level from the message as an absolute value and stores it in both places, like a
// mastery change, but without comparing it to the old level.
void on_skill_learned(CGame& game, const NotifyReader& message) {
  const int skill = checked_skill(game, message.u8(6));
  if (skill < 0 || game.player == nullptr) return;
  const int level = message.u8(7);
  CSkill& definition = *game.skill_table[static_cast<std::size_t>(skill)];
  notify_post::line(game, "Skill(" + definition.name + "): You have learned a new ability! The ability level is " +
                 std::to_string(level) + "%.");
  definition.level = level;
  game.player->skill_levels[static_cast<std::size_t>(skill)] = static_cast<std::uint8_t>(level);
  effect_sound(kLearnSound);
}

void on_ability_attempt(CGame& game, const NotifyReader& message) {
  const int result = message.i16(6);
  if (result == 0) notify_post::line(game, "You failed the ability attempt.");
  if (result == 1) notify_post::line(game, "You succeeded in using the ability!");
  // The wait ends whatever the result was; a result other than 0 or 1 ends it without a line.
  game.magic_stats.ability_use_wait = 0;
}

void on_skill_in_use(const NotifyReader& message) {
  // The skill window keeps no pending click on this side: only the screen's
  // skill in use is taken.
  Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr) screen->skill_state = message.i16(6);
}

struct SlateRow {
  std::uint16_t sub_code;
  const char* text;
  // -1 leaves the slate-effect flag alone.
  int flag;
};

constexpr std::array<SlateRow, 7> kSlates{{
    {3009, "The ancient prophecy slate is completed.", -1},
    {3010, "The slates are broken with a sharp clink.", -1},
    {3032, "Zidorid doubles your vitality! Max HP x2 and faster recovery.", 1},
    {3033, "Your mana will be refilled by great Wizard.", 1},
    {3040, "You've got the wisdom. Now, the amount of experience, wich you get from enermy, is icreased.", 1},
    {3041, "The effect of the prophecy-slate is disappeared.", 0},
    {3053, "Berserk magic casted!", 1},
}};

// Returns whether the code belonged to a slate. The line is posted even without a game screen; the
// flag needs one.
bool on_slate(CGame& game, std::uint16_t sub_code) {
  for (const SlateRow& row : kSlates) {
    if (row.sub_code != sub_code) continue;
    notify_post::line(game, row.text);
    Screen_OnGame* screen = get_game_screen();
    // The -1 rows must not reach this store: 3009 leaves slate_active as it was, while 3041 sets
    // it to 0 and 3032 to 1.
    if (row.flag >= 0 && screen != nullptr) screen->slate_active = static_cast<std::uint8_t>(row.flag);
    return true;
  }
  return false;
}

}  // namespace

namespace magic_notices {

// Start and end share this path. The flag is set first, then the text posted, and the illusion is
// started last because it needs the object id from the message.
void on_spell_effect(CGame& game, bool start, const NotifyReader& message) {
  const SpellEffectRow* row = find_spell_effect(message.i16(6), message.i16(8));
  if (row == nullptr) return;
  const std::uint8_t on = start ? 1 : 0;
  CPlayer* player = game.player;
  switch (row->flag) {
    case EffectFlag::none:
      break;
    case EffectFlag::held:
      game.magic_stats.held = on;
      break;
    case EffectFlag::allegiance_hidden:
      game.magic_stats.allegiance_hidden = on;
      break;
    case EffectFlag::flustered:
      game.magic_stats.flustered = on;
      break;
    case EffectFlag::poisoned:
      if (player != nullptr) player->poisoned = on;
      break;
    // Only the end is handled here. illusion_active holds an object id rather than 1, so the start
    // is left to start_illusion below.
    case EffectFlag::illusion:
      if (!start) {
        if (Screen_OnGame* screen = get_game_screen()) screen->illusion_active = 0;
      }
      break;
  }
  const char* text = start ? row->start_text : row->end_text;
  if (text != nullptr) notify_post::line(game, text);
  if (start && row->flag == EffectFlag::illusion) game.start_illusion(message.i16(12));
}

// The two blocks adjoin: spell flags run from 6 to 105 and skill bytes start at 106. Both tables
// are replaced whole, so nothing learned earlier is merged in.
void replace_spell_skill_tables(CGame& game, const NotifyReader& message) {
  if (game.player == nullptr) return;
  CPlayer& player = *game.player;
  message.copy(6, player.spells_known.data(), player.spells_known.size());
  message.copy(106, player.skill_levels.data(), player.skill_levels.size());
  // Brings the definitions in line with the bytes just copied, so later mastery changes are
  // measured from the right level. Skills without a definition keep their byte in the player's
  // table.
  for (std::size_t i = 0; i < kSkillSlots; ++i) {
    if (game.skill_table[i] != nullptr) game.skill_table[i]->level = player.skill_levels[i];
  }
}

void on_timed_boost(CGame& game, const NotifyReader& message) {
  const std::uint8_t id = message.u8(6);
  // The remainder keeps any id inside the 8 slots. Ids 3 and 11 share slot 3, so the later message
  // replaces the earlier boost.
  TimedBoost& boost = game.magic_stats.boosts[id % kTimedBoostSlots];
  // Ending a boost clears just `active`; the other fields keep their old values and mean nothing
  // until the slot is started again.
  if (message.u8(7) == 0) {
    boost.active = 0;
    return;
  }
  boost.active = 1;
  boost.id = id;
  boost.value = message.i16(8);
  boost.kind = message.u8(10);
  // The message gives a remaining time in milliseconds, turned here into an end on the client
  // clock. The 32-bit sum may wrap, so compare it by difference.
  boost.end_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms()) + message.u32(12);
  const std::string text = message.text(16, kBoostTextWidth - 1);
  // The text is copied without a terminator. Zeroing first supplies one and removes the tail of a
  // longer text left in the slot; reading at most 23 characters keeps the last byte zero.
  boost.text.fill(0);
  std::copy(text.begin(), text.end(), boost.text.begin());
}

}  // namespace magic_notices

void CGame::start_illusion(std::int32_t object_id) {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr) return;
  // Set before the lookup, so the illusion counts as active even when the object cannot be found
  // on the map.
  screen->illusion_active = object_id;
  if (map_data == nullptr || player == nullptr) return;
  std::uint8_t type = 0;
  std::uint8_t direction = 0;
  // The lookup writes into locals, so a failed one leaves the look stored on the player untouched.
  std::array<std::uint8_t, kDrawingBlockSize> drawing{};
  std::array<std::uint8_t, kAppearanceRecordSize> appearance{};
  std::string name;
  // The lookup takes a 16-bit id. Without this test 65541 would be cut down to 5 and a different
  // object's look would be taken.
  if (object_id < 0 || object_id > 0xFFFF) return;
  if (!map_data->find_object(static_cast<std::uint16_t>(object_id), type, direction, drawing.data(),
                             appearance.data(), name)) {
    return;
  }
  screen->illusion_owner_type = type;
  player->illusion_drawing = drawing;
  player->illusion_appearance = appearance;
}

void notify_magic(CGame& game, std::uint16_t sub_code, const NotifyReader& message) {
  using namespace magic_notices;
  switch (sub_code) {
    case 2855: on_spell_effect(game, true, message); return;
    case 2856: on_spell_effect(game, false, message); return;
    case 2832: on_spell_learned(game, message, true); return;
    case 2943: on_spell_learned(game, message, false); return;
    case 2833: on_spell_learn_failed(game, message); return;
    case 3062:
    case 3068: replace_spell_skill_tables(game, message); return;
    case 2997:
      // The tables go first and the stat confirmation follows, as the confirmation is meant to run
      // on the updated tables.
      replace_spell_skill_tables(game, message);
      stat_notices::confirm_stat_change(game);
      return;
    case 2851: on_mastery_change(game, message); return;
    case 2834: on_skill_learned(game, message); return;
    case 2835:
      notify_post::line(game, "You failed to train skill.");
      effect_sound(kFailSound);
      return;
    case 2858: on_ability_attempt(game, message); return;
    case 2905: on_skill_in_use(message); return;
    case 2962: on_ability_ready(game); return;
    case 2963: on_ability_event(game, message); return;
    case 3184: on_timed_boost(game, message); return;
    // Remaining codes are tried as slates. The result is ignored, so an unknown code does nothing.
    default: on_slate(game, sub_code); return;
  }
}
