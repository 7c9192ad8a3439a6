// The hotbar's art: named image pieces, the bar geometry per slot count (plain
// and compact variants), the unit frame and the spell icon atlas, read once
// per process from the button-bar folder.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qm::hud {

inline constexpr const char* kButtonBarFolder = "sprites/interface/button_bar/";

struct BarTexture;

struct BarPoint {
  float x = 0.0f;
  float y = 0.0f;
};

// Bounding box of an outline; all zero for an empty one.
struct BarBox {
  float x0 = 0.0f;
  float y0 = 0.0f;
  float x1 = 0.0f;
  float y1 = 0.0f;
};

// An outline the art does not give (no extent either way).
inline bool bar_box_empty(const BarBox& box) { return !(box.x1 > box.x0) && !(box.y1 > box.y0); }

struct BarPiece {
  std::string img;
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  int n = 1;
  int cols = 1;
  // Looked up on the first draw, kept afterwards (null: no usable image).
  mutable const BarTexture* texture = nullptr;
  mutable bool texture_looked_up = false;
};

struct BarLayout {
  float W = 0.0f;
  float H = 0.0f;
  BarPoint orb;
  float orb_ri = 0.0f;
  float orb_ro = 0.0f;
  float combat_ri = 0.0f;  // read, unused
  float slot = 0.0f;
  std::vector<BarPoint> slots;
  float button = 0.0f;
  std::vector<BarPoint> buttons;
  std::vector<BarPoint> sockets;
  float sock_r = 0.0f;
  std::vector<BarPoint> badges;
  float badge_r = 0.0f;
  float badge_w = 0.0f;
  float badge_h = 0.0f;
  BarPoint key;
  BarBox hp_bar;
  BarBox mp_bar;
  BarBox exp_bar;
  BarBox sp_bar;
  bool has_bars = false;  // a non-empty "hp_bar" outline
  BarPoint combat;
  float combat_ro = 0.0f;
  BarPoint combat_badge;
  std::vector<BarPoint> pm;
  std::vector<BarPoint> sz;
};

struct UnitFrame {
  float W = 0.0f;
  float H = 0.0f;
  BarPoint portrait;
  float portrait_ri = 0.0f;
  float portrait_ro = 0.0f;
  BarPoint level;
  float level_r = 0.0f;  // read, unused
  BarBox hp_bar;
  BarBox mp_bar;
};

using BarPieceMap = std::map<std::string, BarPiece, std::less<>>;

struct BarPieces {
  bool attempted = false;
  bool loaded = false;
  int scale = 3;  // P: art pixels per logical pixel
  std::map<int, BarLayout> layouts;
  std::map<int, BarLayout> layouts_r;
  std::map<int, BarPieceMap> by_n;
  std::map<int, BarPieceMap> by_n_r;
  BarPieceMap shared;
  UnitFrame uf;
};

struct SpellIconCell {
  int x = 0;
  int y = 0;
};

struct SpellIconAtlas {
  bool attempted = false;
  int size = 96;
  std::map<int, SpellIconCell> ids;
};

// Parses "pieces.json" into `out` (which should start empty). False, with a
// one-line reason in `error`, for broken JSON or a value of the wrong kind
// where an object or array is needed; the art must then not be used. True
// does not mean loaded: `out.loaded` tells whether the three required maps
// have entries.
bool parse_bar_pieces(std::string_view text, BarPieces& out, std::string& error);
// Parses "spell_icons.json"; on false the atlas is left without cells.
bool parse_spell_icon_atlas(std::string_view text, SpellIconAtlas& out, std::string& error);

// Process-wide art, loaded on the first call of any accessor.
bool button_bar_pieces_loaded();
int bar_art_scale();
const BarLayout& find_bar_layout(int n, bool variant);
const BarPiece& find_sized_bar_piece(int n, bool variant, std::string_view name);
const BarPiece& find_shared_bar_piece(std::string_view name);
const UnitFrame& bar_unit_frame();
const SpellIconAtlas& spell_icon_atlas();
// The atlas image as a piece (only its image name is set).
const BarPiece& spell_icon_piece();

// Forgets the loaded art, the atlas and the image caches so the next call
// loads again (tests and fuzzing only).
void reset_bar_art();

}  // namespace qm::hud
