/*
 * A status message is stored as raw bytes with its arrival time, and each frame a row of emblems
 * with countdowns is planned from it and drawn. plan_magic_emblems does the choosing and placing
 * from plain arguments, while draw_magic_emblems gathers the sheet, the sprite and the clock for
 * it and paints the result. The stored state and the loaded sheet are process-wide and are both
 * cleared by the static reset.
 */
#include "client/windows/arena/magic_emblems.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "client/assets/bounded_image.h"
#include "client/assets/clock.h"
#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/assets/sprite.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/button_bar.h"

namespace {

constexpr int kRowX = 6;
constexpr int kRowY = 4;
constexpr int kStep = 38;
constexpr int kCellW = 31;
constexpr int kCellH = 30;
constexpr float kDrawnSize = 32.0f;
constexpr int kFirstSpriteKind = 201;
constexpr int kLastSpriteKind = 210;
constexpr int kRedBelowSeconds = 11;
constexpr int kCellLefts[3] = {3, 51, 99};
constexpr int kCellTops[5] = {4, 44, 88, 135, 181};
constexpr int kCellCount = 15;

// A null texture with tried set means that loading failed and is not attempted again until the
// static reset.
struct SheetSlot {
  bool tried = false;
  std::unique_ptr<sf::Texture> texture;
};

SheetSlot& sheet_slot() {
  static SheetSlot slot;
  return slot;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  magic_emblem_state() = MagicEmblemState{};
  sheet_slot() = SheetSlot{};
});

}  // namespace

std::int16_t MagicEmblemState::seconds(int i) const {
  // Entries are four bytes apart from byte 12, and the time is a little-endian 16-bit value: entry
  // 2 reads bytes 20 and 21, and 0x2C 0x01 gives 300. The index is not checked here, so callers
  // must stay below kMagicEmblemEntries.
  const std::size_t at = 12 + 4 * static_cast<std::size_t>(i);
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

MagicEmblemState& magic_emblem_state() {
  static MagicEmblemState state;
  return state;
}

void store_magic_emblem_state(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return;
  MagicEmblemState& s = magic_emblem_state();
  // Cleared before copying so that a short message leaves zeros behind, not entries from the
  // previous one. Bytes beyond kMagicEmblemBytes are dropped.
  s.bytes.fill(0);
  std::memcpy(s.bytes.data(), message, std::min(length, kMagicEmblemBytes));
  s.arrival_ms = qm::shared::get_time_ms();
}

int magic_emblem_cell(int kind, int variant) {
  switch (kind) {
    case 11:
      // Only kind 11 looks at the variant; variants other than 1, 2 and 5 share cell 4 with kind
      // 46.
      if (variant == 1) return 2;
      if (variant == 2) return 3;
      if (variant == 5) return 9;
      return 4;
    case 13:
    case 45: return 6;
    case 16: return 8;
    case 17: return 13;
    case 18:
    case 47:
    case 48: return 1;
    case 23: return 7;
    case 46: return 4;
    default: break;
  }
  if (kind >= kFirstSpriteKind && kind <= kLastSpriteKind) return kEmblemFromSprite;
  return kEmblemHidden;
}

// Cells count along rows of three: cell 7 is column 1, row 2, so its corner is 51, 88. The tables
// are needed because the columns and rows are not at the multiples of the cell size.
int magic_emblem_cell_left(int cell) { return kCellLefts[cell % 3]; }
int magic_emblem_cell_top(int cell) { return kCellTops[(cell / 3) % 5]; }

std::vector<MagicEmblemDraw> plan_magic_emblems(const MagicEmblemState& s, std::int64_t now,
                                                int top_inset, bool sheet_loaded,
                                                int sprite_frames) {
  std::vector<MagicEmblemDraw> out;
  const int count = std::min(s.count(), kMagicEmblemEntries);
  // An arrival time of 0 counts as no time passed. Otherwise only whole seconds are taken off, so
  // 2500 ms removes 2.
  const std::int64_t elapsed = s.arrival_ms == 0 ? 0 : (now - s.arrival_ms) / 1000;
  int x = kRowX;
  const int y = top_inset >= 1 ? top_inset + kRowY : kRowY;
  for (int i = 0; i < count; ++i) {
    const int kind = s.kind(i);
    const int cell = magic_emblem_cell(kind, s.variant(i));
    MagicEmblemDraw d;
    if (cell == kEmblemFromSprite) {
      // The sprite must have enough frames for this kind: 205 uses frame 4 and so needs at least
      // 5. With no sprite the count is 0, and all sprite emblems are left out.
      if (sprite_frames < kind - 200) continue;
      d.from_sprite = true;
      d.cell_or_frame = kind - kFirstSpriteKind;
    } else if (cell >= 0 && cell < kCellCount && sheet_loaded) {
      d.cell_or_frame = cell;
    } else {
      // A skipped entry does not advance x, so the row has no gaps.
      continue;
    }
    d.x = x;
    d.y = y;
    // An expired entry stays in the row at 0 until a new message replaces the state. Red starts at
    // 10 seconds.
    d.seconds_left = static_cast<int>(std::max<std::int64_t>(0, s.seconds(i) - elapsed));
    d.red = d.seconds_left < kRedBelowSeconds;
    out.push_back(d);
    x += kStep;
  }
  return out;
}

sf::Texture* get_magic_emblem_sheet() {
  SheetSlot& slot = sheet_slot();
  if (slot.tried) return slot.texture.get();
  // Set before the file is touched, so a missing or unreadable sheet costs one attempt and not one
  // per frame.
  slot.tried = true;
  std::error_code error;
  if (!std::filesystem::exists(qm::shared::data::resolve_data_path(std::string(kMagicEmblemSheet)),
                               error)) {
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(kMagicEmblemSheet, bytes) || bytes.empty()) return nullptr;
  auto texture = std::make_unique<sf::Texture>();
  if (!qm::shared::image::load_texture(bytes, *texture)) return nullptr;
  texture->setSmooth(true);
  slot.texture = std::move(texture);
  return slot.texture.get();
}

void draw_magic_emblems(CGame* game) {
  if (game == nullptr || game->renderer == nullptr) return;
  const MagicEmblemState& s = magic_emblem_state();
  // Leaving here also puts off loading the sheet until there is an emblem to show.
  if (s.count() == 0) return;
  qm::shared::render::SFMLRenderer* impl = game->renderer->get_impl();
  if (impl == nullptr || !impl->has_back_buffer()) return;
  // Emblems from sprite 95 do not use the sheet, so a missing sheet hides
  // only its own emblems.
  sf::Texture* sheet = get_magic_emblem_sheet();
  qm::shared::sprite::ISprite* sprite = game->sprites.get(kEmblemSpriteNumber);
  const int frames = sprite != nullptr ? sprite->frame_count() : 0;
  const auto plan = plan_magic_emblems(s, qm::shared::get_time_ms(), qm::hud::button_bar_top_inset(),
                                       sheet != nullptr, frames);
  for (const MagicEmblemDraw& d : plan) {
    if (d.from_sprite) {
      // The sprite cannot be null here, because the plan holds sprite emblems only when the frame
      // count was above 0. In the same way, sheet cells are planned only when the sheet loaded.
      sprite->draw(d.x, d.y, d.cell_or_frame, nullptr);
    } else if (sf::RenderTarget* target = impl->current_target()) {
      sf::Sprite cell(*sheet, sf::IntRect(magic_emblem_cell_left(d.cell_or_frame),
                                          magic_emblem_cell_top(d.cell_or_frame), kCellW, kCellH));
      cell.setPosition(static_cast<float>(d.x), static_cast<float>(d.y));
      // Stretches the 31 by 30 cell to a 32-pixel square.
      cell.setScale(kDrawnSize / kCellW, kDrawnSize / kCellH);
      cell.setColor(sf::Color(255, 255, 255, qm::shared::render::apply_ui_opacity(255)));
      target->draw(cell);
    }
    qm::shared::text::TextStyle style;
    style.color = d.red ? qm::shared::render::RgbaColor{255, 60, 60, 255}
                                                    : qm::shared::render::RgbaColor{255, 255, 255, 255};
    style.opacity = 1.0f;
    style.effect = 3;
    style.size = 13;
    const std::string text = std::to_string(d.seconds_left);
    // The text box is 36 wide and starts 2 pixels left of the emblem, which centres the box under
    // its 32-pixel width.
    qm::shared::text::draw_text_in_rect(0, d.x - 2, d.y + 30, 36, 16, text.c_str(), &style, 1);
  }
}
