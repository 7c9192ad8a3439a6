#include "client/ui/frontend/credits.h"

#include "client/base/logger.h"
#include "common/crypto/sha256.h"

namespace qm::client::frontend {

const char kBuiltInCreditsSigningKey[kCreditsSigningKeyLength + 1] = "dunmarch-credits:5f0c93e1a7b64d2e8c19f4a6b03d7e52a1c";

namespace {

constexpr std::string_view kSignatureMarker = "\n# SIG: ";

std::string_view trim_line_end(std::string_view s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<std::string> read_signed_credits(std::string_view text, std::string_view key) {
  const std::size_t marker = text.size() > 7 ? text.find(kSignatureMarker) : std::string_view::npos;
  if (marker == std::string_view::npos) {
    qm::logger::write(0, qm::logger::warn, "[credits] no signature line — using defaults");
    return {};
  }
  const std::string_view body = text.substr(0, marker + 1);
  const std::string_view signature = trim_line_end(text.substr(marker + kSignatureMarker.size()));
  qm::common::crypto::Sha256 hash;
  hash.update(body.data(), body.size());
  hash.update(key.data(), key.size());
  const qm::common::crypto::Digest256 digest = hash.finish();
  const std::string expected = qm::common::crypto::to_hex(digest.data(), digest.size());
  if (signature.size() != expected.size() ||
      !qm::common::crypto::constant_time_equal(signature.data(), expected.data(), expected.size())) {
    qm::logger::write(0, qm::logger::warn,
                      "[credits] signature mismatch — credits.txt was modified");
    return {};
  }
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < body.size()) {
    const std::size_t end = body.find('\n', start);
    std::string_view line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

const std::vector<std::string>& default_credits() {
  static const std::vector<std::string> lines = {
      "## Dunmarch",
      "A tale of the northern marches",
      "",
      "",
      "## Team",
      "Design \xC2\xB7 The Dunmarch team",
      "Programming \xC2\xB7 The Dunmarch developers",
      "Art and sound \xC2\xB7 The Dunmarch artists",
      "",
      "",
      "## Community",
      "World keepers \xC2\xB7 Our game masters",
      "Testing \xC2\xB7 Our players",
      "",
      "",
      "## Built with",
      "SFML and OpenGL",
      "Written in C++",
      "Free and open-source libraries",
      "",
      "",
      "",
      "Thank you for playing. Farewell, traveller!",
      "",
      "",
  };
  return lines;
}

CreditLine classify_credit_line(std::string_view line) {
  if (line.size() < 2 || line[0] != '#' || line[1] != '#') return {line, false};
  line.remove_prefix(line.size() > 2 && line[2] == ' ' ? 3 : 2);
  return {line, true};
}

}  // namespace qm::client::frontend
