// The two server blocks every object arrives with (the 68-byte appearance
// block and the 70-byte status block) read into the render state's fields,
// and written back from them (tests and the development server).
//
// Appearance block (MapCell::drawing); words are little-endian:
//
// | byte    | field                                   | also read by                 |
// |---------|-----------------------------------------|------------------------------|
// | 0       | hair_style                              | sprite preload               |
// | 1       | hair_colour                             |                              |
// | 2       | underwear_style                         | sprite preload               |
// | 3       | (not a render field)                    | copied on the own refresh    |
// | 4       | combat_mode                             | attack/peace mode            |
// | 5       | right_glow_kind                         | run trail                    |
// | 6       | left_glow_kind                          | run trail                    |
// | 7       | (not a render field)                    | the map's status animation   |
// | 8       | hide_body_item                          | sprite preload (skips 32)    |
// | 9       | boots_under_leggings                    |                              |
// | 10..17  | colours[0..7], primary, ColourSlot order|                              |
// | 18..25  | colours[8..15], secondary               |                              |
// | 26      | kind_a (a player's mount id)            | mount, picking size key      |
// | 27      | kind_b                                  | picking size key             |
// | 28..59  | equipment[s] at 28 + 4s: item id (i16), | preload, weapon class, sets, |
// |         | then appearance (i16, -1 none)          | fresh cells                  |
// | 60..67  | custom_cape_key (u64)                   |                              |
//
// Status block (MapCell::appearance):
//
// | byte    | field                                   | also read by                 |
// |---------|-----------------------------------------|------------------------------|
// | 0       | (not a render field)                    | attack speed                 |
// | 1       | sparkle                                 | sparkle level                |
// | 2       | invisible                               | sparkles and trail off       |
// | 3       | berserk                                 |                              |
// | 4       | frozen                                  | slowed steps and attacks     |
// | 5, 6    | (not render fields)                     | damage text colours          |
// | 7       | ground_circle                           |                              |
// | 8       | marker                                  |                              |
// | 9       | status_icons_a                          |                              |
// | 10..11  | status_icons_b (u16)                    |                              |
// | 12      | quest_marker                            |                              |
// | 13      | petrified                               |                              |
// | 14      | (not a render field)                    | picking: attack look         |
// | 15      | ghost_form                              |                              |
// | 16      | revealed                                |                              |
// | 17      | side (1, 254, 255)                      | relation, party, hostility   |
// | 18..24  | companions[0..6]                        | sparkle enablers             |
// | 25      | corpse_tint                             | fading corpses               |
// | 26..29  | (not render fields)                     | run bonus, haste, GM, confused|
// | 30..31  | level (i16)                             | player labels                |
// | 32      | trait (1..8)                            | monster labels               |
// | 33      | town (0 none, 1, 2)                     | player labels                |
// | 34      | title_rank                              | player labels                |
// | 35      | guild_role (bits)                       | player labels                |
// | 36      | guild_mark_kind                         | player labels                |
// | 37, 38  | wanted_a, wanted_b                      | wanted skull                 |
// | 39      | guild_rank (i8, 255 = -1 in a new cell) | player labels                |
// | 40      | at_war                                  | guild-war emblem             |
// | 41..60  | guild_name (20 bytes, may lack a zero)  | player labels                |
// | 61      | afterimage                              | run afterimages              |
// | 62      | title_kind (i8, 255 = -1 in a new cell) | player labels                |
// | 63      | hero_aura                               |                              |
// | 64      | right_aura_colour                       |                              |
// | 65..68  | bounty (i32)                            | player labels                |
//
// Monster and NPC fields sit within bytes 0..17, the part of the status
// block the short NPC records carry.
#pragma once

#include <array>
#include <cstdint>

#include "client/world/render/entity_render_state.h"

using AppearanceBlock = std::array<std::uint8_t, 68>;
using StatusBlock = std::array<std::uint8_t, 70>;

// Fills the appearance and status field groups; ids, motion, direction,
// frame and name are the caller's.
void load_render_state_blocks(CEntityRenderState& out, const AppearanceBlock& appearance,
                              const StatusBlock& status);
// Writes the bytes of the table above; every other byte keeps its value, so
// what the server sent for other readers survives a store.
void store_render_state_blocks(const CEntityRenderState& in, AppearanceBlock& appearance,
                               StatusBlock& status);
