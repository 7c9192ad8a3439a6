/*
 * Turns a typed "/dev " line into the notify messages the client would get from a live server, and
 * builds the fixed news and contents replies. A line is split at its first space into a verb and
 * an argument; the verb picks the branch, which lays out one message and a short record of what
 * was sent. Nothing is kept between calls, so an answer depends on its input alone. The request
 * tests are meant to run before their answers are built.
 */
#include "tools/dev_world/dev_commands.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/net/news_contents.h"
#include "tools/dev_world/published_version.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint32_t kMsgNotify = 0x0FA314D0;
constexpr std::uint16_t kShutdownNotice = 2894;
constexpr std::uint16_t kResurrectOffer = 3049;
constexpr std::uint16_t kAreaMap = 2859;
// The world-state notices carry their value in the byte at 6.
constexpr std::uint16_t kWeatherNotice = 2893;
constexpr std::uint16_t kDayPhaseNotice = 2881;
// The sub-code ends at byte 6, so the single value byte there makes seven in all.
constexpr std::size_t kWorldStateSize = 7;
constexpr std::uint8_t kDayPhase = 1;
constexpr std::uint8_t kNightPhase = 2;
// 1-3 rain, 4-6 snow, 0 clear skies.
constexpr std::uint16_t kMostWeatherKind = 6;
constexpr std::uint8_t kDefaultRain = 2;
constexpr std::uint8_t kDefaultSnow = 5;
constexpr std::uint8_t kShutdownKind = 1;
constexpr std::uint16_t kShowMap = 1;
// Any type but the two that carry a new text leaves the client's file alone.
constexpr std::uint16_t kContentsUnchanged = 0;
constexpr char kShutdownText[] = "The development world restarts soon. Nothing is lost: it keeps nothing.";

// The newest entry is the published release, so the news, the patch notes
// and the front end name one version.
std::string news_json() {
  // Both version strings are spliced into the JSON unescaped, so neither may hold a quote or a
  // backslash. The header's kNewsReplyEntries has to follow the number of entries written here.
  return std::string(R"({"entries":[{"version":")") + kPublishedVersion +
         R"(","title":"Small windows","date":"2026-12-19",)"
         R"("summary":"The news, the shutdown notice, the resurrection prompt and the area map reach the development world.",)"
         R"("sections":[{"title":"Try them","lines":["Type /dev shutdown 150 in chat for a shutdown warning.",)"
         R"("Type /dev revive for a resurrection offer.","Type /dev map 1 for the area map.",)"
         R"("Type /dev trade in chat to trade with Bram.",)"
         R"("Ctrl+Q opens the trap window: fill the belt, hold Z and throw; type /dev alarm for an alarm trap ping."]}]},)"
         R"({"version":")" + kPreviousVersion + R"(","title":"Movement feel","date":"2026-12-18",)"
         R"("sections":[{"title":"Options","lines":["The options window opens the Movement Feel settings."]}]})"
         R"(]})";
}

// The size is that of the whole message, not of what follows the head, and must be at least 6 for
// the two writes. Bytes a caller leaves unset stay zero.
Bytes notify_head(std::uint16_t sub_code, std::size_t size) {
  Bytes out(size, 0);
  net::put_u32(out.data(), kMsgNotify);
  net::put_u16(out.data() + 4, sub_code);
  return out;
}

// A whole decimal number in 0..65535, nothing after it.
std::optional<std::uint16_t> number(std::string_view text) {
  // from_chars takes no leading space, plus sign or, for an unsigned value, minus sign, and fails
  // on empty text. "12x" stops at the x and is refused by the end test; "70000" parses but is over
  // 65535.
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

Bytes world_state_notice(std::uint16_t sub_code, std::uint8_t value) {
  Bytes out = notify_head(sub_code, kWorldStateSize);
  out[6] = value;
  return out;
}

}  // namespace

// No answer means the line was not one of these commands, or its argument did not fit, and the
// caller deals with it as another kind of line.
std::optional<DevCommandAnswer> answer_dev_command(std::string_view line) {
  if (line.substr(0, kDevPrefix.size()) != kDevPrefix) return std::nullopt;
  const std::string_view rest = line.substr(kDevPrefix.size());
  const std::size_t space = rest.find(' ');
  // With no space, find gives npos and substr then takes the whole rest as the verb.
  const std::string_view verb = rest.substr(0, space);
  const std::string_view argument = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
  DevCommandAnswer answer;
  if (verb == "revive" && argument.empty()) {
    answer.messages.push_back(notify_head(kResurrectOffer, 6));
    answer.record = "revive";
    return answer;
  }
  if ((verb == "night" || verb == "day") && space == std::string_view::npos) {
    answer.messages.push_back(world_state_notice(kDayPhaseNotice, verb == "night" ? kNightPhase : kDayPhase));
    answer.record = std::string(verb);
    return answer;
  }
  if (verb == "rain" || verb == "snow") {
    // Either word sends any kind it is given; alone it means its own steady one.
    std::uint16_t kind = verb == "rain" ? kDefaultRain : kDefaultSnow;
    // The default kind holds only without a space. "/dev rain 0" sends 0, while "/dev rain 7" is
    // over the limit and gets no answer.
    if (space != std::string_view::npos) {
      const std::optional<std::uint16_t> given = number(argument);
      if (!given || *given > kMostWeatherKind) return std::nullopt;
      kind = *given;
    }
    answer.messages.push_back(world_state_notice(kWeatherNotice, static_cast<std::uint8_t>(kind)));
    answer.record = std::string(verb) + " " + std::to_string(kind);
    return answer;
  }
  // The verbs below all need a number, so a line without one ends here whatever its verb.
  const std::optional<std::uint16_t> value = number(argument);
  if (!value) return std::nullopt;
  if (verb == "shutdown") {
    // Nine fixed bytes: the head, the kind at 6 and the seconds at 7 and 8. The text is appended
    // from byte 9, and sizeof counts its closing zero, so that goes out too.
    Bytes out = notify_head(kShutdownNotice, 9);
    out[6] = kShutdownKind;
    net::put_u16(out.data() + 7, *value);
    out.insert(out.end(), kShutdownText, kShutdownText + sizeof kShutdownText);
    answer.messages.push_back(std::move(out));
    answer.record = "shutdown " + std::to_string(*value);
    return answer;
  }
  if (verb == "map") {
    Bytes out = notify_head(kAreaMap, 10);
    net::put_u16(out.data() + 6, kShowMap);
    net::put_u16(out.data() + 8, *value);
    answer.messages.push_back(std::move(out));
    answer.record = "map " + std::to_string(*value);
    return answer;
  }
  return std::nullopt;
}

bool is_news_request(const Bytes& message) {
  // The size is compared first, so a message shorter than the id is never read.
  return message.size() == net::kNewsRequestSize && net::get_u32(message.data()) == kMsgNewsRequest;
}

bool is_contents_request(const Bytes& message) {
  return message.size() >= 4 && net::get_u32(message.data()) == net::kMsgContentsRequest;
}

ContentsAnswer answer_contents_request(const Bytes& message) {
  if (message.size() != net::kContentsRequestSize) {
    return {{}, "refused: " + std::to_string(message.size()) + " bytes"};
  }
  // The request carries the size of the client's own text at byte 6; it is used for the record
  // alone.
  const std::uint32_t local_size = net::get_u32(message.data() + 6);
  Bytes out(net::kMessageHeaderSize, 0);
  net::put_u32(out.data(), net::kMsgContentsText);
  net::put_u16(out.data() + 4, kContentsUnchanged);
  return {{std::move(out)}, "local text of " + std::to_string(local_size) + " bytes kept"};
}

Bytes news_reply_bytes() {
  Bytes out(6, 0);
  net::put_u32(out.data(), kMsgNewsReply);
  const std::string json = news_json();
  out.insert(out.end(), json.begin(), json.end());
  // The JSON is copied without a terminator, so the closing zero is added by hand.
  out.push_back(0);
  return out;
}

}  // namespace qm::dev_world
