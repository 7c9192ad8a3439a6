// The process-wide factory pointer and the helpers around it.
#include "client/assets/sprite_factory.h"

#include <atomic>

#include "client/assets/install_layout.h"
#include "client/assets/null_sprite.h"

namespace qm::shared::sprite {
namespace {
// Atomic so the pointer can be swapped and read from different threads; it does not keep the
// factory itself alive.
std::atomic<ISpriteFactory*> g_factory{nullptr};
}  // namespace

void set_sprite_factory(ISpriteFactory* factory) { g_factory.store(factory); }

ISpriteFactory* get_sprite_factory() { return g_factory.load(); }

void destroy_sprite(ISprite* sprite) {
  if (sprite == nullptr || NullSprite::is_stand_in(sprite)) return;
  // Loaded once, so the null test and the call see the same factory even if another is published
  // in between.
  if (ISpriteFactory* factory = get_sprite_factory()) {
    factory->destroy_sprite(sprite);
  } else {
    delete sprite;
  }
}

std::string get_sprite_folder() {
  if (ISpriteFactory* factory = get_sprite_factory()) return factory->sprite_folder();
  return data::resolve_data_path("sprites");
}

std::string resolve_sprite_path(const ISpriteFactory* factory, const std::string& name) {
  // A dot anywhere counts: "hero.v2" comes back unchanged, without ".pak".
  if (name.find_first_of("/\\.") != std::string::npos) return name;
  std::string path = factory ? factory->sprite_folder() : get_sprite_folder();
  // An empty folder gets no separator, so "hero" becomes the relative "hero.pak".
  if (!path.empty() && path.back() != '/' && path.back() != '\\') path += '/';
  return path + name + ".pak";
}

}  // namespace qm::shared::sprite
