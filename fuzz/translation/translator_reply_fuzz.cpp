// Any bytes as the translator's output, read by the client's request client
// over a pipe (no process). The first byte picks the request (0: Translate,
// 1: ListModels, else a plain request with a progress-friendly wait); the
// rest is the output stream, closed after its last byte. Every request is
// id 1, as the first of a fresh process.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "client/base/static_reset.h"
#include "client/translation/chat_translator.h"
#include "client/translation/translator_client.h"
#include "client/translation/translator_process.h"
#include "client/translation/translator_runtime.h"
#include "fuzz/scratch_home.h"

namespace {

// What one pipe holds without a reader: the whole stream is in before the
// client reads, so no writer thread is needed.
constexpr std::size_t kMaxStream = 60000;

void close_fd(int fd) {
  if (fd >= 0) ::close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  [[maybe_unused]] static const std::string home = qm::fuzz::enter_scratch_home("/tmp/fuzz-translator-reply-XXXXXX");
  if (size == 0) return 0;
  qm::shared::reset_process_statics();
  chat_translator::worker_run_flag = true;

  int to_translator[2] = {-1, -1};
  int from_translator[2] = {-1, -1};
  if (::pipe2(to_translator, O_CLOEXEC) != 0) return 0;
  if (::pipe2(from_translator, O_CLOEXEC) != 0) {
    close_fd(to_translator[0]);
    close_fd(to_translator[1]);
    return 0;
  }
  const std::size_t stream = std::min(size - 1, kMaxStream);
  const ssize_t put = stream > 0 ? ::write(from_translator[1], data + 1, stream) : 0;
  close_fd(from_translator[1]);
  chat_translator::attach_pipes(to_translator[1], from_translator[0]);
  if (put == static_cast<ssize_t>(stream)) {
    nlohmann::json reply;
    try {
      switch (data[0] % 3) {
        case 0: {
          std::string text;
          chat_translator::translate({{"model", "enes"}}, "hola", text, reply);
          break;
        }
        case 1:
          chat_translator::list_models(reply);
          break;
        default:
          chat_translator::request("Translate", nlohmann::json::object(), 1, reply);
          break;
      }
    } catch (const nlohmann::json::exception&) {
      // A wrongly typed member of the answer leaves the request this way.
    }
  }
  chat_translator::stop_process();
  close_fd(to_translator[0]);
  chat_translator::pump_results({});
  return 0;
}
