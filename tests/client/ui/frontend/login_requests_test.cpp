/*
 * Checks the byte layout of the requests the login front end sends, one builder at a time. Each
 * test fills an Expected record of a fixed size with little-endian numbers and text at literal
 * offsets, then compares it whole with the builder's array, so a stray byte anywhere fails as
 * surely as a wrong field. The tables pair each input with the text expected in the record, mostly
 * to pin where long strings are cut.
 */
#include "client/ui/frontend/login_requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace fe = qm::client::frontend;
using Bytes = std::vector<std::uint8_t>;

// The expected record, written field by field independently of the builders.
struct Expected {
  // Starts with every byte zero, so whatever a test does not set is expected to be zero: NUL
  // terminators, unused tails and any field it leaves out.
  explicit Expected(std::size_t size) : bytes(size, 0) {}
  // Low byte first: 0x0FC94201 at 0 becomes 01 42 C9 0F. at() throws when a field runs past the
  // record, so a wrong offset fails the test instead of writing out of bounds.
  Expected& u32(std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = std::uint8_t(v >> (8 * i));
    return *this;
  }
  Expected& u16(std::size_t at, std::uint16_t v) {
    bytes.at(at) = std::uint8_t(v);
    bytes.at(at + 1) = std::uint8_t(v >> 8);
    return *this;
  }
  // Copies the characters without a terminator; the NUL is the zero already there. Empty text
  // changes nothing.
  Expected& text(std::size_t at, const std::string& t) {
    for (std::size_t i = 0; i < t.size(); ++i) bytes.at(at + i) = std::uint8_t(t[i]);
    return *this;
  }
  Expected& byte(std::size_t at, std::uint8_t v) {
    bytes.at(at) = v;
    return *this;
  }
  Bytes bytes;
};

// The size of a std::array is part of its type; as vectors, a wrong length shows up as a failed
// comparison rather than a compile error.
template <std::size_t N>
Bytes as_bytes(const std::array<std::uint8_t, N>& a) {
  return Bytes(a.begin(), a.end());
}

TEST(LoginRequestsTest, Login) {
  struct Case {
    std::string account, password, world, sent_account, sent_password, sent_world;
  };
  // Text fields start at 6, 17 and 28, so the first two have 11 bytes each: ten characters and a
  // NUL. The world runs from 28 to 57, 30 bytes, which cuts forty w's to 29.
  const Case cases[] = {
      {"alice", "secret1", "WS1", "alice", "secret1", "WS1"},
      {"elevenchars", "elevenpassw", "WS1", "elevenchar", "elevenpass", "WS1"},
      {"", "", "", "", "", ""},
      {"a", "b", std::string(40, 'w'), "a", "b", std::string(29, 'w')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.account);
    const Bytes expected = Expected(64)
                               .u32(0, 0x0FC94201)
                               .text(6, c.sent_account)
                               .text(17, c.sent_password)
                               .text(28, c.sent_world)
                               .u32(58, 0x00090000)
                               .bytes;
    EXPECT_EQ(as_bytes(fe::build_login_request(c.account, c.password, c.world)), expected);
  }
  const auto request = fe::build_login_request("elevenchars", "x", "WS1");
  EXPECT_EQ(request[16], 0);  // ten characters and the NUL
  // 0x00090000 goes out low byte first, which puts the 9 in byte 60.
  EXPECT_EQ((Bytes{request[58], request[59], request[60], request[61]}), (Bytes{0, 0, 9, 0}));
}

TEST(LoginRequestsTest, CreateAccount) {
  const std::string email49 = std::string(40, 'e') + "@mail.com";
  ASSERT_EQ(email49.size(), 49u);
  struct Case {
    std::string account, password, email, sent_email;
  };
  // The email starts at 28, and fifty characters end at byte 77, leaving byte 78, the last of the
  // 79, for the NUL. So 49 characters pass whole and sixty are cut to fifty.
  const Case cases[] = {
      {"bob", "pw123456", "bob@x.org", "bob@x.org"},
      {"bob", "pw123456", email49, email49},
      {"bob", "pw123456", std::string(60, 'm'), std::string(50, 'm')},
  };
  for (const Case& c : cases) {
    // Bytes 4 and 5, which carry a type or slot in the enter and delete requests, are expected to
    // be zero here.
    const Bytes expected = Expected(79)
                               .u32(0, 0x0FC94202)
                               .text(6, c.account)
                               .text(17, c.password)
                               .text(28, c.sent_email)
                               .bytes;
    EXPECT_EQ(as_bytes(fe::build_create_account_request(c.account, c.password, c.email)),
              expected);
  }
}

TEST(LoginRequestsTest, EnterAndForcedEnter) {
  struct Case {
    std::uint16_t type;
    std::string name, sent_name;
    std::int32_t level;
  };
  // Both types must give the same layout, and the cut to ten characters is tried under each. A
  // level of -1 is expected as four FF bytes, the bits the unsigned cast keeps.
  const Case cases[] = {
      {0x0F1C, "Hero", "Hero", 42},
      {0x0F1C, "Twelvechars1", "Twelvechar", 180},
      {0x0F1D, "Hero", "Hero", 1},
      {0x0F1D, "Twelvechars1", "Twelvechar", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fe::EnterFields fields;
    fields.character_name = c.name;
    fields.map_name = "middleland";
    fields.account = "alice";
    fields.password = "secret1";
    fields.level = c.level;
    fields.world = "WS1";
    // The world again has 30 bytes, 54 to 83, before the closing number. That number ends at byte
    // 87, so the last two bytes of the 90 are expected to be zero.
    const Bytes expected = Expected(90)
                               .u32(0, 0x0FC94205)
                               .u16(4, c.type)
                               .text(6, c.sent_name)
                               .text(17, "middleland")
                               .text(28, "alice")
                               .text(39, "secret1")
                               .u32(50, std::uint32_t(c.level))
                               .text(54, "WS1")
                               .u32(84, 0x00090000)
                               .bytes;
    EXPECT_EQ(as_bytes(fe::build_enter_request(c.type, fields)), expected);
  }
}

TEST(LoginRequestsTest, DeleteCarriesTheSlotInTheTypeField) {
  for (std::uint16_t slot : {1, 2, 4}) {
    const Bytes expected = Expected(69)
                               .u32(0, 0x0FC94207)
                               .u16(4, slot)
                               .text(6, "Hero")
                               .text(17, "alice")
                               .text(28, "secret1")
                               .text(39, "WS1")
                               .bytes;
    EXPECT_EQ(as_bytes(fe::build_delete_request(slot, "Hero", "alice", "secret1", "WS1")),
              expected);
  }
}

TEST(LoginRequestsTest, CreateCharacter) {
  // The values all differ, so two choices swapped by the builder would be noticed.
  const fe::NewCharacterChoices choices{2, 1, 7, 3, 4, 10, 11, 12, 13, 14, 15};
  struct Case {
    std::string name, sent_name;
  };
  const Case cases[] = {{"Newbie", "Newbie"}, {"Elevenchars", "Elevenchar"}};
  for (const Case& c : cases) {
    Expected e(81);
    e.u32(0, 0x0FC94204).text(6, c.sent_name).text(17, "alice").text(28, "secret1").text(39, "WS1");
    // The eleven choices fill bytes 69 to 79 in order, one byte each, so choices[2], a 7, lands at
    // 71. Byte 80 stays zero.
    for (std::size_t i = 0; i < choices.size(); ++i) e.byte(69 + i, choices[i]);
    EXPECT_EQ(as_bytes(fe::build_create_character_request(c.name, "alice", "secret1", "WS1",
                                                          choices)),
              e.bytes);
  }
}

TEST(LoginRequestsTest, ChangePassword) {
  struct Case {
    std::string current, next, confirm, sent_next;
  };
  // The new password and its confirmation are equal in each row, so one cut string serves for both
  // fields, at 28 and 39.
  const Case cases[] = {
      {"oldpass1", "newpass12", "newpass12", "newpass12"},
      {"oldpass1", "elevenchars", "elevenchars", "elevenchar"},
  };
  for (const Case& c : cases) {
    const Bytes expected = Expected(50)
                               .u32(0, 0x0FC94210)
                               .text(6, "alice")
                               .text(17, c.current)
                               .text(28, c.sent_next)
                               .text(39, c.sent_next)
                               .bytes;
    EXPECT_EQ(as_bytes(fe::build_change_password_request("alice", c.current, c.next, c.confirm)),
              expected);
  }
}

}  // namespace
