// One TrueType text laid out once as glyph quads relative to where it is
// drawn, and those quads written into the renderer's quad batch, so a text
// and its outline copies drawn again cost no layout and share a draw call.
#pragma once

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <cstdint>
#include <string_view>
#include <vector>

namespace sf {
class Font;
class RenderTarget;
class Texture;
}  // namespace sf

namespace qm::shared::render {
class SpriteBatch;
}

namespace qm::shared::text {

class CrispFace;

struct RunQuad {
  float left = 0.f, top = 0.f, right = 0.f, bottom = 0.f;
  float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
};

struct TextRun {
  std::vector<RunQuad> quads;
  sf::FloatRect bounds;  // where the ink lies, as the path measures it
  bool crisp = false;    // laid out from the crisp face
  // Every glyph shows its texels one to one. A stretched glyph (a bold one,
  // whose image is wider than its metrics) samples between texels, where a
  // pre-translated corner and one moved by sf::Text's transform may pick
  // different ones, so such a run is drawn as sf::Text draws it.
  bool one_to_one = true;
  // The quads sample the face's shared glyph atlas instead of its page.
  bool in_atlas = false;
  std::size_t byte_size() const { return quads.capacity() * sizeof(RunQuad); }
};

// The quads and local bounds sf::Text makes for these code points (no
// italic, outline or letter spacing), loading the same glyphs in the same
// order.
TextRun lay_out_plain(const sf::Font& font, std::u32string_view code_points, unsigned size,
                      bool bold);
// The quads the crisp path draws for a text at (0, 0); bounds are the caller's.
TextRun lay_out_crisp(CrispFace& face, std::u32string_view code_points, int size, bool bold,
                      float line_spacing);

// Appends the run at (x, y) in one colour, every corner scaled by `scale`
// about (x, y), as consecutive quads of the batch bound for `target`.
void batch_run(render::SpriteBatch& batch, sf::RenderTarget& target, const sf::Texture* texture,
               const TextRun& run, float x, float y, sf::Color colour, float scale);

}  // namespace qm::shared::text
