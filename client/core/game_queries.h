// Small queries and services the whole client calls: the game screen's
// window manager and object texts, directions, hero sets, text commands and
// number formatting.
#pragma once

#include <cstdint>
#include <string>

class CGame;
class DialogManager;
class FloatingTextList;
class SpriteTable;

// The window manager of the game screen; null outside the world.
DialogManager* get_dialog_manager();
// The game screen's floating texts; null outside the world.
FloatingTextList* get_object_render_extras();
void request_sprite_load(std::uint8_t priority, SpriteTable& table, std::int64_t number);
// 0 same tile, 1 north, 2 north-east ... 8 north-west.
std::uint8_t get_direction_to(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// 0..9 from the four pieces of a 68-byte appearance block.
int get_hero_set_level(const std::uint8_t* appearance);
int hero_item_class(std::int16_t item_id);
// Sends the 69-byte text command when `text` is not empty, then empties it.
void send_text_command(CGame& game, std::uint16_t command, std::string& text);
std::string format_number_grouped(std::uint64_t value);
std::string trim_whitespace(const std::string& text);
