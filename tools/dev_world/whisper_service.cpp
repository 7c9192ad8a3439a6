/*
 * Rewrites chat lines in place; the caller's two strings are its whole state between calls.
 */
#include "tools/dev_world/whisper_service.h"

namespace qm::dev_world {

namespace {
constexpr std::string_view kWhisperPrefix = "/to ";
}  // namespace

bool aim_whisper(std::string& aimed, std::string& text, const WhisperPartnerKnown& known) {
  const std::string_view line = text;
  if (line.substr(0, kWhisperPrefix.size()) == kWhisperPrefix) {
    const std::string_view name = line.substr(kWhisperPrefix.size());
    // A space means the words are already on the line, so it passes unchanged and drops any held
    // name.
    if (!name.empty() && name.find(' ') == std::string_view::npos && known(name)) {
      aimed.assign(name);
      return true;
    }
  }
  if (aimed.empty()) return false;
  if (!text.empty() && text.front() != '/') text = std::string(kWhisperPrefix) + aimed + " " + text;
  aimed.clear();
  return false;
}

}  // namespace qm::dev_world
