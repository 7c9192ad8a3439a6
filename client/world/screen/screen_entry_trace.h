// Lets tests watch the order in which the game screen enters and leaves the world.
#pragma once

namespace screen_entry_trace {

using Observer = void (*)(const char* step);

// Null stops watching.
void set_observer(Observer observer);
void note(const char* step);

}  // namespace screen_entry_trace
