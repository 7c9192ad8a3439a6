// The archive loading step every sprite-set loader runs: name to path (with
// the high-definition preference), index read, body, close. Failures leave as
// std::runtime_error with a fixed message and the archive path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "client/assets/archive_index.h"
#include "client/assets/hd_marker.h"

namespace qm::shared::sprite {

class ISprite;

namespace pak_errors {
inline constexpr std::string_view kNoFactory = "No sprite factory set";
inline constexpr std::string_view kNotOpen = "No PAK file is currently open";
inline constexpr std::string_view kIndexOutOfRange = "Sprite index out of range: ";
}  // namespace pak_errors

// The open-archive handle; lives only inside one with_pak call.
struct PakFile {
  bool is_open = false;
  std::string name;
  SpriteArchiveIndex index;

  // Sprites of the open archive; 0 when closed.
  std::uint32_t sprite_count() const {
    return is_open ? static_cast<std::uint32_t>(index.sprites.size()) : 0;
  }

  // A new sprite the caller owns, or null without a factory or when the
  // factory makes none. Throws when closed or when `entry` is not below the
  // sprite count (std::out_of_range).
  ISprite* create_sprite(std::uint32_t entry, bool follows_quality) const;
};

using PakBody = std::function<void(PakFile&)>;

// When true, each step opens "<stem>_hd.vrn" instead when that exists.
// Main thread only.
extern bool prefer_hd_archives;

// Runs `body` on the archive `name` (a path below the sprite folder, ".pak"
// appended unless it ends in ".vrn"). Logs nothing; every failure, the body's
// included, leaves as an exception with the handle closed.
void with_pak(const std::string& name, const PakBody& body);
// The same step on a handle the caller provides (with_pak's own is on its
// stack); the handle is closed and emptied however the step ends.
void run_pak_step(PakFile& pak, const std::string& name, const PakBody& body);

// The scale and logical frame count an entry's header asks for; scale 1 when
// the header carries no valid marker.
HdMarker read_hd_marker(const ArchiveSpriteRecord& record);

// Runs with_pak on "<name>_p12_hd.vrn" when that file exists below the sprite
// folder; a failure becomes one WARN line and loading goes on.
void load_p12_companion(const std::string& name, const PakBody& body);

// One WARN line on the client channel: `format` with two "{}" places, filled
// with `archive` and `reason`.
void warn_load_failure(std::string_view format, std::string_view archive, std::string_view reason);

inline constexpr std::string_view kLoadFailedFormat = "Failed to load '{}': {}";

// True when anything is at `path`; an error while asking counts as absent.
bool path_exists(const std::string& path);

}  // namespace qm::shared::sprite
