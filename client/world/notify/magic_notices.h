// Magic, skill, ability, slate and boost notices, and the statistics notices
// that follow them. Each handler takes the game and the bounded reader; an
// index from the server outside its table changes nothing.
#pragma once

#include <cstdint>

#include "client/world/notify/notify_families.h"

class CGame;

namespace magic_notices {

// Spell effect start (2855) and end (2856) by kind and variant.
void on_spell_effect(CGame& game, bool start, const NotifyReader& message);
// The spell flags (at 6) and skill mastery bytes (at 106) replace the
// player's tables; defined skills take their mastery too.
void replace_spell_skill_tables(CGame& game, const NotifyReader& message);
// Special ability ready (2962) and its events (2963).
void on_ability_ready(CGame& game);
void on_ability_event(CGame& game, const NotifyReader& message);
// The timed boost (3184).
void on_timed_boost(CGame& game, const NotifyReader& message);

}  // namespace magic_notices

namespace stat_notices {

// The stat change confirmation (2997) after its tables: pending points move
// into the stats and the majestic points.
void confirm_stat_change(CGame& game);

}  // namespace stat_notices
