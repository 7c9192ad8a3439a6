/*
 * Turns the picture files of a folder into guild marks and sends one of them to the server. A scan
 * takes each accepted file through decoding, reduction to the mark's size, PNG encoding by way of
 * a temporary file and a size check, so the list holds only logos that fit one upload. The window
 * owns that list: loading replaces it whole, and uploading and drawing use the PNG bytes and the
 * texture made at that time, not the source picture. An upload therefore needs a load before it.
 */
#include "client/windows/guild/guild_custom_logo.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "client/assets/bounded_image.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/sprite_hooks.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_emblem.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_state.h"
#include "client/world/notify/guild_mark_cache.h"
#include "client/world/notify/guild_mark_image.h"

namespace fs = std::filesystem;
namespace t = guild_menu_text;

namespace {

constexpr std::uint16_t kUploadLogo = 58;
constexpr char kNoticeColour = 10;
// A picture file past this size is not a logo worth decoding on the main
// thread; nor is one that declares sides past kMaxSide.
constexpr std::uintmax_t kMaxSourceBytes = 8u << 20;
constexpr std::uint32_t kMaxSide = 8192;

void log_line(const std::string& line) {
  if (qm::logger::is_enabled(qm::logger::warn)) qm::logger::write(0, qm::logger::warn, line);
}

std::string lower(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which a
  // plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool accepted_extension(const fs::path& path) {
  const std::string extension = lower(path.extension().string());
  return extension == ".png" || extension == ".jpg" || extension == ".bmp";
}

// Textures need the renderer's OpenGL context; without one the picker
// lists the logos and draws no preview.
qm::shared::render::SFMLRenderer* gl_renderer() {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  return renderer != nullptr ? renderer->get_impl() : nullptr;
}

// An empty result is the sole sign of failure, so an empty file counts as one too. The limit is
// checked before the buffer is allocated.
std::vector<std::uint8_t> read_file(const fs::path& path, std::uintmax_t limit) {
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size == 0 || size > limit) return {};
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives a short read and is refused, not returned
  // with zeros at its end.
  if (!in || static_cast<std::uintmax_t>(in.gcount()) != size) return {};
  return bytes;
}

bool decode(const fs::path& path, sf::Image& image) {
  const std::vector<std::uint8_t> bytes = read_file(path, kMaxSourceBytes);
  if (bytes.empty()) return false;
  // The side limits go to the decoder because a small compressed file can declare a very large
  // picture.
  return qm::shared::image::decode_image(bytes.data(), bytes.size(), image, {kMaxSide, kMaxSide}) &&
         image.getSize().x > 0 && image.getSize().y > 0;
}

bool reduce(const sf::Image& source, sf::Image& mark) {
  qm::client::GuildMarkPixels pixels{};
  if (!qm::client::resample_guild_mark(source.getPixelsPtr(), source.getSize().x, source.getSize().y, pixels)) {
    return false;
  }
  mark.create(qm::client::kGuildMarkWidth, qm::client::kGuildMarkHeight, pixels.data());
  return true;
}

// One listed file made into a logo; false (logged) when it cannot be.
bool make_logo(const fs::path& path, const fs::path& temp, CustomLogo& logo) {
  sf::Image source;
  sf::Image mark;
  // The order matters: reduce reads the pixels that decode has just filled in, and is skipped when
  // decoding fails.
  if (!decode(path, source) || !reduce(source, mark)) {
    log_line(format_fields(t::kLogoSkippedLine, {path.string()}));
    return false;
  }
  // The graphics library of this platform encodes PNG only to a file. A new
  // file each time: rewriting one in place makes the file system flush it.
  std::error_code gone;
  fs::remove(temp, gone);
  if (!mark.saveToFile(temp.string())) {
    log_line(format_fields(t::kLogoSkippedLine, {path.string()}));
    return false;
  }
  std::error_code error;
  const std::uintmax_t size = fs::file_size(temp, error);
  if (error || size == 0 || size > kCustomLogoMaxBytes) {
    // On error file_size returns the largest possible value, so 0 is logged in its place.
    log_line(format_fields(t::kLogoTooBigLine, {static_cast<unsigned long long>(error ? 0 : size), path.string()}));
    return false;
  }
  // The bytes must be in memory before the temporary file goes, since the next logo uses the same
  // path.
  logo.png_bytes = read_file(temp, kCustomLogoMaxBytes);
  fs::remove(temp, gone);
  if (logo.png_bytes.empty()) return false;
  logo.path = path.string();
  logo.file_name = path.filename().string();
  if (gl_renderer() != nullptr) {
    auto texture = std::make_shared<sf::Texture>();
    // A texture that cannot be made does not cost the logo: it stays in the list and can be
    // uploaded, but has no preview.
    if (texture->loadFromImage(mark)) {
      texture->setSmooth(false);
      logo.texture = std::move(texture);
    }
  }
  return true;
}

}  // namespace

std::vector<CustomLogo> scan_custom_logos(const fs::path& folder, const fs::path& temp) {
  std::vector<CustomLogo> logos;
  std::error_code error;
  try {
    fs::directory_iterator entry(folder, error);
    if (error) {
      // No folder is the usual case: the player has put no logos there.
      if (error != std::errc::no_such_file_or_directory) log_line(format_fields(t::kLogoFolderLine, {folder.string()}));
      return logos;
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops with `error`
    // set and the check after it logs the folder. Logos gathered until then are kept.
    for (const fs::directory_iterator end; entry != end; entry.increment(error)) {
      if (error) break;
      const fs::path& path = entry->path();
      // The temporary file may lie in the scanned folder, as the default one does; skipping names
      // that start with "_tmp" keeps it from being listed as a logo.
      if (!accepted_extension(path) || path.filename().string().rfind("_tmp", 0) == 0) continue;
      // A failed query skips this entry alone, because the next increment sets `error` anew.
      if (!entry->is_regular_file(error) || error) continue;
      CustomLogo logo;
      try {
        if (make_logo(path, temp, logo)) logos.push_back(std::move(logo));
      } catch (const std::exception&) {
        // A decoder or allocation failure costs this file only.
        log_line(format_fields(t::kLogoSkippedLine, {path.string()}));
      }
    }
    if (error) log_line(format_fields(t::kLogoFolderLine, {folder.string()}));
  } catch (const std::exception&) {
    log_line(format_fields(t::kLogoFolderLine, {folder.string()}));
  }
  // Clears what make_logo leaves behind when it gives up after encoding, for example on a PNG that
  // is too big.
  fs::remove(temp, error);
  return logos;
}

void load_custom_logos(DialogBox_GuildMenu& window) {
  window.custom_logos = scan_custom_logos(qm::shared::data::resolve_data_path(kCustomLogoFolder),
                                          qm::shared::data::map_path_if_packaged(kCustomLogoTempFile));
  // Set even when the list came out empty, so the flag tells that a scan was done, not that logos
  // exist.
  window.custom_logos_loaded = true;
}

void upload_custom_logo(DialogBox_GuildMenu& window, int index) {
  window.mode = GuildMenuMode::None;
  if (index < 0 || index >= static_cast<int>(window.custom_logos.size())) return;
  const std::vector<std::uint8_t>& png = window.custom_logos[static_cast<std::size_t>(index)].png_bytes;
  // The size limit also makes the cast to 16 bits below lossless.
  if (png.empty() || png.size() > kCustomLogoMaxBytes) return;
  GuildCommand upload(kUploadLogo);
  // The length goes at offset 6 and the PNG straight after it: 300 bytes of PNG fill offsets 8 to
  // 307.
  upload.u16(6, static_cast<std::uint16_t>(png.size())).bytes(8, png.data(), png.size());
  window.send_message(upload.data(), upload.size(), false);
  GuildState* state = window.guild_state();
  // The window's state and the game each keep a mark code, so both change here, without waiting
  // for an answer.
  if (state != nullptr) state->icon = kGuildCustomMark;
  if (window.game != nullptr) window.game->guild_mark = kGuildCustomMark;
  // The mark cache makes textures, which need the OpenGL context.
  if (state != nullptr && gl_renderer() != nullptr) {
    // The cache is keyed by guild name; with the mark stored, draw_guild_emblem finds it there and
    // need not request it.
    GuildMarkCache::instance().store(std::string(guild_field_text(state->name)), png.data(),
                                     static_cast<std::uint16_t>(png.size()));
  }
  window.add_event_message(t::kLogoUploaded, kNoticeColour, true);
}

void draw_custom_logo(const CustomLogo& logo, int x, int y) {
  qm::shared::render::SFMLRenderer* impl = gl_renderer();
  if (logo.texture == nullptr || impl == nullptr) return;
  sf::RenderTarget* target = impl->current_target();
  if (target == nullptr) return;
  sf::Sprite sprite(*logo.texture);
  sprite.setPosition(static_cast<float>(x), static_cast<float>(y));
  qm::shared::render::draw_vertex_array_hd(*impl, *target, sprite, sf::RenderStates::Default, static_cast<float>(x),
                                           static_cast<float>(y));
}
