// Monster effect files ("sprites/effects/m2fx_*.json", also as data packs):
// per monster type, the pictures drawn when it attacks or casts, the camera
// shakes and the projectiles it throws. Indexed on the first lookup, each
// file read when its type first acts; kept for the process. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <SFML/Graphics/Texture.hpp>

#include "client/effects/sprite_fx/monster_fx_records.h"

namespace monster_fx {

struct EffectDef {
  std::string path;
  bool loaded = false;
  bool available = false;
  float scale = 1.0f;
  std::vector<std::unique_ptr<sf::Texture>> pages;  // entries may be null only under a test page maker
  AnimBlock attack;
  AnimBlock magic;
};

// Turns a page file's bytes into its texture; false when it cannot. The
// default makes a smoothed sf::Texture; tests without GL accept the bytes
// and leave the texture null (such a page is counted but never drawn).
using PageMaker = std::function<bool(const std::vector<std::uint8_t>&, std::unique_ptr<sf::Texture>&)>;
void set_page_maker(PageMaker maker);

// Indexes the folder's effect files by type (the later listed file of a type
// wins). A missing folder indexes nothing, with one warning.
void scan_effect_files(const std::filesystem::path& folder);
// The install's "sprites/effects".
void scan_effect_files();

// One page named in a file of `folder`, through the page maker; false when
// the name is missing or leaves the folder, or the page cannot be read or made.
bool load_page(const std::filesystem::path& folder, const std::optional<std::string>& name,
               std::unique_ptr<sf::Texture>& out);

// Reads the definition's file and pages once; a failure is not retried.
void load_def(EffectDef& def);

// The type's definition when it is usable; builds the index on first use.
const EffectDef* find(std::int32_t type);

// The type's attack throws its own projectile (the default arrow is left out).
bool has_attack_projectile(std::int32_t type);

// Forgets the index and its definitions (tests; also on the static reset).
void clear_effect_files();

}  // namespace monster_fx
