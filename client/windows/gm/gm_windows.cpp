// Window 53's entry points keep what reached them, bounded by the largest
// message each one takes.
#include "client/windows/gm/gm_windows.h"

namespace {

constexpr std::size_t kLargestReply = 390;
constexpr std::size_t kLargestMapEditorReply = 13392;
constexpr std::size_t kMapListLength = 1108;

}  // namespace

void DialogBox_TesterMenu::handle_gm_reply(const std::uint8_t* message, std::size_t length) {
  gm_reply.keep(message, length, kLargestReply);
}

void DialogBox_TesterMenu::handle_map_editor_reply(const std::uint8_t* message, std::size_t length) {
  map_editor_reply.keep(message, length, kLargestMapEditorReply);
}

void DialogBox_TesterMenu::on_map_list(const std::uint8_t* message, std::size_t length) {
  map_list.keep(message, length, kMapListLength);
}
