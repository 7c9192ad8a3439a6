// The INFO page: the guild record, the leader's figure, the treasury and the
// buttons of the guild actions. The buttons a rank may use are recorded as
// they are drawn, so a click only ever meets what the player saw.
#include "client/windows/guild/guild_info_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/hud/currency_text.h"
#include "client/ui/skin/skin_controls.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_command.h"
#include "client/windows/guild/guild_drawing.h"
#include "client/windows/guild/guild_emblem.h"
#include "client/windows/guild/guild_leader_preview.h"
#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_rank_name.h"
#include "client/windows/guild/guild_state.h"
#include "client/windows/options/ellipsize_text.h"
#include "client/windows/upgrade/window_drawing.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;
namespace texts = guild_menu_text;

// The values travel as plain ints in the recorded hit areas, from the drawing of a button to
// act().
enum InfoAction : int {
  kRecruitment = 1,
  kTopDonors = 2,
  kEditMotd = 3,
  // Gold, Majestics, Contribution, EKs: the donate form's currency codes.
  kDonateFirst = 10,
  // The donate codes must stay consecutive: drawing adds the button's position to the first code,
  // and act() subtracts that first code again to get the currency.
  kDonateLast = 13,
  kPresetLogo = 20,
  kCustomLogo = 21,
  kJoinRequests = 30,
  kDisband = 31,
  kLeave = 32,
};

// A lower number is a higher rank, so "this rank or better" is tested as at most.
constexpr int kLeader = 0;
constexpr int kCaptain = 1;
constexpr int kVeteran = 2;
constexpr int kLastRank = 3;
// Guild rank names are kept by the code guild chat lines carry.
constexpr int kRankNameCode = 11;

constexpr RgbaColor kLabel = guild_palette::kDimText;
constexpr RgbaColor kValue = guild_palette::kText;
constexpr RgbaColor kGold = guild_palette::kTitle;
constexpr RgbaColor kOpen = guild_palette::kPositive;
// Indexed directly by rank, so the order must follow the four rank constants.
constexpr std::array<RgbaColor, kLastRank + 1> kRankColours{
    {guild_palette::kTitle, {0x78, 0xB4, 0xFF, 0xFF}, guild_palette::kPositive, guild_palette::kDimText}};
constexpr RgbaColor kMaxLevel{0xFF, 0xD7, 0x00, 0xFF};
constexpr RgbaColor kBarBack{0x1E, 0x1E, 0x1E, 230};
constexpr RgbaColor kBarFill{0xF0, 0xD6, 0x7A, 0xFF};
constexpr RgbaColor kBarFrame{0x54, 0x46, 0x34, 150};
constexpr RgbaColor kBarText{0xF0, 0xEC, 0xE2, 0xFF};
constexpr RgbaColor kMotd{0xA0, 0xB4, 0xA0, 0xFF};
constexpr RgbaColor kTipFill{0x08, 0x08, 0x0A, 245};
constexpr RgbaColor kTipFrame{0x6A, 0x56, 0x36, 0xFF};
constexpr RgbaColor kTipCost{0xC8, 0xC8, 0x96, 0xFF};
constexpr RgbaColor kTipWar{0x96, 0x96, 0xB4, 0xFF};
constexpr RgbaColor kTipText{0xC8, 0xC8, 0xC8, 0xFF};
constexpr RgbaColor kTipHint{0x50, 0xC8, 0x50, 0xFF};

// Page geometry, from the window's corner.
constexpr int kNameLeft = 8;
constexpr int kNameTop = 88;
constexpr int kNameHeight = 16;
constexpr int kPreviewRightInset = 78;
constexpr int kPreviewTop = 110;
constexpr int kPreviewWidth = 70;
constexpr int kPreviewHeight = 76;
constexpr int kFigureRightInset = 43;
constexpr int kFigureTop = 168;
constexpr int kLabelLeft = 10;
constexpr int kValueLeft = 100;
constexpr int kFounderTop = 110;
constexpr int kRowPitch = 16;
constexpr int kWarTop = 192;
constexpr int kWarLossesLeft = 180;
constexpr int kWarHoverWidth = 160;
constexpr int kWarHoverHeight = 14;
constexpr int kLevelTop = 214;
constexpr int kBarLeft = 120;
constexpr int kBarTop = 217;
// The bar starts 120 from the left, so taking 130 off the page width ends it 10 short of the right
// edge.
constexpr int kBarWidthInset = 130;
constexpr int kBarHeight = 9;
// The text box is taller than the bar and starts two pixels higher, which puts its middle (221)
// level with the bar's (221.5).
constexpr int kBarTextTop = 215;
constexpr int kBarTextHeight = 12;
constexpr int kMaxShownLevel = 9;
constexpr int kLogoSeparator = 233;
constexpr int kLogoTop = 241;
constexpr int kEmblemLeft = 56;
// The emblem is fitted into the room before the Leader's buttons.
constexpr int kEmblemWidth = 22;
constexpr int kEmblemHeight = 18;
constexpr int kLogoButtonsTop = 238;
constexpr int kPresetLeft = 80;
constexpr int kPresetWidth = 60;
constexpr int kCustomLeft = 144;
constexpr int kCustomWidth = 76;
// The inset is the button's width of 96 plus a margin of 8 to the page edge.
constexpr int kRightButtonInset = 104;
constexpr int kRightButtonWidth = 96;
constexpr int kButtonHeight = 20;
constexpr int kMotdSeparator = 263;
constexpr int kMotdTop = 271;
constexpr int kMotdButtonTop = 268;
// What the message line gives up of the page width. Text starts at 10, so 120 ends it at width -
// 110, six pixels short of the edit button at width - 104; without that button only a margin of 10
// remains.
constexpr int kMotdWidthLeadership = 120;
constexpr int kMotdWidthOthers = 20;
constexpr int kTreasuryTop = 300;
constexpr int kTreasurySeparator = 317;
constexpr int kDonorsTop = 297;
constexpr int kDonorsHeight = 18;
// The treasury and the donate row share the page width less this.
constexpr int kPoolInset = 28;
constexpr int kPoolLeft = 8;
constexpr int kPoolSecondColumn = 20;
constexpr int kPoolTop = 322;
constexpr int kPoolSecondRow = 340;
constexpr int kPoolDividerLeft = 14;
constexpr int kPoolDividerHeight = 34;
constexpr int kDonateTop = 366;
constexpr int kDonateHeight = 22;
constexpr int kDonateLeft = 8;
constexpr int kDonateGap = 4;
constexpr int kBottomInset = 30;
constexpr int kPendingLeft = 8;
constexpr int kBottomWidth = 110;
constexpr int kBottomHeight = 22;
constexpr int kLeaveRightInset = 118;
constexpr int kSeparatorInset = 8;
// Where the forms the page opens take their typed text.
constexpr int kMotdInputLeft = 24;
constexpr int kDonateInputLeft = 64;
constexpr int kFormInputTop = 165;
constexpr unsigned char kMotdChars = 37;
constexpr unsigned char kAmountChars = 10;
constexpr const char* kDigits = "0123456789";

// The experience tooltip.
constexpr int kExpTipWidth = 220;
constexpr int kExpTipHeight = 80;
// The tooltip's width of 220 plus its offset of 12 from the mouse: the room it needs on the right.
constexpr int kExpTipRoom = 232;
// The tooltip's height of 80 and a gap of 4, so the box ends just above the mouse. The left offset
// below is built the same way from the width.
constexpr int kExpTipAbove = 84;
constexpr int kExpTipLeftOffset = 224;
constexpr int kTipRightOffset = 12;
constexpr int kTipBelowOffset = 16;
constexpr int kTipTextLeft = 6;
constexpr int kTipFirstLine = 4;
constexpr int kTipLinePitch = 14;
constexpr std::int64_t kGoldPerExp = 1000;
constexpr std::int64_t kPointsPerExp = 10;
// The logo buttons' tooltips.
constexpr int kPresetTipWidth = 180;
constexpr int kPresetTipHeight = 30;
// The box height plus a gap of 6, as for the custom logo's tip; change it together with the
// height.
constexpr int kPresetTipAbove = 36;
constexpr int kCustomTipWidth = 200;
constexpr int kCustomTipHeight = 42;
constexpr int kCustomTipAbove = 48;

constexpr std::uint16_t kRecruitmentRequest = 65;
constexpr std::uint16_t kTopDonorsRequest = 69;
constexpr std::uint16_t kJoinRequestsRequest = 17;

// Permission tests read the rank unsigned, so "no guild" (-1) passes none.
bool rank_at_most(int rank, int highest) { return static_cast<unsigned>(rank) <= static_cast<unsigned>(highest); }

// Right and bottom edges are excluded, so two areas that touch never both contain the mouse.
bool inside(int px, int py, int left, int top, int width, int height) {
  return px >= left && px < left + width && py >= top && py < top + height;
}

qm::shared::text::TextStyle style_of(RgbaColor colour, int size = 0) {
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.size = size;
  return style;
}

// Areas are kept in the mouse's coordinates, not relative to the page, so a click can be compared
// with them directly.
void record_area(DialogBox_GuildMenu& window, int x, int y, int width, int height, int action) {
  window.info_hit_areas.push_back({x, y, width, height, action});
}

// What one frame of the page works from.
struct InfoPage {
  // Holds references into the window and the guild state, so it is built anew for each frame and
  // must not outlive it.
  DialogBox_GuildMenu& window;
  const GuildState& state;
  // May be null; the drawing helpers that call it directly test for that first.
  IRenderer* renderer;
  int x;
  int y;
  int w;
  int h;
  int mx;
  int my;
  // The player's own rank from the game, -1 without a guild.
  int rank;

  // Leader or Captain. With rank -1 the unsigned comparison sees the largest value and fails.
  bool leadership() const { return rank_at_most(rank, kCaptain); }
  void separator(int top) const {
    if (renderer != nullptr) renderer->fill_rect(x + kSeparatorInset, y + top, w - 2 * kSeparatorInset, 1,
                                                 &guild_palette::kSeparator);
  }
  // Takes its place relative to the page corner and adds the corner here, whereas add_info_button
  // expects finished coordinates.
  void button(int left, int top, int width, int height, const char* label, int action) const {
    add_info_button(window, x + left, y + top, width, height, label, action, mx, my);
  }
  int right_button_left() const { return w - kRightButtonInset; }
  bool over_exp_bar() const {
    return inside(mx, my, x + kBarLeft, y + kBarTop, w - kBarWidthInset, kBarHeight);
  }
};

void draw_leader_figure(InfoPage& page) {
  DialogBox_GuildMenu& window = page.window;
  // The record carries the look kind as a signed word; 0 or less: no figure.
  const int kind = page.state.leader_look_kind;
  if (kind <= 0 || window.game == nullptr) return;
  const int left = page.x + page.w - kPreviewRightInset;
  if (page.renderer != nullptr) {
    page.renderer->fill_rect(left, page.y + kPreviewTop, kPreviewWidth, kPreviewHeight, &guild_palette::kListRow);
    page.renderer->draw_rect(left, page.y + kPreviewTop, kPreviewWidth, kPreviewHeight, &guild_palette::kOutline, 1);
  }
  // The turning and walking state is kept on the window because the page object lasts only one
  // frame. It is stepped before the drawing so the figure shows the current time's frame.
  step_leader_preview(window.preview_direction, window.preview_cycle, window.preview_frame, window.preview_tick_ms,
                      static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  draw_leader_preview(*window.game, kind, page.state.leader_look, window.preview_direction, window.preview_frame,
                      page.x + page.w - kFigureRightInset, page.y + kFigureTop);
}

void draw_record_rows(const InfoPage& page) {
  const GuildState& state = page.state;
  const int label_x = page.x + kLabelLeft;
  const int value_x = page.x + kValueLeft;
  const auto row = [&](int index, const char* label, const std::string& value, RgbaColor colour) {
    // Rows are 16 apart from 110 down, so row 4 sits at 174, just clear of the war line at 192.
    const int top = page.y + kFounderTop + index * kRowPitch;
    draw_text_at(label_x, top, label, kLabel);
    draw_text_at(value_x, top, value.c_str(), colour);
  };
  row(0, texts::kInfoFounder, std::string(guild_field_text(state.founder)), kValue);
  row(1, texts::kInfoCity, std::string(guild_field_text(state.city)), kValue);
  // Both ends are tested because the rank is used as an array index two statements on; -1 or an
  // unknown rank takes the plain colour and the "no rank" text.
  const bool ranked = page.rank >= kLeader && page.rank <= kLastRank;
  // Rank 2 asks for the name under code 13. A null name falls back to the same text as having no
  // rank.
  const char* rank_name = ranked ? guild_rank_name(static_cast<std::uint8_t>(page.rank + kRankNameCode)) : nullptr;
  row(2, texts::kInfoRank, rank_name != nullptr ? rank_name : texts::kInfoNoRank,
      ranked ? kRankColours[static_cast<std::size_t>(page.rank)] : kValue);
  row(3, texts::kInfoMembers, format_fields(texts::kInfoMemberCount, {state.member_count, state.member_max}), kValue);
  const bool open = state.recruitment_open != 0;
  row(4, texts::kInfoRecruit, open ? texts::kInfoOpen : texts::kInfoInviteOnly, open ? kOpen : kGold);

  draw_text_at(label_x, page.y + kWarTop, format_fields(texts::kInfoWarWins, {state.war_wins}).c_str(), kValue);
  draw_text_at(page.x + kWarLossesLeft, page.y + kWarTop,
               format_fields(texts::kInfoWarLosses, {state.war_losses}).c_str(), kValue);
}

void draw_level_row(const InfoPage& page) {
  const GuildState& state = page.state;
  draw_text_at(page.x + kLabelLeft, page.y + kLevelTop, format_fields(texts::kInfoLevel, {state.level}).c_str(),
               kGold);
  // From level 10 on, the fixed text replaces the bar, and draw_tooltips leaves out the experience
  // tip by the same test.
  if (state.level > kMaxShownLevel) {
    draw_text_at(page.x + kBarLeft, page.y + kLevelTop, texts::kInfoMaxLevel, kMaxLevel);
    return;
  }
  // Without a positive goal there is nothing to measure against, and the division below would be
  // by zero.
  if (state.exp_next <= 0) return;
  const int width = page.w - kBarWidthInset;
  // The cast makes this a real division; as whole numbers, 250 / 1000 would be 0. Here it is 0.25,
  // which fills 57 of the 230 pixels on a page 360 wide. The clamp keeps surplus experience from
  // drawing past the frame.
  const double fraction = std::clamp(static_cast<double>(state.exp) / state.exp_next, 0.0, 1.0);
  if (page.renderer != nullptr) {
    page.renderer->fill_rect(page.x + kBarLeft, page.y + kBarTop, width, kBarHeight, &kBarBack);
    page.renderer->fill_rect(page.x + kBarLeft, page.y + kBarTop, static_cast<int>(width * fraction), kBarHeight,
                             &kBarFill);
    page.renderer->draw_rect(page.x + kBarLeft, page.y + kBarTop, width, kBarHeight, &kBarFrame, 1);
  }
  // Follows the player's font setting four points smaller, held between 8 and 26: a setting of 10
  // gives 8, not 6.
  const int size = std::clamp(ConfigManager::get().display.uiFontSize - 4, 8, 26);
  const auto style = style_of(kBarText, size);
  constexpr std::uint8_t kCentred = 1 | 4;
  qm::shared::text::draw_text_in_rect(0, page.x + kBarLeft, page.y + kBarTextTop, width, kBarTextHeight,
                                      format_fields(texts::kInfoExp, {state.exp, state.exp_next}).c_str(), &style,
                                      kCentred);
}

void draw_logo_row(const InfoPage& page) {
  const GuildState& state = page.state;
  page.separator(kLogoSeparator);
  draw_text_at(page.x + kLabelLeft, page.y + kLogoTop, texts::kInfoLogo, kLabel);
  // The emblem is placed by its middle, hence the halves added: 56 + 11 = 67 across and 241 + 9 =
  // 250 down from the page corner.
  const int drawn = draw_guild_emblem(page.window.game, std::string(guild_field_text(state.name)), state.icon,
                                      page.x + kEmblemLeft + kEmblemWidth / 2, page.y + kLogoTop + kEmblemHeight / 2,
                                      kEmblemWidth, kEmblemHeight);
  // For the Leader the two buttons take up the room of the "no logo" text, so that text is left to
  // the other ranks.
  if (page.rank == kLeader) {
    page.button(kPresetLeft, kLogoButtonsTop, kPresetWidth, kButtonHeight, texts::kInfoPresetLogo, kPresetLogo);
    page.button(kCustomLeft, kLogoButtonsTop, kCustomWidth, kButtonHeight, texts::kInfoCustomLogo, kCustomLogo);
  } else if (drawn == 0 && state.icon != kGuildCustomMark) {
    // A custom mark still on its way is not "no emblem".
    draw_text_at(page.x + kEmblemLeft, page.y + kLogoTop, texts::kInfoNoLogo, kLabel);
  }
  if (page.leadership()) {
    // The label names the state a click would ask for, the opposite of the one shown in the
    // recruitment row.
    page.button(page.right_button_left(), kLogoButtonsTop, kRightButtonWidth, kButtonHeight,
                state.recruitment_open != 0 ? texts::kInfoInviteOnly : texts::kInfoOpen, kRecruitment);
  }
}

void draw_motd_row(const InfoPage& page) {
  page.separator(kMotdSeparator);
  const std::string motd(guild_field_text(page.state.motd));
  if (motd.empty()) {
    draw_text_at(page.x + kLabelLeft, page.y + kMotdTop, texts::kInfoNoMotd, kLabel);
  } else {
    // The room for the text must match whether the edit button is drawn below, or a long message
    // would run under it.
    const int width = page.w - (page.leadership() ? kMotdWidthLeadership : kMotdWidthOthers);
    draw_text_at(page.x + kLabelLeft, page.y + kMotdTop, ellipsize_text(motd, 0, 0, width).c_str(), kMotd);
  }
  if (page.leadership()) {
    page.button(page.right_button_left(), kMotdButtonTop, kRightButtonWidth, kButtonHeight, texts::kInfoEditMotd,
                kEditMotd);
  }
}

void draw_treasury(const InfoPage& page) {
  const GuildState& state = page.state;
  draw_text_at(page.x + kLabelLeft, page.y + kTreasuryTop, texts::kInfoTreasury, kGold);
  page.separator(kTreasurySeparator);
  // Drawn without a rank test, unlike the other buttons in this right-hand column.
  page.button(page.right_button_left(), kDonorsTop, kRightButtonWidth, kDonorsHeight, texts::kInfoTopDonors,
              kTopDonors);
  // On a page 360 wide each column gets 332 / 2 = 166 pixels: the left one spans 8 to 174, the
  // divider stands at 180 and the right one starts at 186.
  const int half = (page.w - kPoolInset) / 2;
  const GuildPanel column{page.window.game, half};
  const int left = page.x + kPoolLeft;
  const int right = page.x + kPoolSecondColumn + half;
  draw_treasury_value(column, left, page.y + kPoolTop, texts::kInfoGold, state.gold);
  draw_treasury_value(column, left, page.y + kPoolSecondRow, texts::kInfoMajestics, state.majestics);
  draw_treasury_value(column, right, page.y + kPoolTop, texts::kInfoContribution, state.contribution);
  draw_treasury_value(column, right, page.y + kPoolSecondRow, texts::kInfoEks, state.eks);
  if (page.renderer != nullptr) {
    page.renderer->fill_rect(page.x + half + kPoolDividerLeft, page.y + kPoolTop, 1, kPoolDividerHeight,
                             &guild_palette::kSeparator);
  }
}

void draw_donate_buttons(const InfoPage& page) {
  constexpr std::array<const char*, kDonateLast - kDonateFirst + 1> kLabels{
      texts::kInfoDonateGold, texts::kInfoDonateMajestics, texts::kInfoDonateContribution, texts::kInfoDonateEks};
  // At width 360 a button is 332 / 4 = 83 wide and the pitch is 87, so they start at 8, 95, 182
  // and 269, and the last ends 8 short of the edge.
  const int quarter = (page.w - kPoolInset) / 4;
  for (int i = 0; i < static_cast<int>(kLabels.size()); ++i) {
    const int left = page.x + kDonateLeft + i * (kDonateGap + quarter);
    const int top = page.y + kDonateTop;
    draw_currency_button(page.window.game, left, top, quarter, kDonateHeight, kLabels[static_cast<std::size_t>(i)],
                         inside(page.mx, page.my, left, top, quarter, kDonateHeight), true, false);
    // These buttons have their own drawing call instead of add_info_button, so the area must be
    // recorded here, or they would show but not react. The position i gives the currency, so the
    // labels must stand in the order of the codes.
    record_area(page.window, left, top, quarter, kDonateHeight, kDonateFirst + i);
  }
}

void draw_bottom_row(const InfoPage& page) {
  // This row hangs from the page's bottom edge, while the rows above are placed from the top.
  const int top = page.h - kBottomInset;
  if (rank_at_most(page.rank, kVeteran)) {
    page.button(kPendingLeft, top, kBottomWidth, kBottomHeight, texts::kInfoPending, kJoinRequests);
  }
  // Only the exact Leader rank gets the disband button; any other value gets the leave button in
  // the same place.
  const bool leader = page.rank == kLeader;
  page.button(page.w - kLeaveRightInset, top, kBottomWidth, kBottomHeight,
              leader ? texts::kInfoDisband : texts::kInfoLeave, leader ? kDisband : kLeave);
}

void draw_tip_box(const InfoPage& page, int left, int top, int width, int height) {
  if (page.renderer == nullptr) return;
  page.renderer->fill_rect(left, top, width, height, &kTipFill);
  page.renderer->draw_rect(left, top, width, height, &kTipFrame, 1);
}

void draw_exp_tooltip(const InfoPage& page) {
  const GuildState& state = page.state;
  const int screen_width = qm::shared::render::get_screen_layout().logical_width;
  // Flips to the left of the mouse when the right side lacks room. On a screen 800 wide with the
  // mouse at 600, 832 is too far, so the box spans 376 to 596.
  const int left = page.mx + kExpTipRoom > screen_width ? page.mx - kExpTipLeftOffset : page.mx + kTipRightOffset;
  // Sits above the mouse unless that would start off the top of the screen, then 16 below it.
  const int top = page.my < kExpTipAbove ? page.my + kTipBelowOffset : page.my - kExpTipAbove;
  draw_tip_box(page, left, top, kExpTipWidth, kExpTipHeight);
  // Wide enough that a large gap still multiplies into its true cost.
  const std::int64_t needed = std::max<std::int64_t>(0, std::int64_t{state.exp_next} - state.exp);
  const int text_x = left + kTipTextLeft;
  const auto line_y = [&](int line) { return top + kTipFirstLine + line * kTipLinePitch; };
  draw_text_at(text_x, line_y(0), format_fields(texts::kInfoExpNeeded, {needed}).c_str(), kGold);
  const CGame* game = page.window.game;
  // Each line prices the whole gap in one currency: for 500 missing points that is 500,000 gold,
  // 5,000 Majestics or 5,000 contribution. A gap of 3,000,000 already costs more gold than 32
  // signed bits can hold.
  draw_currency_text_colored(game, text_x, line_y(1), format_fields(texts::kInfoExpGold, {needed * kGoldPerExp}).c_str(),
                             kTipCost);
  draw_currency_text_colored(game, text_x, line_y(2),
                             format_fields(texts::kInfoExpMajestics, {needed * kPointsPerExp}).c_str(), kTipCost);
  draw_currency_text_colored(game, text_x, line_y(3),
                             format_fields(texts::kInfoExpContribution, {needed * kPointsPerExp}).c_str(), kTipCost);
  draw_text_at(text_x, line_y(4), texts::kInfoExpWarWin, kTipWar);
}

// A button's two or three lines beside the mouse, below it when the room
// above is missing.
void draw_button_tooltip(const InfoPage& page, int width, int height, int above,
                         std::initializer_list<const char*> lines) {
  const int left = page.mx + kTipRightOffset;
  // The distance passed in already includes the box height and its gap, so it serves both as the
  // test for room and as the offset.
  const int top = page.my < above ? page.my + kTipBelowOffset : page.my - above;
  draw_tip_box(page, left, top, width, height);
  int line = 0;
  for (const char* text : lines) {
    draw_text_at(left + kTipTextLeft, top + kTipFirstLine + line * kTipLinePitch, text, line == 0 ? kTipText : kTipHint);
    ++line;
  }
}

// Has to run after the rest of the page: it must paint over it, and it reads the areas the buttons
// have just recorded.
void draw_tooltips(const InfoPage& page) {
  const GuildState& state = page.state;
  // Repeats the conditions under which draw_level_row draws the bar, so no tip appears where there
  // is none.
  if (state.level <= kMaxShownLevel && state.exp_next > 0 && page.over_exp_bar()) draw_exp_tooltip(page);
  if (state.war_history_count > 0) {
    const GuildTooltipContext context{&state, page.mx, page.my, page.renderer};
    const int top = page.y + kWarTop;
    // The two hover areas span 10 to 170 and 180 to 340 from the page corner, so they never
    // overlap. The flag selects wins or losses.
    if (inside(page.mx, page.my, page.x + kLabelLeft, top, kWarHoverWidth, kWarHoverHeight)) {
      draw_war_history_tooltip(context, true);
    } else if (inside(page.mx, page.my, page.x + kWarLossesLeft, top, kWarHoverWidth, kWarHoverHeight)) {
      draw_war_history_tooltip(context, false);
    }
  }
  // Going through the recorded areas ties the logo tips to their buttons: a rank that is not shown
  // the buttons gets no tip either.
  for (const InfoHitArea& area : page.window.info_hit_areas) {
    if (!area.contains(page.mx, page.my)) continue;
    if (area.action == kPresetLogo) {
      draw_button_tooltip(page, kPresetTipWidth, kPresetTipHeight, kPresetTipAbove,
                          {texts::kInfoPresetTip1, texts::kInfoPresetTip2});
    } else if (area.action == kCustomLogo) {
      draw_button_tooltip(page, kCustomTipWidth, kCustomTipHeight, kCustomTipAbove,
                          {texts::kInfoCustomTip1, texts::kInfoCustomTip2, texts::kInfoCustomTip3});
    }
  }
}

void start_form_input(DialogBox_GuildMenu& window, int left, unsigned char max_chars, const char* allowed) {
  // The text the box should begin with has to be in window.text before this call.
  text_input_manager::instance().start_input(window.x + left, window.y + kFormInputTop, max_chars, window.text,
                                             false, allowed != nullptr ? allowed : "");
}

void act(DialogBox_GuildMenu& window, int action) {
  GuildState* state = window.guild_state();
  switch (action) {
    case kRecruitment: {
      // With no guild state the request is to open. The local flag stays as it is; only the
      // request goes out here.
      const bool open = state != nullptr && state->recruitment_open != 0;
      GuildCommand recruitment(kRecruitmentRequest);
      recruitment.u8(6, open ? 0 : 1);
      window.send_message(recruitment.data(), recruitment.size(), false);
      break;
    }
    case kTopDonors:
      // The form opens at once, without waiting for the reply to the request sent next.
      window.mode = GuildMenuMode::TopDonors;
      window.send_guild_request(kTopDonorsRequest);
      break;
    case kEditMotd:
      window.mode = GuildMenuMode::EditMotd;
      // The running input would write its own text back when it ends.
      text_input_manager::end_input();
      // Order matters here: end the old input, fill the text with the current message, then start
      // the new input on it.
      window.text = state != nullptr ? std::string(guild_field_text(state->motd)) : std::string();
      start_form_input(window, kMotdInputLeft, kMotdChars, nullptr);
      break;
    case kPresetLogo:
      window.mode = GuildMenuMode::SelectIcon;
      // The window keeps the scroll between openings, so it is set back to the first row here.
      window.icon_scroll = 0;
      break;
    case kCustomLogo:
      window.mode = GuildMenuMode::SelectCustomLogo;
      window.custom_logo_scroll = 0;
      // Makes the picker load the logo list again on its next draw.
      window.custom_logos_loaded = false;
      break;
    case kJoinRequests:
      window.mode = GuildMenuMode::JoinRequests;
      // Drops the name picked during an earlier visit, so the form opens with nothing selected.
      window.selected_join_request.clear();
      window.send_guild_request(kJoinRequestsRequest);
      break;
    case kDisband: window.mode = GuildMenuMode::ConfirmDisband; break;
    case kLeave: window.mode = GuildMenuMode::ConfirmLeave; break;
    default:
      if (action >= kDonateFirst && action <= kDonateLast) {
        window.mode = GuildMenuMode::Donate;
        // Code 12, the contribution button, becomes currency 2. A code outside 10 to 13 changes
        // nothing.
        window.donate_currency = action - kDonateFirst;
        text_input_manager::end_input();
        window.text.clear();
        start_form_input(window, kDonateInputLeft, kAmountChars, kDigits);
      }
      break;
  }
}

}  // namespace

void add_info_button(DialogBox_GuildMenu& window, int x, int y, int width, int height, const char* label, int action,
                     int mouse_x, int mouse_y) {
  // The hover test, the drawing and the recorded area share one rectangle, so what lights up is
  // what can be clicked.
  draw_skin_button(qm::shared::render::get_renderer(), {x, y, width, height}, label,
                   inside(mouse_x, mouse_y, x, y, width, height), true, false);
  record_area(window, x, y, width, height, action);
}

void draw_info_page(DialogBox_GuildMenu& window, int x, int y, int width, int height, int mouse_x, int mouse_y) {
  // Cleared before the early return as well, so a page that cannot be drawn leaves no buttons of
  // an earlier frame to click.
  window.info_hit_areas.clear();
  const GuildState* state = window.guild_state();
  if (state == nullptr || window.game == nullptr) return;
  InfoPage page{window, *state, qm::shared::render::get_renderer(), x, y, width, height, mouse_x, mouse_y,
                window.game->guild_rank};
  const auto name_style = style_of(kGold);
  constexpr std::uint8_t kCentred = 1 | 4;
  qm::shared::text::draw_text_in_rect(0, x + kNameLeft, y + kNameTop, width - 2 * kNameLeft, kNameHeight,
                                      std::string(guild_field_text(state->name)).c_str(), &name_style, kCentred);
  draw_leader_figure(page);
  draw_record_rows(page);
  draw_level_row(page);
  draw_logo_row(page);
  draw_motd_row(page);
  draw_treasury(page);
  draw_donate_buttons(page);
  draw_bottom_row(page);
  draw_tooltips(page);
}

bool click_info_page(DialogBox_GuildMenu& window, int mouse_x, int mouse_y) {
  // Looks only at what the last draw recorded, so permissions need no second test here. Were two
  // areas to overlap, the one drawn first would win.
  const auto hit = std::find_if(window.info_hit_areas.begin(), window.info_hit_areas.end(),
                                [&](const InfoHitArea& area) { return area.contains(mouse_x, mouse_y); });
  // False tells the caller that the page had no use for this click.
  if (hit == window.info_hit_areas.end()) return false;
  act(window, hit->action);
  return true;
}
