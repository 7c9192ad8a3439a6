// The client's own sprite objects, made with a bench's generated folder as
// the sprite folder.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/sfml_sprite_factory.h"

namespace qm::bench {

// Forwards sprite creation, destruction and quality mode to a real SFML factory, while
// sprite_folder() answers with the folder given at construction.
class BenchSpriteFactory : public qm::shared::sprite::ISpriteFactory {
 public:
  // The folder is not handed to real_, and names and paths reach it unchanged; only code that asks
  // sprite_folder() learns of the bench's folder.
  explicit BenchSpriteFactory(std::string folder) : folder_(std::move(folder)), real_(nullptr, "sprites") {}
  qm::shared::sprite::ISprite* create_sprite(const std::string& name, std::int32_t entry,
                                             bool follows) override {
    return real_.create_sprite(name, entry, follows);
  }
  qm::shared::sprite::ISprite* create_sprite_from_entry(
      const std::vector<qm::shared::sprite::FrameRect>& rects, const std::string& path,
      std::int32_t entry, bool follows) override {
    return real_.create_sprite_from_entry(rects, path, entry, follows);
  }
  void destroy_sprite(qm::shared::sprite::ISprite* s) override { real_.destroy_sprite(s); }
  void set_quality_mode(std::int32_t mode) override { real_.set_quality_mode(mode); }
  std::int32_t get_quality_mode() const override { return real_.get_quality_mode(); }
  // Answers 0 for any name without opening a file, so this factory cannot be used to find out how
  // many sprites an archive holds.
  std::uint32_t sprite_count(const std::string&) override { return 0; }
  std::string sprite_folder() const override { return folder_; }

 private:
  std::string folder_;
  qm::shared::sprite::SFMLSpriteFactory real_;
};

}  // namespace qm::bench
