// The game object's network operations: each runs the session over the game
// object's own connection state, with the game object as the session's host.
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/core/game_screen.h"
#include "client/gm/gm_rights.h"
#include "client/net/net_session.h"

using qm::shared::net::NetSession;

// The NetSession is a temporary that ends with the statement, so whatever must last from one call
// to the next has to live in the game object and not in the session. The same holds for the other
// wrappers below.
void CGame::connect_game_socket() { NetSession(*this, *this).connect_game_socket(); }

// False can also mean that the rights check refused the bytes. In that case no session is built
// and nothing is sent, so a caller must not read false as a lost connection.
bool CGame::send_message(const std::uint8_t* bytes, std::size_t length) {
  // Every window sends through here, so a window a demotion left open
  // cannot reach the server with a game-master request.
  if (!gm_rights::may_send(player, bytes, length)) return false;
  return NetSession(*this, *this).send_message(bytes, length);
}

bool CGame::try_send_alternate(qm::shared::net::ASIOSocket& socket, const std::uint8_t* bytes,
                               std::size_t length) {
  return NetSession(*this, *this).try_send_alternate(socket, bytes, length);
}

bool CGame::on_send_result(int result) { return NetSession(*this, *this).on_send_result(result); }

void CGame::request_object(std::uint16_t object_id) { NetSession(*this, *this).request_object(object_id); }

void CGame::send_position_command(std::string_view map_name, std::int32_t value) {
  NetSession(*this, *this).send_position_command(map_name, value);
}

void CGame::poll_game_socket() { NetSession(*this, *this).poll_game_socket(); }

void CGame::poll_login_socket() { NetSession(*this, *this).poll_login_socket(); }

void CGame::on_connected(int kind) { NetSession(*this, *this).on_connected(kind); }

void CGame::on_login_message(const std::uint8_t* bytes, std::size_t length) {
  NetSession(*this, *this).on_login_message(bytes, length);
}

void CGame::on_login_response(const std::uint8_t* bytes) {
  NetSession(*this, *this).on_login_response(bytes);
}

void CGame::on_game_message(std::size_t length, const std::uint8_t* bytes) {
  NetSession(*this, *this).on_game_message(length, bytes);
}

void CGame::on_citizenship_answer(const std::uint8_t* bytes) {
  NetSession(*this, *this).on_citizenship_answer(bytes);
}

void CGame::clear_queued_command() { NetSession(*this, *this).clear_queued_command(); }

// Looks the screen up on each message instead of keeping a pointer, so a change of screen between
// two messages needs no update here. False means there is no screen or the screen did not take the
// message.
bool CGame::screen_on_game_message(std::uint32_t id, std::uint16_t type, const std::uint8_t* bytes,
                                   std::size_t length) {
  IGameScreen* screen = GameModeManager::instance().current_screen();
  return screen != nullptr && screen->on_game_message(id, type, bytes, length);
}

bool CGame::screen_on_login_response(std::uint16_t type, const std::uint8_t* bytes) {
  // Runs for every reply type and also without a screen. It comes before the lookup, so the screen
  // asked next is the one that is current after the reply was handled. The returned value speaks
  // for the screen alone.
  on_password_change_reply(type);
  IGameScreen* screen = GameModeManager::instance().current_screen();
  return screen != nullptr && screen->on_login_response(type, bytes);
}
