// The sprite factory over the SFML renderer: makes SFMLSprite objects with
// the renderer's quality mode and counts an archive's sprites.
#pragma once

#include <string>

#include "client/assets/sprite_factory.h"

namespace qm::shared::render {
class IRenderer;
class SFMLRenderer;
}  // namespace qm::shared::render

namespace qm::shared::sprite {

class SFMLSpriteFactory final : public ISpriteFactory {
 public:
  SFMLSpriteFactory(render::SFMLRenderer* renderer, std::string folder);

  ISprite* create_sprite(const std::string& archive_name, std::int32_t entry,
                         bool follows_quality) override;
  ISprite* create_sprite_from_entry(const std::vector<FrameRect>& rects,
                                    const std::string& archive_path, std::int32_t entry,
                                    bool follows_quality) override;
  void destroy_sprite(ISprite* sprite) override { delete sprite; }
  void set_quality_mode(std::int32_t mode) override;
  std::int32_t get_quality_mode() const override { return quality_mode_; }
  std::uint32_t sprite_count(const std::string& archive_name) override;
  std::string sprite_folder() const override;

 private:
  render::SFMLRenderer* renderer_;
  std::string folder_;
  std::int32_t quality_mode_ = 1;
};

// Null for a null renderer; otherwise a new factory (folder "sprites",
// quality mode 1) that the caller owns.
ISpriteFactory* create_sprite_factory(render::IRenderer* renderer);

}  // namespace qm::shared::sprite
