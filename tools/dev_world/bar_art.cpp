#include "tools/dev_world/bar_art.h"

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

#include "client/ui/hud/bar_pieces.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

// The size a character's bar starts at until the player changes it.
constexpr float kSmallBar = 0.8f;
// The hover square lets the slot's content show through.
constexpr std::uint8_t kHoverAlpha = 90;

void write_png(const std::filesystem::path& path, unsigned width, unsigned height, Rgb8 colour,
               std::uint8_t alpha) {
  sf::Image image;
  image.create(width, height, sf::Color(colour.r, colour.g, colour.b, alpha));
  if (!image.saveToFile(path.string())) throw std::runtime_error("cannot write " + path.string());
}

std::string point(int x, int y) { return "[" + std::to_string(x) + ", " + std::to_string(y) + "]"; }

std::string layout_json() {
  std::string slots;
  for (int i = 0; i < kBarSlots; ++i) {
    if (i > 0) slots += ", ";
    slots += point(kBarSlotLeft + kBarSlotStep * i, kBarSlotTop);
  }
  // The key label sits above its slot so it never covers the icon.
  return "{\"W\": " + std::to_string(kBarWidth) + ", \"H\": " + std::to_string(kBarHeight) +
         ", \"slot\": " + std::to_string(kBarSlotSide) + ", \"slots\": [" + slots + "], \"key\": " +
         point(kBarSlotSide / 2, -8) + "}";
}

std::string pieces_json() {
  const std::string count = std::to_string(kBarSlots);
  const std::string layouts = "{\"" + count + "\": " + layout_json() + "}";
  const std::string frame = "{\"" + count + "\": {\"frame\": {\"img\": \"frame.png\", \"w\": " +
                            std::to_string(kBarWidth) + ", \"h\": " + std::to_string(kBarHeight) + "}}}";
  const std::string side = std::to_string(kBarSlotSide);
  return "{\"scale\": 1,\n \"layouts\": " + layouts + ",\n \"layouts_r\": " + layouts + ",\n \"by_n\": " + frame +
         ",\n \"by_n_r\": " + frame + ",\n \"shared\": {\"hover\": {\"img\": \"hover.png\", \"w\": " + side +
         ", \"h\": " + side + "}}}\n";
}

std::string spell_icons_json() {
  return "{\"size\": " + std::to_string(kSpellIconCell) + ", \"ids\": {\"" + std::to_string(kDemoSpell) +
         "\": [0, 0]}}\n";
}

}  // namespace

ScreenBox demo_bar_slot(int slot, bool small, int screen_width, int screen_height) {
  const float s = small ? kSmallBar : 1.0f;
  const float ox = std::floor((static_cast<float>(screen_width) - kBarWidth * s) / 2.0f);
  const float oy = static_cast<float>(screen_height) - kBarHeight * s;
  return {ox + static_cast<float>(kBarSlotLeft + kBarSlotStep * slot) * s, oy + kBarSlotTop * s, kBarSlotSide * s};
}

void write_bar_art(const std::filesystem::path& folder, std::uint32_t seed) {
  const std::filesystem::path bar = folder / qm::hud::kButtonBarFolder;
  std::filesystem::create_directories(bar);
  qm::test::write_text(bar / "pieces.json", pieces_json());
  qm::test::write_text(bar / "spell_icons.json", spell_icons_json());
  write_png(bar / "frame.png", kBarWidth, kBarHeight, archive_colour(kBarFrameArt, seed), 255);
  write_png(bar / "hover.png", kBarSlotSide, kBarSlotSide, Rgb8{255, 255, 255}, kHoverAlpha);
  write_png(bar / "spell_icons.png", kSpellIconCell, kSpellIconCell, archive_colour(kSpellIconArt, seed), 255);
}

}  // namespace qm::dev_world
