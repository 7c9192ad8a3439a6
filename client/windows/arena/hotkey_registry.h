// The process-wide list of Ctrl hotkey chords; it outlives screens, and each
// screen that wants chords empties it before adding its own.
#pragma once

#include <functional>
#include <vector>

struct HotkeyChord {
  int key = 0;
  // 1 = must be held, 0 = must not be held.
  bool ctrl = false;
  bool shift = false;
  bool alt = false;
  // 1 fires when the key is released.
  int phase = 0;
  std::function<void()> callback;
};

class HotkeyRegistry {
 public:
  static HotkeyRegistry& instance();

  void clear() { chords_.clear(); }
  void add(HotkeyChord chord) { chords_.push_back(std::move(chord)); }
  // Runs every chord whose key and phase match and whose modifiers equal the
  // ones held now; true when any ran.
  bool dispatch(int key, int phase);
  bool on_release(int key) { return dispatch(key, 1); }
  const std::vector<HotkeyChord>& chords() const { return chords_; }

 private:
  HotkeyRegistry() = default;
  std::vector<HotkeyChord> chords_;
};
