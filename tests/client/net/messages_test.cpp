// Byte layouts of the messages the session builds, and the text-field rules.
#include "client/net/messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "client/assets/clock.h"

namespace {

using namespace qm::shared::net;
using Bytes = std::vector<std::uint8_t>;

// Builds the expected form of a text field independently of write_text_field: at most width - 1
// characters, then zeros to the end. A width of 11 therefore keeps 10 characters and a closing
// zero.
Bytes text_field(const char* text, std::size_t width) {
  Bytes out(width, 0);
  for (std::size_t i = 0; text[i] != 0 && i + 1 < width; ++i) out[i] = std::uint8_t(text[i]);
  return out;
}

Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(Messages, LayoutsAreByteExact) {
  struct Case {
    const char* name;
    Bytes built;
    Bytes expected;
  };
  std::vector<Case> cases;

  Bytes keep_alive(kKeepAliveSize);
  // The tick value is stored low byte first, so 0x89ABCDEF appears in the expected bytes as EF CD
  // AB 89.
  make_keep_alive(keep_alive.data(), 0x89ABCDEF);
  cases.push_back({"keep-alive", keep_alive,
                   {0x03, 0x32, 0x20, 0x03, 0, 0, 0xEF, 0xCD, 0xAB, 0x89, 0x00, 0x02, 0x51, 0xC9,
                    0x01}});

  // The 0xEE fill makes a byte that the builder skips differ from the expected zero.
  Bytes entry(kGameEntrySize, 0xEE);
  make_game_entry(entry.data(), {"Aldric", "account", "secret", true, "TICKET-123"});
  cases.push_back({"game entry", entry,
                   concat({{0x05, 0x02, 0x04, 0x05, 0, 0}, text_field("Aldric", 11),
                           text_field("account", 11), text_field("secret", 11), {1},
                           text_field("TICKET-123", 20), {0}})});

  Bytes request(kObjectRequestSize);
  make_object_request(request.data(), 0x1234);
  cases.push_back({"object request", request, {0x00, 0x00, 0xF4, 0x0D, 0x34, 0x12}});

  Bytes command(kCommonCommandSize, 0xEE);
  // Negative and wide values pin the 16-bit encoding: -2 becomes FE FF and 300 (0x012C) becomes 2C
  // 01. The time follows 11 leading bytes and 12 zeros, so it starts at offset 23.
  EXPECT_EQ(make_common_command(command.data(), 0x0A52, -2, 300, 7, 0x01020304), command.data());
  cases.push_back({"common command", command,
                   concat({{0xDC, 0x14, 0xA3, 0x0F, 0x52, 0x0A, 0xFE, 0xFF, 0x2C, 0x01, 7},
                           Bytes(12, 0), {0x04, 0x03, 0x02, 0x01}})});

  Bytes position(kPositionCommandSize, 0xEE);
  make_position_command(position.data(), 10, -1, 3, "middleland");
  cases.push_back({"position command", position,
                   concat({{0xDC, 0x14, 0xA3, 0x0F, 0x52, 0x0A, 10, 0, 0xFF, 0xFF, 0, 3, 0, 0, 0},
                           Bytes(8, 0), text_field("middleland", 42), Bytes(4, 0)})});

  for (const Case& c : cases) {
    EXPECT_EQ(c.built, c.expected) << c.name;
  }
}

TEST(Messages, TextFieldsAreCutAndTerminated) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* kept;
  };
  const Case cases[] = {
      {"abcdefghij", 11, "abcdefghij"},          // 10 characters fit with their zero
      {"abcdefghijk", 11, "abcdefghij"},         // an 11th is cut
      {"ABCDEFGHIJKLMNOPQRST", 20, "ABCDEFGHIJKLMNOPQRS"},  // ticket of 20 sends 19
      {"", 11, ""},
  };
  for (const Case& c : cases) {
    Bytes field(c.width, 0xEE);
    write_text_field(field.data(), c.width, c.text);
    EXPECT_EQ(read_text_field(field.data(), c.width), c.kept);
    // Comparing the whole field also proves that the tail is zeroed, which reading back up to the
    // first zero would not show.
    EXPECT_EQ(field, text_field(c.kept, c.width));
  }
}

TEST(Messages, ReadingAFullFieldStopsAtItsWidth) {
  // None of the first 10 bytes is zero, so the width alone must end the read. The two Q bytes
  // would show up in the result if it ran past.
  const std::uint8_t field[12] = {'v', 'u', 'z', 'a', 'r', 'i', 'v', 'x', 'y', 'z', 'Q', 'Q'};
  EXPECT_EQ(read_text_field(field, 10), "vuzarivxyz");
}

TEST(Messages, CommonCommandStampsTheClocksLow32Bits) {
  // Bit 32 is set here, so truncation to 32 bits must leave 0x123.
  qm::shared::set_time_ms_source([]() -> std::int64_t { return 0x100000123LL; });
  Bytes command(kCommonCommandSize, 0xEE);
  make_common_command(command.data(), 1, 0, 0, 0);
  // The source is cleared before the checks so that the fixed time does not outlast this test.
  qm::shared::set_time_ms_source({});
  EXPECT_EQ(get_u32(command.data() + 23), 0x123u);
  EXPECT_EQ(Bytes(command.begin() + 11, command.begin() + 23), Bytes(12, 0));
}

}  // namespace
