/*
 * Loads and caches the boss effect's images, outlines, aura rectangles and skull sheet. A worker
 * thread decodes fog and smoke into plain images; base_resources polls that job, then makes the
 * textures and reads the outlines on the calling thread. The aura frames and the skull sheet load
 * in place on first request. Each record remembers that it was tried, so a failure is not repeated
 * until a static reset clears the records.
 */
#include "client/effects/sprite_fx/viderid_resources.h"

#include <SFML/Graphics/Texture.hpp>
#include <chrono>
#include <exception>
#include <istream>
#include <string>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/render/image_cache.h"

namespace qm::client::viderid_fx {

// Defined here, where sf::Texture is complete; the header only declares it, and the unique_ptr
// members need the full type to destroy it.
BossBaseResources::BossBaseResources() = default;
BossBaseResources::~BossBaseResources() = default;

namespace {

// Far above any outline file; a larger one is not read.
constexpr std::size_t kMaxOutlineBytes = std::size_t{16} << 20;

// Never destroyed: the textures must not be freed after the graphics
// context has gone at exit.
BossBaseResources& base_record() {
  static auto* r = new BossBaseResources;
  return *r;
}

enum class SkullState { untried, loaded, failed };

struct SkullSheet {
  SkullState state = SkullState::untried;
  std::unique_ptr<sf::Texture> texture;
};

SkullSheet& skull_sheet() {
  static auto* s = new SkullSheet;
  return *s;
}

// A plain static is enough here: the record holds a borrowed atlas pointer and rectangles, and
// owns no texture.
BossAuraFrames& aura_record() {
  static BossAuraFrames f;
  return f;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  // Dropping a running job's future waits for it.
  base_job_future() = {};
  // Cleared field by field because the declared destructor and the unique_ptr members leave the
  // type without an assignment operator.
  BossBaseResources& r = base_record();
  r.fog.reset();
  r.smoke.reset();
  r.collected = false;
  r.loaded = false;
  r.outlines.clear();
  aura_record() = BossAuraFrames{};
  skull_sheet() = SkullSheet{};
});

// Runs on the worker thread and touches only sf::Image, which lives in ordinary memory, so no
// graphics context is needed. A throw becomes ok = false.
BaseImages decode_base_images() noexcept {
  BaseImages images;
  try {
    images.ok = qm::shared::render::load_image_from_data_file(images.fog, kFogImage) &&
                qm::shared::render::load_image_from_data_file(images.smoke, kSmokeImage);
  } catch (...) {
    images = BaseImages{};
  }
  return images;
}

bool read_outline_text(std::string& text) {
  const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kOutlineFile, true);
  if (!in || !*in) return false;
  char chunk[4096];
  // The last, short read sets the fail state yet still reports its bytes through gcount, so the
  // second test keeps the tail: 10000 bytes arrive as 4096, 4096 and 1808.
  while (in->read(chunk, sizeof chunk) || in->gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in->gcount()));
    if (text.size() > kMaxOutlineBytes) return false;
  }
  return true;
}

std::unique_ptr<sf::Texture> make_texture(const sf::Image& image) {
  auto texture = std::make_unique<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  return texture;
}

}  // namespace

void start_base_job() {
  // Once the result was taken nobody would collect a second one.
  if (base_record().collected) return;
  std::future<BaseImages>& future = base_job_future();
  // A future is valid both while the job runs and while its result waits, so either case blocks a
  // second start.
  if (future.valid()) return;
  try {
    future = std::async(std::launch::async, decode_base_images);
  } catch (const std::exception&) {
    // No thread to be had: the next frame asks again.
  }
}

std::future<BaseImages>& base_job_future() {
  // Never deleted, since the destructor of a future from std::async would wait at exit for a job
  // still running.
  static auto* f = new std::future<BaseImages>;
  return *f;
}

BossBaseResources& base_resources() {
  BossBaseResources& r = base_record();
  if (r.collected) return r;
  start_base_job();
  std::future<BaseImages>& future = base_job_future();
  // A deferred task would run here, on the main thread: not ready.
  if (!future.valid() || future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return r;
  // Set before the result is taken: get() leaves the future invalid, and without this mark the
  // next call would start the decode again, even after a failure.
  r.collected = true;
  BaseImages images;
  try {
    images = future.get();
  } catch (...) {
    images = BaseImages{};
  }

  bool textures_ok = false;
  if (images.ok) {
    r.fog = make_texture(images.fog);
    // Both textures or neither: smoke is tried only after fog, and a failure drops whichever was
    // made.
    if (r.fog) r.smoke = make_texture(images.smoke);
    textures_ok = r.fog && r.smoke;
    if (textures_ok) {
      r.fog->setSmooth(true);
      r.smoke->setSmooth(true);
    } else {
      r.fog.reset();
      r.smoke.reset();
    }
  }

  std::string text;
  // Read even when the textures failed, so find_outline can work while `loaded` is false.
  if (read_outline_text(text)) read_outlines(text, r.outlines);
  r.loaded = textures_ok && !r.outlines.empty();
  return r;
}

// Also starts or collects the job; until that is done the table is empty and the result is null.
const Polygon* find_outline(int action, int frame, int direction) {
  return find_outline(base_resources().outlines, action, frame, direction);
}

BossAuraFrames& aura_frames() {
  BossAuraFrames& f = aura_record();
  if (f.tried) return f;
  f.tried = true;
  const sf::Texture* atlas = qm::shared::effects::HeroAura::config_block();
  if (atlas == nullptr) return f;
  sf::FloatRect* const rects[] = {&f.flame, &f.spark, &f.glow};
  const int frames[] = {0, 3, 5};
  for (int i = 0; i < 3; ++i) {
    qm::shared::effects::AuraRect r;
    if (!qm::shared::effects::HeroAura::frame_rect(frames[i], r)) return f;
    *rects[i] = sf::FloatRect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                              static_cast<float>(r.height));
  }
  // Set last, so a non-null atlas means all three rectangles are filled; a failure midway may
  // leave some of them set.
  f.atlas = atlas;
  return f;
}

const sf::Texture* skull_texture() {
  SkullSheet& s = skull_sheet();
  if (s.state == SkullState::untried) {
    // Marked failed up front, so each way out below counts as a failure unless the end is reached.
    s.state = SkullState::failed;
    std::vector<std::uint8_t> bytes;
    if (qm::shared::data::read_data_file(kSkullSheet, bytes) && !bytes.empty()) {
      auto texture = std::make_unique<sf::Texture>();
      if (qm::shared::image::load_texture(bytes, *texture)) {
        texture->setSmooth(true);
        texture->generateMipmap();
        s.texture = std::move(texture);
        s.state = SkullState::loaded;
      }
    }
  }
  return s.state == SkullState::loaded ? s.texture.get() : nullptr;
}

namespace {


// The target's alpha grows too: a source alpha of 0.5 adds 0.5 * 0.5 = 0.25 to it.
const sf::BlendMode kAdditive(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add, sf::BlendMode::SrcAlpha,
                              sf::BlendMode::One, sf::BlendMode::Add);
// Same colour sum, but factors Zero and One leave the target's alpha as it was.
const sf::BlendMode kAdditiveKeepAlpha(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                                       sf::BlendMode::Zero, sf::BlendMode::One, sf::BlendMode::Add);

}  // namespace

// 0.5 gives 127.5 + 0.5, cut to 128; the clamp keeps the cast within a byte.
std::uint8_t unit_byte(float v) {
  // NaN counts as 0.
  const float c = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

sf::Color make_color_from_floats(float r, float g, float b, float a) {
  return sf::Color(unit_byte(r), unit_byte(g), unit_byte(b), unit_byte(a));
}
const sf::BlendMode& blend_additive() { return kAdditive; }
const sf::BlendMode& blend_additive_keep_alpha() { return kAdditiveKeepAlpha; }

}  // namespace qm::client::viderid_fx
