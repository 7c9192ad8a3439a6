// The one release number of the development setup: the update server
// publishes it, and the world's news and patch notes name it as the newest.
#pragma once

namespace qm::dev_world {

inline constexpr int kPublishedMajor = 1;
inline constexpr int kPublishedMinor = 0;
inline constexpr int kPublishedPatch = 0;
inline constexpr const char* kPublishedVersion = "1.0.0";
// The release before it, for the older entry of the news and the notes.
inline constexpr const char* kPreviousVersion = "0.9.0";

}  // namespace qm::dev_world
