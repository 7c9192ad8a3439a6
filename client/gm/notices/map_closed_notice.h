// The card shown for 12 seconds when the player's map, or the one they want
// to enter, is closed by a game master.
#pragma once

#include <cstdint>
#include <string>

class CGame;

namespace gm_notices {

struct MapClosedNotice {
  bool shown = false;
  std::uint32_t shown_at_ms = 0;
  bool sent_to_city = false;
  std::string map_key;
  // Empty: the standard sentence.
  std::string reason;
};

// The one card of the process.
MapClosedNotice& map_closed_notice();

// Replaces a card already up and starts its 12 seconds again.
void show_map_closed_notice(const std::string& map_key, const std::string& reason,
                            bool sent_to_city);
// Takes the card down instead once its time is over.
void draw_map_closed_notice(CGame& game);
// False when the map has neither a minimap picture nor a fitting preview sprite.
bool draw_map_closed_picture(CGame& game, float x, float y, float width, float height);
// True when the click is the card's.
bool map_closed_notice_click(int x, int y);

}  // namespace gm_notices
