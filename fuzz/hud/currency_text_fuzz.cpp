// Any bytes as a price text and a marker: the word scanner reads exactly the
// bytes given (an over-read is a sanitizer report), the label names trim
// them, and measuring and drawing with and without a marker, with gold and
// coins that have a picture, never give a negative width. The same text and
// marker as an NPC name and option labels give a portrait path of letters,
// digits and "_" only, and a panel that is never narrower than its grid.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/null_sprite.h"
#include "client/core/game.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/hud/npc_panel.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "fuzz/scratch_home.h"

namespace {

namespace text = qm::shared::text;

// Five pixels a byte; reading the text to its end, as a real font does.
class ByteMeasurer final : public text::ITextRenderer {
 public:
  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  text::TextSize measure(const char* s, int, bool) override {
    return {s != nullptr ? 5 * static_cast<int>(std::strlen(s)) : 0, 12};
  }
  int fit_chars(const char* s, int max_width, int) override {
    return s != nullptr ? std::min(static_cast<int>(std::strlen(s)), max_width / 5) : 0;
  }
  int get_line_height(int) override { return 12; }
  void draw(int, int, const char* s, const qm::shared::render::RgbaColor*, int, bool) override {
    if (s != nullptr) sink += std::strlen(s);
  }
  void draw_in_rect(int, int, int, int, const char* s, const qm::shared::render::RgbaColor*, std::uint8_t, int,
                    bool) override {
    if (s != nullptr) sink += std::strlen(s);
  }
  void batch_begin() override {}
  void batch_end() override {}
  std::size_t sink = 0;
};

// Every frame 18 by 16, so gold and coins take room.
class PackPicture final : public qm::shared::sprite::NullSprite {
 public:
  qm::shared::sprite::FrameRect frame_rect(int) const override {
    qm::shared::sprite::FrameRect r{};
    r.width = 18;
    r.height = 16;
    return r;
  }
};

struct World {
  World() {
    qm::fuzz::enter_scratch_home("/tmp/qm-fuzz-currency-XXXXXX");
    text::set_default_text_renderer(&measurer);
    for (int n = 0; n < text::kNumberedFontCount; ++n) text::set_text_renderer(n, &measurer);
    game = std::make_unique<CGame>(0, qm::client::kIconResourceId);
    game->item_sprites.set(2, new PackPicture());
    if (game->item_table.size() <= 5950) game->item_table.resize(7000);
    for (const int id : {90, 5950}) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(id);
      item->display_id = 7;
      game->item_table[static_cast<std::size_t>(id)] = std::move(item);
    }
    std::ofstream("meta.json") << R"([{"id": 7, "inventory_frame_index": 1}])";
    if (!ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), "meta.json")) std::abort();
  }
  ByteMeasurer measurer;
  std::unique_ptr<CGame> game;
};

void check(int width) {
  if (width < 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static World* world = new World();
  const CGame* game = world->game.get();
  if (size == 0) return 0;
  // First byte: the size and the marked type; the rest splits at the first
  // zero into the text and the marker.
  const int font_size = static_cast<int>(data[0] & 0x1F) - 2;
  const int type = (data[0] >> 5) % 7;
  const std::uint8_t* rest = data + 1;
  const std::size_t rest_size = size - 1;
  const void* zero = std::memchr(rest, 0, rest_size);
  const std::size_t text_size =
      zero != nullptr ? static_cast<std::size_t>(static_cast<const std::uint8_t*>(zero) - rest) : rest_size;

  // Exactly the text's bytes, with nothing after them.
  const std::vector<char> bytes(rest, rest + text_size);
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const CurrencyWordMatch m = match_currency_word(bytes.data(), bytes.size(), i);
    if (m.type < 0 || m.type > 5 || (m.type != 0 && (m.length == 0 || i + m.length > bytes.size()))) std::abort();
  }
  // The quick scan agrees with trying every position.
  for (std::size_t from = 0; from <= bytes.size();) {
    const CurrencyWordAt found = next_currency_word(bytes.data(), bytes.size(), from);
    for (std::size_t i = from; i < found.pos; ++i) {
      if (match_currency_word(bytes.data(), bytes.size(), i).type != 0) std::abort();
    }
    if (found.pos >= bytes.size()) break;
    if (match_currency_word(bytes.data(), bytes.size(), found.pos).type != found.match.type) std::abort();
    from = found.pos + 1;
  }
  const int label_type = currency_type_from_label(bytes.data(), bytes.size());
  if (label_type < 0 || label_type > 5) std::abort();

  const std::string line(bytes.begin(), bytes.end());
  const std::string marker = zero != nullptr ? std::string(reinterpret_cast<const char*>(rest) + text_size + 1,
                                                           rest_size - text_size - 1)
                                             : std::string();
  const int in_text = currency_type_in_text(line.c_str());
  if (in_text < 0 || in_text > 5) std::abort();

  text::TextStyle style;
  style.size = font_size;
  const int measured = measure_currency_text(game, 0, line.c_str(), font_size);
  check(measured);
  if (draw_currency_text_at(game, 0, 3, 4, line.c_str(), style) != measured) std::abort();
  const int marked = measure_marked_currency_text(game, type, -3, line.c_str(), marker, font_size);
  check(marked);
  if (draw_marked_currency_text_at(game, type, -3, 3, 4, line.c_str(), marker, style) !=
      measure_marked_currency_text(game, type, -3, line.c_str(), marker, style.size)) {
    std::abort();
  }
  check(marked_currency_text_width(game, type, 0, line.c_str(), marker, font_size));
  draw_currency_button(game, 0, 0, font_size * 9, 20, line.c_str(), true, true, false);
  draw_currency_icon_beside_title(game, 0, 0, font_size * 20, 30, line.c_str());
  draw_currency_icon_for_label(game, line.c_str(), 0, 0, font_size);

  // A server's NPC name and option labels.
  const std::string portrait = npc_portrait_file(line);
  const std::string prefix = "sprites/effects/npcp_";
  if (portrait.compare(0, prefix.size(), prefix) != 0 || portrait.size() != prefix.size() + line.size() + 4 ||
      portrait.compare(portrait.size() - 4, 4, ".png") != 0) {
    std::abort();
  }
  for (std::size_t i = prefix.size(); i + 4 < portrait.size(); ++i) {
    const char c = portrait[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) std::abort();
  }
  const std::string& kept = npc_portrait_path(line);
  if (!kept.empty() && kept != portrait) std::abort();
  const std::vector<std::string> labels = {line, marker, marker + line};
  const NpcPanelMetrics m = measure_npc_panel(line, labels);
  if (m.columns < 1 || m.column_width < 62 || m.width < m.columns * (m.column_width + 5) - 5 + 20 ||
      m.total_height < 24 + 45) {
    std::abort();
  }
  return 0;
}
