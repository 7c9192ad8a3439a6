// Image files as textures, loaded once per renderer, and their copies
// recoloured to the interface theme; plus the decoding of an image file from
// the game's data files for other subsystems.
#pragma once

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/render/color_rules.h"

namespace qm::shared::render {

// Printed once per path whose image cannot be read or decoded.
inline constexpr const char* kImageReadWarning = "[WARN] SFMLRenderer::draw_image - no se pudo leer %s\n";

// The two colours whose themed values name a theme in the recolour cache.
inline constexpr RgbaColor kThemeProbeLight{200, 168, 55, 255};
inline constexpr RgbaColor kThemeProbeDark{25, 18, 8, 255};

struct Fnv1aHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const;
};

// "path#light.dark", each probe colour after the hook as red*65536+green*256+blue.
std::string recolor_key(std::string_view path, ColorHook hook);

// Gives every pixel with alpha above 0 the hook's red, green and blue for its
// own (alpha kept); the hook runs once per distinct colour. Answers how many
// times the hook ran.
std::size_t recolor_pixels(std::uint8_t* rgba, std::size_t pixel_count, ColorHook hook);

// False when the file cannot be read, is empty or does not decode.
bool load_image_from_data_file(sf::Image& image, const char* path);

class ImageCache {
 public:
  ImageCache();
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // Null for a null or empty path, or a file that cannot be read or decoded
  // (warned about once; never read again).
  sf::Texture* image_texture(const char* path);
  // The image in the colours of `hook`, one texture per path and theme; the
  // plain texture without a hook or when the copy cannot be made.
  sf::Texture* recolored_texture(const char* path, ColorHook hook);

  // Built on the first masked draw; null for good once building failed.
  sf::Shader* mask_shader();

  // How many times an image file was read; for checking that failures stick.
  std::size_t file_reads() const { return file_reads_; }

 private:
  struct Entry {
    std::unique_ptr<sf::Texture> texture;
    sf::Image image;  // empty when decoding failed
  };
  std::unordered_map<std::string, Entry, Fnv1aHash, std::equal_to<>> images_;
  std::unordered_map<std::string, std::unique_ptr<sf::Texture>, Fnv1aHash, std::equal_to<>>
      recolored_;
  std::unique_ptr<sf::Shader> mask_shader_;
  int mask_state_ = 0;  // 0 not built, 1 built, -1 failed
  std::size_t file_reads_ = 0;
};

}  // namespace qm::shared::render
