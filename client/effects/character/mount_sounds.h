// A ridden mount's own sounds, played from the rider's animation frames:
// the call on a change of mount, steps in time with the walk and run cycles,
// idle snorts, the cry when hit and the dying sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct MountSounds {
  using Sink = std::function<void(const std::string& name, int distance, int pan)>;

  // Each frame step of a player object's animation; mount 0 for none.
  static void on_frame(std::uint16_t object_id, int mount, int action, int frame, int distance,
                       int pan);
  static void play(const std::string& name, int distance, int pan);
  // Where sounds go instead of the audio manager (tests); empty restores it.
  static void set_sink(Sink sink);
  // Forgets every object's record (tests).
  static void clear();
};
