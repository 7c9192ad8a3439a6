// What the client knows of the player's talents: whether the talent system
// is on, from which level, how many may be learned and which are.
#pragma once

#include <array>
#include <cstdint>

struct TalentRecord {
  bool active = false;
  std::uint16_t min_level = 0;
  std::uint8_t slots = 0;
  // Bits 1 to 18 are the learnable talents.
  std::uint32_t learned_mask = 0;
  // The talent in use, 0 none, 1..12.
  int active_talent = 0;
  // The class talent's level per id (index 1..12) and whether it sleeps
  // because the character's class changed.
  std::array<std::uint8_t, 13> class_talent_levels{};
  bool class_talent_dormant = false;
  // Each talent's level 0..5 (index 1..18) and the levels still to spend.
  std::array<std::uint8_t, 19> talent_levels{};
  int free_levels = 0;
};

TalentRecord& talent_record();

// The talent tree's state as far as other rules read it: the level byte, the
// learned tiers per talent and each node's three values (hundredths).
struct TalentNodes {
  static constexpr int kTalents = 18;
  static constexpr int kTiers = 5;
  std::uint8_t level = 0;
  // Until the tree arrives every node counts as learned.
  bool tree_known = false;
  // Bit t-1 of entry talent-1: tier t learned.
  std::array<std::uint8_t, kTalents> learned_tiers{};
  std::array<std::array<std::array<std::int32_t, 3>, kTiers>, kTalents> values{};

  bool node_learned(int talent, int tier) const;
  // The node's value index 0..2 divided by 100; 0 outside the tree.
  double node_value(int talent, int tier, int index) const;
};

TalentNodes& talent_nodes();

inline constexpr std::uint16_t kCommandTalentTree = 2775;
