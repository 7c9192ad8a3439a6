// The stableman's fixed list of mounts for sale: rarity, category and price,
// shared by the stable window and the development world's stable answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "client/render/render_types.h"

enum class StableRarity : std::uint8_t { common = 0, rare = 1, epic = 2, legendary = 3 };
enum class StableCategory : std::uint8_t { horses = 1, felines = 2, exotic = 3 };

struct StableOffer {
  std::uint8_t mount_id;
  StableRarity rarity;
  StableCategory category;
  std::uint64_t price;
};

inline constexpr std::size_t kStableOffers = 24;
const std::array<StableOffer, kStableOffers>& stable_table();
qm::shared::render::RgbaColor rarity_colour(StableRarity rarity);
const char* rarity_label(StableRarity rarity);
// Empty when the mount has no special trait.
const char* stable_special_trait(int mount_id);
// The row offering this mount, -1 when none does.
int stable_row_of(int mount_id);
