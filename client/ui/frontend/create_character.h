// The character creation screen and the rules it works by: the name rule,
// the appearance pickers, the vitals preview and the creation reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "client/core/game_screen.h"
#include "client/ui/cc/panel.h"
#include "client/ui/frontend/front_end_state.h"
#include "client/ui/frontend/login_reply.h"
#include "client/ui/frontend/login_requests.h"

class BalanceFormulas;

namespace qm::client::frontend {

// Indices into NewCharacterChoices.
enum ChoiceIndex : int {
  kChoiceGender = 0,
  kChoiceSkin = 1,
  kChoiceHairStyle = 2,
  kChoiceHairColour = 3,
  kChoiceUnderwear = 4,
  kChoiceStats = 5,
};

inline constexpr char kNameAllowedChars[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
inline constexpr int kNameMaxLength = 10;

// At least 3 bytes, each an ASCII letter or digit.
bool is_valid_character_name(const std::string& name);

struct PickerRow {
  int y;
  int choice;
  int minimum;
  int maximum;
};
inline constexpr std::array<PickerRow, 4> kPickerRows{{
    {98, kChoiceGender, 1, 2},
    {128, kChoiceSkin, 1, 3},
    {158, kChoiceHairStyle, 0, 7},
    {252, kChoiceUnderwear, 0, 7},
}};

// `value` moved by `delta` within minimum..maximum, wrapping round.
int wrap_choice(int value, int minimum, int maximum, int delta);
// -1 for the "<" arrow, +1 for ">", 0 for neither.
int picker_arrow_hit(const PickerRow& row, int mouse_x, int mouse_y);

inline constexpr int kSwatchCount = 16;
inline constexpr int kSwatchWidth = 19;
inline constexpr int kSwatchHeight = 15;
inline constexpr int kFirstHairColour = 32;
inline int swatch_x(int i) { return (i % 8) * 22 + 23; }
inline int swatch_y(int i) { return (i / 8) * 18 + 215; }
// The swatch under the mouse, -1 for none.
int swatch_hit(int mouse_x, int mouse_y);

// The picker value as the panel shows it ("Male", "3 / 8", "Bald").
std::string choice_text(int choice, int value);

// Gender, skin, hair style, hair colour and underwear from five draws of the
// random source in that order; all six stats the base stat's low byte.
void randomise_choices(NewCharacterChoices& choices, std::int32_t base_stat);

struct Vitals {
  std::int32_t hp = 0;
  std::int32_t mp = 0;
  std::int32_t sp = 0;
};
// All 0 until the server's "max_hp" formula is known.
Vitals creation_vitals(const BalanceFormulas& formulas, const NewCharacterChoices& choices);

// The body of the "character created" reply (`length` received bytes): the
// count at 17 and the records from 21 rebuild the slots, and the result
// becomes "47". A reply too short to hold the count changes nothing and
// answers false.
bool apply_character_created(FrontEndState& state, CharacterSlots& slots,
                             const std::uint8_t* bytes, std::size_t length);

}  // namespace qm::client::frontend

class Screen_CreateNewCharacter : public IGameScreen {
 public:
  static constexpr int kNameBoxId = 1;
  static constexpr int kCreateId = 30;
  static constexpr int kCancelId = 31;

  explicit Screen_CreateNewCharacter(CGame* owner) : IGameScreen(owner) {}
  ~Screen_CreateNewCharacter() override { panel.destroy_children(); }

  void on_initialize() override;
  void on_update() override;
  void on_render() override;
  const char* get_name() const override { return "Screen_CreateNewCharacter"; }
  std::uint8_t get_mode() const override { return 11; }
  bool wants_dim_layer() const override { return true; }
  bool blocks_input() const override { return true; }
  bool on_login_response(std::uint16_t type, const std::uint8_t* bytes) override;

  // The "Create" action: nothing unless the name is valid.
  void send_create_request();
  // The pickers and swatches under a fresh left press at (x, y).
  void handle_picker_click(int x, int y);
  bool name_valid() const;

  cc::panel panel;

 private:
  void install_draw_functions();
  void draw_preview();
  void draw_appearance_panel();
  void draw_picker_row(const char* label, int y, const std::string& value);
  void draw_name_and_stats();
};
