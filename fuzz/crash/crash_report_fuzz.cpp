// The input, split at 0x00 bytes, gives the account, character, map and
// version texts, then stack lines; the numbers come from its first bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client/core/crash_report_format.h"

namespace {

// Text longer than size - 1 bytes is cut to leave room for the terminator; size must be at least
// 1, or size - 1 would wrap.
void copy_field(char* field, std::size_t size, const std::string& text) {
  const std::size_t n = std::min(text.size(), size - 1);
  std::memcpy(field, text.data(), n);
  field[n] = '\0';
}

// Big-endian, with bytes past the end read as 0: for the two-byte input 01 02, at = 0 gives
// 0x01020000.
std::int32_t number_at(const std::uint8_t* data, std::size_t size, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | (at + i < size ? data[at + i] : 0u);
  return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Starting with one empty part keeps back() valid from the first byte. Neighbouring zeros give
  // empty parts: 'a' 0 0 'b' becomes "a", "", "b".
  std::vector<std::string> parts(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      parts.emplace_back();
    } else {
      parts.back().push_back(static_cast<char>(data[i]));
    }
  }
  // Short input gets empty texts, so parts[0] to parts[3] exist below.
  parts.resize(std::max<std::size_t>(parts.size(), 4));

  qm::client::CrashContext context;
  copy_field(context.account, sizeof(context.account), parts[0]);
  copy_field(context.char_name, sizeof(context.char_name), parts[1]);
  copy_field(context.map_name, sizeof(context.map_name), parts[2]);
  copy_field(context.client_version, sizeof(context.client_version), parts[3]);
  context.x = number_at(data, size, 0);
  context.y = number_at(data, size, 4);
  context.hp = number_at(data, size, 8);
  context.level = number_at(data, size, 12);

  qm::client::CrashRecord record;
  record.present = size % 2 == 0;
  record.code = static_cast<std::uint32_t>(number_at(data, size, 16));
  // Going through uint32 first prevents sign extension, and widening before the shift keeps the
  // top bits: 0xFFFFFFFF becomes 0xFFFFFFFF000.
  record.address = static_cast<std::uint64_t>(static_cast<std::uint32_t>(number_at(data, size, 20))) << 12;

  std::vector<std::string> lines;
  for (std::size_t i = 4; i < parts.size() && lines.size() < qm::client::kMaxStackLines; ++i) {
    char buffer[qm::client::kMaxStackLineLength];
    qm::client::FixedText line(buffer, sizeof(buffer));
    qm::client::format_stack_line(line, i, parts[i].c_str(), i * 3, parts[i].c_str(), i);
    // The string copies the text, as buffer lasts for one pass only.
    lines.emplace_back(line.view());
  }
  const std::string json = qm::client::build_crash_report(context, record, parts[0], 0x400000, lines);
  const auto parsed = nlohmann::json::parse(json);  // throws, and so fails, on a bad report
  if (parsed["stack_trace"].size() != lines.size()) std::abort();

  const std::string whole(reinterpret_cast<const char*>(data), size);
  // Unlike the parts, this text can hold zero bytes. The parser throws on an unescaped quote, a
  // raw control character or invalid UTF-8.
  if (!nlohmann::json::parse("\"" + qm::client::json_escape_string(whole) + "\"").is_string()) std::abort();
  return 0;
}
