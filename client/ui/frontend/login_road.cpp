// The game object's side of the login road: opening a request's connection
// and the fallback for the replies no screen took.
#include <chrono>
#include <cstring>
#include <memory>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/ui/front_end_screens.h"
#include "client/ui/frontend/login_reply.h"

namespace {

constexpr int kLoginQueueLimit = 300;
constexpr std::uint64_t kLoginMaxMessageSize = 60000;
constexpr std::uint8_t kModeConnecting = 1;
constexpr char kSelectionScreen[] = "Screen_SelectCharacter";

class GameReplyHost : public qm::client::frontend::ILoginReplyHost {
 public:
  explicit GameReplyHost(CGame& game) : game_(game) {}
  void change_game_mode(std::uint8_t mode) override { game_.change_game_mode(mode); }
  bool selection_screen_current() const override {
    const IGameScreen* screen = GameModeManager::instance().current_screen();
    return screen != nullptr && std::strcmp(screen->get_name(), kSelectionScreen) == 0;
  }
  void open_character_selection() override {
    GameModeManager::instance().set_screen<Screen_SelectCharacter>(kSelectionScreen);
  }
  std::uint32_t now_ms() const override {
    return static_cast<std::uint32_t>(qm::shared::get_time_ms());
  }
  std::int64_t now_epoch_seconds() const override {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void log_line(std::string_view line) override {
    qm::logger::write(0, qm::logger::warn, line);
  }

 private:
  CGame& game_;
};

}  // namespace

void CGame::start_login_request(const std::uint8_t* request, std::size_t length,
                                std::string_view default_pair) {
  using qm::shared::net::ASIOSocket;
  using qm::shared::net::NetIoContext;
  set_pending_login_message(request, length);
  if (m_io_context == nullptr) m_io_context = std::make_unique<NetIoContext>();
  m_login_socket.reset();
  m_login_socket = std::make_unique<ASIOSocket>(m_io_context->context(), kLoginQueueLimit);
  m_login_socket->connect(server_address.c_str(), login_port);
  m_login_socket->set_max_message_size(kLoginMaxMessageSize);
  set_result_code(default_pair);
  change_game_mode(kModeConnecting);
}

bool CGame::on_front_end_response(std::uint16_t type, const std::uint8_t* bytes) {
  GameReplyHost host(*this);
  return qm::client::frontend::handle_login_reply(*this, character_list, host, type, bytes,
                                                  m_last_login_msg_size);
}

void CGame::set_login_result_code(std::string_view code) { set_result_code(code); }
