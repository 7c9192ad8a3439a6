// The "Last Seen" panel of character selection: the character's last map as
// a picture (or a built-in thumbnail), its tile marked, and a caption.
#pragma once

#include <functional>
#include <string>

class CGame;

namespace qm::client::frontend {

// A picture of w x h fitted into the 170 x 130 area of the panel at x0.
struct FittedPicture {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float scale = 0.0f;
};
FittedPicture fit_last_seen_picture(int w, int h, int x0);

// The thumbnail sprite and frame of a built-in map index below 128;
// `frame_count` is the count of the sprite the index names (only read for
// indexes from 38 on).
struct ThumbnailChoice {
  int sprite = 0;
  int frame = 0;
};
ThumbnailChoice last_seen_thumbnail(int map_index, int frame_count);
// The sprite an index from 38 on uses, whose frame count decides its frame.
inline int last_seen_thumbnail_sprite(int map_index) { return map_index + 421; }

// The name a character's map is shown under on the selection screen: its
// built-in display name, else the key itself. The "Map" row and the caption
// below both use it, so one place has one name.
std::string map_shown_name(const std::string& map_key);

// "name (x, y)", or "---" without a map.
std::string last_seen_caption(const std::string& map_name, const std::string& display_name,
                              int tile_x, int tile_y);

struct LastSeenCharacter {
  std::string map_name;
  int tile_x = 0;
  int tile_y = 0;
};

// The section panel frame (x, y, w, h, alpha) the selection screen draws.
using SectionPanelDraw = std::function<void(int, int, int, int, float)>;

// Draws the panel for the selected character; nothing for alpha <= 0.01.
void draw_last_seen(CGame& game, const LastSeenCharacter& character, float alpha, int slide,
                    const SectionPanelDraw& panel);

}  // namespace qm::client::frontend
