// Arbitrary bytes as the update manifest, as "save/client_version.txt", and as
// "data/credits.txt" both as they come and signed with the built-in key: a
// shown credits list is exactly the body's lines, never the signature.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/ui/frontend/credits.h"
#include "client/ui/frontend/update_manifest.h"
#include "common/crypto/sha256.h"

namespace {

namespace fe = qm::client::frontend;
constexpr std::string_view kMarker = "\n# SIG: ";

void check(std::string_view text) {
  const std::vector<std::string> lines = fe::read_signed_credits(text, fe::kBuiltInCreditsSigningKey);
  if (lines.empty()) return;
  const std::size_t marker = text.find(kMarker);
  if (marker == std::string_view::npos) __builtin_trap();
  std::size_t breaks = 0;
  for (std::size_t i = 0; i <= marker; ++i) breaks += text[i] == '\n' ? 1 : 0;
  if (lines.size() != breaks) __builtin_trap();
  for (const std::string& line : lines) {
    if (line.find('\n') != std::string::npos) __builtin_trap();
    if (fe::classify_credit_line(line).text.size() > line.size()) __builtin_trap();
  }
}

void check_update_files(std::string_view text) {
  if (const auto manifest = fe::read_update_manifest(text)) {
    for (const fe::UpdateManifestFile& file : manifest->files) {
      if (file.path.empty() || file.sha256.empty()) __builtin_trap();
      if (manifest->find(file.path) == nullptr) __builtin_trap();
    }
    if (manifest->version_text().front() != 'v') __builtin_trap();
  }
  if (const auto record = fe::read_client_version_text(text)) {
    if (record->hash.empty() || record->version.empty()) __builtin_trap();
    if (record->hash.size() + record->version.size() > text.size()) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check_update_files(text);
  check(text);
  const std::string body = std::string(text) + "\n";
  const std::string keyed = body + fe::kBuiltInCreditsSigningKey;
  const std::string signed_text =
      body + "# SIG: " + qm::common::crypto::sha256_hex(keyed.data(), keyed.size()) + " \r\n";
  check(signed_text);
  // Signed over a body with no earlier marker, the file must be accepted.
  if (body.find(kMarker) == std::string::npos &&
      fe::read_signed_credits(signed_text, fe::kBuiltInCreditsSigningKey).empty()) {
    __builtin_trap();
  }
  return 0;
}
