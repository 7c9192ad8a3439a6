#include "client/core/settings/deployment_keys.h"

#include <string>

#include "client/assets/archive_keystream.h"
#include "client/base/logger.h"
#include "client/core/settings/config_manager.h"
#include "client/media/sound_archive.h"
#include "client/net/session_crypto.h"

namespace {

void report_malformed(const char* name) {
  qm::logger::write(0, qm::logger::error,
                    std::string("[config] keys.") + name +
                        " no tiene 64 digitos hexadecimales; se usa la clave de fabrica");
}

}  // namespace

void apply_deployment_keys(const ConfigManager& config) {
  qm::shared::net::clear_session_master_key();
  if (!config.keys.sessionMaster.empty() &&
      !qm::shared::net::set_session_master_key_hex(config.keys.sessionMaster)) {
    report_malformed("sessionMaster");
  }
  qm::shared::sprite::reset_archive_key();
  if (!config.keys.archive.empty() && !qm::shared::sprite::set_archive_key_hex(config.keys.archive)) {
    report_malformed("archive");
  }
  SoundArchive::reset_scramble_key();
  if (!config.keys.soundArchive.empty() && !SoundArchive::set_scramble_key(config.keys.soundArchive)) {
    qm::logger::write(0, qm::logger::error,
                      "[config] keys.soundArchive no son 30 caracteres ASCII imprimibles; se usa la "
                      "clave de fabrica");
  }
}
