// The kill-replay notice, any bytes: the input is the message, copied to a
// buffer of exactly its length so a read past it is caught. A whole notice
// gives fields within their widths and free of zero bytes; a short one is
// refused. The same bytes then drive the replay's exchange as a run of
// rendered frames, clock steps, notices, deaths, polls and resets, against a
// service that answers at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/media/jpeg_image.h"
#include "client/world/notify/dispatcher_payloads.h"
#include "client/world/player/player_record.h"
#include "tests/support/recording_backend.h"

namespace payloads = dispatcher_payloads;

namespace {

void check_field(const std::string& field, std::size_t width) {
  if (field.size() > width || field.find('\0') != std::string::npos) std::abort();
}

// Hands back the previous call's picture, as the real read-back does.
class DelayedCapture : public qm::test::RecordingRenderer {
 public:
  DelayedCapture() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  bool capture_frame_async(std::vector<std::uint8_t>* pixels, std::int32_t* width,
                           std::int32_t* height) override {
    const bool had_one = calls_++ > 0;
    if (!had_one) return false;
    *width = 4;
    *height = 4;
    pixels->assign(4 * 4 * 4, static_cast<std::uint8_t>(calls_));
    return true;
  }

 private:
  int calls_ = 0;
};

struct World {
  World() : game(0, qm::client::kIconResourceId) {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    ConfigManager::get().display.deathReplay = true;
    game.renderer = &renderer;
    game.player = &player;
    player.hp = 100;
    const std::uint8_t grey[4 * 4 * 4] = {};
    picture = std::make_shared<std::vector<std::uint8_t>>(qm::client::media::encode_jpeg(grey, 4, 4, 90));
    DeathReplayRecorder::ReplayService service;
    service.upload = [](const std::string&, const std::string&, const std::vector<qm::client::timed_jpeg>&,
                        std::uint32_t) { return true; };
    service.report_failure = [](const std::string&, const std::string&) {};
    service.delete_replay = [](const std::string&, const std::string&) {};
    service.fetch = [this](const std::string&, const std::string&, const std::atomic<bool>&,
                           std::vector<qm::client::timed_jpeg>& frames, std::uint32_t& death) {
      if (!fetch_ok.load()) return 1;
      frames = {{0, picture}, {500, picture}};
      death = 400;
      return 0;
    };
    DeathReplayRecorder::instance().set_replay_service(std::move(service));
  }
  std::int64_t now = 1000;
  CGame game;
  CPlayer player;
  DelayedCapture renderer;
  std::shared_ptr<std::vector<std::uint8_t>> picture;
  std::atomic<bool> fetch_ok{true};
};

std::string text_at(const std::uint8_t* data, std::size_t size, std::size_t& at, std::size_t most) {
  const std::size_t length = at < size ? std::min<std::size_t>(data[at++] % (most + 1), size - at) : 0;
  std::string out(reinterpret_cast<const char*>(data) + at, length);
  at += length;
  return out;
}

void drive(World& world, const std::uint8_t* data, std::size_t size) {
  DeathReplayRecorder& recorder = DeathReplayRecorder::instance();
  std::size_t at = 0;
  while (at < size) {
    const std::uint8_t op = data[at++];
    const std::uint8_t arg = at < size ? data[at++] : 0;
    switch (op % 7) {
      case 0:
        world.now += 33;
        recorder.capture_frame(world.game);
        break;
      case 1:
        world.now += static_cast<std::int64_t>(arg) * 100;
        break;
      case 2: {
        const std::string id = text_at(data, size, at, 33);
        const std::string token = text_at(data, size, at, 33);
        const std::string name = text_at(data, size, at, 16);
        recorder.on_replay_notice(static_cast<std::uint8_t>(arg % 6), id, token, name);
        break;
      }
      case 3:
        recorder.mark_death();
        world.player.hp = arg % 2 == 0 ? 0 : static_cast<int>(arg);
        break;
      case 4:
        recorder.poll_enemy_camera(world.game);
        break;
      case 5:
        world.fetch_ok.store(arg % 2 == 0);
        break;
      default:
        recorder.reset();
        break;
    }
  }
  recorder.reset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  const payloads::Reader message(bytes.empty() ? nullptr : bytes.data(), bytes.size());
  payloads::KillReplayNotice notice;
  const bool read = payloads::read_kill_replay_notice(message, notice);
  if (read != (size >= payloads::kKillReplayNoticeSize)) std::abort();
  if (!read) {
    if (notice.kind != 0 || !notice.id.empty() || !notice.token.empty() || !notice.name.empty()) std::abort();
  } else {
    if (notice.kind != bytes[6]) std::abort();
    check_field(notice.id, payloads::kKillReplayIdWidth);
    check_field(notice.token, payloads::kKillReplayIdWidth);
    check_field(notice.name, payloads::kKillReplayNameWidth);
  }
  // Never destroyed: the replay's workers may still call its service at exit.
  static World& world = *new World;
  drive(world, bytes.data(), bytes.size());
  return 0;
}
