// The forms' number fields: the text is the game master's while typed, the
// value's at any other time.
#include <algorithm>
#include <string>

#include "client/gm/map_editor/map_sections.h"
#include "client/gm/tester_menu/field_number.h"

namespace map_editor {

bool number_field(DialogBox_TesterMenu& menu, MapEditorState& s, const tester_menu::rect& r,
                  int field_id, std::int32_t& value, std::int32_t lo, std::int32_t hi) {
  const int slot = field_id - kFirstNumberField;
  if (slot < 0 || slot >= static_cast<int>(s.field_texts.size())) return false;
  std::string& text = s.field_texts[static_cast<std::size_t>(slot)];
  const auto typing = [&] { return menu.is_editing() && menu.edit_field_id == field_id; };
  if (!typing()) text = std::to_string(value);
  menu.field(r, field_id, text, "", 4, "0123456789");
  if (!typing() || text.empty()) return false;
  const std::int32_t typed = std::clamp(tester_menu::leading_number(text), lo, std::max(lo, hi));
  if (typed == value) return false;
  value = typed;
  return true;
}

}  // namespace map_editor
