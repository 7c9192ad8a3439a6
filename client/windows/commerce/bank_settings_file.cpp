// The warehouse settings file of the local character: read when the window
// opens, written when it closes and after the view mode or grouping changes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/base/atomic_write.h"
#include "client/base/logger.h"
#include "client/windows/chat/chat_manager.h"
#include "client/windows/commerce/bank_settings.h"
#include "client/windows/commerce/bank_texts.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/world/player/player_record.h"

namespace {

constexpr char kSaveFolder[] = "save";
constexpr char kFilePrefix[] = "save/bank_";
constexpr char kFileSuffix[] = ".cfg";
// The file holds three short lines; anything past this is not ours.
constexpr std::size_t kReadLimit = 4096;

}  // namespace

std::string DialogBox_Bank::settings_file() const {
  const CPlayer* record = player();
  if (record == nullptr) return {};
  // The name comes from the server: only its safe letters reach the path.
  return std::string(kFilePrefix) + chat_file_key(record->name) + kFileSuffix;
}

void DialogBox_Bank::load_settings() {
  const std::string file = settings_file();
  if (file.empty()) return;
  const std::string path = qm::shared::data::resolve_data_path(file);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  std::string text(kReadLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (text.size() > kReadLimit) {
    text.resize(kReadLimit);
    if (qm::logger::is_enabled(qm::logger::warn)) {
      qm::logger::write(0, qm::logger::warn, bank_text::too_long_line(path));
    }
  }
  const BankSettings read = read_bank_settings(text, BankSettings{tab, grouping, grid_view});
  tab = read.tab;
  grouping = read.grouping;
  grid_view = read.grid_view;
}

void DialogBox_Bank::save_settings() const {
  const std::string file = settings_file();
  if (file.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(qm::shared::data::map_path_if_packaged(kSaveFolder), error);
  // A failed write is logged by the writer; the window keeps its settings.
  qm::shared::write_file_atomic(qm::shared::data::map_path_if_packaged(file),
                                bank_settings_text(BankSettings{tab, grouping, grid_view}));
}
