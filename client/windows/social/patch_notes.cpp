#include "client/windows/social/patch_notes.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/social/dialog_box_patch_notes.h"
#include "client/windows/chat/format_short.h"
#include "client/windows/social/patch_notes_texts.h"

namespace {

using json = nlohmann::json;

// Long enough after entering for the screen to settle before a window opens.
constexpr std::uint32_t kAutoshowDelayMs = 2500;

struct State {
  PatchNotes list;
  bool loaded = false;
  bool autoshow_done = false;
  bool autoshow_armed = false;
  std::uint32_t autoshow_start = 0;
};

State& state() {
  static State s;
  return s;
}

const json& required(const json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) throw std::runtime_error(std::string("falta la clave '") + key + "'");
  return *it;
}

// Missing is "", anything but a string breaks the file.
std::string optional_text(const json& object, const char* key) {
  const auto it = object.find(key);
  return it == object.end() ? std::string() : it->get<std::string>();
}

const json& as_object(const json& value) {
  if (!value.is_object()) throw std::runtime_error(std::string("se esperaba un objeto, hay ") + value.type_name());
  return value;
}

PatchNotes parse(std::istream& in) {
  const json root = json::parse(in, nullptr, true, false);
  as_object(root);
  PatchNotes out;
  for (const json& patch_value : required(root, "patches")) {
    const json& patch = as_object(patch_value);
    PatchEntry entry;
    entry.ver = optional_text(patch, "ver");
    entry.date = optional_text(patch, "date");
    entry.title = optional_text(patch, "title");
    for (const json& section_value : required(patch, "sections")) {
      const json& section = as_object(section_value);
      PatchSection s;
      s.title = optional_text(section, "title");
      for (const json& item : required(section, "items")) s.items.push_back(item.get<std::string>());
      entry.sections.push_back(std::move(s));
    }
    if (!entry.ver.empty()) out.push_back(std::move(entry));
  }
  return out;
}

void load(State& s) {
  // Set first so a failed load is not tried again every frame.
  s.loaded = true;
  s.list.clear();
  auto stream = qm::shared::data::open_data_stream(patch_notes_text::kPath, false);
  if (stream == nullptr || !*stream) {
    qm::logger::write(0, qm::logger::error, format_fields(patch_notes_text::kMissing, {patch_notes_text::kPath}));
    return;
  }
  try {
    s.list = parse(*stream);
  } catch (const std::exception& e) {
    s.list.clear();
    qm::logger::write(0, qm::logger::error, format_fields(patch_notes_text::kBroken, {patch_notes_text::kPath, e.what()}));
  }
}

}  // namespace

const PatchNotes& patch_notes_list() {
  State& s = state();
  if (!s.loaded) load(s);
  return s.list;
}

bool patch_notes_has_unseen() {
  const PatchNotes& list = patch_notes_list();
  return !list.empty() && list.front().ver != ConfigManager::get().display.patchNotesSeen;
}

void patch_notes_mark_seen() {
  const PatchNotes& list = patch_notes_list();
  ConfigManager& config = ConfigManager::get();
  if (list.empty() || config.display.patchNotesSeen == list.front().ver) return;
  config.display.patchNotesSeen = list.front().ver;
  config.dirty = true;
  config.save();
}

namespace {

// The entry's turn for the notes: read meanwhile (the player opened them)
// or open already, there is nothing to show.
bool open_unseen_notes(DialogManager& dialogs) {
  if (!patch_notes_has_unseen() || dialogs.is_enabled(DialogBox_PatchNotes::kId)) return false;
  dialogs.enable_dialog(DialogBox_PatchNotes::kId, 0, 0, 0, nullptr);
  return true;
}

}  // namespace

void patch_notes_expect_autoshow(DialogManager& dialogs) {
  // The notes come first among the entry's windows. A slow first frame lets
  // the news answer arrive before the first check, so due notes take their
  // turn when the entry's windows are made.
  if (state().autoshow_done || !patch_notes_has_unseen()) return;
  dialogs.entry_windows.expect(EntryWindows::Turn::kPatchNotes);
}

void patch_notes_autoshow_tick(CGame& game) {
  State& s = state();
  if (s.autoshow_done) return;
  DialogManager* dialogs = get_dialog_manager();
  if (!s.autoshow_armed) {
    s.autoshow_armed = true;
    s.autoshow_start = game.now_ms;
    // Due or not, the later windows wait for the check, so none opens
    // before the screen has settled.
    if (dialogs != nullptr) dialogs->entry_windows.expect(EntryWindows::Turn::kPatchNotes);
    return;
  }
  if (game.now_ms - s.autoshow_start < kAutoshowDelayMs) return;
  s.autoshow_done = true;
  if (dialogs == nullptr) return;
  if (!patch_notes_has_unseen()) {
    dialogs->entry_windows.pass(EntryWindows::Turn::kPatchNotes);
    return;
  }
  dialogs->entry_windows.ask(*dialogs, EntryWindows::Turn::kPatchNotes, open_unseen_notes);
}

void patch_notes_toggle(CGame&) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  if (dialogs->is_enabled(DialogBox_PatchNotes::kId)) {
    dialogs->disable_dialog(DialogBox_PatchNotes::kId);
  } else {
    dialogs->enable_dialog(DialogBox_PatchNotes::kId, 0, 0, 0, nullptr);
  }
}

void patch_notes_forget() { state() = State{}; }
