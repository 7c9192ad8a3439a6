// Custom guild marks for the whole run: asked of the server once per guild,
// kept as small unsmoothed textures and drawn beside guild names.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

class CGame;

namespace sf {
class RenderTarget;
class Texture;
}  // namespace sf

namespace qm::shared::render {
class IRenderer;
}

class GuildMarkCache {
 public:
  static GuildMarkCache& instance();

  bool has(const std::string& name) const;
  // False (outputs untouched) when the guild has no mark.
  bool get_info(const std::string& name, int& width, int& height) const;
  // Asks the server once for the guild's mark. A request the game could not
  // send (no game socket, after a server change) is not counted, so a later
  // frame asks again.
  void request(const std::string& name, CGame* game);
  // Decodes the server's image bytes into the guild's mark; undecodable bytes
  // change nothing.
  void store(const std::string& name, const std::uint8_t* bytes, std::uint16_t length);
  // At (x, y), scaled unless scale is exactly 1, on the renderer's current
  // target through its depth-aware path.
  void draw(qm::shared::render::IRenderer* renderer, const std::string& name, int x, int y,
            float scale) const;
  void draw_to_target(sf::RenderTarget& target, const std::string& name, int x, int y,
                      float scale) const;

  bool was_requested(const std::string& name) const { return requested_.count(name) != 0; }
  // Forgets everything (the process's reset hook).
  void clear();

 private:
  struct Entry {
    std::shared_ptr<sf::Texture> texture;
    int width = 0;
    int height = 0;
  };

  GuildMarkCache() = default;

  std::unordered_map<std::string, Entry> marks_;
  std::unordered_set<std::string> requested_;
};
