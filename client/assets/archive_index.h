// The archive index: the entry table and every sprite's header block and frame
// rectangles of one archive, read in a single pass without any image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/sprite_archive.h"

namespace qm::shared::sprite {

struct ArchiveEntry {
  std::uint32_t offset = 0;  // keystream position of the sprite record
  std::uint32_t size = 0;    // the whole record in bytes
};

struct SpriteArchiveIndex {
  std::string path;  // the archive name as passed to the reader
  std::uint32_t count = 0;
  std::vector<ArchiveEntry> entries;
  std::vector<ArchiveSpriteRecord> sprites;  // headers and rects; images empty
};

// Throws std::runtime_error (message + name) for an archive that cannot be
// opened, a count outside 1..1500, an unreadable entry table, a rectangle
// count over 1000 or unreadable rectangles.
SpriteArchiveIndex read_archive_index(const std::string& name);
// The same over an archive already opened with `open_archive_content`, so a
// caller that goes on to read the images opens the archive once.
SpriteArchiveIndex read_archive_index(const ArchiveContent& content, const std::string& name);

// Keeps one read handle open on `path` until the process ends; a path that
// cannot be opened is not remembered, so a later call tries again.
void keep_archive_open(const std::string& path);

// How many archives are being kept open (tests).
std::size_t kept_open_archive_count();

}  // namespace qm::shared::sprite
