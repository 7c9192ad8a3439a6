/*
 * Loads the sheets into one process-wide set on the first fx() call and draws single frames from
 * them. The description passes through parse_fx_file, then each member gets its picture decoded
 * and its numbers checked. A bad description leaves all four sheets empty, a bad member only its
 * own. For drawing, draw_fx_at and draw_bobber choose a frame and draw_fx_frame turns it into a
 * sprite.
 */
#include "client/effects/character/fishing_sheets.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <istream>
#include <limits>
#include <string>
#include <vector>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/log_fmt.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/effects/character/fishing_sheet_layout.h"
#include "client/render/sprite_hooks.h"

namespace fishing {
namespace {

constexpr const char* kSheetFile = "sprites/effects/pesca_hr.json";
constexpr const char* kSheetFolder = "sprites/effects/";
constexpr const char* kFileMissing =
    "[FishingFx] falta sprites/effects/pesca_hr.json: sin la boya ni el agua de Skarnfold";
constexpr const char* kSheetMissing = "[FishingFx] falta {}: sin {} de Skarnfold";
// A description is a few hundred bytes; anything far larger is no description.
constexpr std::size_t kMaxJsonBytes = 1 << 20;
constexpr int kClientLog = 0;

// Built on first use, so it does not depend on the order in which files initialise their statics.
fx_set& storage() {
  static fx_set set;
  return set;
}

// Exists for its initialiser, which registers the reset at start-up; nothing reads the value.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_fx_for_tests(); });

bool read_json_text(std::string& text) {
  const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kSheetFile, true);
  if (!in || !*in) return false;
  char chunk[4096];
  // The last short read fails but still delivers bytes, so gcount decides: 5000 bytes arrive as
  // 4096, then 904, then 0, which ends the loop.
  while (in->read(chunk, sizeof chunk) || in->gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in->gcount()));
    // Checked after each chunk, so an oversized file is dropped at most one chunk past the limit.
    if (text.size() > kMaxJsonBytes) return false;
  }
  return true;
}

// Decoded to an image first: a texture needs the graphics context, which a
// missing or broken picture should not ask for.
std::shared_ptr<sf::Texture> decode(const std::string& path, bool name_safe) {
  std::vector<std::uint8_t> bytes;
  // The name check comes first, so a refused name never reaches the file read. An empty file
  // counts as a missing one.
  if (!name_safe || !qm::shared::data::read_data_file(path, bytes) || bytes.empty()) return nullptr;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, image)) return nullptr;
  auto texture = std::make_shared<sf::Texture>();
  if (!texture->loadFromImage(image)) return nullptr;
  return texture;
}

// An absent member is skipped silently, a picture that cannot be loaded is logged, and mistyped
// fields leave the sheet at its defaults.
void load_fx_sheet(const fx_member& member, const char* key, fx_sheet& sheet) {
  if (!member.present) return;
  const std::string path = kSheetFolder + member.file;
  std::shared_ptr<sf::Texture> texture = decode(path, fx_file_name_safe(member.file));
  if (texture == nullptr) {
    qm::logger::write_fmt(kClientLog, qm::logger::warn, kSheetMissing, {path.c_str(), key});
    return;
  }
  // Tested after the picture, so a missing image is reported even when the numbers are also wrong.
  if (!member.typed) return;
  // Copies the whole struct, including an unset `valid` and a null texture, so both must be filled
  // in after this line.
  sheet = member.values;
  sheet.valid = fx_values_valid(sheet);
  texture->setSmooth(true);
  // Stored even when the numbers fail the check; fx_cell_for then refuses the frame because
  // `valid` is false.
  sheet.texture = std::move(texture);
}

void load(fx_set& set) {
  // Set before anything can fail, so a failed load is not repeated, nor its warning logged, on
  // every later fx() call.
  set.attempted = true;
  std::string text;
  const fx_file file = read_json_text(text) ? parse_fx_file(text) : fx_file{};
  if (!file.object) {
    qm::logger::write(kClientLog, qm::logger::warn, kFileMissing);
    return;
  }
  load_fx_sheet(file.boya, "boya", set.boya);
  load_fx_sheet(file.onda, "onda", set.onda);
  load_fx_sheet(file.salpica, "salpica", set.salpica);
  load_fx_sheet(file.cana, "cana", set.cana);
}

}  // namespace

// Callers get the stored set itself. A reset assigns into the same object, so references stay
// usable but their contents change.
fx_set& fx() {
  fx_set& set = storage();
  if (!set.attempted) load(set);
  return set;
}

// `x` and `y` are where the sheet's pivot lands, not the frame's corner; fx_cell_for subtracts the
// scaled pivot.
void draw_fx_frame(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target, const fx_sheet& sheet,
                   int frame, float x, float y, float scale, float brightness, float water_line) {
  if (sheet.texture == nullptr) return;
  const fx_cell cell = fx_cell_for(sheet, frame, x, y, scale, water_line);
  if (!cell.drawn) return;
  sf::Sprite sprite(*sheet.texture, sf::IntRect(cell.left, cell.top, cell.width, cell.rows));
  sprite.setScale(cell.scale, cell.scale);
  sprite.setPosition(cell.x, cell.y);
  // Brightness scales the three colours only. Alpha stays 255, so the picture keeps its own
  // transparency.
  const std::uint8_t c = fx_channel(brightness);
  sprite.setColor(sf::Color(c, c, c, 255));
  const sf::RenderStates states(sf::BlendAlpha);
  qm::shared::render::draw_vertex_array_hd(renderer, target, sprite, states, x, y);
}

// An invalid sheet also gives -1 and draws nothing. The fixed scale of 1 leaves the size to the
// sheet's `esc`.
void draw_fx_at(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target, const fx_sheet& sheet,
                std::uint32_t age_ms, float x, float y, float brightness) {
  const int frame = fx_frame_at_age(sheet, age_ms);
  if (frame < 0) return;
  draw_fx_frame(renderer, target, sheet, frame, x, y, 1.0f, brightness, std::numeric_limits<float>::quiet_NaN());
}

// The first call may read the files through fx(). Frames follow the clock rather than a start
// time, so animated bobbers drawn at the same `now_ms` show the same frame.
void draw_bobber(qm::shared::render::SFMLRenderer& renderer, sf::RenderTarget& target, float x, float y,
                 std::uint32_t now_ms, float brightness, bool animate, float water_line) {
  const fx_sheet& boya = fx().boya;
  if (!boya.valid) return;
  draw_fx_frame(renderer, target, boya, fx_bobber_frame(boya, now_ms, animate), x, y, 1.0f, brightness, water_line);
}

// Also drops the set's hold on its textures.
void reset_fx_for_tests() { storage() = fx_set{}; }

}  // namespace fishing
