#include "client/ui/frontend/credits.h"

#include <istream>
#include <memory>
#include <string>

#include "client/assets/data_file.h"
#include "client/base/logger.h"
#include "client/core/settings/config_manager.h"

namespace qm::client::frontend {

namespace {

bool usable_key(const std::string& key) {
  if (key.size() != kCreditsSigningKeyLength) return false;
  for (const char c : key) {
    if (c < 0x21 || c > 0x7E) return false;
  }
  return true;
}

}  // namespace

std::string credits_signing_key() {
  const std::string& configured = ConfigManager::get().keys.creditsSigning;
  if (configured.empty()) return kBuiltInCreditsSigningKey;
  if (usable_key(configured)) return configured;
  // Named, never shown: the value is a key.
  qm::logger::write(0, qm::logger::error,
                    "[config] keys.creditsSigning no son 52 caracteres ASCII visibles; se usa la "
                    "clave de fabrica");
  return kBuiltInCreditsSigningKey;
}

std::vector<std::string> load_credits() {
  const std::unique_ptr<std::istream> in = qm::shared::data::open_data_stream(kCreditsFile, true);
  if (!in || !*in) return {};
  std::string text;
  char chunk[16384];
  while (*in) {
    in->read(chunk, sizeof chunk);
    text.append(chunk, static_cast<std::size_t>(in->gcount()));
    if (text.size() > kMaxCreditsBytes) {
      qm::logger::write(0, qm::logger::error,
                        "[credits] credits.txt is larger than 4 MiB — using defaults");
      return {};
    }
  }
  return read_signed_credits(text, credits_signing_key());
}

}  // namespace qm::client::frontend
