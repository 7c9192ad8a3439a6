// The 3D minimap's exit and quest officer markers: where the current map's
// exits and teleports lead (arrows pinned to the edge for exits out of view),
// the quest officers as gold badges with an animated face that glide when
// the officer moves, and the small tooltip of the marker under the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/windows/minimap/minimap_marker_shapes.h"

class CGame;

namespace qm::client::minimap_markers {

inline constexpr const char* kQuestFacesPath = "sprites/interface/quest_faces.png";
inline constexpr int kFaceTile = 48;
inline constexpr std::uint32_t kGlideMs = 2000;

struct OfficerMarkerTrack {
  std::int32_t npc_id = 0;
  float from_x = 0.0f;
  float from_y = 0.0f;
  float to_x = 0.0f;
  float to_y = 0.0f;
  std::uint32_t start = 0;
  bool seen = false;
};

struct MinimapMarkerTooltip {
  std::string name;
  float x = 0.0f;
  float y = 0.0f;
  float radius = 0.0f;
  bool map_exit = false;
  std::int32_t size = 8;
  MarkerColour colour{255, 255, 255, 255};
};

// What a server's officer entry names: the NPC id in 32 bits (an i16 of
// -32768 has no 16-bit negation) and whether it is the flagged kind.
struct OfficerEntry {
  std::int32_t npc_id = 0;
  bool flagged = false;
};
OfficerEntry officer_entry(std::int16_t id);
// The face row of an NPC sprite type: 69, 112, 113 give 0, 1, 2; others -1.
int officer_row(std::int16_t sprite_type);
// The NPC's sprite type and name for a 32-bit id; outside 0..199: 0 and "Unknown".
std::int16_t officer_sprite_type(const CGame& game, std::int32_t npc_id);
std::string officer_name(const CGame& game, std::int32_t npc_id);

// The officer tracks kept between frames (tests look at them).
const std::vector<OfficerMarkerTrack>& officer_tracks();
const MinimapMarkerTooltip& exit_tooltip();
const MinimapMarkerTooltip& officer_tooltip();

// The tooltip's placement for a record (its name's width w and the screen width).
struct TooltipBox {
  int left = 0;
  float centre_y = 0.0f;  // the name line's vertical centre plus its lift
  float width = 0.0f;
};
TooltipBox place_tooltip(const MinimapMarkerTooltip& tip, float text_width, int screen_width);

}  // namespace qm::client::minimap_markers

// Draws the officer tooltip when it has a name, else the exit tooltip.
void draw_minimap_marker_tooltip(CGame& game);
// The guide map leaves out the NPC entries drawn as officer badges.
bool is_officer_marker_npc(const CGame& game, std::int16_t id);
// Loads the quest faces image on the first call; true when it has a size.
bool quest_faces_ready();
