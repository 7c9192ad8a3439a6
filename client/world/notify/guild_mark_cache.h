// Custom guild marks: asked of the server once per guild, kept as small
// unsmoothed textures up to a bound (least recently used let go first) and
// drawn beside guild names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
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
  // An 800 x 600 view seldom shows more than a few dozen guilds at once, the
  // guild search list a page of them; the rest is headroom for players walking
  // in and out of view. A mark on screen is then never let go, yet a server
  // cannot fill memory and the GL with marks (each texture about 1 KiB).
  static constexpr std::size_t kMaxMarks = 256;

  static GuildMarkCache& instance();

  // Lookups and draws count as a use of the mark.
  bool has(const std::string& name) const;
  // False (outputs untouched) when the guild has no mark.
  bool get_info(const std::string& name, int& width, int& height) const;
  // Asks the server once for the guild's mark. A request the game could not
  // send (no game socket, after a server change) is not counted, so a later
  // frame asks again.
  void request(const std::string& name, CGame* game);
  // Decodes the image bytes into the guild's mark; undecodable bytes change
  // nothing. Past the bound the least recently used mark goes, and its guild
  // may be asked for again.
  void store(const std::string& name, const std::uint8_t* bytes, std::uint16_t length);
  // The server's answer: a mark this client never asked for is dropped
  // before it is decoded.
  void store_reply(const std::string& name, const std::uint8_t* bytes, std::uint16_t length);
  // At (x, y), scaled unless scale is exactly 1, on the renderer's current
  // target through its depth-aware path.
  void draw(qm::shared::render::IRenderer* renderer, const std::string& name, int x, int y,
            float scale) const;
  void draw_to_target(sf::RenderTarget& target, const std::string& name, int x, int y,
                      float scale) const;

  bool was_requested(const std::string& name) const { return requested_.count(name) != 0; }
  // Marks held, each with its own texture.
  std::size_t size() const { return marks_.size(); }
  // Forgets everything (the process's reset hook).
  void clear();

 private:
  struct Entry {
    std::shared_ptr<sf::Texture> texture;
    int width = 0;
    int height = 0;
    std::list<std::string>::iterator use;
  };
  // One log line per interval, counting the events since the last one.
  struct LogBudget {
    std::int64_t last_ms = 0;
    bool logged = false;
    std::size_t pending = 0;
  };

  GuildMarkCache() = default;

  // True when a line is due; `count` then holds the events since the last.
  static bool log_turn(LogBudget& budget, std::size_t& count);
  const Entry* find_and_use(const std::string& name) const;
  void evict_least_recently_used();

  std::unordered_map<std::string, Entry> marks_;
  std::unordered_set<std::string> requested_;
  // Most recently used first; lookups reorder it, hence mutable.
  mutable std::list<std::string> recency_;
  LogBudget evictions_;
  LogBudget strays_;
};
