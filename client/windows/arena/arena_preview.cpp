/*
 * Loads arena pictures on demand and draws a slowly moving crop of one, with shaded edges, spawn
 * markers and a frame. Each row has a cached slot that remembers success or failure, so file
 * reading and decoding happen once until the static reset. The crop is computed in picture pixels,
 * and the same crop then maps the spawn points to the screen, which keeps the markers on their
 * places while the picture drifts.
 */
#include "client/windows/arena/arena_preview.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_window_texts.h"

namespace {

// Used for both the crop and the spawn points. The spawn fractions are measured within this
// central part, so a change here also moves the markers on the picture.
constexpr float kCentralDivisor = 1.3f;
// These divide the time to give radians, so a full swing takes 2 pi times as long: about 57
// seconds across and 69 seconds down.
constexpr float kDriftPeriodX = 9000.0f;
constexpr float kDriftPeriodY = 11000.0f;
constexpr float kDriftShareX = 0.7f;
constexpr float kDriftShareY = 0.6f;
constexpr float kShadeThickness = 0.3f;
constexpr float kMarkerInset = 8.0f;
constexpr std::uint32_t kFrameColour = 0xFF2C3032;

// A failed picture is kept apart from an untried one; otherwise a missing file would be read again
// on each draw.
enum class SlotState : std::uint8_t { untried = 0, loaded = 1, failed = 2 };

struct PreviewSlot {
  std::unique_ptr<sf::Texture> texture;
  SlotState state = SlotState::untried;
};

std::array<PreviewSlot, kArenaMapCount>& preview_slots() {
  static std::array<PreviewSlot, kArenaMapCount> slots;
  return slots;
}

// Clearing a slot destroys its texture, so pointers handed out earlier must not be used after a
// reset.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  for (PreviewSlot& slot : preview_slots()) slot = PreviewSlot{};
});

// The spawn point of a row as a picture pixel: a fraction of the central part.
sf::Vector2f spawn_in_picture(float image_w, float image_h, float fx, float fy) {
  // For a picture 1300 wide the central part is 1000 wide and starts at 150, so fraction 0 is
  // pixel 150 and fraction 1 is pixel 1150.
  const float cw = image_w / kCentralDivisor;
  const float ch = image_h / kCentralDivisor;
  return {(image_w - cw) / 2.0f + fx * cw, (image_h - ch) / 2.0f + fy * ch};
}

}  // namespace

ArenaPreviewCrop arena_preview_crop(float image_w, float image_h, int row, float w, float h,
                                    bool still, std::uint32_t now_ms) {
  ArenaPreviewCrop crop;
  // Written as negated comparisons so that NaN is refused too. The caller then gets an empty crop.
  if (!(image_w > 0.0f) || !(image_h > 0.0f) || !(w > 0.0f) || !(h > 0.0f)) return crop;
  const float cw = image_w / kCentralDivisor;
  const float ch = image_h / kCentralDivisor;
  // Keeps the full central width for a wider rectangle, the full central height for a taller one,
  // and cuts the other side to match. A 1300 x 1300 picture shown at 92 x 56 gives a crop 1000
  // wide and about 609 high.
  if (w / h >= cw / ch) {
    crop.w = cw;
    crop.h = cw * h / w;
  } else {
    crop.h = ch;
    crop.w = ch * w / h;
  }
  if (crop.w > image_w) {
    crop.h *= image_w / crop.w;
    crop.w = image_w;
  }
  if (crop.h > image_h) {
    crop.w *= image_h / crop.h;
    crop.h = image_h;
  }
  float cx = image_w / 2.0f;
  float cy = image_h / 2.0f;
  if (!still) {
    const auto t = static_cast<float>(now_ms);
    const auto r = static_cast<float>(row);
    // The swing is a share of the spare room around the crop: with 1300 against 1000 pixels it is
    // 150 x 0.7 = 105 either way. The row shifts the phase, so different arenas do not move in
    // step.
    cx += std::sin(t / kDriftPeriodX + 2.0f * r) * (image_w - crop.w) / 2.0f * kDriftShareX;
    cy += std::cos(t / kDriftPeriodY + r) * (image_h - crop.h) / 2.0f * kDriftShareY;
  }
  // The crop is no larger than the picture here, so the upper limits are not negative, as
  // std::clamp requires.
  crop.x = std::clamp(cx - crop.w / 2.0f, 0.0f, image_w - crop.w);
  crop.y = std::clamp(cy - crop.h / 2.0f, 0.0f, image_h - crop.h);
  return crop;
}

// The slot keeps ownership of the texture; callers only borrow the pointer. The row is checked
// before it indexes the slots or the map table.
const sf::Texture* arena_map_preview_texture(int row) {
  if (row < 0 || row >= kArenaMapCount) return nullptr;
  PreviewSlot& slot = preview_slots()[static_cast<std::size_t>(row)];
  if (slot.state == SlotState::untried) {
    const char* path = arena_map_table[static_cast<std::size_t>(row)].preview_image;
    std::vector<std::uint8_t> bytes;
    auto texture = std::make_unique<sf::Texture>();
    // An unreadable file, an empty one and a failed decode all end in the same failed state, with
    // a single warning.
    if (qm::shared::data::read_data_file(path, bytes) && !bytes.empty() &&
        qm::shared::image::load_texture(bytes, *texture)) {
      texture->setSmooth(true);
      slot.texture = std::move(texture);
      slot.state = SlotState::loaded;
    } else {
      slot.state = SlotState::failed;
      qm::logger::write(0, qm::logger::warn, std::string(arena_text::kPreviewUnreadable) + path);
    }
  }
  return slot.state == SlotState::loaded ? slot.texture.get() : nullptr;
}

void draw_arena_map_preview(CGame& game, int row, float x, float y, float w, float h, bool still,
                            bool markers, float edge_shade) {
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr || w <= 1.0f || h <= 1.0f) return;
  const sf::Texture* texture = arena_map_preview_texture(row);
  if (texture == nullptr) return;

  const auto image_w = static_cast<float>(texture->getSize().x);
  const auto image_h = static_cast<float>(texture->getSize().y);
  const ArenaPreviewCrop crop =
      arena_preview_crop(image_w, image_h, row, w, h, still, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  // A triangle strip needs this zigzag order: top left, top right, bottom left, bottom right.
  // Going round the corners instead would leave part of the rectangle uncovered.
  const std::array<sf::Vertex, 4> quad = {
      sf::Vertex({x, y}, sf::Color::White, {crop.x, crop.y}),
      sf::Vertex({x + w, y}, sf::Color::White, {crop.x + crop.w, crop.y}),
      sf::Vertex({x, y + h}, sf::Color::White, {crop.x, crop.y + crop.h}),
      sf::Vertex({x + w, y + h}, sf::Color::White, {crop.x + crop.w, crop.y + crop.h}),
  };
  sf::RenderStates states;
  states.texture = texture;
  target->draw(quad.data(), quad.size(), sf::TriangleStrip, states);

  if (edge_shade > 0.0f) {
    const auto alpha = static_cast<std::uint32_t>(std::lround(std::min(edge_shade, 1.0f) * 255.0f));
    const std::uint32_t dark = alpha << 24;
    // The band is 0.3 of the shorter side, 16.8 pixels for 92 x 56. Each band fades inwards from
    // its edge, and the corners get two bands on top of each other.
    const float t = std::min(w, h) * kShadeThickness;
    fill_gradient_rect(target, x, y, w, t, dark, 0);
    fill_gradient_rect(target, x, y + h - t, w, t, 0, dark);
    fill_gradient_rect_h(target, x, y, t, h, dark, 0);
    fill_gradient_rect_h(target, x + w - t, y, t, h, 0, dark);
  }

  if (markers && crop.w > 0.0f && crop.h > 0.0f) {
    const ArenaMapInfo& info = arena_map_table[static_cast<std::size_t>(row)];
    const std::array<sf::Vector2f, 2> spawns = {spawn_in_picture(image_w, image_h, info.spawn_a_x, info.spawn_a_y),
                                                spawn_in_picture(image_w, image_h, info.spawn_b_x, info.spawn_b_y)};
    for (int team = 0; team < 2; ++team) {
      const sf::Vector2f p = spawns[static_cast<std::size_t>(team)];
      // Undoes the crop: with crop.x 150 and crop.w 1000, picture pixel 650 lies halfway across
      // the rectangle.
      const float px = x + (p.x - crop.x) / crop.w * w;
      const float py = y + (p.y - crop.y) / crop.h * h;
      // The crop may leave a spawn point outside or close to the border, so a marker is drawn only
      // when its centre is more than 8 pixels inside.
      if (px > x + kMarkerInset && px < x + w - kMarkerInset && py > y + kMarkerInset &&
          py < y + h - kMarkerInset) {
        draw_spawn_marker(game, px, py, team);
      }
    }
  }

  // Drawn last so that neither the shade nor a marker covers the frame.
  if (game.renderer != nullptr) {
    const qm::shared::render::RgbaColor frame{static_cast<std::uint8_t>(kFrameColour >> 16),
                                              static_cast<std::uint8_t>(kFrameColour >> 8),
                                              static_cast<std::uint8_t>(kFrameColour), 0xFF};
    game.renderer->draw_rect(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                             static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h)), &frame, 1);
  }
}
