// A custom NPC drawn from one image: the same entry under all 56 keys of its
// type's block, colour-keyed as its manifest entry asks.
#pragma once

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "client/assets/pak_file.h"

class SpriteTable;

namespace qm::loading {

// The manifest's colour-key mode: "hybrid", "flood_fill", anything else plain.
enum class NpcColourKeyMode : std::uint8_t { plain, flood_fill, hybrid };

// Stops at the first sprite that cannot be made and leaves that key and the
// following ones untouched. A "color_key" element of a type that does not
// convert to a number throws the JSON library's type error.
void load_custom_npc_sprite(const qm::shared::sprite::PakFile& pak, SpriteTable& sprites,
                            const nlohmann::json& entry, std::int32_t type_id,
                            NpcColourKeyMode mode);

}  // namespace qm::loading
