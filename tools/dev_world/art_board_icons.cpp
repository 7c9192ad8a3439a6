/*
 * Draws small icons and portraits from fixed pixel coordinates and saves them as PNG files under
 * sprites/effects in the given folder. Each drawing function starts with a clear canvas, lays its
 * shapes back to front and returns the canvas. write_board_icons takes the board's pictures from a
 * table of functions and the option pictures by name, and rims both kinds before saving.
 * write_npc_portraits saves the ring, then one portrait per demo NPC, whose place in the table
 * sets its colour and whose name sets its file.
 */
#include "tools/dev_world/art_board_icons.h"

#include <cmath>
#include <string>

#include "tools/dev_world/server_tables.h"

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {

namespace {

// Light shapes with a dark rim: they read drawn as they are and tinted.
constexpr Rgb8 kInk{232, 226, 212};
constexpr Rgb8 kRim{48, 40, 32};
constexpr Rgb8 kGold{226, 184, 90};
constexpr Rgb8 kGreen{90, 180, 90};

Canvas list_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  for (int row = 0; row < 4; ++row) {
    const int y = 10 + row * 12;
    c.fill_rect(8, y, 8, 8, kInk);
    c.fill_rect(22, y + 1, 34, 6, kInk);
  }
  return c;
}

Canvas coins_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  for (int coin = 0; coin < 3; ++coin) {
    // The lowest coin comes first, at y 46, then 35 and 24, so each later coin overlaps the one
    // beneath it.
    const float y = 46.0f - coin * 11.0f;
    c.fill_ellipse(32, y, 22, 9, scaled(kGold, 0.7f));
    c.fill_ellipse(32, y - 2, 22, 9, kGold);
  }
  return c;
}

Canvas info_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  c.fill_ellipse(32, 32, 28, 28, kInk);
  c.fill_ellipse(32, 18, 5, 5, kRim);
  c.fill_rect(28, 27, 8, 24, kRim);
  return c;
}

Canvas close_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  // Nine copies of each diagonal, shifted sideways pixel by pixel, make a thick stroke; the
  // outermost reach x 8 and 56, inside the canvas.
  for (int d = -4; d <= 4; ++d) {
    c.line(12 + d, 12, 52 + d, 52, kInk);
    c.line(52 + d, 12, 12 + d, 52, kInk);
  }
  return c;
}

Canvas upgrade_icon() {
  Canvas c(kBoardIconSide, kBoardIconSide);
  c.fill_polygon({{32, 6}, {58, 34}, {42, 34}, {42, 58}, {22, 58}, {22, 34}, {6, 34}}, kGreen);
  return c;
}


// The NPC panel's option icons: one simple light shape each, so a row's icon
// tells its service at 13 pixels.
Canvas option_icon(const std::string& name) {
  // A name that matches no branch comes back as a clear canvas, which outline leaves clear, so a
  // new entry in kNpcOptionIconNames needs its own branch here.
  Canvas c(kBoardIconSide, kBoardIconSide);
  const Rgb8 wood{170, 120, 70};
  const Rgb8 steel{196, 204, 214};
  if (name == "chest") {
    c.fill_rect(8, 24, 48, 30, wood);
    c.fill_rect(8, 14, 48, 12, scaled(wood, 1.2f));
    c.fill_rect(28, 26, 8, 10, kGold);
  } else if (name == "talk") {
    c.fill_ellipse(32, 28, 26, 18, kInk);
    c.fill_polygon({{18, 40}, {30, 44}, {12, 58}}, kInk);
  } else if (name == "scroll") {
    c.fill_rect(14, 10, 36, 44, kInk);
    c.fill_ellipse(14, 32, 6, 22, scaled(kInk, 0.8f));
    c.fill_ellipse(50, 32, 6, 22, scaled(kInk, 0.8f));
    for (int row = 0; row < 4; ++row) c.fill_rect(22, 18 + row * 8, 20, 3, kRim);
  } else if (name == "helmet") {
    c.fill_ellipse(32, 32, 22, 24, steel);
    c.fill_rect(10, 32, 44, 22, steel);
    c.fill_rect(20, 34, 24, 6, kRim);
  } else if (name == "sword") {
    c.fill_polygon({{30, 4}, {34, 4}, {36, 42}, {28, 42}}, steel);
    c.fill_rect(18, 42, 28, 5, kGold);
    c.fill_rect(29, 47, 6, 12, wood);
  } else if (name == "shield") {
    c.fill_polygon({{10, 8}, {54, 8}, {54, 32}, {32, 58}, {10, 32}}, steel);
    c.fill_rect(29, 12, 6, 36, kGold);
  } else if (name == "search") {
    c.fill_ellipse(26, 26, 18, 18, kInk);
    c.fill_ellipse(26, 26, 11, 11, kRim);
    for (int d = -3; d <= 3; ++d) c.line(38 + d, 40, 56 + d, 58, kInk);
  } else if (name == "bank") {
    c.fill_polygon({{32, 4}, {60, 20}, {4, 20}}, kInk);
    for (int col = 0; col < 4; ++col) c.fill_rect(9 + col * 13, 22, 7, 26, kInk);
    c.fill_rect(4, 50, 56, 8, kInk);
  } else if (name == "bag") {
    c.fill_ellipse(32, 38, 24, 20, wood);
    c.fill_rect(24, 10, 16, 12, wood);
    c.fill_rect(22, 20, 20, 4, kGold);
  } else if (name == "hammer") {
    c.fill_rect(12, 10, 40, 16, steel);
    c.fill_rect(28, 26, 8, 32, wood);
  } else if (name == "anvil") {
    c.fill_polygon({{4, 16}, {60, 16}, {48, 30}, {16, 30}}, steel);
    c.fill_rect(24, 30, 16, 16, steel);
    c.fill_rect(12, 46, 40, 10, steel);
  } else if (name == "moon") {
    c.fill_ellipse(32, 32, 26, 26, kGold);
    for (int y = 0; y < kBoardIconSide; ++y) {
      for (int x = 0; x < kBoardIconSide; ++x) {
        const float dx = (static_cast<float>(x) - 44.f) / 22.f;
        const float dy = (static_cast<float>(y) - 24.f) / 22.f;
        // The crescent is the gold disc with a circle of radius 22 around (44, 24) cut away. The
        // cut needs set, since blend ignores alpha 0, and it leaves clear pixels, so the later
        // outline also rims the inner curve.
        if (dx * dx + dy * dy <= 1.f) c.set(x, y, Rgb8{0, 0, 0}, 0);
      }
    }
  } else if (name == "potion") {
    c.fill_ellipse(32, 40, 20, 18, Rgb8{210, 60, 70});
    c.fill_rect(26, 8, 12, 18, kInk);
    c.fill_rect(24, 6, 16, 5, wood);
  } else if (name == "trophy") {
    c.fill_polygon({{12, 8}, {52, 8}, {44, 34}, {20, 34}}, kGold);
    c.fill_rect(28, 34, 8, 12, kGold);
    c.fill_rect(18, 46, 28, 10, kGold);
  } else if (name == "mail") {
    c.fill_rect(6, 14, 52, 36, kInk);
    for (int d = 0; d <= 2; ++d) {
      c.line(6, 14 + d, 32, 34 + d, kRim);
      c.line(58, 14 + d, 32, 34 + d, kRim);
    }
  } else if (name == "book") {
    c.fill_rect(8, 10, 22, 44, Rgb8{120, 70, 160});
    c.fill_rect(34, 10, 22, 44, Rgb8{120, 70, 160});
    c.fill_rect(30, 10, 4, 44, kInk);
  } else if (name == "paw") {
    c.fill_ellipse(32, 42, 14, 12, kInk);
    c.fill_ellipse(14, 26, 6, 8, kInk);
    c.fill_ellipse(26, 16, 6, 8, kInk);
    c.fill_ellipse(38, 16, 6, 8, kInk);
    c.fill_ellipse(50, 26, 6, 8, kInk);
  } else if (name == "horseshoe") {
    c.fill_ellipse(32, 28, 24, 24, steel);
    for (int y = 0; y < kBoardIconSide; ++y) {
      for (int x = 0; x < kBoardIconSide; ++x) {
        const float dx = static_cast<float>(x) - 32.f;
        const float dy = static_cast<float>(y) - 28.f;
        // 169 is 13 squared, the radius of the round hole; the second test clears columns 23 to 41
        // from row 33 down, which opens the shoe at the bottom.
        if (dx * dx + dy * dy <= 169.f || (y > 32 && x > 22 && x < 42)) c.set(x, y, Rgb8{0, 0, 0}, 0);
      }
    }
    c.fill_rect(8, 28, 10, 30, steel);
    c.fill_rect(46, 28, 10, 30, steel);
  }
  return c;
}

// A bright ring whose inside is clear: the panel lays it over the portrait.
Canvas portrait_ring() {
  Canvas c(kNpcPortraitSide, kNpcPortraitSide);
  // Halving 163 rather than 164 gives 81.5, the middle of pixel indices 0 to 163, so the ring is
  // symmetric.
  const float centre = (kNpcPortraitSide - 1) / 2.0f;
  for (int y = 0; y < kNpcPortraitSide; ++y) {
    for (int x = 0; x < kNpcPortraitSide; ++x) {
      const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre);
      if (d >= 70.f && d <= 81.f) c.set(x, y, Rgb8{255, 255, 255});
    }
  }
  return c;
}

// A face on a coloured ground, a hue per name so each NPC is told apart.
Canvas portrait(std::size_t index) {
  Canvas c(kNpcPortraitSide, kNpcPortraitSide);
  // 47 shares no factor with 360, so the first 360 indices all get different hues: 0, 47, 94 and
  // so on, with index 8 wrapping from 376 to 16.
  const Rgb8 ground = hsv_colour(static_cast<float>(index * 47 % 360), 0.45f, 0.55f);
  c.fill_ellipse(82, 82, 80, 80, ground);
  const Rgb8 skin{222, 184, 150};
  c.fill_ellipse(82, 130, 50, 34, scaled(ground, 0.6f));
  c.fill_ellipse(82, 72, 34, 40, skin);
  c.fill_ellipse(68, 66, 5, 5, kRim);
  c.fill_ellipse(96, 66, 5, 5, kRim);
  c.fill_rect(70, 92, 24, 4, scaled(skin, 0.6f));
  return c;
}

}  // namespace

void write_board_icons(const std::filesystem::path& folder) {
  // The order has to match kBoardIconNames: the loop counts the names and uses the same index
  // here, so a new name needs a drawer at its place.
  Canvas (*const draw[])() = {list_icon, coins_icon, info_icon, close_icon, upgrade_icon};
  for (std::size_t i = 0; i < std::size(kBoardIconNames); ++i) {
    Canvas icon = draw[i]();
    // The rim goes on last because it colours clear pixels beside drawn ones; added earlier, it
    // would be covered by later shapes or left as lines inside the picture.
    icon.outline(kRim);
    write_png(icon, folder / "sprites/effects" / (std::string("npci_") + kBoardIconNames[i] + ".png"));
  }
  for (const char* name : kNpcOptionIconNames) {
    Canvas icon = option_icon(name);
    icon.outline(kRim);
    write_png(icon, folder / "sprites/effects" / (std::string("npci_") + name + ".png"));
  }
}

// Works byte by byte on ASCII ranges, so "Old Tom-2" gives "npcp_old_tom_2.png", and a letter
// stored as two bytes gives two underscores. Names must still differ after this folding to keep
// their own portraits: "Old Tom" and "old-tom" share one file, and "Ring" gives the name held by
// kNpcRingFile.
std::string npc_portrait_name(const std::string& npc_name) {
  std::string out;
  for (const char ch : npc_name) {
    if (ch >= 'A' && ch <= 'Z') {
      out += static_cast<char>(ch - 'A' + 'a');
    } else if ((ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9')) {
      out += ch;
    } else {
      out += '_';
    }
  }
  return "npcp_" + out + ".png";
}

void write_npc_portraits(const std::filesystem::path& folder) {
  write_png(portrait_ring(), folder / "sprites/effects" / kNpcRingFile);
  // The index picks the hue, so reordering kDemoNpcKinds recolours the portraits while their file
  // names stay the same.
  for (std::size_t i = 0; i < kDemoNpcKinds.size(); ++i) {
    write_png(portrait(i), folder / "sprites/effects" / npc_portrait_name(kDemoNpcKinds[i].table_name));
  }
}

}  // namespace qm::dev_world
