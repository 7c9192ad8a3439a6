// Which mount each object rides, as the map updates report it; the mount
// drawing and its frame sounds read it.
#pragma once

#include <cstdint>

struct ObjectMount {
  std::int32_t mount = 0;
  // When the mount number last changed (the common millisecond clock).
  std::uint32_t changed_ms = 0;
};

// Records the mount number (0 none, 1..24) of an object id; ids of 30000 and
// above have no entry here. The action goes on to the summon reveal, which
// starts only for the appearance handler's reason.
void note_object_mount(std::uint16_t object_id, int mount, int action);
// The record of an id; an empty record for ids without an entry.
ObjectMount object_mount(std::uint16_t object_id);
// Forgets every record (tests, map changes).
void clear_object_mounts();
