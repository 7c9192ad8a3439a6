// One texture for the glyphs of every character size a face draws: the face
// keeps a page per size, so a label's name and its smaller level line would
// bind two textures and split the batch's runs; copied here, they share one.
// A glyph's quad is cut to its inked texels: the transparent padding around
// it leaves every pixel as it was, yet costs the rasteriser as much as ink.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qm::shared::text {

struct TextRun;

class GlyphAtlas {
 public:
  static constexpr unsigned kSide = 1024;

  // Points the run's quads at copies of their glyphs here, copying from the
  // face's `page` for `size` those not yet held, each cut to its ink (a glyph
  // without ink drops its quad). False, with the run left on the page, when
  // they do not all fit or the texture cannot be made.
  bool adopt(TextRun& run, const sf::Texture& page, int size);
  // Whether an adopt found no room: the caller drops what points here first.
  bool full() const { return full_; }
  // Every copy is forgotten (the face changed, or the atlas is full); quads
  // still waiting in the batch are drawn first.
  void clear();

  const sf::Texture& texture() const { return texture_; }
  // The texture's texels as RGBA rows of kSide (empty before the first glyph).
  const std::vector<std::uint8_t>& texels() const { return texels_; }
  std::size_t glyphs() const { return places_.size(); }

 private:
  struct Row {
    unsigned top = 0;
    unsigned height = 0;
    unsigned used = 0;
  };
  // Where a glyph of a page starts here: pages never move their glyphs.
  static std::uint64_t key(int size, int u, int v) {
    return static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 40 |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(u) & 0xFFFFFu) << 20 |
           (static_cast<std::uint32_t>(v) & 0xFFFFFu);
  }
  bool make_texture();
  // A free spot of w x h, with a blank texel between neighbours.
  bool place(unsigned w, unsigned h, unsigned& x, unsigned& y);

  sf::Texture texture_;
  std::vector<std::uint8_t> texels_;
  bool made_ = false;
  bool full_ = false;
  std::vector<Row> rows_;
  unsigned next_top_ = 0;
  // The copy's corner, and the texels of it that carry ink (right and
  // bottom exclusive; empty when the glyph has none).
  struct Spot {
    unsigned x = 0;
    unsigned y = 0;
    int ink_left = 0;
    int ink_top = 0;
    int ink_right = 0;
    int ink_bottom = 0;
  };
  static Spot ink_of(const std::uint8_t* rgba, int w, int h, unsigned x, unsigned y);
  std::unordered_map<std::uint64_t, Spot> places_;
  std::vector<std::uint8_t> copy_;
};

}  // namespace qm::shared::text
