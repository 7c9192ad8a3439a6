// Marker shapes go straight into the current render target: inside the
// guide map's marker bracket that is the minimap's layer, which clips them
// to the square.
#include "client/assets/bounded_image.h"
#include "client/windows/minimap/minimap_markers.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/world/hud/hud_draw.h"
#include "client/world/map/map_data.h"
#include "client/world/teleport/teleport_destinations.h"

namespace qm::client::minimap_markers {

namespace {

namespace mm = qm::client::minimap3d;

constexpr float kPi = 3.14159265f;
constexpr MarkerColour kBlack{0, 0, 0, 255};
constexpr MarkerColour kGlowBlue{120, 190, 255, 255};
constexpr MarkerColour kGold{240, 207, 120, 255};
constexpr MarkerColour kExitArrow{244, 241, 232, 255};
constexpr MarkerColour kBadgeFill{212, 166, 74, 255};
constexpr MarkerColour kBadgeOutline{40, 44, 40, 255};
constexpr MarkerColour kWhite{255, 255, 255, 255};
constexpr MarkerColour kOfficerText{255, 236, 190, 255};
// Slightly wider than the enlarged badge (5.5 x 1.25 = 6.875) and the same whether or not the
// badge is hovered, so growing under the mouse cannot change the hit test.
constexpr float kOfficerHover = 7.15f;
constexpr float kOfficerTipRadius = 6.875f;
// A squared distance, 15 x 15 in map coordinates, so that matching needs no square root.
constexpr float kTrackMatchSq = 225.0f;
constexpr int kNpcIds = 200;

// What outlives a frame: the two marker passes write it, and the tooltip pass and the accessors
// read it.
struct MarkerState {
  std::vector<OfficerMarkerTrack> tracks;
  std::optional<int> map_number;
  MinimapMarkerTooltip exit_tip;
  MinimapMarkerTooltip officer_tip;
};

MarkerState& state() {
  static MarkerState s;
  // Registered once, on first use. The callback enters state() again, so it may run only after
  // this static has finished initialising.
  [[maybe_unused]] static const bool kReset =
      qm::shared::register_static_reset([] { state() = MarkerState{}; });
  return s;
}

struct FacesTexture {
  std::unique_ptr<sf::Texture> texture;
  // Set before the load is attempted, so a missing or undecodable image costs one attempt and not
  // one per frame; a static reset allows another.
  bool tried = false;
};

FacesTexture& faces() {
  static FacesTexture f;
  [[maybe_unused]] static const bool kReset =
      qm::shared::register_static_reset([] { faces() = FacesTexture{}; });
  return f;
}

bool load_faces() {
  FacesTexture& f = faces();
  if (!f.tried) {
    f.tried = true;
    std::vector<std::uint8_t> bytes;
    sf::Image image;
    if (qm::shared::data::read_data_file(kQuestFacesPath, bytes) && !bytes.empty() &&
        qm::shared::image::decode_image(bytes, image)) {
      auto texture = std::make_unique<sf::Texture>();
      if (texture->loadFromImage(image)) {
        // A 48 pixel tile lands on a badge about 11 minimap pixels across, so it is minified; the
        // mipmap is built from the loaded pixels and therefore comes after loadFromImage.
        texture->setSmooth(true);
        texture->generateMipmap();
        f.texture = std::move(texture);
      }
    }
  }
  return f.texture && f.texture->getSize().x > 0 && f.texture->getSize().y > 0;
}

// The screen's painter: the renderer's current target, additive or alpha.
class TargetPainter : public MarkerPainter {
 public:
  TargetPainter(sf::RenderTarget& target, float zoom) : target_(target), zoom_(zoom) {}
  void draw(MarkerPrimitive primitive, const std::vector<MarkerVertex>& vertices, MarkerBlend blend,
            bool textured) override {
    if (vertices.empty()) return;
    const sf::Texture* texture = nullptr;
    if (textured) {
      // Without the image the whole list is dropped, since drawing it untextured would show a
      // plain white disc.
      if (!load_faces()) return;
      texture = faces().texture.get();
    }
    std::vector<sf::Vertex> out;
    out.reserve(vertices.size());
    for (const MarkerVertex& v : vertices) {
      out.emplace_back(sf::Vector2f(v.x, v.y), sf::Color(v.colour.r, v.colour.g, v.colour.b, v.colour.a),
                       sf::Vector2f(v.u, v.v));
    }
    sf::RenderStates states;
    // Additive blending adds the source colour times its alpha to what is already there, so glow
    // layers brighten the map and never darken it.
    states.blendMode = blend == MarkerBlend::kAdd
                           ? sf::BlendMode(sf::BlendMode::SrcAlpha, sf::BlendMode::One)
                           : sf::BlendAlpha;
    states.texture = texture;
    target_.draw(out.data(), out.size(),
                 primitive == MarkerPrimitive::kStrip ? sf::TriangleStrip : sf::Triangles, states);
  }
  float zoom() const override { return zoom_; }
  bool faces_ready() override { return load_faces(); }

 private:
  // A borrowed target: the painter lives on with_painter's stack and must not be kept after the
  // body returns.
  sf::RenderTarget& target_;
  float zoom_ = 1.0f;
};

// Runs `body` with the painter of this frame; nothing without a target.
template <typename Body>
void with_painter(CGame& game, Body&& body) {
  if (MarkerPainter* p = marker_painter_override()) {
    body(*p);
    return;
  }
  if (game.renderer == nullptr) return;
  qm::shared::render::SFMLRenderer* impl = game.renderer->get_impl();
  sf::RenderTarget* target = impl != nullptr ? impl->current_target() : nullptr;
  if (target == nullptr) return;
  const float zoom = impl->get_zoom_factor();
  // Draw code divides by the zoom, so a zero or negative one becomes 1.
  TargetPainter painter(*target, zoom > 0.0f ? zoom : 1.0f);
  body(painter);
}

// The result is used as a divisor in the hover tests and in the arrow angle, so it must stay above
// zero.
float aspect_now() {
  const float a = mm::minimap_view().aspect;
  return a > 0.0f ? a : 1.0f;
}

struct ExitMark {
  // Points into the list returned by minimap_markers(), so a mark is good only for the pass that
  // built it.
  const qm::client::teleport_labels::TeleportMarker* marker = nullptr;
  float x = 0.0f;
  float y = 0.0f;
  float angle = 0.0f;
};

struct OfficerMark {
  float x = 0.0f;
  float y = 0.0f;
  int row = 0;
  int column = 0;
  bool flagged = false;
  std::int32_t npc_id = 0;
};

// Here e is 3.5 tiles in minimap pixels. At 1 pixel per tile it is 3.5 and is raised to 4, at 2 it
// is 7. The same radius later keeps the tooltip clear of the marker.
float exit_pick_radius(const qm::client::teleport_labels::TeleportMarker& m, float e) {
  return (m.is_destination != 0 || m.is_same_map != 0) ? 6.0f : std::max(e, 4.0f);
}

void draw_exit_marker(MarkerPainter& painter, const ExitMark& mark, bool hovered, float p, float e, float a,
                      float pulse) {
  const auto& m = *mark.marker;
  std::vector<MarkerVertex> v;
  // Draws and empties the shared list, so each layer can have its own blend mode; layers appear in
  // the order they are flushed.
  auto flush = [&](MarkerBlend blend) {
    painter.draw(MarkerPrimitive::kTriangles, v, blend, false);
    v.clear();
  };
  // Tested before is_destination, so a marker with both flags set is drawn as a square and not as
  // an arrow.
  if (m.is_same_map != 0) {
    // Follows the tile size but keeps a readable minimum: 3 pixels per tile gives 2.7 hovered or
    // not, 1 pixel gives 2.6 or 2.0.
    const float s = std::max(0.9f * p, hovered ? 2.6f : 2.0f);
    // A hovered marker holds its full glow; the others breathe with the pulse.
    const float k = hovered ? 1.0f : pulse;
    append_square(v, mark.x, mark.y, s + 0.6f, a, MarkerColour{0, 0, 0, 160});
    flush(MarkerBlend::kAlpha);
    append_square(v, mark.x, mark.y, 2.2f * s, a, with_alpha(kGlowBlue, 0.18f * k));
    flush(MarkerBlend::kAdd);
    append_square(v, mark.x, mark.y, 1.5f * s, a, with_alpha(kGlowBlue, 0.32f * k));
    flush(MarkerBlend::kAdd);
    append_square(v, mark.x, mark.y, s, a, MarkerColour{120, 190, 255, 235});
    flush(MarkerBlend::kAlpha);
    append_square(v, mark.x, mark.y, 0.45f * s, a, with_alpha(MarkerColour{230, 245, 255, 255}, 0.95f * k));
    flush(MarkerBlend::kAlpha);
    return;
  }
  if (m.is_destination != 0) {
    const float z = hovered ? 3.2f : 2.4f;
    // The larger dark arrow goes first and remains visible as a rim around the light one.
    append_arrow(v, mark.x, mark.y, 1.3f * z, mark.angle, a, MarkerColour{0, 0, 0, 180});
    flush(MarkerBlend::kAlpha);
    append_arrow(v, mark.x, mark.y, z, mark.angle, a, kExitArrow);
    flush(MarkerBlend::kAlpha);
    return;
  }
  if (hovered) {
    // The ring is 0.6 pixels wide around radius e, which is also the pick radius once e reaches 4.
    painter.draw(MarkerPrimitive::kStrip,
                 ring_strip(mark.x, mark.y, e - 0.3f, e + 0.3f, a, MarkerColour{240, 207, 120, 242}),
                 MarkerBlend::kAlpha, false);
  }
  const float z = hovered ? 2.2f : 1.6f;
  append_diamond(v, mark.x, mark.y, z + 0.5f, a, MarkerColour{0, 0, 0, 179});
  flush(MarkerBlend::kAlpha);
  append_diamond(v, mark.x, mark.y, z, a, kGold);
  flush(MarkerBlend::kAlpha);
}

void draw_officer_marker(MarkerPainter& painter, const OfficerMark& mark, bool hovered, float a) {
  const float b = hovered ? 1.25f : 1.0f;
  const float r = 5.5f * b;
  const float zoom = painter.zoom();
  // The outline's width times the zoom is 1, so it stays thin at every scale: a zoom of 2 gives
  // 0.5 minimap pixels.
  const float line = 1.0f / (zoom > 0.0f ? zoom : 1.0f);
  // The fill comes first so that gold shows wherever the face image is transparent. The outline
  // starts at radius r, where the face ends, so the face does not cover it.
  painter.draw(MarkerPrimitive::kTriangles, circle_triangles(mark.x, mark.y, r, 40, a, kBadgeFill),
               MarkerBlend::kAlpha, false);
  painter.draw(MarkerPrimitive::kStrip, circle_outline(mark.x, mark.y, r, 40, a, line, kBadgeOutline),
               MarkerBlend::kAlpha, false);
  painter.draw(MarkerPrimitive::kTriangles,
               circle_triangles(mark.x, mark.y, r, 40, a, kWhite, true,
                                static_cast<float>(mark.column * kFaceTile),
                                static_cast<float>(mark.row * kFaceTile), static_cast<float>(kFaceTile)),
               MarkerBlend::kAlpha, true);
  // The small disc hardly grows on hover: 3.2 + 0.8 = 4.0 normally, 3.3 + 0.8 = 4.1 when b is
  // 1.25.
  const float r2 = std::max(2.64f * b, 3.2f) + 0.8f;
  painter.draw(MarkerPrimitive::kTriangles,
               circle_triangles(mark.x + 0.78f * r * a, mark.y - 0.78f * r, r2, 32, a, kWhite, true,
                                mark.flagged ? static_cast<float>(kFaceTile) : 0.0f,
                                static_cast<float>(3 * kFaceTile), static_cast<float>(kFaceTile)),
               MarkerBlend::kAlpha, true);
}

void reset_tip(MinimapMarkerTooltip& tip) { tip = MinimapMarkerTooltip{}; }

int text_width(int font, const std::string& text, int size, bool bold) {
  // Only the low 32 bits of the measured value are taken as the width.
  return static_cast<int>(qm::shared::text::measure_text(font, text.c_str(), size, bold) & 0xFFFFFFFFu);
}

}  // namespace

OfficerEntry officer_entry(std::int16_t id) {
  OfficerEntry e;
  // Ids below -1000 carry the flag as an offset: -42 is NPC 42 unflagged, -1042 is NPC 42 flagged.
  // Exactly -1000 is unflagged and gives 1000, which the lookups below reject as out of range.
  // Callers filter out ids of zero and above first, as those would give a negative NPC id.
  e.flagged = id < -1000;
  e.npc_id = -static_cast<std::int32_t>(id) - (e.flagged ? 1000 : 0);
  return e;
}

int officer_row(std::int16_t sprite_type) {
  switch (sprite_type) {
    case 69: return 0;
    case 112: return 1;
    case 113: return 2;
    default: return -1;
  }
}

std::int16_t officer_sprite_type(const CGame& game, std::int32_t npc_id) {
  // Checked before the id is narrowed to 16 bits for the game's lookup. The 0 returned has no face
  // row, so such an entry never becomes a badge.
  if (npc_id < 0 || npc_id >= kNpcIds) return 0;
  return game.get_npc_sprite_type(static_cast<std::int16_t>(npc_id));
}

std::string officer_name(const CGame& game, std::int32_t npc_id) {
  if (npc_id < 0 || npc_id >= kNpcIds) return "Unknown";
  return game.get_npc_name(static_cast<std::int16_t>(npc_id));
}

const std::vector<OfficerMarkerTrack>& officer_tracks() { return state().tracks; }
const MinimapMarkerTooltip& exit_tooltip() { return state().exit_tip; }
const MinimapMarkerTooltip& officer_tooltip() { return state().officer_tip; }

TooltipBox place_tooltip(const MinimapMarkerTooltip& tip, float width, int screen_width) {
  TooltipBox box;
  box.width = width;
  const float n = static_cast<float>(tip.size);
  const float lo = 4.0f;
  const float hi = static_cast<float>(screen_width) - width - 4.0f;
  // The left margin is applied last and so wins when the tooltip is wider than the screen, a case
  // where std::clamp would get its bounds reversed.
  box.left = static_cast<int>(std::lround(std::max(lo, std::min(tip.x - width / 2.0f, hi))));
  // Places the top above the marker with a gap of 3, leaving n + 8 for one line or 2 n + 7 when
  // "Map exit" follows. For size 8, y 100 and radius 4 the top is 77, or 70 with the second line.
  float v = tip.y - tip.radius - (n + (tip.map_exit ? n + 7.0f : 8.0f)) - 3.0f;
  // Too close to the top of the screen, the box flips below the marker: at y 10 with radius 4 and
  // size 8 the top would be -13, so it becomes 17.
  if (v < 2.0f) v = tip.y + tip.radius + 3.0f;
  box.centre_y = v + 4.0f + n / 2.0f;
  return box;
}

}  // namespace qm::client::minimap_markers

using namespace qm::client::minimap_markers;

bool quest_faces_ready() {
  if (MarkerPainter* p = marker_painter_override()) return p->faces_ready();
  return load_faces();
}

// Uses the same sprite and image tests as draw_minimap_officer_markers, so keep the two in step:
// an entry accepted here but refused there would appear on neither layer. The image is asked for
// last, so ordinary NPCs do not trigger its load.
bool is_officer_marker_npc(const CGame& game, std::int16_t id) {
  if (id >= 0) return false;
  const OfficerEntry e = officer_entry(id);
  return officer_row(officer_sprite_type(game, e.npc_id)) >= 0 && quest_faces_ready();
}

void CGame::draw_minimap_exit_markers(int mouse_x, int mouse_y) {
  namespace mm = qm::client::minimap3d;
  MarkerState& s = state();
  // Cleared before any early return, otherwise the last tooltip would stay on screen after the
  // view or the markers vanish.
  reset_tip(s.exit_tip);
  if (renderer == nullptr || map_data == nullptr || !mm::minimap_view().valid) return;
  const auto& markers = qm::client::teleport_labels::minimap_markers(*this);
  if (markers.empty()) return;
  const float p = mm::minimap_pixels_per_tile();
  const float e = 3.5f * p;
  const float a = aspect_now();
  float cx = 0.0f, cy = 0.0f;
  mm::world_to_minimap_point(static_cast<float>(map_data->map_size_x) / 2.0f,
                             static_cast<float>(map_data->map_size_y) / 2.0f, cx, cy);
  int rx = 0, ry = 0, rw = 0, rh = 0;
  mm::minimap_rect(rx, ry, rw, rh);
  std::vector<ExitMark> kept;
  kept.reserve(markers.size());
  for (const auto& m : markers) {
    ExitMark mark;
    mark.marker = &m;
    // Destinations outside the view still use x and y below, so this call has to fill them in even
    // when it returns false.
    const bool inside = mm::world_to_minimap_point(m.x, m.y, mark.x, mark.y);
    if (m.is_destination != 0) {
      // Taken before the position is clamped, so an arrow pinned to the edge keeps pointing from
      // the map's centre towards the real exit. Dividing by the aspect undoes the horizontal
      // stretch; a mark straight right of the centre gives 0, one straight below gives pi / 2.
      mark.angle = std::atan2(mark.y - cy, (mark.x - cx) / a);
      // Keeps arrows 10 unstretched pixels inside the sides, hence the aspect on the horizontal
      // margin only.
      const float left = static_cast<float>(rx) + 10.0f * a;
      const float right = static_cast<float>(rx + rw) - 10.0f * a;
      mark.x = std::max(left, std::min(mark.x, right));
      mark.y = std::max(static_cast<float>(ry) + 10.0f, std::min(mark.y, static_cast<float>(ry) + 140.0f));
    } else if (!inside) {
      continue;
    }
    kept.push_back(mark);
  }
  // Picks the nearest marker whose own radius reaches the mouse; on a tie the earlier one stays.
  // Dividing dx by the aspect makes the pick area match the stretched shape on screen.
  int hovered = -1;
  if (mm::minimap_square_contains(static_cast<float>(mouse_x), static_cast<float>(mouse_y))) {
    float best = 0.0f;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      const float d = std::hypot((static_cast<float>(mouse_x) - kept[i].x) / a,
                                 static_cast<float>(mouse_y) - kept[i].y);
      if (d > exit_pick_radius(*kept[i].marker, e)) continue;
      if (hovered < 0 || d < best) {
        hovered = static_cast<int>(i);
        best = d;
      }
    }
  }
  // The remainder is taken while the time is still an integer, so the float stays below 100 and
  // keeps its milliseconds. The pulse then runs between 0.6 and 1.0, about once every 2.1 seconds.
  const float t = static_cast<float>(now_ms % 100000u) / 1000.0f;
  const float pulse = 0.8f + 0.2f * std::sin(3.0f * t);
  with_painter(*this, [&](MarkerPainter& painter) {
    // The hovered marker is held back and drawn last, so that no neighbour covers it.
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if (static_cast<int>(i) != hovered) draw_exit_marker(painter, kept[i], false, p, e, a, pulse);
    }
    if (hovered >= 0) draw_exit_marker(painter, kept[static_cast<std::size_t>(hovered)], true, p, e, a, pulse);
  });
  if (hovered >= 0) {
    const ExitMark& h = kept[static_cast<std::size_t>(hovered)];
    s.exit_tip.name = h.marker->text;
    // This is the position after pinning, so the tooltip sits by the arrow as drawn. Size and
    // colour keep the defaults that reset_tip restored.
    s.exit_tip.x = h.x;
    s.exit_tip.y = h.y;
    s.exit_tip.radius = exit_pick_radius(*h.marker, e);
    s.exit_tip.map_exit = h.marker->is_destination != 0;
  }
}

void CGame::draw_minimap_officer_markers(int mouse_x, int mouse_y) {
  namespace mm = qm::client::minimap3d;
  MarkerState& s = state();
  reset_tip(s.officer_tip);
  // The image test stands last, so nothing is loaded until there is a valid view to draw in.
  if (renderer == nullptr || map_data == nullptr || !mm::minimap_view().valid || !quest_faces_ready()) return;
  // Tracks from another map would let an officer with the same id glide in from an unrelated
  // place. The optional is empty at first, so no map number can match by accident.
  if (!s.map_number || *s.map_number != map_index) {
    s.tracks.clear();
    s.map_number = map_index;
  }
  // Within a frame, seen means that an entry has claimed the track; whatever is still unclaimed
  // after the loop is removed.
  for (OfficerMarkerTrack& track : s.tracks) track.seen = false;
  const std::uint32_t now = now_ms;
  std::vector<OfficerMark> marks;
  std::uint32_t k = 0;
  for (const NpcMarker& entry : m_npc_markers) {
    if (entry.npc_type >= 0) continue;
    const OfficerEntry officer = officer_entry(entry.npc_type);
    const int row = officer_row(officer_sprite_type(*this, officer.npc_id));
    if (row < 0) continue;
    const float tx = static_cast<float>(entry.x), ty = static_cast<float>(entry.y);
    // Entries carry no identity beyond the NPC id, so each claims the nearest free track of that
    // id, measured to the track's target and not to its drawn position. A move of (9, 12) gives
    // 225 and still matches; (10, 12) gives 244 and starts a new track. On a tie the later track
    // wins.
    int found = -1;
    float best = 0.0f;
    for (std::size_t i = 0; i < s.tracks.size(); ++i) {
      const OfficerMarkerTrack& track = s.tracks[i];
      if (track.seen || track.npc_id != officer.npc_id) continue;
      const float dx = track.to_x - tx, dy = track.to_y - ty;
      const float d = dx * dx + dy * dy;
      if (d > kTrackMatchSq) continue;
      if (found < 0 || d <= best) {
        found = static_cast<int>(i);
        best = d;
      }
    }
    if (found < 0) {
      OfficerMarkerTrack track;
      track.npc_id = officer.npc_id;
      // Start and target are equal, so a new officer appears in place instead of gliding in.
      track.from_x = track.to_x = tx;
      track.from_y = track.to_y = ty;
      track.start = now;
      s.tracks.push_back(track);
      found = static_cast<int>(s.tracks.size() - 1);
    }
    // Bound only after the push_back above, which may move the vector's elements.
    OfficerMarkerTrack& track = s.tracks[static_cast<std::size_t>(found)];
    // Signed 64-bit subtraction: a clock that reads 4000 against a start of 5000 gives -1000,
    // clamped to no progress, where unsigned arithmetic would wrap and end the glide at once.
    const std::int64_t elapsed = static_cast<std::int64_t>(now) - static_cast<std::int64_t>(track.start);
    const float v = std::clamp(static_cast<float>(elapsed) / static_cast<float>(kGlideMs), 0.0f, 1.0f);
    // From 10 to 14 with 500 of the 2000 ms gone, v is 0.25 and px is 11.
    const float px = track.from_x + (track.to_x - track.from_x) * v;
    const float py = track.from_y + (track.to_y - track.from_y) * v;
    // A new target restarts the glide from the point just computed, not from the old target, so an
    // officer that moves again in mid-glide does not jump.
    if (track.to_x != tx || track.to_y != ty) {
      track.from_x = px;
      track.from_y = py;
      track.to_x = tx;
      track.to_y = ty;
      track.start = now;
    }
    track.seen = true;
    OfficerMark mark;
    if (mm::world_to_minimap_point(px, py, mark.x, mark.y)) {
      mark.row = row;
      // Four face frames of 250 ms each, shifted by 370 ms per officer so they do not animate in
      // step: at 1000 ms officer 0 shows column 0 and officer 1 shows column 1 (1370 / 250 = 5, 5
      // % 4 = 1).
      mark.column = static_cast<int>(((now + 370u * k) / 250u) % 4u);
      mark.flagged = officer.flagged;
      mark.npc_id = officer.npc_id;
      marks.push_back(mark);
    }
    // Counts officers outside the view too, so one leaving the view does not change the others'
    // animation phase.
    ++k;
  }
  // An officer absent for a single pass loses its track and later reappears without a glide.
  s.tracks.erase(std::remove_if(s.tracks.begin(), s.tracks.end(),
                                [](const OfficerMarkerTrack& t) { return !t.seen; }),
                 s.tracks.end());
  const float a = aspect_now();
  int hovered = -1;
  if (mm::minimap_square_contains(static_cast<float>(mouse_x), static_cast<float>(mouse_y))) {
    float best = 0.0f;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      const float d = std::hypot((static_cast<float>(mouse_x) - marks[i].x) / a,
                                 static_cast<float>(mouse_y) - marks[i].y);
      if (d > kOfficerHover) continue;
      if (hovered < 0 || d < best) {
        hovered = static_cast<int>(i);
        best = d;
      }
    }
  }
  with_painter(*this, [&](MarkerPainter& painter) {
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (static_cast<int>(i) != hovered) draw_officer_marker(painter, marks[i], false, a);
    }
    if (hovered >= 0) draw_officer_marker(painter, marks[static_cast<std::size_t>(hovered)], true, a);
  });
  if (hovered >= 0) {
    const OfficerMark& h = marks[static_cast<std::size_t>(hovered)];
    std::string name = officer_name(*this, h.npc_id);
    // An empty name means no tooltip to the tooltip pass, so a nameless officer needs a fallback.
    s.officer_tip.name = name.empty() ? "Quest Officer" : name;
    s.officer_tip.x = h.x;
    s.officer_tip.y = h.y;
    s.officer_tip.radius = kOfficerTipRadius;
    s.officer_tip.map_exit = false;
    s.officer_tip.size = 9;
    s.officer_tip.colour = kOfficerText;
  }
}

// Reads what the two marker passes left in the shared state, so it has to follow them in a frame;
// called earlier it would show the previous frame's marker.
void draw_minimap_marker_tooltip(CGame& game) {
  (void)game;
  const MarkerState& s = state();
  const MinimapMarkerTooltip* tip = !s.officer_tip.name.empty() ? &s.officer_tip
                                    : !s.exit_tip.name.empty()  ? &s.exit_tip
                                                                : nullptr;
  if (tip == nullptr) return;
  const int n = tip->size;
  const int font = font_for_text(-3, tip->name.c_str());
  int widest = text_width(font, tip->name, n, true);
  // The box must hold the wider of the two lines; the 14 added below leaves 7 pixels on each side.
  if (tip->map_exit) widest = std::max(widest, text_width(-5, "Map exit", n - 2, false));
  const float w = static_cast<float>(widest + 14);
  const TooltipBox box =
      place_tooltip(*tip, w, qm::shared::render::get_screen_layout().logical_width);
  // The text rectangle is n + 2 high and centred on centre_y: size 8 and centre 85 give 80 to 90.
  const float half_line = static_cast<float>(n + 2) / 2.0f;
  qm::shared::text::TextStyle style;
  style.color = {tip->colour.r, tip->colour.g, tip->colour.b, tip->colour.a};
  style.effect = 5;
  style.size = n;
  style.bold = 1;
  const int width = static_cast<int>(std::lround(w));
  qm::shared::text::draw_text_in_rect(font, box.left, static_cast<int>(std::lround(box.centre_y - half_line)),
                                      width, n + 2, tip->name.c_str(), &style, hud_draw::kCentreBoth);
  if (!tip->map_exit) return;
  qm::shared::text::TextStyle sub;
  sub.color = {244, 241, 232, 255};
  sub.effect = 5;
  sub.size = n - 2;
  qm::shared::text::draw_text_in_rect(
      -5, box.left, static_cast<int>(std::lround(box.centre_y + static_cast<float>(n) - 1.0f - half_line)), width,
      n + 2, "Map exit", &sub, hud_draw::kCentreBoth);
}
