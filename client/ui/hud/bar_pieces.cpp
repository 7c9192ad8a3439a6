/*
 * Holds the process's single copy of the hotbar art and answers lookups in it. The first accessor
 * call reads and parses the JSON, and later calls return references into the same state, which
 * stay valid until reset_bar_art. Failed lookups return shared empty objects, so callers test the
 * content and need no null check.
 */
#include "client/ui/hud/bar_pieces.h"

#include <vector>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/ui/hud/bar_textures.h"

namespace qm::hud {

namespace {

struct ArtState {
  BarPieces pieces;
  SpellIconAtlas atlas;
  BarPiece atlas_piece;
};

ArtState& state() {
  static ArtState instance;
  return instance;
}

const BarPiece kEmptyPiece{};
const BarLayout kEmptyLayout{};

bool read_text(const std::string& path, std::string& out) {
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file(path, bytes)) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

BarPieces& pieces() {
  BarPieces& p = state().pieces;
  if (p.attempted) return p;
  // Set before reading, so a missing or broken file is tried once and not on each lookup.
  p.attempted = true;
  std::string text;
  const std::string path = std::string(kButtonBarFolder) + "pieces.json";
  if (!read_text(path, text)) return p;
  BarPieces parsed;
  std::string error;
  if (!parse_bar_pieces(text, parsed, error)) {
    qm::logger::write(0, qm::logger::warn, "bar art: " + path + ": " + error);
    p.loaded = false;
    return p;
  }
  // The parser does not set attempted, so without this the assignment below would clear the flag
  // and every lookup would read the file again.
  parsed.attempted = true;
  p = std::move(parsed);
  return p;
}

// The smallest count >= n, else the largest; end() for an empty map.
template <typename Map>
typename Map::const_iterator choose_count(const Map& map, int n) {
  if (map.empty()) return map.end();
  const auto it = map.lower_bound(n);
  // With counts 4, 6 and 8, asking for 5 gives 6 and asking for 9 gives 8.
  return it != map.end() ? it : std::prev(map.end());
}

}  // namespace

bool button_bar_pieces_loaded() { return pieces().loaded; }

int bar_art_scale() { return pieces().scale; }

const BarLayout& find_bar_layout(int n, bool variant) {
  const auto& map = variant ? pieces().layouts_r : pieces().layouts;
  const auto it = choose_count(map, n);
  return it == map.end() ? kEmptyLayout : it->second;
}

const BarPiece& find_sized_bar_piece(int n, bool variant, std::string_view name) {
  const auto& map = variant ? pieces().by_n_r : pieces().by_n;
  const auto it = choose_count(map, n);
  if (it == map.end()) return kEmptyPiece;
  const auto piece = it->second.find(name);
  return piece == it->second.end() ? kEmptyPiece : piece->second;
}

const BarPiece& find_shared_bar_piece(std::string_view name) {
  const auto& map = pieces().shared;
  const auto it = map.find(name);
  return it == map.end() ? kEmptyPiece : it->second;
}

const UnitFrame& bar_unit_frame() { return pieces().uf; }

const SpellIconAtlas& spell_icon_atlas() {
  SpellIconAtlas& atlas = state().atlas;
  if (atlas.attempted) return atlas;
  atlas.attempted = true;
  std::string text;
  const std::string path = std::string(kButtonBarFolder) + "spell_icons.json";
  if (!read_text(path, text)) return atlas;
  std::string error;
  // Parsing straight into the cached atlas works because the parser leaves attempted alone and
  // stores cells only after all entries passed.
  if (!parse_spell_icon_atlas(text, atlas, error)) {
    qm::logger::write(0, qm::logger::warn, "bar art: " + path + ": " + error);
  }
  return atlas;
}

const BarPiece& spell_icon_piece() {
  BarPiece& piece = state().atlas_piece;
  if (piece.img.empty()) piece.img = "spell_icons.png";
  return piece;
}

void reset_bar_art() {
  // Pieces remember texture pointers that the second call frees, so both are dropped together.
  state() = ArtState{};
  reset_bar_image_caches();
}

}  // namespace qm::hud
