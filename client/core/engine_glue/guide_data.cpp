// The game guide's data and the server's copy of the shortcut slots: each
// handler decodes into the game object's state; a message cut short is
// logged and changes nothing.
#include <string>

#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/net/guide_decoders.h"

namespace {

void log_short(const char* what, std::size_t length) {
  qm::logger::write(1, qm::logger::warn,
                    std::string(what) + " of " + std::to_string(length) + " bytes is cut short; ignored");
}

}  // namespace

void CGame::on_npc_markers(const std::uint8_t* bytes, std::size_t length) {
  if (!qm::shared::net::decode_npc_markers(bytes, length, npc_types, m_npc_markers)) {
    log_short("NPC marker list", length);
  }
}

void CGame::on_guide_map_list(const std::uint8_t* bytes, std::size_t length) {
  if (!qm::shared::net::decode_guide_map_list(bytes, length, m_guide_map_list)) {
    log_short("Guide map list", length);
  }
}

void CGame::on_recent_kills(const std::uint8_t* bytes, std::size_t length) {
  if (!qm::shared::net::decode_recent_kills(bytes, length, m_recent_kills, guide_kill_pictures())) {
    log_short("Recent kill list", length);
  }
}

// The settings file is not written here; the slots reach it when the game closes.
void CGame::on_shortcut_slots(const std::uint8_t* bytes, std::size_t length) {
  if (!qm::shared::net::apply_shortcut_slots(bytes, length, slot_shortcuts)) {
    log_short("Shortcut slot message", length);
  }
}
