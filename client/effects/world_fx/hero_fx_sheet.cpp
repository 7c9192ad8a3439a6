// Reading the hero aura's sheets out of its archive and measuring the lit part
// of each flame cell. No graphics here, so any reader of the archive (and the
// fuzzer) can use it without a GL context.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "client/assets/archive_index.h"
#include "client/assets/sprite_archive.h"
#include "client/effects/world_fx/hero_aura.h"

namespace qm::shared::effects {

SheetData HeroAura::read_sheet(const std::string& path, std::uint64_t index) {
  namespace sprite = qm::shared::sprite;
  const std::shared_ptr<const sprite::ArchiveContent> content = sprite::open_archive_content(path);
  // The entry table is only as long as the archive says: an index past it
  // would read rectangles out of another sprite's bytes.
  const sprite::SpriteArchiveIndex archive = sprite::read_archive_index(*content, path);
  if (index >= archive.count || index >= archive.entries.size()) {
    throw std::runtime_error(std::string(sprite::archive_errors::kEntryRead) + path);
  }
  sprite::ArchiveImageView view = sprite::view_archive_sprite_image(content, path, index);
  SheetData sheet;
  sheet.rects = std::move(view.rects);
  if (view.image != nullptr && view.image_size > 0) {
    sheet.image.assign(view.image, view.image + view.image_size);
  }
  return sheet;
}

void HeroAura::trim_cells(const AuraPixels& image, const qm::shared::sprite::FrameRect& frame,
                          AuraTrimTable& table) {
  if (image.rgba == nullptr || frame.width < 8 || frame.height < 8) return;
  const std::uint64_t right = std::uint64_t{frame.x} + frame.width;
  const std::uint64_t bottom = std::uint64_t{frame.y} + frame.height;
  if (right > image.width || bottom > image.height) return;
  const int cw = frame.width / 8;
  const int ch = frame.height / 8;
  const int margin = frame.width >= 192 ? cw / 8 : 2;
  for (int k = 0; k < kTrimCells; ++k) {
    const int left = frame.x + (k % 8) * cw;
    const int top = frame.y + (k / 8) * ch;
    int min_x = cw, min_y = ch, max_x = -1, max_y = -1;
    for (int y = 0; y < ch; ++y) {
      const std::uint8_t* row =
          image.rgba + (static_cast<std::size_t>(top + y) * image.width + static_cast<std::size_t>(left)) * 4;
      for (int x = 0; x < cw; ++x) {
        // Alpha does not count: the atlas is drawn additively on black.
        const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
        if ((p[0] | p[1] | p[2]) == 0) continue;
        min_x = std::min(min_x, x);
        min_y = std::min(min_y, y);
        max_x = std::max(max_x, x);
        max_y = std::max(max_y, y);
      }
    }
    if (max_x < 0) continue;
    const float fw = static_cast<float>(cw);
    const float fh = static_cast<float>(ch);
    AuraTrimBox& box = table[static_cast<std::size_t>(k)];
    box.left = static_cast<float>(std::max(min_x - margin, 0)) / fw;
    box.top = static_cast<float>(std::max(min_y - margin, 0)) / fh;
    box.right = static_cast<float>(std::min(max_x + margin + 1, cw)) / fw;
    box.bottom = static_cast<float>(std::min(max_y + margin + 1, ch)) / fh;
  }
}

}  // namespace qm::shared::effects
