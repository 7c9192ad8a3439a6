// TrueType text on SFML, with a crisp mode drawn from FreeType's 1-bit glyphs
// and an HD mode that hands glyphs to the renderer's HD text overlay.
#pragma once

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/render/text/font_files.h"
#include "client/render/text/composed_texts.h"
#include "client/render/text/glyph_atlas.h"
#include "client/render/text/glyph_run_cache.h"
#include "client/render/text/text_renderer.h"
#include "client/render/text/text_runs.h"

namespace sf {
class RenderTarget;
class Texture;
}

namespace qm::shared::render {
class SpriteBatch;
}

namespace qm::shared::text {

class CrispFace;

// Where a text starts on screen and how big it is drawn.
struct TextBounds {
  float left = 0.f;
  float top = 0.f;
  float width = 0.f;
  float height = 0.f;
};

class SFMLTextRenderer final : public ITextRenderer {
 public:
  static constexpr std::size_t kCacheLimit = 2048;
  // Laid-out texts kept per renderer: a screen of labels, chat and windows
  // fits many times over.
  static constexpr GlyphRunLimits kRunLimits{2048, 1u << 20};

  explicit SFMLTextRenderer(sf::RenderTarget* target);
  ~SFMLTextRenderer() override;

  bool load_font(const char* path) override;
  bool load_font_by_name(const char* name) override;
  void set_default_size(int size) override;
  void set_hinting(bool on) override;
  void set_hd_mode(bool on) override;
  bool is_loaded() const override { return loaded_; }
  TextSize measure(const char* text, int size, bool bold) override;
  int fit_chars(const char* text, int max_width, int size) override;
  int get_line_height(int size) override;
  void draw(int x, int y, const char* text, const RgbaColor* color, int size, bool bold) override;
  void draw_in_rect(int x, int y, int width, int height, const char* text, const RgbaColor* color,
                    std::uint8_t flags, int size, bool bold) override;
  void batch_begin() override {}
  void batch_end() override {}
  bool draw_layered(int x, int y, const char* text, const TextLayer* layers, std::size_t count, int size,
                    bool bold) override;

  // The character size a request is drawn at (two pixels smaller above 2).
  int effective_size(int request) const;
  int default_size() const { return default_size_; }
  bool hinting() const { return hinting_; }
  bool has_crisp_face() const { return crisp_ != nullptr; }
  const std::string& font_path() const { return font_path_; }
  void set_target(sf::RenderTarget* target) { target_ = target; }
  std::size_t bounds_cache_size() const { return bounds_cache_.size(); }
  std::size_t fit_cache_size() const { return fit_cache_.size(); }
  const GlyphRunCache<TextRun>& runs() const { return runs_; }
  const GlyphAtlas& atlas() const { return atlas_; }
  const ComposedTexts& composed() const { return composed_; }
  // Whether this text would take the crisp path.
  bool can_draw_crisp(const std::u32string& code_points) const;

  // The 14 paths load_font_by_name tries, in order.
  static std::vector<std::string> font_name_candidates(const char* name);

 private:
  struct CacheKey {
    std::u32string text;
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::uint8_t c = 0;
    std::uint8_t d = 0;
    float e = 0.f;
    float f = 0.f;
    bool operator==(const CacheKey&) const = default;
  };
  struct CacheKeyHash {
    std::size_t operator()(const CacheKey& key) const;
  };
  struct LayoutRecord {
    float pen_x = 0.f;
    int line = 0;
    sf::FloatRect hd_bounds;
    sf::IntRect hd_texture;
    sf::FloatRect face_bounds;
  };
  struct Layout {
    std::vector<LayoutRecord> records;
    float line_spacing = 0.f;
  };
  template <typename Map, typename Value>
  static void store(Map& map, const CacheKey& key, Value value);

  void rebuild_crisp_face();
  void clear_caches();
  // The renderer's quad batch when this renderer draws into its back buffer
  // with batching on; null means every text is drawn at once.
  render::SpriteBatch* batch() const;
  // Quads of the face's page for `size` still waiting in the batch are drawn
  // before the face may add glyphs to the page (or grow it).
  void release_face_page(int size);
  // The crisp run of a text, or null when it cannot be drawn crisp.
  const TextRun* crisp_run(const std::u32string& cps, int size, bool bold);
  const TextRun* plain_run(const std::u32string& cps, int size, bool bold);
  // Draws a text that is neither crisp nor HD, through the batch when it can.
  void plain_or_batched(const std::u32string& cps, int size, int x, int y, const RgbaColor* color,
                        bool bold);
  sf::Color text_color(const RgbaColor* color) const;
  float text_scale_at(float x, float y) const;
  TextBounds crisp_bounds(const std::u32string& cps, int size);
  void crisp_draw(const TextRun& run, int size, int x, int y, const RgbaColor* color);
  TextBounds plain_bounds(const std::u32string& cps, int size, bool bold);
  // The run drawn as sf::Text draws itself, in one call of its own.
  void plain_draw(const TextRun& run, const sf::Texture& page, int x, int y,
                  const RgbaColor* color);
  // Whether a text that is not crisp goes to the HD overlay.
  bool hd_takes_plain_text() const;
  float hd_width(const std::u32string& cps, int size, bool bold, bool use_cache);
  bool hd_draw(const std::u32string& cps, int size, int x, int y, const RgbaColor* color, bool bold,
               float fx, float fy);

  sf::RenderTarget* target_;
  sf::Font face_;
  sf::Font second_face_;
  bool second_face_loaded_ = false;
  FontBytes font_bytes_;
  bool hd_mode_ = true;
  bool loaded_ = false;
  int default_size_ = 12;
  std::string font_path_;
  bool hinting_ = false;
  std::unique_ptr<CrispFace> crisp_;
  float text_scale_ = 1.0f;

  struct LastHdText {
    bool has_last = false;
    std::u32string text;
    int size = 0;
    bool bold = false;
    int x = 0;
    int y = 0;
    float fx = 0.f;
    float fy = 0.f;
    std::uint64_t generation = 0;
  } last_hd_;

  std::unordered_map<CacheKey, Layout, CacheKeyHash> layout_cache_;
  std::unordered_map<CacheKey, float, CacheKeyHash> hd_width_cache_;
  std::unordered_map<CacheKey, sf::FloatRect, CacheKeyHash> bounds_cache_;
  std::unordered_map<CacheKey, int, CacheKeyHash> fit_cache_;
  GlyphRunCache<TextRun> runs_{kRunLimits};
  GlyphAtlas atlas_;
  ComposedTexts composed_;
  std::vector<sf::Vertex> crisp_vertices_;
  std::vector<sf::Vertex> run_vertices_;
};

}  // namespace qm::shared::text
