// "/dev orbit": Orla steps up beside the player with the orbiting status
// mark over her name, so its symbols and fade-in can be watched; typed again,
// the mark leaves her.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kOrbitLine = "/dev orbit";
inline constexpr std::uint16_t kOrbitFigureId = 909;
inline constexpr std::string_view kOrbitFigureName = "Orla";
inline constexpr std::uint16_t kOrbitFigurePlayerType = 4;
// The player form of the object event carries the status block from 94;
// the mark is its byte 14.
inline constexpr std::size_t kOrbitEventBytes = 165;
inline constexpr std::size_t kOrbitEventStatusAt = 94;
inline constexpr std::size_t kOrbitMarkStatusByte = 14;

// Whether Orla carries the mark, and where she stands while she does.
struct OrbitFigure {
  bool marked = false;
  Tile at;
};

struct OrbitAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// Marked: Orla's stance, unmarked, on the tile she was given. Otherwise her
// stance with the mark on the first of the player's neighbours (east first)
// that `free` allows, facing the player; no messages when none is free.
// Any other line is not this one's.
std::optional<OrbitAnswer> answer_orbit_line(std::string_view line, Tile player,
                                             const std::function<bool(Tile)>& free, OrbitFigure& figure);

}  // namespace qm::dev_world
