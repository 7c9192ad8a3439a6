// Lucia, a demo character who stands near the start and speaks only Spanish:
// each line the player says in the local chat gets the next of a few
// Spanish lines back as her chat line, so the client's chat translation has
// someone to translate.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// A player id clear of the player's (101) and the crowd's (1000 on).
inline constexpr std::uint16_t kNeighbourObjectId = 900;
inline constexpr std::string_view kNeighbourName = "Lucia";
// Body model 4 of the six the character list draws.
inline constexpr std::uint16_t kNeighbourPlayerType = 4;

// What she says, in turn, one line per line heard.
inline constexpr std::array<std::string_view, 7> kNeighbourLines = {
    "\xC2\xA1Hola! \xC2\xBFQu\xC3\xA9 tal est\xC3\xA1s?",
    "Hoy hace muy buen d\xC3\xAD" "a para cazar.",
    "\xC2\xBFQuieres venir conmigo al bosque?",
    "El herrero est\xC3\xA1 al norte de la plaza.",
    "Tengo una espada nueva, \xC2\xBFla quieres ver?",
    "No s\xC3\xA9 d\xC3\xB3nde est\xC3\xA1 la tienda.",
    "Gracias, amigo. Nos vemos luego.",
};

struct SpanishNeighbour {
  bool present = false;
  Tile tile;
  std::size_t next_line = 0;

  bool stands_on(Tile at) const { return present && tile == at; }
};

// On a walkable tile three steps from `player` (two or four when the map
// leaves no room), never next to an NPC; absent when none is free.
SpanishNeighbour place_spanish_neighbour(const DemoMap& map, Tile player, const std::vector<NpcPlace>& npcs);

// Her view block entry relative to `origin`; nothing while she is absent.
void append_neighbour_entry(std::vector<Bytes>& entries, Tile origin, const SpanishNeighbour& neighbour);

// Her answer to a line the player said: the next line as her local chat
// line. Nothing while she is absent, nor for empty lines, commands and
// lines on other channels.
std::optional<Bytes> neighbour_answer(SpanishNeighbour& neighbour, std::string_view said);

}  // namespace qm::dev_world
