// The timed hit flashes that redraw a struck object in one flat colour, the
// clock they are stamped with, and the high-definition spell list that may
// add one more flash. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "client/assets/sprite_draw_params.h"

namespace qm::client::hit_flash {

inline constexpr int kListCount = 3;

// Milliseconds since the first use in the process (latched then).
std::uint32_t clock_ms();

// Starts a flash of list 0..2 on an object at `start_ms` of clock_ms().
// Other list numbers are ignored.
void add(int list, std::uint16_t object_id, std::uint32_t start_ms);
bool any(int list);
// The strongest of the object's entries at `t`; 0 when none is running.
// List 0 answers 0: the melee hit flash is melee_hit_fx::hit_flash. List 1:
// 0.6 * (1 - age/260) below 260 ms; list 2 answers 0 until its envelope is given.
float intensity(int list, std::uint16_t object_id, std::uint32_t t);
// The record one flash of `intensity` is drawn with.
qm::shared::sprite::SpriteDrawParams params(int list, float intensity);
// Forgets every entry of every list.
void clear();

}  // namespace qm::client::hit_flash

namespace qm::client::hd_spell_flash {

using Source =
    std::function<bool(std::uint16_t, std::uint32_t, qm::shared::sprite::SpriteDrawParams&)>;

// True while a spell flash may be running (never until a source is set, and
// only while the source's `active` answers true when it gave one).
bool any();
// Fills `out` when the object flashes at `ms`.
bool params(std::uint16_t object_id, std::uint32_t ms, qm::shared::sprite::SpriteDrawParams& out);
// Stands a spell list in (tests and the spell effects); null: none.
void set_source(Source source, std::function<bool()> active = {});

}  // namespace qm::client::hd_spell_flash
