/*
 * Turns the bar's constants and a seed into a folder of art: two JSON descriptions and one PNG per
 * piece. write_bar_art gets both piece lists first, then builds the JSON from those same lists and
 * saves their images, so the sizes and file names in the text match the pictures. The demo_bar
 * functions place the same constants on a screen, and the colour functions give the shades the
 * pieces are painted with. Nothing is kept between calls, so callers that want matching colours
 * must pass the same seed.
 */
#include "tools/dev_world/bar_art.h"

#include <cmath>
#include <string>
#include <vector>

#include "client/ui/hud/bar_pieces.h"
#include "tests/support/asset_writer.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/bar_art_pieces.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

// The size a character's bar starts at until the player changes it.
constexpr float kSmallBar = 0.8f;

std::string number(int value) { return std::to_string(value); }

std::string point(int x, int y) { return "[" + number(x) + ", " + number(y) + "]"; }
std::string point(const BarArtPoint& p) { return point(p.x, p.y); }

template <typename Points>
std::string points(const Points& list) {
  std::string out = "[";
  // The opening bracket makes the length 1, so the first point gets no comma and later ones do; an
  // empty list gives "[]".
  for (const BarArtPoint& p : list) out += (out.size() > 1 ? ", " : "") + point(p);
  return out + "]";
}

std::string outline(const BarOutline& o) { return "[" + point(o.x0, o.y0) + ", " + point(o.x1, o.y1) + "]"; }

// Slots are the one list computed here: their left edges run 130, 166 and so on to 454, all at row
// 60. The other positions are taken directly from the header's constants, which the frame is
// painted from too.
std::string layout_json() {
  std::vector<BarArtPoint> slots;
  for (int i = 0; i < kBarSlots; ++i) slots.push_back({kBarSlotLeft + kBarSlotStep * i, kBarSlotTop});
  return "{\"W\": " + number(kBarWidth) + ", \"H\": " + number(kBarHeight) + ",\n   \"orb\": " + point(kBarOrb) +
         ", \"orb_ri\": " + number(kBarOrbInner) + ", \"orb_ro\": " + number(kBarOrbOuter) +
         ",\n   \"sockets\": " + points(kBarSockets) + ", \"sock_r\": " + number(kBarSocketRadius) +
         ", \"badges\": " + points(kBarBadges) + ", \"badge_r\": " + number(kBarBadgeRadius) +
         ",\n   \"slot\": " + number(kBarSlotSide) + ", \"slots\": " + points(slots) + ", \"key\": " +
         point(kBarKeyX, kBarKeyY) + ",\n   \"hp_bar\": " + outline(kBarHpOutline) + ", \"mp_bar\": " +
         outline(kBarMpOutline) + ", \"sp_bar\": " + outline(kBarSpOutline) + ", \"exp_bar\": " +
         outline(kBarExpOutline) + ",\n   \"combat\": " + point(kBarCombat) + ", \"combat_ro\": " +
         number(kBarCombatRadius) + ", \"combat_badge\": " + point(kBarCombatCount) + ",\n   \"button\": " +
         number(kBarButtonSide) + ", \"buttons\": " + points(kBarButtons) + ",\n   \"pm\": " +
         points(kBarCountControls) + ", \"sz\": " + points(kBarSizeControls) + "}";
}

// The name serves as key and as file stem and is not escaped, so it must hold no quote or
// backslash. The image gives the size, so a redrawn piece needs no second edit here.
std::string piece_json(const BarPieceArt& piece) {
  return "\"" + piece.name + "\": {\"img\": \"" + piece.name + ".png\", \"x\": " + number(piece.x) +
         ", \"y\": " + number(piece.y) + ", \"w\": " + number(piece.image.width()) + ", \"h\": " +
         number(piece.image.height()) + "}";
}

std::string piece_map_json(const std::vector<BarPieceArt>& pieces) {
  std::string out = "{";
  for (std::size_t i = 0; i < pieces.size(); ++i) out += (i > 0 ? ",\n    " : "\n    ") + piece_json(pieces[i]);
  return out + "}";
}

// The compact style's "_r" variants share the plain bar's art.
std::string pieces_json(const std::vector<BarPieceArt>& sized, const std::vector<BarPieceArt>& shared) {
  const std::string count = "\"" + number(kBarSlots) + "\"";
  const std::string layouts = "{" + count + ": " + layout_json() + "}";
  const std::string by_n = "{" + count + ": " + piece_map_json(sized) + "}";
  return "{\"scale\": 1,\n \"layouts\": " + layouts + ",\n \"layouts_r\": " + layouts + ",\n \"by_n\": " + by_n +
         ",\n \"by_n_r\": " + by_n + ",\n \"shared\": " + piece_map_json(shared) + "}\n";
}

std::string spell_icons_json() {
  return "{\"size\": " + number(kSpellIconCell) + ", \"ids\": {\"" + number(kDemoSpell) + "\": [0, 0]}}\n";
}

float bar_scale(bool small) { return small ? kSmallBar : 1.0f; }
float bar_left(bool small, int screen_width) {
  // Rounded down to a whole pixel: on a 1025-pixel screen the small bar is 512 wide, and 256.5
  // becomes 256. The top is not rounded, so at height 768 the small bar starts at 691.2.
  return std::floor((static_cast<float>(screen_width) - kBarWidth * bar_scale(small)) / 2.0f);
}
float bar_top(bool small, int screen_height) {
  return static_cast<float>(screen_height) - kBarHeight * bar_scale(small);
}

}  // namespace

Rgb8 bar_panel_colour(std::uint32_t seed) { return scaled(archive_colour(kBarFrameArt, seed), 0.55f); }

// Darkens the already darkened panel, so a well ends near 0.23 of the archive colour (0.55 times
// 0.42).
Rgb8 bar_slot_well_colour(std::uint32_t seed) { return scaled(bar_panel_colour(seed), 0.42f); }

Rgb8 spell_icon_colour(std::uint32_t seed) { return archive_colour(kSpellIconArt, seed); }

// Slot 0 at full size on a 1024 by 768 screen lies at 192 + 130 = 322, 672 + 60 = 732, with side
// 32. The slot number is not checked, so it must be 0 to kBarSlots - 1.
ScreenBox demo_bar_slot(int slot, bool small, int screen_width, int screen_height) {
  const float s = bar_scale(small);
  return {bar_left(small, screen_width) + static_cast<float>(kBarSlotLeft + kBarSlotStep * slot) * s,
          bar_top(small, screen_height) + kBarSlotTop * s, kBarSlotSide * s};
}

// The far corner is exclusive, so plain differences give the size: the health outline is 306 - 130
// = 176 wide before scaling.
ScreenRect demo_bar_area(const BarOutline& o, bool small, int screen_width, int screen_height) {
  const float s = bar_scale(small);
  return {bar_left(small, screen_width) + static_cast<float>(o.x0) * s,
          bar_top(small, screen_height) + static_cast<float>(o.y0) * s, static_cast<float>(o.x1 - o.x0) * s,
          static_cast<float>(o.y1 - o.y0) * s};
}

void write_bar_art(const std::filesystem::path& folder, std::uint32_t seed) {
  const std::filesystem::path bar = folder / qm::hud::kButtonBarFolder;
  // Must come before the writes, which put their files in this folder; a folder that already
  // exists is no error.
  std::filesystem::create_directories(bar);
  const std::vector<BarPieceArt> sized = bar_sized_pieces(seed);
  const std::vector<BarPieceArt> shared = bar_shared_pieces(seed);
  qm::test::write_text(bar / "pieces.json", pieces_json(sized, shared));
  qm::test::write_text(bar / "spell_icons.json", spell_icons_json());
  // Both lists land in one flat folder, so a name may not occur in both, or the later image would
  // replace the earlier one.
  for (const std::vector<BarPieceArt>* pieces : {&sized, &shared}) {
    for (const BarPieceArt& piece : *pieces) write_png(piece.image, bar / (piece.name + ".png"));
  }
  write_png(spell_icon_atlas_art(seed), bar / "spell_icons.png");
}

}  // namespace qm::dev_world
