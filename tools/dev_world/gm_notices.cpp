// What a player sees when a game master acts on them, sent on a "/dev" line
// to the sender alone: a mute, a ban, a server closing and a closed map.
#include "tools/dev_world/gm_service.h"

#include <charconv>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The number after `word` and one space, whole and within [least, most].
std::optional<std::int32_t> argument_of(std::string_view line, std::string_view word, std::int32_t least,
                                        std::int32_t most) {
  // The size test comes first: it requires at least one character after the space and keeps
  // line[word.size()] inside the text.
  if (line.size() <= word.size() + 1 || line.substr(0, word.size()) != word || line[word.size()] != ' ') {
    return std::nullopt;
  }
  const std::string_view digits = line.substr(word.size() + 1);
  std::int32_t value = 0;
  // A failed or overflowing parse sets `error`, and `end` catches leftovers: "30s" parses as 30
  // but stops at the "s", so it counts as no match. A leading plus sign or second space fails too.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{} || end != digits.data() + digits.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

Bytes moderation_bytes(std::uint8_t action, std::int32_t seconds, std::string_view gm_name, std::string_view reason,
                       std::string_view detail) {
  qm::test::MessageBuilder out(kMsgGmReply, kGmModeration);
  // The message gets its full length here because the texts below are written straight into the
  // buffer at fixed offsets.
  Bytes bytes = out.u8(kModerationActionAt, action).i32(kModerationSecondsAt, seconds).length(kModerationSize).bytes();
  net::write_text_field(bytes.data() + kModerationGmAt, kGmNameWidth, gm_name);
  net::write_text_field(bytes.data() + kModerationReasonAt, kReasonWidth, reason);
  net::write_text_field(bytes.data() + kModerationDetailAt, kDetailWidth, detail);
  return bytes;
}

Bytes map_closed_bytes(std::string_view map_key, bool sent_to_city, std::string_view reason) {
  qm::test::MessageBuilder out(kMsgGmReply, kGmMapClosed);
  Bytes bytes = out.u8(kMapClosedCityAt, sent_to_city ? 1 : 0).length(kMapClosedSize).bytes();
  net::write_text_field(bytes.data() + kMapClosedKeyAt, kMapKeyWidth, map_key);
  net::write_text_field(bytes.data() + kMapClosedReasonAt, kMapReasonWidth, reason);
  return bytes;
}

std::optional<GmLineAnswer> answer_gm_line(std::string_view line, GmDesk& desk, std::string_view map_key,
                                           std::uint64_t now_ms) {
  GmLineAnswer answer;
  if (const auto seconds = argument_of(line, kMuteLine, 1, kLongestDevMeasureS)) {
    answer.messages.push_back(moderation_bytes(kModerationMute, *seconds, kDevGmName, kDevMuteReason, kDevMuteDetail));
    answer.record = "mute " + std::to_string(*seconds);
    return answer;
  }
  // Zero seconds is accepted here, while a mute or a closing needs at least 1. A number out of
  // range matches no branch and ends as nullopt, like an unknown line.
  if (const auto seconds = argument_of(line, kBanLine, 0, kLongestDevMeasureS)) {
    answer.messages.push_back(moderation_bytes(kModerationBan, *seconds, kDevGmName, kDevBanReason, kDevBanDetail));
    answer.record = "ban " + std::to_string(*seconds);
    answer.end_link = true;
    return answer;
  }
  if (const auto seconds = argument_of(line, kClosingLine, 1, LoginControl::kLongestCountdownS)) {
    // A second line starts the countdown over.
    desk.personal_close = PersonalClose{true, now_ms, *seconds, -1};
    // The countdown is stepped at once with the same clock reading, so whatever that first step
    // yields goes out with this answer. The assignment replaces the whole answer, so the record
    // has to be set after it.
    answer = step_personal_close(desk.personal_close, now_ms);
    answer.record = "closing " + std::to_string(*seconds);
    return answer;
  }
  // This line takes no argument and must match exactly; trailing text makes it unknown.
  if (line == kMapCloseLine) {
    answer.messages.push_back(map_closed_bytes(map_key, false, kDevMapClosedReason));
    answer.record = "mapclose " + std::string(map_key);
    return answer;
  }
  return std::nullopt;
}

}  // namespace qm::dev_world
