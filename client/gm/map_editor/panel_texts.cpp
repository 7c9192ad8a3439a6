/*
 * Keeps translated and fitted texts so that drawing a panel doesn't prepare them again each frame.
 * label and button first ask find, and on a miss take a new entry from add and fill it. A new font
 * generation empties the store at the next lookup, and so does reaching the cap when a text is
 * added. draw_kept_label then draws a face without translating or choosing a font.
 */
#include "client/gm/map_editor/panel_texts.h"

#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/render/text/font_table.h"
#include "client/render/text/prepared_text.h"

namespace map_editor {

const PanelTexts::Entry* PanelTexts::find(const char* source, int font, int width) {
  const std::uint64_t generation = qm::shared::text::font_generation();
  if (generation != generation_) {
    entries_.clear();
    generation_ = generation;
    return nullptr;
  }
  for (const Entry& e : entries_) {
    // The source is compared by address, not by letters. Labels keep width -1 and buttons font 0,
    // so a label and a button of one text stay apart as long as button widths aren't -1.
    if (e.source == source && e.font == font && e.width == width) return &e;
  }
  return nullptr;
}

PanelTexts::Entry& PanelTexts::add() {
  // Emptied as a whole at the cap, which ends references handed out earlier.
  if (entries_.size() >= kMaxPanelTexts) entries_.clear();
  entries_.reserve(kMaxPanelTexts);
  return entries_.emplace_back();
}

const tester_menu::LabelFace& PanelTexts::label(const char* source, int font) {
  if (const Entry* e = find(source, font, -1)) return e->face;
  Entry& e = add();
  e.source = source;
  e.font = font;
  e.face.shown = tester_menu::ui_text(source);
  e.face.font = tester_menu::font_for_text(font, e.face.shown.c_str());
  return e.face;
}

const tester_menu::LabelFace& PanelTexts::button(const DialogBox_TesterMenu& menu,
                                                 const char* source, int width) {
  if (const Entry* e = find(source, 0, width)) return e->face;
  Entry& e = add();
  e.source = source;
  e.width = width;
  e.face = menu.button_face(tester_menu::ui_text(source).c_str(), width);
  return e.face;
}

void draw_kept_label(const tester_menu::LabelFace& face, int x, int y, std::uint32_t colour,
                     int size) {
  qm::shared::text::draw_prepared_text(qm::shared::text::prepare_font(face.font), x, y,
                                       face.shown.c_str(), tester_menu::unpack(colour), size);
}

}  // namespace map_editor
