#include "client/ui/dialogs/dialog_manager.h"

DialogManager::DialogManager() = default;
DialogManager::~DialogManager() = default;

void DialogManager::add_dialog(int id, std::unique_ptr<IDialogBox> dialog) {
  dialogs_[id] = std::move(dialog);
}

IDialogBox* DialogManager::get_dialog(int id) const {
  auto it = dialogs_.find(id);
  return it == dialogs_.end() ? nullptr : it->second.get();
}

void DialogManager::enable_dialog(int id, int type, int first, int second, const char* text) {
  IDialogBox* dialog = get_dialog(id);
  if (dialog == nullptr) return;
  dialog->enabled = true;
  dialog->type = type;
  dialog->first_value = first;
  dialog->second_value = second;
  dialog->text = text != nullptr ? text : "";
  dialog->on_enable(type, first, second, text);
}

void DialogManager::disable_dialog(int id) {
  IDialogBox* dialog = get_dialog(id);
  if (dialog == nullptr || !dialog->enabled) return;
  dialog->enabled = false;
  dialog->on_disable();
}

bool DialogManager::is_enabled(int id) const {
  const IDialogBox* dialog = get_dialog(id);
  return dialog != nullptr && dialog->enabled;
}

void DialogManager::close_npc_windows() {
  for (auto& [id, dialog] : dialogs_) {
    if (dialog->is_npc_window()) disable_dialog(id);
  }
}
