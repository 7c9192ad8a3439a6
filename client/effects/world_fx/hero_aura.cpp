/*
 * Loads the burst sheets and the particle atlas into one process-wide set, measures some of the
 * atlas's flame cells and derives a texture-coordinate grid from its first frame. The accessors go
 * through sprite_set(), whose first call does the loading; a failure is caught there and
 * remembered, so later calls get a set with `loaded` false. The grid is a second lazily filled
 * static that points back at the set.
 */
#include "client/effects/world_fx/hero_aura.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include "client/assets/bounded_image.h"
#include "client/assets/install_layout.h"
#include "client/effects/world_fx/log_warning_fmt.h"
#include "platform/environment.h"

namespace qm::shared::effects {

HeroAuraSpriteSet::HeroAuraSpriteSet() = default;
HeroAuraSpriteSet::~HeroAuraSpriteSet() = default;
HeroAuraSpriteSet::HeroAuraSpriteSet(HeroAuraSpriteSet&&) noexcept = default;
HeroAuraSpriteSet& HeroAuraSpriteSet::operator=(HeroAuraSpriteSet&&) noexcept = default;

namespace {

constexpr char kFailureLine[] =
    "[HeroAura] sprites/effects/hero_fx.vrn: {}. Sin Inferno/Tempest (queda el brillo de Berserk)";
constexpr char kBurstImage[] = "imagen de la explosion";
constexpr char kSheetsShort[] = "hojas incompletas";
constexpr char kAtlasImage[] = "imagen del aura";
// Atlas frames whose 8 x 8 flame cells get trim tables 0, 1 and 2.
constexpr int kTrimmedFrames[kTrimTables] = {0, 1, 8};

// Never destroyed: the textures live as long as the process, and must not be
// freed after the graphics context has gone at exit.
HeroAuraSpriteSet& holder() {
  static auto* set = new HeroAuraSpriteSet;
  return *set;
}

HeroAuraGrid& grid() {
  static HeroAuraGrid g;
  return g;
}

[[noreturn]] void fail(const char* what) { throw std::runtime_error(what); }

std::unique_ptr<sf::Texture> smooth_texture(std::unique_ptr<sf::Texture> texture) {
  texture->setSmooth(true);
  texture->generateMipmap();
  return texture;
}

// Sprites 0 and 1 are the burst sheets, 2 the atlas. The first failing step throws and leaves the
// set partly filled; sprite_set() catches that and marks the set loaded only after a normal
// return.
void load(HeroAuraSpriteSet& set) {
  const std::string path = qm::shared::data::resolve_data_path(std::string(kHeroFxArchive));
  for (int s = 0; s < 2; ++s) {
    SheetData sheet = HeroAura::read_sheet(path, static_cast<std::uint64_t>(s));
    if (sheet.rects.empty()) fail(kBurstImage);
    auto texture = std::make_unique<sf::Texture>();
    if (!qm::shared::image::load_texture(sheet.image, *texture)) fail(kBurstImage);
    set.burst_texture[static_cast<std::size_t>(s)] = smooth_texture(std::move(texture));
    set.burst_rects[static_cast<std::size_t>(s)] = std::move(sheet.rects);
  }

  SheetData sheet = HeroAura::read_sheet(path, 2);
  if (sheet.rects.size() < static_cast<std::size_t>(kAtlasFrames)) fail(kSheetsShort);
  // The atlas is decoded to an image first, unlike the burst sheets, because its size and pixels
  // are still read below.
  sf::Image image;
  if (sheet.image.empty() || !qm::shared::image::decode_image(sheet.image, image)) {
    fail(kAtlasImage);
  }
  auto atlas = std::make_unique<sf::Texture>();
  if (!atlas->loadFromImage(image)) fail(kAtlasImage);
  set.atlas = smooth_texture(std::move(atlas));
  set.atlas_width = static_cast<std::int32_t>(image.getSize().x);
  set.atlas_height = static_cast<std::int32_t>(image.getSize().y);
  // Rectangles past the first 11 are ignored; the size check above keeps this copy in bounds.
  std::copy_n(sheet.rects.begin(), kAtlasFrames, set.atlas_rects.begin());

  // Borrows the pixels of `image`, which must stay alive and unchanged until the trim loop ends.
  const AuraPixels pixels{image.getPixelsPtr(), image.getSize().x, image.getSize().y};
  for (int t = 0; t < kTrimTables; ++t) {
    HeroAura::trim_cells(pixels, set.atlas_rects[static_cast<std::size_t>(kTrimmedFrames[t])],
                         set.trim[static_cast<std::size_t>(t)]);
  }

  const std::optional<std::string> trim = platform::get_env("QMVRN_AURA_TRIM");
  // Only a value starting with '0' turns trimming off; unset, empty or "off" leaves it on.
  set.trim_on = !(trim && !trim->empty() && (*trim)[0] == '0');
}

}  // namespace

HeroAuraSpriteSet& HeroAura::sprite_set() {
  HeroAuraSpriteSet& set = holder();
  if (set.attempted) return set;
  // Set before the load, so a failed one is neither retried nor logged again on later calls.
  set.attempted = true;
  try {
    load(set);
    set.loaded = true;
  } catch (const std::exception& e) {
    // Frees whatever was loaded before the failing step. Rectangles may stay filled, so readers
    // must test `loaded`.
    set.burst_texture = {};
    set.atlas.reset();
    log_warning_fmt(kFailureLine, e.what());
  }
  return set;
}

void HeroAura::reset_sprite_set(bool attempted) {
  // The grid may point at the old set.
  grid().set = nullptr;
  // The assignment frees the old textures, so pointers taken from config_block() earlier are no
  // longer valid.
  holder() = HeroAuraSpriteSet{};
  holder().attempted = attempted;
}

const sf::Texture* HeroAura::config_block() {
  const HeroAuraSpriteSet& set = sprite_set();
  return set.loaded ? set.atlas.get() : nullptr;
}

bool HeroAura::frame_rect(int frame, AuraRect& out) {
  const HeroAuraSpriteSet& set = sprite_set();
  if (!set.loaded || frame < 0 || frame >= kAtlasFrames) return false;
  const qm::shared::sprite::FrameRect& r = set.atlas_rects[static_cast<std::size_t>(frame)];
  out = AuraRect{r.x, r.y, r.width, r.height};
  return true;
}

const HeroAuraGrid& HeroAura::cache_frame_metrics() {
  HeroAuraGrid& g = grid();
  if (g.computed) return g;
  // Marked before the checks, so an early return also stands until the grid is reset.
  g.computed = true;
  const HeroAuraSpriteSet& set = sprite_set();
  if (!set.loaded) return g;
  if (!frame_rect(0, g.frame0)) return g;
  if (!frame_rect(3, g.frame3)) return g;
  if (!frame_rect(5, g.frame5)) return g;
  if (set.atlas_width <= 0 || set.atlas_height <= 0) return g;
  // Reached only with all three frames and a positive atlas size, so a non-null `set` means the
  // cells get filled.
  g.set = &set;
  const float tw = static_cast<float>(set.atlas_width);
  const float th = static_cast<float>(set.atlas_height);
  const float w0 = static_cast<float>(g.frame0.width);
  const float h0 = static_cast<float>(g.frame0.height);
  for (int i = 0; i < 64; ++i) {
    AuraCell& cell = g.cells[static_cast<std::size_t>(i)];
    // Cells run row by row: cell 10 is column 2, row 1. For a 64 x 64 frame at (0, 0) in a 512 x
    // 512 atlas, u = 16 / 512 and v = 8 / 512.
    cell.u = (static_cast<float>(i % 8) * w0 / 8.0f + static_cast<float>(g.frame0.x)) / tw;
    cell.v = (static_cast<float>(i / 8) * h0 / 8.0f + static_cast<float>(g.frame0.y)) / th;
    cell.width = w0 / 8.0f / tw;
    cell.height = h0 / 8.0f / th;
  }
  return g;
}

void HeroAura::reset_frame_metrics() { grid() = HeroAuraGrid{}; }

}  // namespace qm::shared::effects
