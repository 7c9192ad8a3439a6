/*
 * Draws and measures UTF-8 text from one of three glyph sources: the crisp face when it has all
 * the glyphs, else the HD overlay when its scale is positive, else the plain face. draw and
 * draw_in_rect set text_scale_ from the world projection, pick the source, and queue quads in the
 * sprite batch or flush it and draw at once. Layouts, widths and runs are cached by text, size and
 * weight. They belong to the current face, so a change of face or hinting clears them and bumps
 * the font generation that outside widths depend on.
 */
#include "client/render/text/sfml_text_renderer.h"

#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "client/render/backend_internal.h"
#include "client/render/color_rules.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_batch.h"
#include "client/render/text/crisp_face.h"
#include "client/render/text/font_table.h"
#include "client/render/text/hd_text_sink.h"
#include "client/render/text/utf8_text.h"
#include "client/render/view_projection.h"

namespace qm::shared::text {
namespace {

// Tried in this order by the constructor, which stops at the first that loads, so a font in the
// fonts folder wins over the one installed with Windows.
constexpr const char* kFallbackFonts[] = {
    "fonts/tahoma.ttf",           "fonts/arial.ttf",           "fonts/segoeui.ttf",
    "C:\\Windows\\Fonts\\tahoma.ttf", "C:\\Windows\\Fonts\\arial.ttf", "C:\\Windows\\Fonts\\segoeui.ttf",
};

// The characters a face needs no glyph for: the layouts here only move the pen for space, tab and
// newline, and skip carriage return.
bool is_blank_like(char32_t cp) { return cp == 32 || cp == 9 || cp == 10 || cp == 13; }

// Run cache flags beside bold.
constexpr std::uint32_t kBoldRun = 1;
// A bit of its own lets a crisp and a plain run of the same text and size sit in runs_ side by
// side: a bold crisp run has flags 3, a bold plain one 1.
constexpr std::uint32_t kCrispRun = 2;

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int nearest(float v) { return static_cast<int>(std::lround(v)); }

sf::String to_sf_string(const std::u32string& cps) {
  return sf::String::fromUtf32(cps.begin(), cps.end());
}

// Shared by every renderer: one HD draw at a time, on the main thread.
std::vector<sf::Vertex>& hd_vertices() {
  // Static so that its capacity is reused from draw to draw. hd_draw clears it before filling it,
  // so its contents last only until the next HD draw.
  static std::vector<sf::Vertex> vertices;
  return vertices;
}

// Two triangles that share the diagonal from top right to bottom left, six vertices a glyph, as
// sf::Triangles takes no indices. The u and v values are in texels, which is how SFML reads them
// by default.
void push_quad(std::vector<sf::Vertex>& out, float x0, float y0, float x1, float y1, float u0,
               float v0, float u1, float v1, sf::Color color) {
  out.emplace_back(sf::Vector2f(x0, y0), color, sf::Vector2f(u0, v0));
  out.emplace_back(sf::Vector2f(x1, y0), color, sf::Vector2f(u1, v0));
  out.emplace_back(sf::Vector2f(x0, y1), color, sf::Vector2f(u0, v1));
  out.emplace_back(sf::Vector2f(x0, y1), color, sf::Vector2f(u0, v1));
  out.emplace_back(sf::Vector2f(x1, y0), color, sf::Vector2f(u1, v0));
  out.emplace_back(sf::Vector2f(x1, y1), color, sf::Vector2f(u1, v1));
}

}  // namespace

std::size_t SFMLTextRenderer::CacheKeyHash::operator()(const CacheKey& key) const {
  std::size_t h = std::hash<std::u32string>()(key.text);
  auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
  mix(static_cast<std::size_t>(key.a));
  mix(static_cast<std::size_t>(key.b));
  // These two share one step: d is filled with byte values here, so moving c up by 8 bits keeps
  // them from overlapping.
  mix(static_cast<std::size_t>(key.c) << 8 | key.d);
  mix(std::hash<float>()(key.e));
  mix(std::hash<float>()(key.f));
  return h;
}

// A call that finds the map full invalidates all iterators and references into it, so a caller
// must look its entry up again after storing, as hd_draw does. Clearing comes before the insert,
// so the new entry survives it.
template <typename Map, typename Value>
void SFMLTextRenderer::store(Map& map, const CacheKey& key, Value value) {
  // Dropping everything is cheaper than tracking use, and texts repeat per frame.
  if (map.size() >= kCacheLimit) map.clear();
  map[key] = std::move(value);
}

// A null target is allowed: the draw methods return before using it, while measuring needs only a
// loaded face.
SFMLTextRenderer::SFMLTextRenderer(sf::RenderTarget* target) : target_(target) {
  for (const char* path : kFallbackFonts) {
    if (load_font(path)) break;
  }
}

// Pending quads point at this renderer's glyph pages: they are drawn first.
SFMLTextRenderer::~SFMLTextRenderer() { render::flush_sprite_batches(); }

// Requests above 2 come out two smaller: 14 gives 12 and 3 gives 1, while 2 and 1 stand as they
// are. Zero or less means the default, which set_default_size stores already reduced, so it must
// not be reduced a second time.
int SFMLTextRenderer::effective_size(int request) const {
  if (request <= 0) return default_size_;
  return request > 2 ? request - 2 : request;
}

// No cache is cleared, as their keys hold the effective size and an entry made for the old default
// stays right for that size. Only widths kept elsewhere by font generation have to be taken again.
void SFMLTextRenderer::set_default_size(int size) {
  default_size_ = size > 2 ? size - 2 : size;
  bump_font_generation();
}

// Gives 14 paths, seven endings in each of two folders, with the fonts folder first. The empty
// ending comes last and serves a name that already carries its extension. A null name gives no
// paths, so load_font_by_name answers false.
std::vector<std::string> SFMLTextRenderer::font_name_candidates(const char* name) {
  std::vector<std::string> paths;
  if (name == nullptr) return paths;
  for (const char* folder : {"fonts/", kSystemFontFolder}) {
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF", ".OTF", ".TTC", ""}) {
      paths.push_back(std::string(folder) + name + ext);
    }
  }
  return paths;
}

// The bytes are read and parsed into locals first, so a failure returns false with the current
// face, its pages and the caches untouched. That lets the constructor and load_font_by_name try
// path after path.
bool SFMLTextRenderer::load_font(const char* path) {
  if (path == nullptr) return false;
  FontBytes bytes = load_font_file_cached(path);
  if (!bytes) return false;
  sf::Font face;
  if (!face.loadFromMemory(bytes->data(), bytes->size())) return false;
  // The old face's glyph pages go with it.
  render::flush_sprite_batches();
  face_ = face;
  loaded_ = true;
  font_path_ = path;
  // A second font over the same bytes gives the HD glyphs texture pages of their own, apart from
  // those of the plain text. If it fails to load, the call still succeeds, and the HD methods
  // decline on second_face_loaded_.
  sf::Font second;
  second_face_loaded_ = second.loadFromMemory(bytes->data(), bytes->size());
  second_face_ = second_face_loaded_ ? second : sf::Font();
  // sf::Font goes on reading from the memory it was given and does not copy it. The old bytes may
  // therefore be let go only here, after both fonts have been replaced, and the new ones must be
  // held as long as the fonts live.
  font_bytes_ = std::move(bytes);
  // Needs font_path_ from above, and clears the caches, whose texture positions and widths belong
  // to the face just replaced.
  rebuild_crisp_face();
  bump_font_generation();
  return true;
}

bool SFMLTextRenderer::load_font_by_name(const char* name) {
  for (const std::string& path : font_name_candidates(name)) {
    if (load_font(path.c_str())) return true;
  }
  return false;
}

// Both change what a measure answers: widths kept by the font generation
// are taken anew.
void SFMLTextRenderer::set_hinting(bool on) {
  // Setting the same value again must cost nothing, or each call would drop the caches and every
  // width kept by font generation.
  if (on == hinting_) return;
  hinting_ = on;
  rebuild_crisp_face();
  bump_font_generation();
}

// The caches may stay: layout and fit keys carry the mode, and hd_width declines before it looks
// in its cache while the mode is off. Runs and plain bounds do not depend on it.
void SFMLTextRenderer::set_hd_mode(bool on) {
  if (on == hd_mode_) return;
  hd_mode_ = on;
  bump_font_generation();
}

// runs_ and atlas_ have to be cleared together, since a run keeps its positions in the atlas and
// would otherwise draw whatever is put there next.
void SFMLTextRenderer::clear_caches() {
  layout_cache_.clear();
  hd_width_cache_.clear();
  bounds_cache_.clear();
  fit_cache_.clear();
  runs_.clear();
  atlas_.clear();
  composed_.clear();
}

void SFMLTextRenderer::rebuild_crisp_face() {
  clear_caches();
  // Waiting quads may use a page of the crisp face, so they are drawn before it is destroyed. With
  // hinting off or no font path, crisp_ then stays null and texts take the other sources.
  render::flush_sprite_batches();
  crisp_.reset();
  if (!hinting_ || font_path_.empty()) return;
  crisp_ = CrispFace::open(load_font_file_cached(font_path_));
}

// All or nothing: one missing glyph sends the whole text to another source, so a text does not mix
// two faces.
bool SFMLTextRenderer::can_draw_crisp(const std::u32string& cps) const {
  if (!crisp_) return false;
  for (char32_t cp : cps) {
    if (!is_blank_like(cp) && !crisp_->has_glyph(cp)) return false;
  }
  return true;
}

// Alpha comes from ui_opacity alone, held between 0 and 1: 0.5 gives 127 after the cut to a whole
// number, and a negative value gives 0. A null colour means the default RgbaColor.
sf::Color SFMLTextRenderer::text_color(const RgbaColor* color) const {
  const RgbaColor c = color != nullptr ? *color : RgbaColor{};
  const float f = render::ui_opacity;
  const auto alpha = static_cast<sf::Uint8>(f >= 1.f ? 255.f : std::max(f, 0.f) * 255.f);
  return sf::Color(c.r, c.g, c.b, alpha);
}

// Null when there is no renderer or it does not batch into this target; draw and draw_in_rect then
// draw at once, and draw_layered declines.
render::SpriteBatch* SFMLTextRenderer::batch() const {
  render::SFMLRenderer* renderer = render::sfml_renderer();
  if (renderer == nullptr || !renderer->batches_into(target_)) return nullptr;
  return &renderer->sprite_batch();
}

// Called before glyphs are loaded at this size, because a new glyph can change or replace the page
// that waiting quads still refer to.
void SFMLTextRenderer::release_face_page(int size) {
  render::release_batched_texture(&face_.getTexture(static_cast<unsigned>(size)));
}

// Null means the text has to go to another source. The refusal is cached as an empty run whose
// crisp flag is off, so the glyph check is not repeated each frame. The bounds come from
// crisp_bounds, the same as measure uses, so alignment and measuring agree on the box.
const TextRun* SFMLTextRenderer::crisp_run(const std::u32string& cps, int size, bool bold) {
  if (!crisp_) return nullptr;
  const TextRun* run = runs_.get(cps, size, kCrispRun | (bold ? kBoldRun : 0), [&] {
    // A text with a glyph the crisp face lacks is remembered as such.
    if (!can_draw_crisp(cps)) return TextRun{};
    TextRun made = lay_out_crisp(*crisp_, cps, size, bold,
                                 face_.getLineSpacing(static_cast<unsigned>(size)));
    const TextBounds b = crisp_bounds(cps, size);
    made.bounds = sf::FloatRect(b.left, b.top, b.width, b.height);
    return made;
  });
  return run->crisp ? run : nullptr;
}

// The order inside matters: the page is released before the layout loads glyphs into it, and the
// atlas is offered the run only afterwards, when the page holds all its glyphs. in_atlas tells
// later which texture the run's coordinates belong to.
const TextRun* SFMLTextRenderer::plain_run(const std::u32string& cps, int size, bool bold) {
  return runs_.get(cps, size, bold ? kBoldRun : 0, [&] {
    release_face_page(size);
    TextRun made = lay_out_plain(face_, cps, static_cast<unsigned>(size), bold);
    atlas_.adopt(made, face_.getTexture(static_cast<unsigned>(size)), size);
    return made;
  });
}

// The square root of the determinant turns the map's change of area into one of length: a map that
// doubles both axes has determinant 4 and gives 2. The absolute value covers mirrored maps, and
// without a projection the scale is 1.
float SFMLTextRenderer::text_scale_at(float x, float y) const {
  render::AffineMap map;
  if (!render::project_world_point(x, y, map)) return 1.0f;
  return std::sqrt(std::fabs(map.a * map.e - map.b * map.d));
}

// Needs crisp_ to be set. Blanks stretch the box from the pen's old place to its new one, so
// trailing spaces count: two spaces with an advance of 3 measure 6 wide and 0 high. A newline
// takes the next baseline into the box even if nothing follows.
TextBounds SFMLTextRenderer::crisp_bounds(const std::u32string& cps, int size) {
  const float spacing = face_.getLineSpacing(static_cast<unsigned>(size));
  const int blank = crisp_->glyph(size, U' ').advance;
  float pen = 0.f, baseline = static_cast<float>(size);
  float min_x = static_cast<float>(size), min_y = static_cast<float>(size), max_x = 0.f, max_y = 0.f;
  auto fold_max = [&](float px, float py) { max_x = std::max(max_x, px); max_y = std::max(max_y, py); };
  auto fold_min = [&](float px, float py) { min_x = std::min(min_x, px); min_y = std::min(min_y, py); };
  for (char32_t cp : cps) {
    if (cp == 13) continue;
    if (cp == 32 || cp == 9 || cp == 10) {
      const float old_pen = pen, old_base = baseline;
      if (cp == 32) pen += static_cast<float>(blank);
      if (cp == 9) pen += 4.f * static_cast<float>(blank);
      if (cp == 10) {
        pen = 0.f;
        baseline += spacing;
      }
      fold_max(pen, baseline);
      fold_min(old_pen, old_base);
      continue;
    }
    const CrispGlyph& g = crisp_->glyph(size, cp);
    const float left = pen + static_cast<float>(g.left);
    // The glyph's top counts upwards from the baseline while y grows downwards: a top of 9 on a
    // baseline of 12 puts the upper edge at 3.
    const float top = baseline - static_cast<float>(g.top);
    fold_max(left + static_cast<float>(g.width), top + static_cast<float>(g.height));
    fold_min(left, top);
    pen += static_cast<float>(g.advance);
  }
  return {min_x, min_y, max_x - min_x, max_y - min_y};
}

void SFMLTextRenderer::crisp_draw(const TextRun& run, int size, int x, int y,
                                  const RgbaColor* color) {
  // This draw goes straight to the target, so what was queued earlier must be drawn first or it
  // would land on top of the text.
  render::flush_sprite_batches();
  const CrispPage& page = crisp_->page(size);
  if (run.quads.empty() || !page.texture) return;
  const sf::Color c = text_color(color);
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  crisp_vertices_.clear();
  for (const RunQuad& q : run.quads) {
    // The scale works about the text's origin, which is not scaled itself: at scale 2 and x 100,
    // an edge at 5 lands on 110.
    push_quad(crisp_vertices_, q.left * text_scale_ + fx, q.top * text_scale_ + fy,
              q.right * text_scale_ + fx, q.bottom * text_scale_ + fy, q.u0, q.v0, q.u1, q.v1, c);
  }
  sf::RenderStates states(sf::BlendAlpha);
  states.texture = page.texture.get();
  target_->draw(crisp_vertices_.data(), crisp_vertices_.size(), sf::Triangles, states);
}

TextBounds SFMLTextRenderer::plain_bounds(const std::u32string& cps, int size, bool bold) {
  // Size and weight are enough beside the text, as these bounds are taken before text_scale_ or
  // the overlay's scale is applied.
  const CacheKey key{cps, size, 0, static_cast<std::uint8_t>(bold), 0, 0.f, 0.f};
  if (auto it = bounds_cache_.find(key); it != bounds_cache_.end()) {
    return {it->second.left, it->second.top, it->second.width, it->second.height};
  }
  // The run's layout is the one sf::Text makes, and a measured text is
  // usually drawn next.
  const sf::FloatRect b = plain_run(cps, size, bold)->bounds;
  store(bounds_cache_, key, b);
  return {b.left, b.top, b.width, b.height};
}

void SFMLTextRenderer::plain_draw(const TextRun& run, const sf::Texture& page, int x, int y,
                                  const RgbaColor* color) {
  render::flush_sprite_batches();
  const sf::Color c = text_color(color);
  run_vertices_.clear();
  for (const RunQuad& q : run.quads) {
    // sf::Text's two triangles of a glyph, corner for corner.
    run_vertices_.emplace_back(sf::Vector2f(q.left, q.top), c, sf::Vector2f(q.u0, q.v0));
    run_vertices_.emplace_back(sf::Vector2f(q.right, q.top), c, sf::Vector2f(q.u1, q.v0));
    run_vertices_.emplace_back(sf::Vector2f(q.left, q.bottom), c, sf::Vector2f(q.u0, q.v1));
    run_vertices_.emplace_back(sf::Vector2f(q.left, q.bottom), c, sf::Vector2f(q.u0, q.v1));
    run_vertices_.emplace_back(sf::Vector2f(q.right, q.top), c, sf::Vector2f(q.u1, q.v0));
    run_vertices_.emplace_back(sf::Vector2f(q.right, q.bottom), c, sf::Vector2f(q.u1, q.v1));
  }
  if (run_vertices_.empty()) return;
  // The vertices keep the run's own coordinates, and position and scale go into the transform,
  // just as sf::Text does it.
  sf::Transformable placement;
  placement.setPosition(static_cast<float>(x), static_cast<float>(y));
  placement.setScale(text_scale_, text_scale_);
  sf::RenderStates states;
  states.transform = placement.getTransform();
  states.texture = &page;
  target_->draw(run_vertices_.data(), run_vertices_.size(), sf::Triangles, states);
}

// Gives the width in game pixels as the HD glyphs make it, or -1 when it does not apply: mode off,
// no sink or second face, overlay off, or a text the crisp face takes. Zero is a real width, so
// callers test for 0 or more.
float SFMLTextRenderer::hd_width(const std::u32string& cps, int size, bool bold, bool use_cache) {
  hd_text_sink* sink = get_hd_text_sink();
  if (!hd_mode_ || !second_face_loaded_ || can_draw_crisp(cps) || sink == nullptr) return -1.f;
  const float sy = sink->get_hd_text_scale().y;
  if (!(sy > 0.f)) return -1.f;
  // Glyphs are measured at overlay size and divided back below: size 12 at a scale of 2.5 is
  // measured at 30, and an advance of 20 there counts as 8 game pixels.
  const int hd_size = std::max(1, nearest(static_cast<float>(size) * sy));
  const CacheKey key{cps, size, hd_size, static_cast<std::uint8_t>(bold), 1, sy, 0.f};
  // fit_chars turns the cache off, since the many prefixes of its search would fill it and bring
  // on the moment when store drops everything.
  if (use_cache) {
    if (auto it = hd_width_cache_.find(key); it != hd_width_cache_.end()) return it->second;
  }
  const auto hd = static_cast<unsigned>(hd_size);
  float pen = 0.f, widest = 0.f;
  char32_t previous = 0;
  for (char32_t cp : cps) {
    if (cp == 13) continue;
    if (cp == 10) {
      widest = std::max(widest, pen);
      pen = 0.f;
      // Zero stands for no previous character, for which sf::Font gives no kerning, so a line's
      // first glyph is not kerned against the line above.
      previous = 0;
      continue;
    }
    const float advance = cp == 9 ? 4.f * second_face_.getGlyph(U' ', hd, bold).advance
                                  : second_face_.getGlyph(cp, hd, bold).advance;
    pen += second_face_.getKerning(previous, cp, hd) / sy + advance / sy;
    previous = cp;
  }
  const float width = std::max(widest, pen);
  if (use_cache) store(hd_width_cache_, key, width);
  return width;
}

// False means nothing was submitted and the caller must draw the text itself. x and y only serve
// to recognise a copy of the last text; fx and fy are the origin the glyphs are placed from.
// hd_mode_ does not decide whether the overlay is used, only whose advances space the glyphs.
bool SFMLTextRenderer::hd_draw(const std::u32string& cps, int size, int x, int y,
                               const RgbaColor* color, bool bold, float fx, float fy) {
  hd_text_sink* sink = get_hd_text_sink();
  if (sink == nullptr || !second_face_loaded_) return false;
  const FloatPair scale = sink->get_hd_text_scale();
  if (!(scale.x > 0.f) || !(scale.y > 0.f)) return false;
  const float sx = scale.x, sy = scale.y;

  float origin_x = fx, origin_y = fy, shift_x = 0.f, shift_y = 0.f;
  bool reused = false;
  // An unchanged generation shows that nothing was queued since the last text. A shadow at (101,
  // 51) after a text at (100, 50) then reuses that origin and is shifted by one overlay pixel each
  // way, so rounding cannot alter the gap between the copies.
  if (last_hd_.has_last && last_hd_.generation == sink->get_hd_generation() &&
      last_hd_.size == size && last_hd_.bold == bold && std::abs(x - last_hd_.x) <= 2 &&
      std::abs(y - last_hd_.y) <= 2 && last_hd_.text == cps) {
    // An effect copy of the text just drawn: same origin, whole overlay pixels apart.
    origin_x = last_hd_.fx;
    origin_y = last_hd_.fy;
    shift_x = static_cast<float>(x - last_hd_.x);
    shift_y = static_cast<float>(y - last_hd_.y);
    reused = true;
  }

  const float zoom = sink->get_zoom_factor();
  // Size 12 with a vertical scale of 2, zoom 1 and text scale 1.5 is rasterised at 36. The
  // vertical scale alone picks the size, and ratio below stretches the glyphs sideways: scales of
  // 2 and 2.5 give 0.8.
  const int hd_size = std::max(1, nearest(static_cast<float>(size) * sy * zoom * text_scale_));
  const auto hd = static_cast<unsigned>(hd_size);
  const float ratio = sx / sy;
  const sf::Color c = text_color(color);

  // The overlay draws apart from the back buffer, but after what is pending.
  render::flush_sprite_batches();
  // text_scale_ is in the key only while the mode is off, as only then do the advances use it
  // directly; with the mode on it is felt through hd_size.
  const CacheKey key{cps, size, hd_size, static_cast<std::uint8_t>(bold),
                     static_cast<std::uint8_t>(hd_mode_), zoom * sy, hd_mode_ ? 0.f : text_scale_};
  auto it = layout_cache_.find(key);
  if (it == layout_cache_.end()) {
    Layout layout;
    const auto face_size = static_cast<unsigned>(size);
    // Both branches answer in game units. With the mode on the HD advance is divided back, and
    // with it off the plain face's advance is used, so the HD glyphs keep the spacing of plain
    // text.
    auto advance_of = [&](char32_t cp) {
      return hd_mode_ ? second_face_.getGlyph(cp, hd, bold).advance / (zoom * sy)
                      : face_.getGlyph(cp, face_size, bold).advance * text_scale_;
    };
    auto kerning_of = [&](char32_t a, char32_t b) {
      return hd_mode_ ? second_face_.getKerning(a, b, hd) / (zoom * sy)
                      : face_.getKerning(a, b, face_size) * text_scale_;
    };
    const float blank = advance_of(U' ');
    float pen = 0.f;
    int line = 0;
    char32_t previous = 0;
    for (char32_t cp : cps) {
      if (cp == 13) continue;
      pen += kerning_of(previous, cp);
      if (cp == 32) {
        pen += blank;
      } else if (cp == 9) {
        pen += 4.f * blank;
      } else if (cp == 10) {
        ++line;
        pen = 0.f;
      } else {
        const sf::Glyph& g = second_face_.getGlyph(cp, hd, bold);
        // A glyph without pixels gets no record but still moves the pen below.
        if (g.textureRect.width > 0 && g.textureRect.height > 0) {
          layout.records.push_back(
              {pen, line, g.bounds, g.textureRect, face_.getGlyph(cp, face_size, bold).bounds});
        }
        pen += advance_of(cp);
      }
      previous = cp;
    }
    layout.line_spacing = face_.getLineSpacing(face_size);
    store(layout_cache_, key, std::move(layout));
    it = layout_cache_.find(key);
  }
  const Layout& layout = it->second;

  std::vector<sf::Vertex>& vertices = hd_vertices();
  vertices.clear();
  // The first baseline lies one text size below the origin, and each further line adds the
  // spacing: size 12 with a spacing of 15 at scale 1 gives 12, 27, 42.
  const float base = static_cast<float>(size) * text_scale_;
  const float line_advance = layout.line_spacing * text_scale_;
  float box_l = 0.f, box_t = 0.f, box_r = 0.f, box_b = 0.f;
  bool has_box = false;
  for (const LayoutRecord& r : layout.records) {
    const float baseline = base + line_advance * static_cast<float>(r.line);
    const FloatPair p = sink->apply_zoom(origin_x + r.pen_x, origin_y + baseline);
    // The pen position is rounded to a whole overlay pixel before the glyph's own offset is added.
    // The quad takes a border of one texel on each side and the texture rectangle grows alike, so
    // a glyph 10 texels wide is drawn 12 wide from 12 texels when ratio is 1.
    const float x0 = static_cast<float>(nearest(p.x * sx)) + shift_x + (r.hd_bounds.left - 1.f) * ratio;
    const float y0 = static_cast<float>(nearest(p.y * sy)) + shift_y + r.hd_bounds.top - 1.f;
    const float x1 = x0 + (r.hd_bounds.width + 2.f) * ratio;
    const float y1 = y0 + r.hd_bounds.height + 2.f;
    const float u0 = static_cast<float>(r.hd_texture.left - 1);
    const float v0 = static_cast<float>(r.hd_texture.top - 1);
    push_quad(vertices, x0, y0, x1, y1, u0, v0, u0 + static_cast<float>(r.hd_texture.width + 2),
              v0 + static_cast<float>(r.hd_texture.height + 2), c);
    // The box is gathered in game units from the plain face's glyph bounds. It gets a margin of 1
    // and the zoom before it goes to the sink, whereas the vertices are in overlay pixels.
    const float gl = fx + r.pen_x + r.face_bounds.left * text_scale_;
    const float gt = fy + baseline + r.face_bounds.top * text_scale_;
    const float gr = gl + r.face_bounds.width * text_scale_;
    const float gb = gt + r.face_bounds.height * text_scale_;
    if (!has_box) {
      box_l = gl, box_t = gt, box_r = gr, box_b = gb;
      has_box = true;
    } else {
      box_l = std::min(box_l, gl), box_t = std::min(box_t, gt);
      box_r = std::max(box_r, gr), box_b = std::max(box_b, gb);
    }
  }
  // A text of blanks has no quads and submits nothing, yet the answer is still true, so the caller
  // does not draw it again.
  if (!vertices.empty()) {
    const FloatPair tl = sink->apply_zoom(box_l - 1.f, box_t - 1.f);
    const FloatPair br = sink->apply_zoom(box_r + 1.f, box_b + 1.f);
    const render::FloatRect rect{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    sink->submit_hd_glyphs(vertices.data(), vertices.size(), &second_face_.getTexture(hd), &rect);
  }
  // A copy does not replace the remembered text: all copies of one text are measured from the
  // first, and their shifts do not add up.
  if (!reused) {
    last_hd_.has_last = true;
    last_hd_.text = cps;
    last_hd_.size = size;
    last_hd_.bold = bold;
    last_hd_.x = x;
    last_hd_.y = y;
    last_hd_.fx = fx;
    last_hd_.fy = fy;
  }
  // Read after the submit, which moves the generation on itself; an earlier value would keep the
  // next copy from being recognised.
  last_hd_.generation = sink->get_hd_generation();
  return true;
}

void SFMLTextRenderer::plain_or_batched(const std::u32string& cps, int size, int x, int y,
                                        const RgbaColor* color, bool bold) {
  // This has to come before plain_run, as clearing runs_ later would destroy the run that the
  // reference below points to.
  if (atlas_.full()) {
    // Runs laid out on the old copies go with them.
    atlas_.clear();
    runs_.clear();
  }
  const TextRun& run = *plain_run(cps, size, bold);
  auto& face_page = const_cast<sf::Texture&>(face_.getTexture(static_cast<unsigned>(size)));
  if (face_page.isSmooth()) {
    // A page the face grew comes back smooth; text is drawn sharp.
    render::release_batched_texture(&face_page);
    face_page.setSmooth(false);
  }
  const sf::Texture& page = run.in_atlas ? atlas_.texture() : face_page;
  render::SpriteBatch* quads = batch();
  // sf::Text moves its vertices on the GPU; a scaled or stretched run might
  // land on other texels when moved on the CPU, so those are drawn its way.
  if (quads == nullptr || text_scale_ != 1.0f || !run.one_to_one) {
    plain_draw(run, page, x, y, color);
    return;
  }
  batch_run(*quads, *target_, &page, run, static_cast<float>(x), static_cast<float>(y),
            text_color(color), 1.0f);
}

void SFMLTextRenderer::draw(int x, int y, const char* text, const RgbaColor* color, int size,
                            bool bold) {
  // Nothing is drawn, so what waits in the batch may go on waiting.
  if (text == nullptr || !loaded_ || target_ == nullptr) return;
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  text_scale_ = text_scale_at(px, py);
  float fx = px, fy = py;
  render::AffineMap map;
  if (render::project_world_point(px, py, map)) {
    fx = map.map_x(px, py);
    fy = map.map_y(px, py);
  }
  // Crisp and plain glyphs start on whole target pixels to stay sharp. hd_draw is given the
  // unrounded fx and fy instead, because it rounds in the finer overlay pixels.
  const int ix = nearest(fx), iy = nearest(fy);
  const std::u32string& cps = get_text_utf32(text);
  const int s = effective_size(size);
  if (const TextRun* crisp = crisp_run(cps, s, bold)) {
    if (render::SpriteBatch* quads = batch()) {
      batch_run(*quads, *target_, crisp_->page(s).texture.get(), *crisp, static_cast<float>(ix),
                static_cast<float>(iy), text_color(color), text_scale_);
    } else {
      crisp_draw(*crisp, s, ix, iy, color);
    }
  } else if (!hd_draw(cps, s, x, y, color, bold, fx, fy)) {
    plain_or_batched(cps, s, ix, iy, color, bold);
  }
  text_scale_ = 1.0f;
}

// These are the conditions on which hd_draw accepts a text, so the two must change together, or
// draw_layered would choose another source than draw.
bool SFMLTextRenderer::hd_takes_plain_text() const {
  hd_text_sink* sink = get_hd_text_sink();
  if (sink == nullptr || !second_face_loaded_) return false;
  const FloatPair scale = sink->get_hd_text_scale();
  return scale.x > 0.f && scale.y > 0.f;
}

// Queues several copies of a text, such as an outline and its face, from pieces composed once.
// Each false is returned before any quad is queued, so the caller can fall back to drawing the
// copies one by one without drawing anything twice.
bool SFMLTextRenderer::draw_layered(int x, int y, const char* text, const TextLayer* layers, std::size_t count,
                                    int size, bool bold) {
  // The 3D view moves and scales text: there each copy is drawn its own way.
  if (!text_composing() || text == nullptr || layers == nullptr || count == 0 || !loaded_ ||
      target_ == nullptr || render::hd_sprites_enabled()) {
    return false;
  }
  render::SpriteBatch* quads = batch();
  if (quads == nullptr) return false;
  const std::u32string& cps = get_text_utf32(text);
  const int s = effective_size(size);
  // The glyph source draw() would take for this text, and its texels.
  const TextRun* run = crisp_run(cps, s, bold);
  // Part of the composed_ lookup: 1 for crisp pages and 0 for the atlas, which keeps pieces made
  // from different texels apart.
  int source = 1;
  const std::uint8_t* texels = nullptr;
  unsigned width = 0;
  unsigned height = 0;
  if (run != nullptr) {
    const sf::Image& page = crisp_->page(s).image;
    texels = page.getPixelsPtr();
    width = page.getSize().x;
    height = page.getSize().y;
  } else {
    if (hd_takes_plain_text()) return false;
    if (atlas_.full()) {
      atlas_.clear();
      runs_.clear();
    }
    run = plain_run(cps, s, bold);
    // Composing reads texels in memory and copies them one to one, so a run outside the atlas or a
    // stretched one cannot be used.
    if (!run->in_atlas || !run->one_to_one || atlas_.texels().empty()) return false;
    source = 0;
    texels = atlas_.texels().data();
    width = GlyphAtlas::kSide;
    height = GlyphAtlas::kSide;
  }
  const std::vector<ComposedPlace>* pieces =
      composed_.find_or_make(cps, s, bold, source, *run, texels, width, height);
  if (pieces == nullptr) return false;
  // Layers are queued in the order given, so a later one covers an earlier one and shadows have to
  // come first.
  for (std::size_t i = 0; i < count; ++i) {
    const TextLayer& layer = layers[i];
    const sf::Color c = text_color(&layer.color);
    for (const ComposedPlace& place : *pieces) {
      const float u0 = static_cast<float>(place.u), v0 = static_cast<float>(place.v);
      const float u1 = u0 + static_cast<float>(place.width), v1 = v0 + static_cast<float>(place.height);
      const float l = static_cast<float>(x + layer.dx + place.dx), t = static_cast<float>(y + layer.dy + place.dy);
      const float r = l + static_cast<float>(place.width), b = t + static_cast<float>(place.height);
      // Four corners are filled in the order top left, top right, bottom left, bottom right. Whole
      // offsets and a quad as large as its piece keep one texel to one pixel.
      sf::Vertex* v = quads->quad_slots(*target_, &composed_.texture(), sf::BlendAlpha, nullptr);
      render::set_corner(v[0], l, t, c, u0, v0);
      render::set_corner(v[1], r, t, c, u1, v0);
      render::set_corner(v[2], l, b, c, u0, v1);
      render::set_corner(v[3], r, b, c, u1, v1);
    }
  }
  return true;
}

// The low two bits of flags align across, with 1 for centre and 2 for right; the next two align
// down, with 4 for middle and 8 for bottom. Other values mean left and top, and 5 centres both
// ways.
void SFMLTextRenderer::draw_in_rect(int x, int y, int width, int height, const char* text,
                                    const RgbaColor* color, std::uint8_t flags, int size, bool bold) {
  if (text == nullptr || !loaded_ || target_ == nullptr) return;
  text_scale_ = text_scale_at(static_cast<float>(x), static_cast<float>(y));
  const std::u32string& cps = get_text_utf32(text);
  const int s = effective_size(size);
  const TextRun* crisp_text = crisp_run(cps, s, bold);
  TextBounds b;
  if (crisp_text != nullptr) {
    b = {crisp_text->bounds.left, crisp_text->bounds.top, crisp_text->bounds.width,
         crisp_text->bounds.height};
  } else {
    b = plain_bounds(cps, s, bold);
    // Only the width is taken from the HD face; the offsets and the height stay those of the plain
    // one.
    if (const float hd = hd_width(cps, s, bold, true); hd >= 0.f) b.width = hd;
  }
  float fx = static_cast<float>(x) - b.left;
  // Taking off the box's left puts the ink, not the pen's origin, in the middle: a text 40 wide
  // with left 1, in a width of 100 at x 10, starts at 30 + 10 - 1 = 39.
  if ((flags & 3) == 1) fx = (static_cast<float>(width) - b.width) * 0.5f + static_cast<float>(x) - b.left;
  if ((flags & 3) == 2) fx = static_cast<float>(x + width) - b.width - b.left;
  float fy = static_cast<float>(y) - b.top;
  if ((flags & 12) == 4) fy = (static_cast<float>(height) - b.height) * 0.5f + static_cast<float>(y) - b.top;
  if ((flags & 12) == 8) fy = static_cast<float>(y + height) - b.height - b.top;
  float tx = fx, ty = fy;
  render::AffineMap map;
  if (render::project_world_point(fx, fy, map)) {
    tx = map.map_x(fx, fy);
    ty = map.map_y(fx, fy);
  }
  const bool moved = tx != fx || ty != fy;
  const int px = static_cast<int>(tx + 0.5f), py = static_cast<int>(ty + 0.5f);
  if (crisp_text != nullptr) {
    if (render::SpriteBatch* quads = batch()) {
      batch_run(*quads, *target_, crisp_->page(s).texture.get(), *crisp_text,
                static_cast<float>(px), static_cast<float>(py), text_color(color), text_scale_);
    } else {
      crisp_draw(*crisp_text, s, px, py, color);
    }
  } else {
    // A text the projection moved keeps its fraction for the overlay to round, while one left in
    // place starts on a whole game pixel.
    const float hx = moved ? tx : static_cast<float>(px);
    const float hy = moved ? ty : static_cast<float>(py);
    if (!hd_draw(cps, s, static_cast<int>(fx + 0.5f), static_cast<int>(fy + 0.5f), color, bold, hx, hy)) {
      plain_or_batched(cps, s, px, py, color, bold);
    }
  }
  text_scale_ = 1.0f;
}

TextSize SFMLTextRenderer::measure(const char* text, int size, bool bold) {
  if (text == nullptr || !loaded_) return {};
  const std::u32string& cps = get_text_utf32(text);
  const int s = effective_size(size);
  const TextBounds b = can_draw_crisp(cps) ? crisp_bounds(cps, s) : plain_bounds(cps, s, bold);
  TextSize result{static_cast<std::int32_t>(b.width), static_cast<std::int32_t>(b.height)};
  // An HD width is rounded up, so 40.2 gives 41, where the other sources are cut to 40. Crisp
  // texts get -1 here and keep their own width.
  if (const float hd = hd_width(cps, s, bold, true); hd >= 0.f) {
    result.width = static_cast<std::int32_t>(std::ceil(hd));
  }
  return result;
}

// The answer counts bytes of the UTF-8 text, not characters, so it can be used directly to cut the
// string. Null text or no loaded face gives 0.
int SFMLTextRenderer::fit_chars(const char* text, int max_width, int size) {
  if (text == nullptr || !loaded_) return 0;
  const int s = effective_size(size);
  // Every character moves the pen by a pixel or more, so a prefix of more
  // characters than the width has pixels cannot fit: only the first
  // max_width + 1 are looked at, and a long text from the server costs no
  // more than a short one.
  const std::size_t full = std::strlen(text);
  const std::size_t most = static_cast<std::size_t>(std::max(max_width, 0)) + 1;
  std::size_t length = 0;
  for (std::size_t characters = 0; length < full; ++length) {
    if (is_utf8_continuation(static_cast<unsigned char>(text[length]))) continue;
    if (characters++ == most) break;
  }
  hd_text_sink* sink = get_hd_text_sink();
  const float sy = sink != nullptr ? sink->get_hd_text_scale().y : 0.f;
  CacheKey key;
  // The key takes the bytes undecoded, one to a char32_t, and only up to the cut: texts that
  // differ further on share an entry. Mode and overlay scale are in it too, as hd_width depends on
  // both.
  key.text.assign(reinterpret_cast<const unsigned char*>(text),
                  reinterpret_cast<const unsigned char*>(text) + length);
  key.a = s;
  key.b = max_width;
  key.d = static_cast<std::uint8_t>(hd_mode_);
  key.e = sy;
  if (auto it = fit_cache_.find(key); it != fit_cache_.end()) return it->second;
  release_face_page(s);

  // Asked once of the whole cut text, so that crisp widths are used for all of its prefixes or for
  // none.
  const bool whole_crisp = can_draw_crisp(decode_utf8(text, length));
  auto fits = [&](std::size_t n) {
    const std::u32string prefix = decode_utf8(text, n);
    float width = 0.f;
    if (whole_crisp) {
      width = crisp_bounds(prefix, s).width;
    } else if (const float hd = hd_width(prefix, s, false, false); hd >= 0.f) {
      width = hd;
    } else {
      sf::Text probe(to_sf_string(prefix), face_, static_cast<unsigned>(s));
      width = probe.getLocalBounds().width;
    }
    return width <= static_cast<float>(max_width);
  };
  // A prefix that ends inside a multi-byte character is never offered.
  std::vector<std::size_t> ends;
  for (std::size_t n = 1; n <= length; ++n) {
    if (n < full && is_utf8_continuation(static_cast<unsigned char>(text[n]))) continue;
    ends.push_back(n);
  }
  // The longest prefix that fits; a longer prefix is never narrower.
  std::size_t low = 0, high = ends.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (fits(ends[mid])) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  const int answer = low == 0 ? 0 : static_cast<int>(ends[low - 1]);
  store(fit_cache_, key, answer);
  return answer;
}

int SFMLTextRenderer::get_line_height(int size) {
  if (!loaded_) return 0;
  return static_cast<int>(face_.getLineSpacing(static_cast<unsigned>(effective_size(size))));
}

}  // namespace qm::shared::text
