// Small queries and services the whole client calls: the game screen's
// window manager and object texts, directions, hero sets, text commands and
// number formatting.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/base/text_trim.h"

class CGame;
class DialogManager;
class FloatingTextList;
class SpriteTable;

// The window manager of the game screen; null outside the world.
DialogManager* get_dialog_manager();
// The game screen's floating texts; null outside the world.
FloatingTextList* get_object_render_extras();
// Starts the background load of a sheet; a non-zero priority asks for the
// sheet's edge bleed (the form the 3D map view draws).
void request_sprite_load(std::uint8_t priority, SpriteTable& table, std::int64_t number);
// 0 same tile, 1 north, 2 north-east ... 8 north-west.
std::uint8_t get_direction_to(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// 0..9 from the four armour pieces of a 68-byte appearance block (null: 0).
int get_hero_set_level(const std::uint8_t* appearance);
// 0 none, otherwise the hero family 1..3 the item belongs to.
int hero_item_class(std::int16_t item_id);

inline constexpr std::size_t kTextCommandSize = 69;
// At most this many characters of the text travel.
inline constexpr std::size_t kTextCommandMaxChars = 41;
// The common command message carrying a short text (a map name, for one).
std::array<std::uint8_t, kTextCommandSize> make_text_command(std::uint16_t command,
                                                             std::int16_t tile_x,
                                                             std::int16_t tile_y,
                                                             std::string_view text);
// Sends the 69-byte text command when `text` is not empty, then empties it.
void send_text_command(CGame& game, std::uint16_t command, std::string& text);

// 1234567 -> "1,234,567".
std::string format_number_grouped(std::uint64_t value);
// -1234567 -> "-1,234,567".
std::string format_number_grouped_signed(std::int64_t value);
