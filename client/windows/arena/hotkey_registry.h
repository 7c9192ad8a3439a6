// The process-wide list of the game screen's keyboard shortcuts; it outlives
// screens, and each screen that wants shortcuts empties it before adding its
// own.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// A key with the exact modifier state it needs: each flag must be held when
// set and must not be held when clear.
struct KeyCombination {
  std::uint32_t key = 0;  // virtual-key code 0..255
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
};

// Event kinds: a key that went down, a key that was let go.
inline constexpr int kHotkeyPressed = 0;
inline constexpr int kHotkeyReleased = 1;

struct HotkeyBinding {
  KeyCombination combination;
  int kind = kHotkeyReleased;
  std::function<void()> handler;
};

class HotkeyRegistry {
 public:
  static HotkeyRegistry& instance();

  void clear() { bindings_.clear(); }
  void add(const KeyCombination& combination, int kind, std::function<void()> handler);
  // Runs, in the order they were added, every handler whose key and kind match
  // and whose modifiers equal the ones held now; true when any ran. Bindings
  // without a handler are passed over.
  bool dispatch(std::uint32_t key, int kind);
  bool on_press(std::uint32_t key) { return dispatch(key, kHotkeyPressed); }
  bool on_release(std::uint32_t key) { return dispatch(key, kHotkeyReleased); }
  const std::vector<HotkeyBinding>& bindings() const { return bindings_; }

 private:
  HotkeyRegistry() = default;
  std::vector<HotkeyBinding> bindings_;
};
