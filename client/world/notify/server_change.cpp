// The server moves the session to another game server: both connections go,
// a fresh login connection to the new port asks for the game again with the
// character's entry request, and the client shows that it is connecting.
#include <cstdint>
#include <memory>

#include "client/core/game.h"
#include "client/net/asio_socket.h"
#include "client/ui/frontend/login_requests.h"
#include "client/world/notify/world_notices.h"

namespace fe = qm::client::frontend;

namespace {

constexpr std::size_t kMapKeyOffset = 6;
constexpr std::size_t kMapKeyWidth = 11;
constexpr std::size_t kPortOffset = 32;
constexpr std::uint16_t kServerChangeRequest = 3871;
constexpr int kSendQueueLimit = 300;
constexpr std::uint64_t kLargestMessage = 60000;
constexpr std::uint8_t kModeConnecting = 1;
constexpr char kConnectingCode[] = "55";

}  // namespace

void notice_server_change(CGame& game, const NotifyReader& message) {
  using qm::shared::net::ASIOSocket;
  using qm::shared::net::NetIoContext;
  // Set here and cleared by the next map entry: a repeat before then is ignored.
  if (game.m_map_transfer_flag != 0) return;
  // A port no socket can reach would only drop the session that still works.
  const std::int32_t port = message.i32(kPortOffset);
  if (port <= 0 || port > 0xFFFF) return;
  game.m_map_transfer_flag = 1;

  game.map_key = message.text(kMapKeyOffset, kMapKeyWidth);
  game.m_game_socket.reset();
  game.m_login_socket.reset();
  if (game.m_io_context == nullptr) game.m_io_context = std::make_unique<NetIoContext>();
  game.m_login_socket = std::make_unique<ASIOSocket>(game.m_io_context->context(), kSendQueueLimit);
  game.m_login_socket->connect(game.server_address.c_str(), port);
  game.m_login_socket->set_max_message_size(kLargestMessage);

  game.login_request_word = kServerChangeRequest;
  fe::EnterFields fields;
  fields.character_name = game.m_character_name;
  fields.map_name = game.map_key;
  fields.account = game.m_account_name;
  fields.password = game.m_password;
  fields.level = game.character_level;
  fields.world = game.world_name;
  fe::EnterRequest request = fe::build_enter_request(kServerChangeRequest, fields);
  game.set_pending_login_message(request.data(), request.size());
  request.fill(0);

  game.change_game_mode(kModeConnecting);
  game.set_result_code(kConnectingCode);
}
