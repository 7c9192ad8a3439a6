// Pictures behind the teleport panel: list thumbnails, the slowly panning
// backdrop with its slideshow and cross-fades, and the arrival marker. Large
// pictures are decoded off the main thread; textures are made on it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/ui/frontend/map_preview.h"
#include "client/windows/teleport/teleport_map_facts.h"

class CGame;

namespace sf {
class Texture;
}

namespace qm::client::teleport_panel {

inline constexpr std::int64_t kSlideMs = 5000;
inline constexpr std::int64_t kSlideFadeMs = 900;
inline constexpr std::int64_t kPrefetchAfterMs = 2999;
inline constexpr std::int64_t kSwitchFadeMs = 180;
inline constexpr std::int64_t kBackdropUnusedMs = 20000;

// Picture paths; the key must already be safe and lower case.
std::string teleport_picture_path(std::string_view key);
std::string teleport_thumbnail_path(std::string_view key);
// The backdrop cache key of a map's slide, "" for a name that may not become
// a file name.
std::string backdrop_key(std::string_view map, int slide);

// A map's list thumbnail, read once per name; null when missing.
const sf::Texture* teleport_thumbnail(std::string_view map);

// A map's slide: starts its decode on first use, then polls it without
// waiting. `loading` is true until the decode has ended. Null while loading,
// when the picture is missing or the name is unsafe.
const sf::Texture* backdrop_for(std::string_view map, int slide, bool& loading);
inline const sf::Texture* backdrop_for(std::string_view map, int slide) {
  bool loading = false;
  return backdrop_for(map, slide, loading);
}

struct SlideState {
  std::int32_t current = 0;
  std::int32_t previous = -1;
  std::int32_t count = 1;
  float fade = 1.0f;
};

// Which slide shows `elapsed_ms` after the map came up, and the cross-fade.
SlideState teleport_slideshow(std::string_view map, std::int64_t elapsed_ms);

// One picture of what the backdrop step draws this frame.
struct PreviewDraw {
  int index = -1;
  float alpha = 0.0f;
  bool allow_arrival = false;
  int slide = 0;
};
struct BackdropPlan {
  PreviewDraw draws[3];
  int draw_count = 0;
};

// The backdrop step without its drawing: the switch between destinations,
// the slides to draw, the prefetch of the next slide and the trimming of
// pictures unused for a while.
BackdropPlan plan_teleport_backdrop(int shown_index);

// The panel's whole backdrop in the box.
void draw_teleport_backdrop(CGame& game, int shown_index, int x, int y, int w, int h);
// One destination's picture with its pan, vignette and arrival marker; a dark
// gradient with "No preview" when there is no picture.
void draw_teleport_preview(CGame& game, int index, int x, int y, int w, int h, float alpha,
                           bool allow_arrival, int slide);
void draw_arrival_marker(CGame& game, float x, float y);

// Drops decoded entries not asked for during the last 20 s.
void trim_backdrops(std::int64_t now_ms);

// Seams for tests: how decodes start and how pictures become textures (the
// upload returns whether a texture exists; with it set no texture is kept).
void set_backdrop_starter(frontend::ThreadStarter starter);
void set_backdrop_upload(frontend::TextureUpload upload);

struct BackdropInfo {
  bool exists = false;
  bool done = false;
  bool has_picture = false;
};
BackdropInfo backdrop_info(const std::string& key);
std::size_t backdrop_entry_count();

// Back to start-up: no caches, no transition, default seams.
void reset_teleport_previews();
// Forgets only which destination was shown, so that the next backdrop starts
// without a cross-fade from a stale one; the caches stay.
void reset_teleport_preview_transition();

}  // namespace qm::client::teleport_panel
