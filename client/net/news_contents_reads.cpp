// The small reads of the contents and news answers, and the look-up of the
// marker that keeps the news closed at login.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "client/assets/install_layout.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"

namespace qm::shared::net {

std::string message_text_from(const std::uint8_t* bytes, std::size_t length, std::size_t offset) {
  if (bytes == nullptr || length <= offset) return {};
  const std::uint8_t* begin = bytes + offset;
  const std::uint8_t* end = std::find(begin, bytes + length, std::uint8_t(0));
  return std::string(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin));
}

std::uint16_t message_type(const std::uint8_t* bytes, std::size_t length) {
  // Like a received message's zero tail: a type cut off reads as 0.
  std::uint8_t header[kMessageHeaderSize] = {};
  if (bytes != nullptr) std::memcpy(header, bytes, std::min(length, kMessageHeaderSize));
  return get_u16(header + 4);
}

bool news_hidden_at_login() {
  const std::filesystem::path path = qm::shared::data::resolve_data_path(std::string(kNewsHideMarkerPath));
  std::error_code ec;
  // A link counts even when it leads nowhere; a status that cannot be read does not.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  return !ec && std::filesystem::exists(status);
}

}  // namespace qm::shared::net
