// Arbitrary bytes as the host's standard input: the frame loop over them, and
// each body (and the whole input) through request validation and the reply
// forms.
#include <QJsonValue>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <variant>

#include "cli/nativemsgrequest.h"
#include "fuzz_translator_setup.h"

namespace {

void answer(const QByteArray& body) {
  const ParsedRequest parsed = parseRequest(body);
  if (const auto* bad = std::get_if<InvalidRequest>(&parsed)) {
    (void)errorReply(bad->id, bad->error);
  } else if (const auto* translate = std::get_if<TranslateRequest>(&parsed)) {
    (void)successReply(translate->id, QJsonValue(translate->text));
  } else if (const auto* download = std::get_if<DownloadRequest>(&parsed)) {
    (void)updateReply(download->id, QJsonObject{{QStringLiteral("id"), download->modelID}});
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gm_fuzz::set_up_translator();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<int>(size));
  answer(input);
  std::size_t at = 0;
  readFrames(
      [&](char* buffer, std::size_t wanted) {
        if (wanted > size - at) return false;
        std::memcpy(buffer, data + at, wanted);
        at += wanted;
        return true;
      },
      [](QByteArray body) { answer(body); });
  return 0;
}
