// The crisp text face: FreeType glyphs rendered as 1-bit bitmaps with the
// classic TrueType hinting interpreter, packed into one atlas per size.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "client/render/text/font_files.h"

namespace qm::shared::text {

struct CrispGlyph {
  int atlas_x = 0;
  int atlas_y = 0;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
  int advance = 0;
};

struct CrispPage {
  std::unique_ptr<sf::Texture> texture;
  sf::Image image;
  int cursor_x = 1;
  int cursor_y = 1;
  int row_height = 0;
  std::unordered_map<char32_t, CrispGlyph> glyphs;
};

class CrispFace {
 public:
  // Null when FreeType cannot open the bytes or the face is not scalable.
  static std::unique_ptr<CrispFace> open(FontBytes bytes);
  ~CrispFace();
  CrispFace(const CrispFace&) = delete;
  CrispFace& operator=(const CrispFace&) = delete;

  bool has_glyph(char32_t code_point) const;
  const CrispGlyph& glyph(int size, char32_t code_point);
  CrispPage& page(int size) { return pages_[size]; }

 private:
  CrispFace() = default;
  void pack(CrispPage& page, CrispGlyph& glyph, const void* bitmap);

  void* library_ = nullptr;  // FT_Library
  void* face_ = nullptr;     // FT_Face
  FontBytes bytes_;
  std::map<int, CrispPage> pages_;
};

}  // namespace qm::shared::text
