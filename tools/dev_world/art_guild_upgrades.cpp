/*
 * Paints two pictures for each entry of the guild upgrade table, a normal one and a lit one for
 * the mouse, and writes them to the file names the table gives. upgrade_picture lays a grainy
 * ground in the kind's colour, draws the kind's emblem over it and ends with a one-colour frame.
 * The ground and the emblem are chosen by two separate switches on the kind, so a new kind needs a
 * case in both or it gets the portal on purple.
 */
#include "tools/dev_world/art_guild_upgrades.h"

#include "client/windows/guild/guild_upgrade_table.h"
#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

constexpr int kSide = kGuildUpgradePictureSide;
constexpr Rgb8 kGold{214, 170, 76};
constexpr Rgb8 kSteel{200, 206, 214};
constexpr Rgb8 kWood{132, 88, 48};
constexpr Rgb8 kGlow{150, 210, 240};
constexpr float kHoverLight = 1.35f;

// The ground of each kind, told apart at a glance.
Rgb8 ground_of(int kind) {
  switch (kind) {
    case guild_upgrade::kWarehouse: return {70, 52, 30};
    case guild_upgrade::kCaptains: return {30, 44, 78};
    case guild_upgrade::kRaidmasters: return {78, 30, 28};
    case guild_upgrade::kHuntmasters: return {32, 64, 34};
    default: return {56, 30, 72};
  }
}

void draw_chest(Canvas& c) {
  c.fill_rect(13, 22, 28, 18, kWood);
  c.fill_rect(13, 18, 28, 6, scaled(kWood, 1.3f));
  c.fill_rect(13, 29, 28, 2, kGold);
  c.fill_rect(25, 27, 4, 6, kGold);
}

void draw_shield(Canvas& c) {
  c.fill_polygon({{14, 12}, {40, 12}, {40, 28}, {27, 43}, {14, 28}}, kSteel);
  c.fill_polygon({{27, 16}, {30, 24}, {37, 24}, {31, 29}, {33, 37}, {27, 32}, {21, 37}, {23, 29}, {17, 24}, {24, 24}},
                 kGold);
}

void draw_crossed_swords(Canvas& c) {
  // Three parallel strokes, one pixel apart, thicken each blade.
  for (int d = -1; d <= 1; ++d) {
    c.line(12 + d, 12, 40 + d, 40, kSteel);
    c.line(40 + d, 12, 12 + d, 40, kSteel);
  }
  c.fill_rect(10, 38, 8, 3, kGold);
  c.fill_rect(36, 38, 8, 3, kGold);
}

void draw_bow(Canvas& c) {
  c.line(18, 10, 12, 27, kWood);
  c.line(12, 27, 18, 44, kWood);
  c.line(19, 10, 13, 27, kWood);
  c.line(13, 27, 19, 44, kWood);
  c.line(18, 10, 18, 44, kSteel);
  c.line(14, 27, 42, 27, kWood);
  c.fill_polygon({{42, 23}, {48, 27}, {42, 31}}, kSteel);
}

void draw_portal(Canvas& c) {
  c.fill_ellipse(27.0f, 27.0f, 17.0f, 17.0f, kGlow);
  // A darkened disc in the portal's own ground colour leaves a glowing ring five pixels wide.
  c.fill_ellipse(27.0f, 27.0f, 12.0f, 12.0f, scaled(ground_of(guild_upgrade::kSummons), 0.6f));
  c.fill_ellipse(27.0f, 27.0f, 4.0f, 4.0f, kGold);
}

Canvas upgrade_picture(int kind, bool hovered, std::uint32_t seed) {
  Canvas c(kSide, kSide);
  const Rgb8 ground = scaled(ground_of(kind), hovered ? kHoverLight : 1.0f);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Dividing by 3 gives blocks of 3 x 3 pixels one shared shade, so the grain is coarse enough
      // to see.
      const float shade =
          0.8f + 0.3f * art_noise(seed, static_cast<std::uint32_t>(x / 3), static_cast<std::uint32_t>(y / 3));
      c.set(x, y, scaled(ground, shade));
    }
  }
  switch (kind) {
    case guild_upgrade::kWarehouse: draw_chest(c); break;
    case guild_upgrade::kCaptains: draw_shield(c); break;
    case guild_upgrade::kRaidmasters: draw_crossed_swords(c); break;
    case guild_upgrade::kHuntmasters: draw_bow(c); break;
    default: draw_portal(c); break;
  }
  // Drawn last, because the ground fills the picture right to its edges.
  c.frame_rect(0, 0, kSide, kSide, hovered ? kGold : scaled(ground, 1.8f));
  return c;
}

}  // namespace

void write_guild_upgrade_pictures(const std::filesystem::path& folder, std::uint32_t seed) {
  for (const GuildUpgrade& upgrade : kGuildUpgrades) {
    // Both pictures share this seed, so their grain matches and only the light and the frame
    // change under the mouse; adding the kind varies the grain between kinds.
    const auto picture_seed = seed + static_cast<std::uint32_t>(upgrade.kind);
    write_png(upgrade_picture(upgrade.kind, false, picture_seed), folder / upgrade.image);
    write_png(upgrade_picture(upgrade.kind, true, picture_seed), folder / upgrade.hover_image);
  }
}

}  // namespace qm::dev_world
