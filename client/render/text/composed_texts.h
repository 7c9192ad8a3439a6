// A text's glyphs laid into a few pictures, kept in one texture, so the text
// and its outline or shadow copies are a quad or two each instead of a quad
// a glyph: a crowd's labels become a few hundred quads in one batched run.
// A picture holds glyphs, in their order, whose ink does not overlap: each
// pixel then takes the very texel, blended once, it took from its glyph's
// own quad; a glyph inking a pixel already inked starts the next picture.
#pragma once

#include <SFML/Graphics/Texture.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace qm::shared::text {

struct TextRun;

// Where one picture lies in the texture and from the text's point.
struct ComposedPlace {
  int u = 0;
  int v = 0;
  int width = 0;
  int height = 0;
  int dx = 0;
  int dy = 0;
};

// Whether layered texts are drawn from pictures (on by default; tests
// compare against the glyph by glyph drawing).
void set_text_composing(bool on);
bool text_composing();

class ComposedTexts {
 public:
  static constexpr unsigned kSide = 1024;
  // More pictures than a crowded screen shows; past it the texture starts anew.
  static constexpr std::size_t kMaxPictures = 4096;

  // At most this many pictures a text; a text needing more is drawn glyph by glyph.
  static constexpr std::size_t kMaxPieces = 4;

  // The pictures of `run`, in drawing order, whose quads sample `texels`
  // (RGBA rows of `width` x `height`), made on first use; `source` tells
  // apart runs of one text laid from different glyph sources. Null when they
  // cannot stand for the glyph quads exactly (corners or texels off whole
  // pixels, too many pieces) or find no room even in an empty texture.
  const std::vector<ComposedPlace>* find_or_make(const std::u32string& text, int size, bool bold, int source,
                                                 const TextRun& run, const std::uint8_t* texels, unsigned width,
                                                 unsigned height);
  // Forgets every picture; quads still waiting in the batch are drawn first.
  void clear();

  const sf::Texture& texture() const { return texture_; }
  std::size_t pictures() const { return places_.size(); }

 private:
  struct Row {
    unsigned top = 0;
    unsigned height = 0;
    unsigned used = 0;
  };
  bool make_texture();
  bool place(unsigned w, unsigned h, unsigned& x, unsigned& y);
  bool compose(const TextRun& run, const std::uint8_t* texels, unsigned width, unsigned height,
               std::vector<ComposedPlace>& out);
  bool lay_piece(const TextRun& run, std::size_t first, std::size_t end, const std::uint8_t* texels,
                 unsigned width, ComposedPlace& out);

  sf::Texture texture_;
  bool made_ = false;
  std::vector<Row> rows_;
  unsigned next_top_ = 0;
  std::unordered_map<std::string, std::vector<ComposedPlace>> places_;
  std::vector<std::uint8_t> inked_;
  std::string key_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace qm::shared::text
