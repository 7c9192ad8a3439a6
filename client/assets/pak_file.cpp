// The archive loading step and the companion-archive rule.
#include "client/assets/pak_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "client/assets/sprite.h"
#include "client/assets/sprite_archive.h"
#include "client/assets/sprite_factory.h"
#include "client/base/logger.h"

namespace qm::shared::sprite {

bool prefer_hd_archives = false;

namespace {

constexpr std::string_view kCompanionSuffix = "_p12_hd.vrn";

std::string join(const std::string& folder, std::string_view name) {
  std::string path = folder;
  path += '/';
  path += name;
  return path;
}

// Clears the handle however the step ends, so no index outlives it.
struct CloseOnExit {
  PakFile& pak;
  ~CloseOnExit() {
    pak.is_open = false;
    pak.index = SpriteArchiveIndex{};
    pak.name.clear();
  }
};

}  // namespace

bool path_exists(const std::string& path) {
  std::error_code error;
  // The link itself is examined, not its target, so a link whose target is gone still counts as
  // present.
  const auto status = std::filesystem::symlink_status(path, error);
  if (error) return false;
  return std::filesystem::exists(status);
}

HdMarker read_hd_marker(const ArchiveSpriteRecord& record) { return read_hd_marker(record.header.data()); }

ISprite* PakFile::create_sprite(std::uint32_t entry, bool follows_quality) const {
  if (!is_open) throw std::runtime_error(std::string(pak_errors::kNotOpen));
  const std::uint32_t count = sprite_count();
  if (entry >= count) {
    throw std::out_of_range(std::string(pak_errors::kIndexOutOfRange) + std::to_string(entry) +
                            " >= " + std::to_string(count));
  }
  ISpriteFactory* factory = get_sprite_factory();
  if (factory == nullptr) return nullptr;
  // The range was checked above, so this access stays inside the index.
  const ArchiveSpriteRecord& record = index.sprites[entry];
  ISprite* sprite = factory->create_sprite_from_entry(record.rects, index.path,
                                                      static_cast<std::int32_t>(entry),
                                                      follows_quality);
  const HdMarker marker = read_hd_marker(record);
  // The factory call receives the rectangles but not the entry's header, so the scale and frame
  // count found there are handed over afterwards.
  if (sprite != nullptr && marker.scale > 1) sprite->set_hd_layout(marker.scale, marker.frames);
  return sprite;
}

void with_pak(const std::string& name, const PakBody& body) {
  PakFile pak;
  run_pak_step(pak, name, body);
}

void run_pak_step(PakFile& pak, const std::string& name, const PakBody& body) {
  pak = PakFile{};
  pak.name = name;
  // Set up before the first throw, so a missing factory or a failed index read also leaves the
  // handle closed and empty.
  CloseOnExit close{pak};
  ISpriteFactory* factory = get_sprite_factory();
  if (factory == nullptr) throw std::runtime_error(std::string(pak_errors::kNoFactory));
  const bool named_vrn = has_vrn_extension(name);
  std::string path = join(factory->sprite_folder(), name);
  if (!named_vrn) path += ".pak";
  if (prefer_hd_archives) {
    // A name "tree" opens "tree.pak", or "tree_hd.vrn" when that is preferred and present. A name
    // "tree.vrn" loses its four-character extension first and so looks for the same "tree_hd.vrn".
    const std::string stem = named_vrn ? name.substr(0, name.size() - 4) : name;
    std::string candidate = join(factory->sprite_folder(), stem + "_hd.vrn");
    if (path_exists(candidate)) path = std::move(candidate);
  }
  pak.index = read_archive_index(path);
  // Set only after the index is complete, because sprite_count and create_sprite rely on this
  // flag.
  pak.is_open = true;
  keep_archive_open(path);
  // Calling an empty std::function would throw; without a body the step just reads the index and
  // keeps the archive open.
  if (body) body(pak);
}

// The companion name already ends in ".vrn", so with_pak appends no ".pak". What the body did
// before it failed is not undone here.
void load_p12_companion(const std::string& name, const PakBody& body) {
  const std::string companion = name + std::string(kCompanionSuffix);
  if (!path_exists(join(get_sprite_folder(), companion))) return;
  try {
    with_pak(companion, body);
  } catch (const std::exception& error) {
    warn_load_failure(kLoadFailedFormat, companion, error.what());
  }
}

// Only the format is scanned, so braces inside an archive name or reason are copied as they stand.
// "Failed to load '{}': {}" with "a.pak" and "bad" becomes "Failed to load 'a.pak': bad"; a third
// "{}" would stay in the text.
void warn_load_failure(std::string_view format, std::string_view archive, std::string_view reason) {
  std::string line;
  line.reserve(format.size() + archive.size() + reason.size());
  const std::string_view fills[2] = {archive, reason};
  int used = 0;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (used < 2 && format[i] == '{' && i + 1 < format.size() && format[i + 1] == '}') {
      line += fills[used++];
      // Steps over the closing brace; the loop itself steps over the opening one.
      ++i;
    } else {
      line += format[i];
    }
  }
  qm::logger::write(0, qm::logger::warn, line);
}

}  // namespace qm::shared::sprite
