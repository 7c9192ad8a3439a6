// When a player's mount appears under them: the reveal's start time by
// object, from the mount kinds the map updates report.
#pragma once

#include <cstdint>

struct MountSummonFx {
  // The appearance handler's reason: only it starts a reveal.
  static constexpr int kAppearanceReason = 100;

  // Kind 0..24 (0 none); ignored while the world entry settles.
  static void note_mount(std::uint16_t object_id, int kind, int reason);
  // Seconds (0..1) since the object's summon; -1 for none or over.
  static float progress(std::uint16_t object_id);
  // Forgets every record (tests).
  static void clear();
};
