// What each placeholder archive depicts, read from the client's folder names,
// and the colours the generator paints it in: every archive has a base colour
// from its name and the seed, inside a range that suits what it shows (green
// ground, brown walls, bright effects), so a seed changes the look but never
// turns the grass purple.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qm::dev_world {

struct Rgb8 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb8&) const = default;
};

enum class ArtKind {
  ground,           // tiles/: ground sheets of 32-pixel tiles
  tree,             // objects/trees*
  tree_shadow,      // objects/treeshadows
  building,         // every other objects/ sheet
  body,             // the player body models
  body_part,        // hair and underwear sheets drawn over a body
  creature,         // npcs/
  pet,              // pets/
  effect,           // effects/
  icon,             // items/
  interface_sheet,  // interface/ and anything else
};

ArtKind archive_kind(std::string_view name);

// The FNV-1a hash every seeded choice of the generator starts from.
std::uint32_t name_hash(std::string_view text);

// The base colour of archive `name` under `seed`.
Rgb8 archive_colour(const std::string& name, std::uint32_t seed);

// The house watch's sheets (the owner types of its kinds in server_tables.h).
// Under every seed their tunics stay within a few degrees of these hues,
// fully saturated and bright, which no other range reaches (creatures stop
// at saturation 0.75 and value 0.70): each figure is told by its colour on
// screen.
inline constexpr const char* kLookoutArchive = "npcs/dark-elf";
inline constexpr const char* kSentryArchive = "npcs/clay-golem";
inline constexpr float kLookoutHue = 182.0f;  // cyan
inline constexpr float kSentryHue = 302.0f;   // magenta

// Ground sheets hold this many shades of their base colour, one frame each;
// every frame carries a grid line along its top and left edges.
inline constexpr int kGroundShades = 4;
Rgb8 ground_shade(const std::string& name, int frame, std::uint32_t seed);
Rgb8 grid_line_colour(const std::string& name, std::uint32_t seed);

// The skin of a body model (by its archive name) and of a creature.
Rgb8 skin_colour(const std::string& body_archive);
Rgb8 creature_skin(const std::string& name, std::uint32_t seed);

// The dark line drawn around every placeholder shape.
Rgb8 outline_colour(Rgb8 base);

}  // namespace qm::dev_world
