#include "tools/dev_world/bar_art.h"

#include <cmath>
#include <string>

#include "client/ui/hud/bar_pieces.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

// The size a character's bar starts at until the player changes it.
constexpr float kSmallBar = 0.8f;
// The hover square lets the slot's content show through.
constexpr std::uint8_t kHoverAlpha = 90;

constexpr Rgb8 kRim{20, 18, 16};
constexpr Rgb8 kHover{236, 232, 220};

Canvas bar_frame(std::uint32_t seed) {
  const Rgb8 panel = bar_panel_colour(seed);
  Canvas bar(kBarWidth, kBarHeight);
  bar.fill_rect(0, 0, kBarWidth, kBarHeight, kRim);
  bar.fill_rect(1, 1, kBarWidth - 2, kBarHeight - 2, panel);
  bar.fill_rect(1, 1, kBarWidth - 2, 2, scaled(panel, 1.35f));
  bar.fill_rect(1, kBarHeight - 3, kBarWidth - 2, 2, scaled(panel, 0.6f));
  bar.fill_rect(1, 3, 2, kBarHeight - 6, scaled(panel, 1.2f));
  bar.fill_rect(kBarWidth - 3, 3, 2, kBarHeight - 6, scaled(panel, 0.7f));
  for (int i = 0; i < kBarSlots; ++i) {
    const int x = kBarSlotLeft + kBarSlotStep * i;
    // A sunken well: dark inside, shadowed at the top left, lit at the
    // bottom right.
    bar.fill_rect(x - 1, kBarSlotTop - 1, kBarSlotSide + 2, kBarSlotSide + 2, scaled(panel, 1.3f));
    bar.fill_rect(x - 1, kBarSlotTop - 1, kBarSlotSide + 1, kBarSlotSide + 1, kRim);
    bar.fill_rect(x, kBarSlotTop, kBarSlotSide, kBarSlotSide, scaled(panel, 0.42f));
    bar.fill_rect(x, kBarSlotTop, kBarSlotSide, 2, scaled(panel, 0.3f));
  }
  return bar;
}

Canvas spell_icons(std::uint32_t seed) {
  const Rgb8 field = spell_icon_colour(seed);
  Canvas icons(kSpellIconCell, kSpellIconCell);
  icons.fill_rect(0, 0, kSpellIconCell, kSpellIconCell, kRim);
  icons.fill_rect(1, 1, kSpellIconCell - 2, kSpellIconCell - 2, scaled(field, 1.3f));
  icons.fill_rect(2, 2, kSpellIconCell - 4, kSpellIconCell - 4, field);
  // A small four-pointed spark marks it as a spell.
  const float c = kSpellIconCell / 2.0f;
  const Rgb8 spark = blended(field, Rgb8{236, 232, 200}, 0.7f);
  icons.fill_polygon({{c, c - 6}, {c + 2, c - 2}, {c + 6, c}, {c + 2, c + 2}, {c, c + 6}, {c - 2, c + 2}, {c - 6, c},
                      {c - 2, c - 2}},
                     spark);
  return icons;
}

Canvas hover_square() {
  Canvas hover(kBarSlotSide, kBarSlotSide);
  hover.fill_rect(0, 0, kBarSlotSide, kBarSlotSide, kHover, kHoverAlpha);
  hover.frame_rect(0, 0, kBarSlotSide, kBarSlotSide, kHover, 200);
  return hover;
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

Rgb8 bar_panel_colour(std::uint32_t seed) { return scaled(archive_colour(kBarFrameArt, seed), 0.55f); }

Rgb8 spell_icon_colour(std::uint32_t seed) { return archive_colour(kSpellIconArt, seed); }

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
  write_png(bar_frame(seed), bar / "frame.png");
  write_png(hover_square(), bar / "hover.png");
  write_png(spell_icons(seed), bar / "spell_icons.png");
}

}  // namespace qm::dev_world
