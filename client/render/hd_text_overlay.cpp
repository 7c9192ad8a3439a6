/*
 * Collects text and erase quads for a frame, replays them into a render texture the size of the
 * window content and draws that texture over a target. begin_frame comes first and decides whether
 * the overlay is on; while it is off, submitting and erasing do nothing. Submitted text marks
 * logical cells and overlay rows: erases consult the cells to skip places without text, and
 * compose draws just the marked rows. render_batches must run before compose or draw_to, which
 * read the finished texture.
 */
#include "client/render/hd_text_overlay.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/Transform.hpp>
#include <SFML/OpenGL.hpp>
#include <algorithm>
#include <climits>
#include <cmath>

namespace qm::shared::render {

// The source factor is One because the stored colour is already multiplied by its alpha. Applying
// alpha again would darken soft edges: white at half alpha over black would show as 0.25 instead
// of 0.5.
const sf::BlendMode premultiplied_blend(sf::BlendMode::One, sf::BlendMode::OneMinusSrcAlpha,
                                        sf::BlendMode::Add, sf::BlendMode::One,
                                        sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);
// The source colour adds nothing; alpha 255 wipes the destination and 128 leaves about half.
// Colour and alpha shrink alike, so the result stays premultiplied.
const sf::BlendMode hd_erase_blend(sf::BlendMode::Zero, sf::BlendMode::OneMinusSrcAlpha,
                                   sf::BlendMode::Add, sf::BlendMode::Zero,
                                   sf::BlendMode::OneMinusSrcAlpha, sf::BlendMode::Add);

ScissorSuspend::ScissorSuspend(sf::RenderTarget& target) : target_(target) {
  (void)target_.setActive(true);
  // The query reads whichever context is current, so the target is activated before it.
  enabled_ = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
  if (!enabled_) return;
  GLint box[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_SCISSOR_BOX, box);
  std::copy(box, box + 4, box_);
  glDisable(GL_SCISSOR_TEST);
}

ScissorSuspend::~ScissorSuspend() {
  // If the test was off at the start nothing is restored, so code within this lifetime must
  // disable any scissor it enables.
  if (!enabled_) return;
  (void)target_.setActive(true);
  glEnable(GL_SCISSOR_TEST);
  glScissor(box_[0], box_[1], box_[2], box_[3]);
}

// Constructor and destructor are defined here because unique_ptr needs the complete
// sf::RenderTexture, which the header merely forward-declares.
HdTextOverlay::HdTextOverlay() = default;

HdTextOverlay::~HdTextOverlay() = default;

bool HdTextOverlay::begin_frame(const HdFrameSetup& setup, sf::RenderTarget* reactivate) {
  ++generation_;
  batches_.clear();
  // on() tests scale_x_, so zeroing it up front leaves the overlay off on each early return below.
  scale_x_ = 0.f;
  scale_y_ = 0.f;
  cells_.clear();
  rows_.reset(0, 0);
  if (!setup.enabled || !setup.window_open || setup.logical_width <= 0 ||
      setup.logical_height <= 0) {
    return false;
  }
  const HdPlacement place = place_hd_overlay(setup.client_width, setup.client_height,
                                             setup.logical_width, setup.logical_height,
                                             setup.stretch);
  if (!place.on) return false;
  if (width_ != place.width || height_ != place.height) {
    // Made on first use only: any SFML texture needs the display.
    if (!overlay_) overlay_ = std::make_unique<sf::RenderTexture>();
    // Made in place: a new SFML render texture object per size would cost a
    // context each time.
    const bool made = overlay_->create(static_cast<unsigned>(place.width),
                                       static_cast<unsigned>(place.height));
    // Done before the failure check, so the caller's context comes back even when creation fails.
    if (reactivate != nullptr) (void)reactivate->setActive(true);
    if (!made) {
      // A zero size never equals a valid placement, so the next frame with the overlay on tries
      // the creation again.
      width_ = height_ = 0;
      return false;
    }
    width_ = place.width;
    height_ = place.height;
    overlay_->setSmooth(false);
  }
  logical_width_ = setup.logical_width;
  logical_height_ = setup.logical_height;
  scale_x_ = place.scale_x;
  scale_y_ = place.scale_y;
  offset_x_ = place.offset_x;
  offset_y_ = place.offset_y;
  cells_.reset(setup.logical_width, setup.logical_height);
  rows_.reset(width_, height_);
  return true;
}

void HdTextOverlay::queue(const sf::Texture* texture, HdMode mode, std::int32_t scissor,
                          const sf::Vertex* vertices, std::size_t count) {
  // Raised here and in begin_frame, so a changed value tells a holder of an older one that text or
  // erases may have been added.
  ++generation_;
  batches_.queue(texture, mode, scissor, vertices, count);
}

void HdTextOverlay::submit_glyphs(const sf::Vertex* vertices, std::size_t count,
                                  const sf::Texture* texture, const FloatRect* bounds,
                                  std::int32_t scissor) {
  if (!on() || vertices == nullptr || count == 0) return;
  queue(texture, HdMode::draw, scissor, vertices, count);
  if (bounds != nullptr) {
    cells_.mark(*bounds);
  } else {
    // Without the caller's rectangle the quads themselves tell where the text is.
    float l = vertices[0].position.x, t = vertices[0].position.y, r = l, b = t;
    for (std::size_t i = 1; i < count; ++i) {
      l = std::min(l, vertices[i].position.x);
      r = std::max(r, vertices[i].position.x);
      t = std::min(t, vertices[i].position.y);
      b = std::max(b, vertices[i].position.y);
    }
    // Converts overlay pixels to logical ones and widens by one on each side: at scale 1.8, a quad
    // from 180 to 216 becomes x = 99 with width 22.
    cells_.mark({l / scale_x_ - 1.f, t / scale_y_ - 1.f, (r - l) / scale_x_ + 2.f,
                 (b - t) / scale_y_ + 2.f});
  }
  // Takes the vertices unscaled, as the row masks use overlay pixels. Blocks left unmarked here
  // are not drawn by compose.
  mark_rows(vertices, count);
}

void HdTextOverlay::mark_rows(const sf::Vertex* vertices, std::size_t count) {
  rows_.mark(vertices, count);
}

bool HdTextOverlay::cells_touched(const FloatRect& rect) const {
  if (batches_.empty() || cells_.empty()) return false;
  return cells_.touched(rect);
}

void HdTextOverlay::erase_rect(float x, float y, float width, float height, std::uint8_t alpha,
                               std::int32_t scissor) {
  // The negated comparisons also reject NaN sizes.
  if (!on() || alpha == 0 || !(width > 0.f) || !(height > 0.f)) return;
  // Skipping erases that meet no text also lets the glyph batches before and after them merge.
  if (!cells_touched({x, y, width, height})) return;
  const auto quad = hd_erase_quad(x, y, width, height, scale_x_, scale_y_, alpha);
  queue(nullptr, HdMode::erase, scissor, quad.data(), quad.size());
}

void HdTextOverlay::erase_under_sprite(const sf::Transform& transform, const sf::Sprite& sprite,
                                       std::int32_t scissor) {
  if (!on() || batches_.empty()) return;
  const sf::IntRect region = sprite.getTextureRect();
  // A negative region size means a mirrored sprite: the drawn size is its absolute value, while u1
  // and v1 keep the sign. Left 32 with width -32 draws 32 wide, with u running from 32 to 0.
  const float w = static_cast<float>(std::abs(region.width));
  const float h = static_cast<float>(std::abs(region.height));
  // For a rotated sprite this is the enclosing box, so it may report cells the sprite misses; that
  // costs just an extra erase.
  const sf::FloatRect box = transform.transformRect(sf::FloatRect(0.f, 0.f, w, h));
  if (!cells_touched({box.left, box.top, box.width, box.height})) return;
  const float u0 = static_cast<float>(region.left), v0 = static_cast<float>(region.top);
  const float u1 = u0 + static_cast<float>(region.width);
  const float v1 = v0 + static_cast<float>(region.height);
  const sf::Color colour = sprite.getColor();
  auto corner = [&](float x, float y, float u, float v) {
    const sf::Vector2f p = transform.transformPoint(x, y);
    return sf::Vertex({p.x * scale_x_, p.y * scale_y_}, colour, {u, v});
  };
  const sf::Vertex quad[6] = {corner(0.f, 0.f, u0, v0), corner(w, 0.f, u1, v0),
                              corner(0.f, h, u0, v1),   corner(0.f, h, u0, v1),
                              corner(w, 0.f, u1, v0),   corner(w, h, u1, v1)};
  // Drawing with the sprite's own texture and colour cuts text by the sprite's alpha, so its
  // transparent pixels leave the text in place.
  queue(sprite.getTexture(), HdMode::erase, scissor, quad, 6);
}

void HdTextOverlay::render_batches(const std::vector<FloatRect>& scissors) {
  // A positive size is stored only after a successful creation, so overlay_ is not null past this
  // check.
  if (width_ <= 0 || height_ <= 0) return;
  if (!overlay_->setActive(true)) return;
  const float w = static_cast<float>(width_), h = static_cast<float>(height_);
  const sf::View full(sf::FloatRect(0.f, 0.f, w, h));
  overlay_->setView(full);
  {
    // The overlay may share its OpenGL context with the back buffer, whose
    // scissor must survive this.
    ScissorSuspend keep(*overlay_);
    // Clearing obeys the scissor test, so it must be off here or old text outside the box would
    // remain.
    overlay_->clear(sf::Color::Transparent);
    const std::vector<sf::Vertex>& vertices = batches_.vertices();
    // Differs from the usual -1 for no scissor, so the first batch sets the state too.
    std::int32_t previous = INT_MIN;
    for (const HdBatch& batch : batches_.batches()) {
      if (batch.scissor != previous) {
        previous = batch.scissor;
        (void)overlay_->setActive(true);
        if (batch.scissor >= 0 && static_cast<std::size_t>(batch.scissor) < scissors.size()) {
          const FloatRect& s = scissors[static_cast<std::size_t>(batch.scissor)];
          const long x0 = std::lround(s.x * w), x1 = std::lround((s.x + s.width) * w);
          // Edges are rounded instead of sizes, so adjoining rectangles share an edge. At height
          // 1080, y from 0.1 to 0.5 gives 108 and 540, hence a box starting 540 rows from the
          // bottom and 432 high.
          const long y0 = std::lround(s.y * h), y1 = std::lround((s.y + s.height) * h);
          glEnable(GL_SCISSOR_TEST);
          // OpenGL counts rows from the bottom.
          glScissor(static_cast<GLint>(x0), static_cast<GLint>(height_ - y1),
                    static_cast<GLsizei>(std::max(0L, x1 - x0)),
                    static_cast<GLsizei>(std::max(0L, y1 - y0)));
        } else {
          glDisable(GL_SCISSOR_TEST);
        }
      }
      sf::RenderStates states(batch.mode == HdMode::erase ? hd_erase_blend : sf::BlendAlpha);
      states.texture = batch.texture;
      overlay_->draw(vertices.data() + batch.first, static_cast<std::size_t>(batch.count),
                     sf::Triangles, states);
    }
    (void)overlay_->setActive(true);
    glDisable(GL_SCISSOR_TEST);
  }
  overlay_->setView(full);
  // Finishes the texture, which compose and draw_to then read.
  overlay_->display();
}

void HdTextOverlay::compose(sf::RenderTarget& window) {
  if (width_ <= 0 || height_ <= 0) return;
  compose_quads_.clear();
  rows_.build_quads(offset_x_, offset_y_, compose_quads_);
  if (compose_quads_.empty()) return;
  sf::RenderStates states(premultiplied_blend);
  states.texture = &overlay_->getTexture();
  window.draw(compose_quads_.data(), compose_quads_.size(), sf::Triangles, states);
}

void HdTextOverlay::draw_to(sf::RenderTarget& target) {
  if (width_ <= 0 || height_ <= 0 || !on()) return;
  sf::Sprite whole(overlay_->getTexture());
  // Undoes the overlay scale: 1440 pixels at 1.8 come back to 800 logical units.
  whole.setScale(1.f / scale_x_, 1.f / scale_y_);
  const sf::View saved = target.getView();
  // The text is placed already (zoom included): the target's own view must
  // not move it again.
  target.setView(sf::View(sf::FloatRect(0.f, 0.f, static_cast<float>(logical_width_),
                                        static_cast<float>(logical_height_))));
  {
    ScissorSuspend keep(target);
    // Shrinking needs filtering; it goes off again afterwards because compose places overlay
    // pixels at whole-pixel offsets without scaling.
    overlay_->setSmooth(true);
    target.draw(whole, sf::RenderStates(premultiplied_blend));
    overlay_->setSmooth(false);
  }
  target.setView(saved);
}

// Leaves the scales and the tracker dimensions alone, so on() is unchanged and later text can be
// submitted without another begin_frame.
void HdTextOverlay::discard_batches() {
  batches_.clear();
  cells_.zero();
  rows_.zero();
}

}  // namespace qm::shared::render
