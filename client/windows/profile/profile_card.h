// Window 116: a player's profile card. Another player's card opens read-only
// from the player menu, anchored left; the own card opens in the editor at
// the right edge, where the player picks what others see, the showcase, the
// phrase, the frame and the style, previews and saves. The server owns the
// data: one request, one record, and the choices go back on "Save".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"
#include "client/ui/dialogs/dialog_box.h"
#include "client/windows/profile/profile_card_kit.h"
#include "client/windows/profile/profile_card_record.h"

struct Achievement;
class DialogBox_Achievements;

namespace profile_card {

using qm::shared::render::RgbaColor;

enum CardMode : int { kViewOther = 0, kEditOwn = 1, kPreviewOwn = 2 };

inline constexpr std::uint16_t kRequestCommand = 2766;
inline constexpr std::uint16_t kSaveCommand = 2769;
inline constexpr std::uint16_t kUnlockCommand = 2770;

struct CardLayout {
  bool anchored_right = false;
  int panel_x = 0;
  int panel_y = 12;
  int panel_width = 0;
  int panel_height = 0;
  int content_x = 0;
  int content_width = 0;
  float scale = 1.0f;
  int pivot_x = 0;
  int pivot_y = 12;
};

struct CardEditorLayout : CardLayout {
  int rows_top = 0;  // 11 rows of 15 px
  int showcase_header_y = 0;
  int slots_y = 0;
  int achievements_header_y = 0;
  int grid_top = 0;
  int grid_height = 0;
  int frame_header_y = 0;
  int frame_row_y = 0;
  int style_row_y = 0;
  int phrase_header_y = 0;
  int box_x = 0;
  int box_y = 0;
  int box_width = 0;
  int box_height = 18;
  int buttons_y = 0;
};

struct CardViewLayout : CardLayout {
  bool preview = false;
  int stats_top = 0;
  int stat_rows = 1;
  // Sections the layout did not place are not drawn (-1).
  int equipment_header_y = -1;
  int equipment_grid_y = -1;
  bool equipment_shown = false;
  int showcase_header_y = -1;
  int showcase_icons_y = -1;
  int showcase_count = 0;
  int names_height = 0;
  std::vector<std::string> name_lines;
  int phrase_header_y = -1;
  int phrase_text_y = -1;
  bool phrase_empty = true;
  std::vector<std::string> phrase_lines;
  int note_y = -1;
  int button_count = 3;
  std::array<int, 3> button_y{};
};

struct StyleRowLayout {
  int right_arrow_x = 0;
  int name_x = 0;
  int name_width = 0;
  int left_arrow_x = 0;
  int label_x = 0;
  int label_y = 0;
  int label_width = 0;
  int label_height = 13;
};

struct CardHeaderTexts {
  std::string name;
  RgbaColor name_colour{};
  std::string town;
  RgbaColor town_colour{};
  std::string title;
  RgbaColor title_colour{};
  std::string guild;
  RgbaColor guild_colour{};
};

struct CardStatRow {
  std::uint16_t flag = 0;
  std::string label;
  std::string value;
  RgbaColor colour{};
};

struct CardStyle {
  const char* name;
  RgbaColor colour;
};
extern const std::array<const char*, kFrameCount> kFrameNames;
extern const std::array<CardStyle, kStyleCount> kCardStyles;
extern const std::array<int, kStyleCount> kStyleDefaultFrame;

inline constexpr RgbaColor kMuted{0x8C, 0x8F, 0x9C, 255};
inline constexpr RgbaColor kHighlight{0xFA, 0xFA, 0x00, 255};
inline constexpr RgbaColor kRingLight{0xE2, 0xD6, 0xBE, 255};

// The "Played" value: under a day "{}h {}m", else "{}d {}h".
std::string played_text(std::int32_t minutes);
// The "Created" value: "Jan 2024" in UTC, "Unknown" for 0 or less.
std::string created_text(std::int64_t seconds);

}  // namespace profile_card

class DialogBox_ProfileCard : public IDialogBox {
 public:
  static constexpr int kId = 116;

  explicit DialogBox_ProfileCard(CGame* owner);
  ~DialogBox_ProfileCard() override;

  // The character window's Edit Profile link: false without a window 116.
  static bool open_own_editor();
  // What completing the achievement unlocks on the card, for the
  // achievements window's reward text; empty without a card.
  static std::string achievement_unlock_text(std::uint16_t achievement_id);

  void open_own_card();
  void open_player_card(std::uint16_t id, const std::string& name, std::uint16_t body_word,
                        const std::array<std::uint8_t, 68>& appearance_block,
                        const std::array<std::uint8_t, 70>& tag_block);
  void request_card();
  void on_card_data(const profile_card::RecordBytes& message);
  void on_unlock_table(const profile_card::RecordBytes& message);
  void relayout();
  bool is_editing_phrase() const;
  void end_phrase_edit();

  void on_draw() override;
  bool on_click() override;
  bool on_disable() override;
  bool can_drag() const override { return false; }

  // Layouts, from the screen each time.
  profile_card::CardEditorLayout editor_layout() const;
  profile_card::CardViewLayout view_layout(bool preview) const;
  void set_rect_from(const profile_card::CardLayout& layout);

  // Header and statistics.
  profile_card::CardHeaderTexts header_texts() const;
  std::vector<profile_card::CardStatRow> stat_rows(bool editor_form) const;
  void draw_header(const profile_card::CardLayout& layout, bool my_card_mark);
  void draw_subtitle(int x, int y, int width, const profile_card::CardHeaderTexts& texts, bool my_card_mark);

  // View page.
  void draw_view_page(const profile_card::CardViewLayout& layout, bool preview);
  void draw_view_sections(const profile_card::CardViewLayout& layout, bool preview, profile_card::RgbaColor header);
  void draw_equipment_slot(int slot, int x, int y);
  void draw_equipment_item(const profile_card::EquipmentSlot& entry, int x, int y, int box);
  void draw_equipment_tooltip(int slot);
  void draw_achievement_tooltip(std::int32_t id);
  bool on_view_click(const profile_card::CardViewLayout& layout, bool preview);

  // Editor page.
  void draw_editor_page(const profile_card::CardEditorLayout& layout);
  bool on_editor_click(const profile_card::CardEditorLayout& layout);
  std::vector<std::int32_t> completed_achievement_ids() const;
  DialogBox_Achievements* achievements_window() const;
  // The achievements window's entry, null when it or the id is missing.
  const Achievement* find_achievement(std::int32_t id) const;

  // Frames, styles and unlocks.
  void draw_frame_picker(const profile_card::CardEditorLayout& layout);
  void draw_style_row(const profile_card::CardEditorLayout& layout);
  profile_card::StyleRowLayout style_row_layout(const profile_card::CardEditorLayout& layout) const;
  void draw_picker_tooltip();
  std::string unlock_status_text(int kind, int index) const;
  void draw_unlock_confirmation(const profile_card::CardEditorLayout& layout);
  // The editor's clicks on the pickers and the open confirmation; true when
  // the click was theirs.
  bool on_frame_click(const profile_card::CardEditorLayout& layout);
  bool on_style_click(const profile_card::CardEditorLayout& layout);
  void on_confirmation_click(const profile_card::CardEditorLayout& layout);
  void send_unlock(int kind, int index);
  bool frame_unlocked(int index) const;
  bool style_unlocked(int index) const;
  int current_style() const;
  profile_card::RgbaColor card_accent_colour() const;
  profile_card::RgbaColor card_header_colour() const;
  // The town of the card's owner: 0 none, 1 Vuzariv, 2 the other town.
  int owner_town() const;

  // The card's own controls over the kit, the mouse read through the scale.
  bool draw_card_checkbox(int x, int y, bool checked);
  bool draw_card_button(int x, int y, int w, int icon, const std::string& label, int label_offset);
  void draw_achievement_medal(std::int32_t id, int x, int y, profile_card::RgbaColor ring, int ring_width,
                              bool hoverable);

  profile_card::CardRecord record_view() const { return profile_card::CardRecord(record); }
  // The flags, showcase and phrase the shown page uses: the edited ones on
  // the own card, the record's on another player's.
  std::uint16_t shown_flags() const;
  std::array<std::int32_t, 3> shown_showcase() const;
  std::string shown_phrase() const;

  int mode = profile_card::kViewOther;
  bool loaded = false;
  profile_card::RecordBytes record{};
  std::uint16_t target_id = 0;
  std::string target_name;
  std::uint16_t body = 0;
  std::array<std::uint8_t, 68> appearance{};
  std::array<std::uint8_t, 70> tags{};
  std::uint16_t edited_flags = profile_card::kInitialVisibility;
  std::array<std::int32_t, 3> edited_showcase{};
  std::string edited_phrase;
  int active_slot = 0;
  int grid_scroll = 0;
  bool phrase_editing = false;
  std::int32_t hovered_achievement = 0;
  int hovered_slot = -1;
  int selected_frame = 0;
  int selected_style = 0;
  int confirm_kind = -1;
  int confirm_index = 0;
  int hovered_picker_kind = -1;
  int hovered_picker_index = 0;
  profile_card::UnlockTable unlocks;
  card_kit::CardMaskCache masks;
};

// The reward text for an achievement that unlocks a frame or style ("Hellfire
// frame + style", "Royal Gold frame, Hellfire style"); empty otherwise.
std::string card_reward_text(const DialogBox_ProfileCard& card, std::int32_t achievement_id);
// The round portrait: the character's body, clothes and head scaled into a
// square, clipped `inset` px inside it.
void draw_card_portrait(CGame* game, int x, int y, int size, std::uint16_t body,
                        const std::array<std::uint8_t, 68>& appearance, int inset);
