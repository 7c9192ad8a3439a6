/*
 * Rasterises glyphs to 1-bit bitmaps with FreeType and packs them into one texture per pixel size.
 * A glyph request looks in its size's page first; on a miss the shared face is set to that size,
 * the glyph is rendered, and pack() finds it room and records where it went. Each page also keeps
 * a CPU image with the same texels, so a full page can be redrawn into a taller texture without
 * reading the old one back. Failed and empty glyphs are remembered like the others, with zero
 * width.
 */
#include "client/render/text/crisp_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <vector>

#include "client/render/sprite_batch.h"

namespace qm::shared::text {
namespace {

// The header holds both handles as void*, which keeps FreeType's own types out of it.
FT_Library lib(void* p) { return static_cast<FT_Library>(p); }
FT_Face face(void* p) { return static_cast<FT_Face>(p); }

}  // namespace

// Each handle is stored in the object as soon as it exists, so an early return frees exactly what
// was made so far through the destructor.
std::unique_ptr<CrispFace> CrispFace::open(FontBytes bytes) {
  if (!bytes || bytes->empty()) return nullptr;
  std::unique_ptr<CrispFace> crisp(new CrispFace());
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return nullptr;
  crisp->library_ = library;
  // The classic interpreter gives the sharp pixel shapes this mode is for.
  FT_UInt interpreter = 35;
  // The result is not checked: if FreeType refuses this version, the face still opens with the
  // interpreter it has.
  FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
  // FreeType reads the bytes in place, so the face must share ownership of them before it is
  // opened and for as long as it lives.
  crisp->bytes_ = std::move(bytes);
  FT_Face f = nullptr;
  if (FT_New_Memory_Face(library, crisp->bytes_->data(), static_cast<FT_Long>(crisp->bytes_->size()),
                         0, &f) != 0) {
    return nullptr;
  }
  crisp->face_ = f;
  if (!FT_IS_SCALABLE(f)) return nullptr;
  return crisp;
}

CrispFace::~CrispFace() {
  // The face belongs to the library, so it goes first; bytes_ is a member and outlives both calls.
  if (face_ != nullptr) FT_Done_Face(face(face_));
  if (library_ != nullptr) FT_Done_FreeType(lib(library_));
}

bool CrispFace::has_glyph(char32_t cp) const {
  return FT_Get_Char_Index(face(face_), static_cast<FT_ULong>(cp)) != 0;
}

// The reference stays good while other glyphs are added, since neither map moves its elements on
// insertion.
const CrispGlyph& CrispFace::glyph(int size, char32_t cp) {
  CrispPage& p = pages_[size];
  if (auto it = p.glyphs.find(cp); it != p.glyphs.end()) return it->second;
  CrispGlyph g;
  FT_Face f = face(face_);
  // One face serves every size, so the size is set again on each miss.
  if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(size)) == 0 &&
      FT_Load_Char(f, static_cast<FT_ULong>(cp), FT_LOAD_TARGET_MONO) == 0 &&
      FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) == 0) {
    g.left = f->glyph->bitmap_left;
    g.top = f->glyph->bitmap_top;
    // Advances come in 64ths of a pixel: 448 >> 6 gives 7.
    g.advance = static_cast<int>(f->glyph->advance.x >> 6);
    pack(p, g, &f->glyph->bitmap);
  }
  return p.glyphs.emplace(cp, g).first->second;
}

void CrispFace::pack(CrispPage& page, CrispGlyph& g, const void* raw) {
  const auto& bm = *static_cast<const FT_Bitmap*>(raw);
  const int w = static_cast<int>(bm.width);
  const int h = static_cast<int>(bm.rows);
  if (w == 0 || h == 0) return;
  if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  // Batched quads may still sample the page, and growing it replaces it.
  render::release_batched_texture(page.texture.get());
  if (!page.texture) {
    page.image.create(256, 256, sf::Color::Transparent);
    page.texture = std::make_unique<sf::Texture>();
    if (!page.texture->loadFromImage(page.image)) {
      page.texture.reset();
      return;
    }
    page.cursor_x = 1;
    page.cursor_y = 1;
  }
  const int tex_w = static_cast<int>(page.texture->getSize().x);
  const int tex_h = static_cast<int>(page.texture->getSize().y);
  // Pages grow only in height, so at width 256 a glyph wider than 254 is not packed and keeps
  // width 0.
  if (tex_w < w + 2) return;
  // Starts a new row below the tallest glyph of this one. With the cursor at 250, a glyph 6 wide
  // would need 257 of 256 texels.
  if (page.cursor_x + w + 1 > tex_w) {
    page.cursor_x = 1;
    page.cursor_y += page.row_height + 1;
    page.row_height = 0;
  }
  if (page.cursor_y + h + 1 > tex_h) {
    sf::Image grown;
    grown.create(static_cast<unsigned>(tex_w), static_cast<unsigned>(tex_h * 2), sf::Color::Transparent);
    grown.copy(page.image, 0, 0);
    auto texture = std::make_unique<sf::Texture>();
    // The old page is replaced only once the new texture has loaded. Glyphs keep their
    // coordinates, but the texture object changes, so a pointer to it must be fetched again.
    if (!texture->loadFromImage(grown)) return;
    page.image = grown;
    page.texture = std::move(texture);
  }
  std::vector<sf::Uint8> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
  // A negative pitch stores rows bottom-up.
  for (int row = 0; row < h; ++row) {
    const unsigned char* src = bm.pitch >= 0 ? bm.buffer + row * pitch
                                              : bm.buffer + (h - 1 - row) * pitch;
    for (int col = 0; col < w; ++col) {
      // Mono rows hold eight pixels a byte, leftmost in the high bit: column 10 is byte 1, mask
      // 0x20.
      const bool on = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (src[col >> 3] & (0x80 >> (col & 7))) != 0
                                                          : src[col] >= 128;
      if (!on) continue;
      sf::Uint8* px = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(col)) * 4];
      px[0] = px[1] = px[2] = px[3] = 255;
    }
  }
  page.texture->update(rgba.data(), static_cast<unsigned>(w), static_cast<unsigned>(h),
                       static_cast<unsigned>(page.cursor_x), static_cast<unsigned>(page.cursor_y));
  // Keeps the CPU image equal to the texture; growth copies from it.
  for (int row = 0; row < h; ++row) {
    for (int col = 0; col < w; ++col) {
      const sf::Uint8* px = &rgba[(static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(col)) * 4];
      page.image.setPixel(static_cast<unsigned>(page.cursor_x + col),
                          static_cast<unsigned>(page.cursor_y + row),
                          sf::Color(px[0], px[1], px[2], px[3]));
    }
  }
  g.atlas_x = page.cursor_x;
  g.atlas_y = page.cursor_y;
  g.width = w;
  g.height = h;
  page.cursor_x += w + 1;
  if (h > page.row_height) page.row_height = h;
}

}  // namespace qm::shared::text
