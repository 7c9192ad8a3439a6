// The sprite factory: the one place sprites are made and destroyed, published
// process-wide for loaders and drawing code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/assets/sprite.h"

namespace qm::shared::sprite {

class ISpriteFactory {
 public:
  virtual ~ISpriteFactory() = default;

  // Reads the entry's header and rectangles now; the caller owns the sprite.
  virtual ISprite* create_sprite(const std::string& archive_name, std::int32_t entry,
                                 bool follows_quality) = 0;
  // Takes the rectangles as given and reads nothing now; the caller owns it.
  virtual ISprite* create_sprite_from_entry(const std::vector<FrameRect>& rects,
                                            const std::string& archive_path, std::int32_t entry,
                                            bool follows_quality) = 0;
  virtual void destroy_sprite(ISprite* sprite) = 0;
  virtual void set_quality_mode(std::int32_t mode) = 0;
  virtual std::int32_t get_quality_mode() const = 0;
  // 0 when the archive is missing or unreadable.
  virtual std::uint32_t sprite_count(const std::string& archive_name) = 0;
  virtual std::string sprite_folder() const = 0;
};

// Publishes the factory (not owned) that every sprite creation uses.
void set_sprite_factory(ISpriteFactory* factory);
ISpriteFactory* get_sprite_factory();

// Hands the sprite to the current factory. With no factory set the sprite is
// deleted here, so sprites released during shut-down do not leak. The shared
// NullSprite stand-ins are never deleted.
void destroy_sprite(ISprite* sprite);

// The factory's sprite folder, or the layout's "sprites" folder when none is set.
std::string get_sprite_folder();

// A bare sprite name becomes "<folder>/<name>.pak"; a name with '/', '\' or
// '.' is a path or file name and stays as it is. A null factory uses
// get_sprite_folder().
std::string resolve_sprite_path(const ISpriteFactory* factory, const std::string& name);

}  // namespace qm::shared::sprite
