// The editor's command lines: white-space separated fields after a sequence
// number and a keyword; every number is written back as the value it parsed to.
#include "client/map3d/edit/tile_command_line.h"

#include <array>
#include <charconv>
#include <string_view>

namespace map3d {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The line's fields in order; reading past the last gives empty words.
class fields {
 public:
  explicit fields(std::string_view line) : rest_(line) {}
  std::string_view next() {
    std::size_t at = 0;
    while (at < rest_.size() && is_blank(rest_[at])) ++at;
    std::size_t end = at;
    while (end < rest_.size() && !is_blank(rest_[end])) ++end;
    const std::string_view word = rest_.substr(at, end - at);
    rest_.remove_prefix(end);
    return word;
  }

 private:
  std::string_view rest_;
};

// The whole word is the number: "12abc" or "+3" is no number.
template <typename T>
std::optional<T> whole_number(std::string_view word) {
  if (word.empty()) return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// Reads `N` signed 32-bit numbers, each followed by a space in `out`.
template <std::size_t N>
bool append_numbers(fields& f, std::string& out, std::array<std::int32_t, N>& values) {
  for (std::int32_t& value : values) {
    const std::optional<std::int32_t> n = whole_number<std::int32_t>(f.next());
    if (!n) return false;
    value = *n;
    out += ' ';
    out += std::to_string(value);
  }
  return true;
}

bool append_name(fields& f, std::string& out) {
  const std::string_view name = f.next();
  if (!is_tile_command_name(name)) return false;
  out += ' ';
  out += name;
  return true;
}

}  // namespace

bool is_tile_command_name(std::string_view word) {
  if (word.empty() || word.size() > kTileCommandNameMax) return false;
  for (char c : word) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<tile_command_t> parse_tile_command_line(std::string_view line) {
  fields f(line);
  const std::optional<std::int64_t> sequence = whole_number<std::int64_t>(f.next());
  if (!sequence) return std::nullopt;
  const std::string_view keyword = f.next();
  if (keyword.empty()) return std::nullopt;
  tile_command_t command;
  command.sequence = *sequence;
  std::string& out = command.text;

  if (keyword == "safe") {
    out = "/setsafe";
    std::array<std::int32_t, 5> v{};  // x y w h flag
    if (!append_name(f, out) || !append_numbers(f, out, v)) return std::nullopt;
    if (v[2] <= 0 || v[3] <= 0 || (v[4] != 0 && v[4] != 1)) return std::nullopt;
    return command;
  }
  if (keyword == "tp") {
    out = "/setteleport";
    std::array<std::int32_t, 2> from{};
    std::array<std::int32_t, 2> to{};
    if (!append_name(f, out) || !append_numbers(f, out, from)) return std::nullopt;
    if (!append_name(f, out) || !append_numbers(f, out, to)) return std::nullopt;
    return command;
  }
  if (keyword == "deltp") {
    out = "/delteleport";
    std::array<std::int32_t, 2> at{};
    if (!append_name(f, out) || !append_numbers(f, out, at)) return std::nullopt;
    return command;
  }
  // Any other keyword is the map of a tile line.
  if (!is_tile_command_name(keyword)) return std::nullopt;
  out = "/settile ";
  out += keyword;
  std::array<std::int32_t, 3> v{};  // x y walkable
  if (!append_numbers(f, out, v)) return std::nullopt;
  if (v[2] != 0 && v[2] != 1) return std::nullopt;
  return command;
}

}  // namespace map3d
