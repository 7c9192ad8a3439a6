/*
 * Creates and configures sprites for one renderer and counts the sprites in an archive. Archive
 * names go through resolve_sprite_path before a sprite or an index read sees them, while the
 * entry-based creator takes its path as given. The factory stores one quality mode, passes it to
 * the renderer when it is set and applies it to sprites created afterwards. Sprites are returned
 * as raw pointers, to be released through destroy_sprite.
 */
#include "client/assets/sfml_sprite_factory.h"

#include "client/assets/archive_index.h"
#include "client/assets/install_layout.h"
#include "client/assets/sfml_sprite.h"
#include "client/render/sfml_renderer.h"

namespace qm::shared::sprite {
namespace {

// Mode 1, the factory's starting value, leaves the sprite as constructed. Otherwise the low byte
// is set, so 258 becomes 2, and an equal mode is not set again.
void apply_factory_quality(SFMLSprite* sprite, std::int32_t mode, bool follows_quality) {
  const auto byte = static_cast<std::uint8_t>(mode & 0xFF);
  if (follows_quality && mode != 1 && sprite->follows_quality() && sprite->quality_mode() != byte) {
    sprite->set_quality_mode(byte);
  }
}

}  // namespace

SFMLSpriteFactory::SFMLSpriteFactory(render::SFMLRenderer* renderer, std::string folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

ISprite* SFMLSpriteFactory::create_sprite(const std::string& archive_name, std::int32_t entry,
                                          bool follows_quality) {
  auto* sprite = new SFMLSprite(renderer_, resolve_sprite_path(this, archive_name), entry,
                                follows_quality);
  apply_factory_quality(sprite, quality_mode_, follows_quality);
  return sprite;
}

ISprite* SFMLSpriteFactory::create_sprite_from_entry(const std::vector<FrameRect>& rects,
                                                     const std::string& archive_path,
                                                     std::int32_t entry, bool follows_quality) {
  auto* sprite = new SFMLSprite(renderer_, rects, archive_path, entry, follows_quality);
  apply_factory_quality(sprite, quality_mode_, follows_quality);
  return sprite;
}

void SFMLSpriteFactory::set_quality_mode(std::int32_t mode) {
  quality_mode_ = mode;
  if (renderer_ != nullptr) renderer_->set_sprite_quality(static_cast<std::uint8_t>(mode));
}

std::uint32_t SFMLSpriteFactory::sprite_count(const std::string& archive_name) {
  try {
    return read_archive_index(resolve_sprite_path(this, archive_name)).count;
  } catch (const std::exception&) {
    // Zero therefore means either an empty archive or one that could not be resolved or read.
    return 0;
  }
}

std::string SFMLSpriteFactory::sprite_folder() const { return data::resolve_data_path(folder_); }

ISpriteFactory* create_sprite_factory(render::IRenderer* renderer) {
  if (renderer == nullptr) return nullptr;
  return new SFMLSpriteFactory(renderer->get_impl(), "sprites");
}

}  // namespace qm::shared::sprite
