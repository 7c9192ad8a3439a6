// Writing the development server's record.
#include "tools/dev_world/stage_record.h"

namespace qm::dev_world {

namespace {
constexpr std::size_t kDetailMax = 200;
}

void StageRecord::write(std::string_view stage, std::string_view detail) {
  std::string line(stage);
  if (!detail.empty()) {
    line.push_back(' ');
    for (char c : detail.substr(0, kDetailMax)) {
      const auto u = static_cast<unsigned char>(c);
      // Line breaks fall below 0x20 too, so a detail cannot begin a line of its own; bytes from
      // 0x80 up pass unchanged.
      line.push_back(u < 0x20 || u == 0x7F ? '?' : c);
    }
  }
  // Drops the oldest 2048 at once, so the costly shift to the front is rare.
  if (lines_.size() >= kKeptLines) lines_.erase(lines_.begin(), lines_.begin() + kKeptLines / 2);
  lines_.push_back(line);
  if (sink_ != nullptr) {
    *sink_ << line << '\n';
    sink_->flush();
  }
}

}  // namespace qm::dev_world
