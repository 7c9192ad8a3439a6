// The potion uses the player has asked for and the server has not yet
// answered: one per inventory slot, so the burst starts only on the
// server's confirmation and only for the slot that was drunk from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

class CGame;

inline constexpr int kPendingUseSlots = 50;

struct PendingUse {
  int variant = 0;  // 0 red, 1 blue, 2 green
  std::uint32_t used_ms = 0;
};

class ItemUseFx {
 public:
  static ItemUseFx& instance();
  // Records the use of slot 0..49 when it holds one of the three potions;
  // a newer use of the slot replaces the older one.
  static void start(CGame& game, int slot);

  // Hands over the slot's pending use and forgets it.
  std::optional<PendingUse> take(int slot);
  void clear(int slot);
  // The raw word: variant in the high half, use time + 1 in the low half.
  std::uint64_t word(int slot) const;
  void reset() { pending_.fill(0); }

 private:
  ItemUseFx() = default;
  std::array<std::uint64_t, kPendingUseSlots> pending_{};
};
