// What the invasion HUD's layouts share: one frame's context, the
// colours, the sheet cells, the bars and the text lines.
#pragma once

#include <cstdint>
#include <string>

#include "client/render/render_types.h"
#include "client/world/render/invasion_hud.h"
#include "client/world/render/invasion_hud_state.h"

namespace invasion_hud {

using Colour = qm::shared::render::RgbaColor;

inline constexpr Colour kTextLight{236, 228, 210, 255};
inline constexpr Colour kTextDim{185, 179, 171, 255};
inline constexpr Colour kDoneGrey{125, 118, 106, 255};
inline constexpr Colour kCardName{239, 228, 204, 255};
inline constexpr Colour kBossName{255, 207, 196, 255};
inline constexpr Colour kWhite{255, 255, 255, 255};
inline constexpr Colour kBlack{0, 0, 0, 255};
// The theme's light accent when the default theme has none of its own.
inline constexpr Colour kAccentFallback{246, 220, 147, 255};

// Sheet cells: 16 columns, 10 rows.
inline constexpr int kSheetColumns = 16;
inline constexpr int kSheetRows = 10;
inline constexpr int kMarkerRow = 9;
inline constexpr int kDiscCell = 0;
inline constexpr int kRimCell = 1;
inline constexpr int kRingCell = 2;
inline constexpr int kDoneDiscCell = 3;
inline constexpr int kDoneMarkCell = 4;

inline constexpr char kFacesSheet[] = "sprites/interface/invasion_faces.png";
inline constexpr char kBustsSheet[] = "sprites/interface/invasion_busts.png";

// Texts the HUD shows.
inline constexpr char kInvasionText[] = "Invasion";
inline constexpr char kBossWaveText[] = "Boss wave";
inline constexpr char kWaveText[] = "Wave";
inline constexpr char kMonstersLeftText[] = "%d monsters left";
inline constexpr char kBossArrivesText[] = "The boss arrives!";
inline constexpr char kDot[] = "\xC2\xB7";
inline constexpr char kLastWaveBossText[] = "Last wave boss";
inline constexpr char kKillBossText[] = "Kill it before time runs out";
inline constexpr char kGroupGoneText[] = "Group eliminated!";
inline constexpr char kGroupLeftText[] = "%d of %d left";
inline constexpr char kMinimapText[] = "Shown on the minimap with a red outline";
inline constexpr char kYourRankText[] = "Your rank #%d";
inline constexpr char kLeaderPrefix[] = "1. ";
inline constexpr char kVuzarivShareText[] = "VUZARIV %d%%";
inline constexpr char kZazuviShareText[] = "%d%% ZAZUVI";

// Frame alpha percent and base font size of each bar style.
struct InvasionLayout {
  int frame_percent;
  int font_size;
};
const InvasionLayout& invasion_layout(int style);

// Everything one frame of the HUD draws from.
struct Frame {
  CGame& game;
  qm::shared::render::IRenderer* renderer;
  const InvasionView& view;
  InvasionHudState& state;
  std::uint64_t now;
  int style;
  bool boss_mode;
  int screen_width;
};

// Integer nearest to v, halves away from zero.
int nearest(float v);
std::string upper(const std::string& text);
std::string format_int(const char* pattern, int value);

Colour accent_light();
// The pulse of a running-out timer, else `normal`.
Colour time_colour(std::uint64_t now, std::int32_t seconds_left, Colour normal);
// The face's growth right after a kill.
float kill_pop(std::uint64_t now, std::uint64_t kill_time);
std::string wave_title(const Frame& f);
// The first boss group, or null.
const InvasionGroup* boss_group(const InvasionHudState& s);
bool rank_line_known(const InvasionView& view);

// A sheet cell centred on (x, y) drawn with side size / 0.88.
void draw_sheet_cell(qm::shared::render::IRenderer* renderer, const char* sheet, int column,
                     int row, float x, float y, float size, Colour colour);
void add_face_hit(InvasionHudState& s, float x, float y, float side, int npc_type,
                  std::int32_t left, std::int32_t total, std::uint8_t boss,
                  std::uint8_t last_wave_boss);

void draw_chevron(qm::shared::render::IRenderer* renderer, int x, int y);
// The 15-pixel frame with the wave title and chevron; sets the header rectangle.
void draw_invasion_frame(const Frame& f, int x, int y, int w);
// The collapsed one-line bar; returns y + 15.
int draw_invasion_header(const Frame& f, int x, int y, bool left_aligned);
void draw_invasion_faction_bar(const Frame& f, int x, int y, int w, int h, int text_size);
void draw_invasion_rank_line(const Frame& f, float x, float y, int text_size);
void draw_wave_banner(const Frame& f, float x, float y);

int draw_classic_panel(const Frame& f, int y);
int draw_cards(const Frame& f, int y);
void draw_side_list(const Frame& f);

}  // namespace invasion_hud
