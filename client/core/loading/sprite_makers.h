// The three sprite makers the loading stages use for most sprite sets, and
// two helpers of those stages. A maker's failure is one console line; the
// stage goes on.
#pragma once

#include <cstdint>
#include <string>

struct SpriteTablesState;
class SpriteTable;

namespace qm::loading {

// "npcs/" and "pets/" names prefer their "_hd.vrn" archive when it exists.
void make_sprite(SpriteTablesState& tables, const char* name, std::int32_t first,
                 std::int16_t count, bool follows_quality);
void make_tile_spr(SpriteTablesState& tables, const char* name, std::int16_t first,
                   std::int16_t count, bool follows_quality);
// Every name prefers its "_hd.vrn" archive when it exists.
void make_effect_spr(SpriteTablesState& tables, const char* name, std::int16_t first,
                     std::int16_t count, bool follows_quality);

// Colour-keys (with near-white) every key of the range that holds a sprite.
void key_sprite_range(SpriteTable& sprites, std::int16_t first, std::int16_t count,
                      std::uint8_t r, std::uint8_t g, std::uint8_t b);

// The body model's companion poses, up to 8 at first + 96 .. first + 103.
void load_body_p12(SpriteTablesState& tables, const std::string& name, std::int32_t first);

}  // namespace qm::loading
