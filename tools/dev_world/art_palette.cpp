/*
 * Maps an archive name to the kind of thing it depicts, and the name plus a seed to the colours it
 * is painted in. The name picks a kind, the kind picks a colour range, and a hash of name and seed
 * picks a point in that range; ground shades and grid lines are then scaled from that base colour.
 * No state is kept, so the same name and seed give the same colour whatever the call order.
 */
#include "tools/dev_world/art_palette.h"

#include <array>
#include <iterator>

#include "client/core/loading/sprite_loaders.h"
#include "client/effects/lighting/mix32.h"
#include "tools/dev_world/art_canvas.h"
#include "tools/dev_world/art_pet_sparks.h"
#include "tools/dev_world/demo_items.h"

namespace qm::dev_world {

namespace {

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A colour range: hue from `hue` over `hue_span` degrees, and so on.
struct Range {
  float hue;
  float hue_span;
  float saturation;
  float saturation_span;
  float value;
  float value_span;
};

Range range_of(ArtKind kind) {
  switch (kind) {
    // Read as start then span: ground hue runs from 82 to 132 degrees, saturation from 0.38 to
    // 0.55, value from 0.44 to 0.58.
    case ArtKind::ground: return {82, 50, 0.38f, 0.17f, 0.44f, 0.14f};
    case ArtKind::tree: return {95, 50, 0.50f, 0.20f, 0.36f, 0.12f};
    case ArtKind::tree_shadow: return {90, 90, 0.30f, 0.30f, 0.07f, 0.08f};
    case ArtKind::building: return {22, 28, 0.15f, 0.25f, 0.56f, 0.16f};
    case ArtKind::body: return {0, 360, 0.45f, 0.25f, 0.50f, 0.20f};
    case ArtKind::body_part: return {0, 360, 0.04f, 0.08f, 0.74f, 0.12f};
    case ArtKind::creature:
    case ArtKind::pet: return {0, 360, 0.45f, 0.30f, 0.45f, 0.25f};
    case ArtKind::effect: return {0, 360, 0.55f, 0.30f, 0.80f, 0.12f};
    case ArtKind::icon: return {0, 360, 0.50f, 0.30f, 0.60f, 0.20f};
    case ArtKind::interface_sheet: break;
  }
  return {0, 360, 0.25f, 0.25f, 0.55f, 0.25f};
}

// How far the house watch's tunics stray from their hues.
constexpr float kWatchHueSpan = 8.0f;

// Ground value tops out at 0.58, so even the 1.12 shade stays below full brightness (0.65).
constexpr std::array<float, kGroundShades> kShadeFactors = {1.00f, 0.88f, 1.12f, 0.94f};

}  // namespace

std::uint32_t name_hash(std::string_view text) {
  std::uint32_t h = 2166136261u;
  for (char c : text) {
    // The cast makes bytes above 127 hash alike whether char is signed or not.
    h ^= static_cast<std::uint8_t>(c);
    h *= 16777619u;
  }
  return h;
}

ArtKind archive_kind(std::string_view name) {
  for (const char* model : qm::loading::kBodyModels) {
    if (name == model) return ArtKind::body;
  }
  for (const qm::loading::PartSheet& sheet : qm::loading::kPartSheets) {
    if (name == sheet.archive) return ArtKind::body_part;
  }
  if (starts_with(name, "tiles/")) return ArtKind::ground;
  // Must come before the next test, since "objects/treeshadows" also begins with "objects/trees".
  if (starts_with(name, "objects/treeshadows")) return ArtKind::tree_shadow;
  if (starts_with(name, "objects/trees")) return ArtKind::tree;
  if (starts_with(name, "objects/")) return ArtKind::building;
  if (starts_with(name, "npcs/")) return ArtKind::creature;
  // The pets' hit sparks lie among their sheets.
  if (name == kPetSparkArchive) return ArtKind::effect;
  if (starts_with(name, "pets/")) return ArtKind::pet;
  if (starts_with(name, "effects/")) return ArtKind::effect;
  // Worn items are drawn over the figure like its other parts.
  if (starts_with(name, std::string("items/") + kWornSheetPrefix)) return ArtKind::body_part;
  if (starts_with(name, "items/")) return ArtKind::icon;
  return ArtKind::interface_sheet;
}

Rgb8 archive_colour(const std::string& name, std::uint32_t seed) {
  const std::uint32_t v = mix32(name_hash(name) ^ mix32(seed + 0x9E3779B9u));
  Range r = range_of(archive_kind(name));
  if (name == kLookoutArchive || name == kSentryArchive) {
    const float hue = name == kLookoutArchive ? kLookoutHue : kSentryHue;
    // The span is centred on the hue: 182 gives 178 to 186 degrees.
    r = {hue - kWatchHueSpan * 0.5f, kWatchHueSpan, 0.94f, 0.06f, 0.86f, 0.08f};
  }
  // Separate bits of v drive hue, saturation and value, scaled to 0..1 with both ends reachable.
  // For a ground sheet, v = 0x80FF0000 gives u1 = 0, u2 = 1 and u3 = 0.50: hue 82, saturation
  // 0.55, value 0.51.
  const float u1 = static_cast<float>(v & 0xFFFFu) / 65535.0f;
  const float u2 = static_cast<float>((v >> 16) & 0xFFu) / 255.0f;
  const float u3 = static_cast<float>(v >> 24) / 255.0f;
  return hsv_colour(r.hue + r.hue_span * u1, r.saturation + r.saturation_span * u2,
                    r.value + r.value_span * u3);
}

Rgb8 ground_shade(const std::string& name, int frame, std::uint32_t seed) {
  const std::size_t shade = static_cast<std::size_t>(frame) % kShadeFactors.size();
  return scaled(archive_colour(name, seed), kShadeFactors[shade]);
}

Rgb8 grid_line_colour(const std::string& name, std::uint32_t seed) {
  // Darker than the darkest ground shade (0.88), so the lines show on all four.
  return scaled(archive_colour(name, seed), 0.72f);
}

Rgb8 skin_colour(const std::string& body_archive) {
  // The models come in threes of one skin: black, white and yellow.
  std::size_t model = 0;
  // An unknown name keeps index 0 and gets the first skin; model 4 gets 4 % 3 = 1, the second.
  for (std::size_t i = 0; i < std::size(qm::loading::kBodyModels); ++i) {
    if (body_archive == qm::loading::kBodyModels[i]) model = i;
  }
  static constexpr Rgb8 kSkins[] = {{112, 74, 50}, {226, 184, 152}, {218, 178, 126}};
  return kSkins[model % std::size(kSkins)];
}

Rgb8 creature_skin(const std::string& name, std::uint32_t seed) {
  const float hue = static_cast<float>(mix32(name_hash(name) + seed) % 360u);
  // Paler than a creature's base colour, whose saturation starts at 0.45.
  return hsv_colour(hue, 0.30f, 0.78f);
}

Rgb8 outline_colour(Rgb8 base) { return blended(scaled(base, 0.30f), Rgb8{22, 18, 16}, 0.5f); }

}  // namespace qm::dev_world
