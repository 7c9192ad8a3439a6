// The selection screen's reply handling and the pet choice file, without a
// screen: every reply as the login server may send it, also cut short.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "client/ui/frontend/pet_selection.h"
#include "client/ui/frontend/selection_reply.h"
#include "tests/support/login_server_messages.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fe = qm::client::frontend;
using qm::test::Bytes;
using qm::test::CharRecord;

class FakeHost : public fe::ISelectionReplyHost {
 public:
  void change_game_mode(std::uint8_t mode) override { modes.push_back(mode); }
  void open_game_screen() override { ++game_screens; }
  void set_entry_code(std::string_view code) override { entry_code = std::string(code); }
  void log_line(std::string_view line) override { logs.emplace_back(line); }
  std::vector<int> modes;
  int game_screens = 0;
  std::string entry_code = "unset";
  std::vector<std::string> logs;
};

struct Handled {
  FrontEndState state;
  fe::CharacterSlots slots;
  FakeHost host;
  int selected = 0;
  bool answer = false;
  void run(std::uint16_t type, const Bytes& reply, std::size_t length) {
    answer = fe::handle_selection_reply(state, slots, host, type, reply.data(), length, selected);
  }
  void run(const Bytes& reply) {
    run(static_cast<std::uint16_t>(reply[4] | reply[5] << 8), reply, reply.size());
  }
};

Bytes refused(std::uint8_t reason, std::size_t size, const std::string& headline,
              const std::string& body) {
  Bytes payload(size - 6, 0);
  payload[0] = reason;
  for (std::size_t i = 0; i < headline.size() && 1 + i < payload.size(); ++i) payload[1 + i] = headline[i];
  for (std::size_t i = 0; i < body.size() && 25 + i < payload.size(); ++i) payload[25 + i] = body[i];
  return qm::test::login_reply(0x0F21, payload);
}

Bytes accepted(const std::string& code) {
  Bytes payload(18 + std::max<std::size_t>(21, code.size() + 1), 0);
  for (std::size_t i = 0; i < code.size(); ++i) payload[18 + i] = static_cast<std::uint8_t>(code[i]);
  return qm::test::login_reply(0x0F22, payload);
}

TEST(SelectionReplies, EachTypeGivesItsPairAndMode) {
  struct Case {
    std::uint16_t type;
    const char* code;
    int mode;
  };
  const Case cases[] = {{0x0A00, "6B", 14},
                        {0x0A01, "6C", 14},
                        {0x0A05, "6M", 14},
                        {0x0F16, "11", 14},
                        {0x0F23, "3X", 14},
                        {0x0F1B, "Not existing character!", 6},
                        {0x0F20, "", 9}};
  for (const Case& c : cases) {
    Handled h;
    h.run(qm::test::login_reply(c.type));
    EXPECT_TRUE(h.answer) << std::hex << c.type;
    EXPECT_EQ(h.state.result_code(), c.code) << std::hex << c.type;
    EXPECT_EQ(h.host.modes, std::vector<int>{c.mode}) << std::hex << c.type;
  }
  Handled other;
  other.run(qm::test::login_reply(0x0F14));
  EXPECT_FALSE(other.answer);
  EXPECT_TRUE(other.host.modes.empty());
}

TEST(SelectionReplies, RefusalReasonsAndTheClosedServerNotice) {
  struct Case {
    std::uint8_t reason;
    std::size_t size;
    std::string headline;
    const char* code;
    int notice_kind;
  };
  const Case cases[] = {{3, 7, "", "33", 0},       {4, 7, "", "3D", 0},
                        {5, 7, "", "3G", 0},       {6, 7, "", "3Z", 0},
                        {7, 7, "", "3J", 0},       {8, 7, "", "3N", 0},
                        {9, 7, "", "", 0},         {8, 274, "Closed", "3N", 0},
                        {8, 275, "", "3N", 0},     {8, 275, "Maintenance", "3S", 4}};
  for (const Case& c : cases) {
    Handled h;
    h.state.set_result_code("old");
    h.run(refused(c.reason, c.size, c.headline, "Back at noon"));
    EXPECT_TRUE(h.answer);
    EXPECT_EQ(h.state.result_code(), c.code) << int(c.reason) << " " << c.size;
    EXPECT_EQ(h.state.server_closed_notice.kind, c.notice_kind) << int(c.reason) << " " << c.size;
    EXPECT_EQ(h.host.modes, std::vector<int>{14});
    if (c.notice_kind == 4) {
      EXPECT_EQ(h.state.server_closed_notice.gm_name, "");
      EXPECT_EQ(h.state.server_closed_notice.reason, c.headline);
      EXPECT_EQ(h.state.server_closed_notice.detail, "Back at noon");
    }
  }
}

TEST(SelectionReplies, AcceptanceStoresTheEntryCodeWithinTheReply) {
  Handled h;
  h.run(accepted("CODE-1234"));
  EXPECT_EQ(h.host.entry_code, "CODE-1234");
  EXPECT_EQ(h.host.game_screens, 1);

  // A code running to the reply's end is cut there, and 20 characters at most.
  Handled cut;
  const Bytes full = accepted("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  cut.run(0x0F22, full, 24 + 5);
  EXPECT_EQ(cut.host.entry_code, "ABCDE");
  Handled longest;
  longest.run(full);
  EXPECT_EQ(longest.host.entry_code, "ABCDEFGHIJKLMNOPQRST");
}

TEST(SelectionReplies, BodilessRepliesAreHandledAndChangeNothing) {
  for (std::uint16_t type : {0x0F1F, 0x0F21, 0x0F22}) {
    Handled h;
    h.state.set_result_code("keep");
    h.run(type, qm::test::login_reply(type), 6);
    EXPECT_TRUE(h.answer);
    EXPECT_EQ(h.state.result_code(), "keep");
    EXPECT_TRUE(h.host.modes.empty());
    EXPECT_EQ(h.host.game_screens, 0);
    EXPECT_EQ(h.host.entry_code, "unset");
  }
}

Bytes refresh(const std::vector<CharRecord>& records, int count = -1) {
  Bytes list = qm::test::character_list_reply(records, count);
  list[4] = 0x1F;
  return list;
}

TEST(SelectionReplies, RefreshRebuildsTheSlotsAndPullsTheSelectionIn) {
  Handled h;
  h.selected = 3;
  CharRecord a;
  a.name = "Ann";
  CharRecord b;
  b.name = "Bob";
  h.run(refresh({a, b}));
  EXPECT_EQ(h.state.character_count, 2);
  EXPECT_EQ(h.selected, 1);
  ASSERT_NE(h.slots[1], nullptr);
  EXPECT_EQ(h.slots[1]->name, "Bob");
  EXPECT_EQ(h.slots[2], nullptr);
  EXPECT_EQ(h.state.result_code(), "3A");

  // Only whole records within the received length are read.
  Handled cut;
  const Bytes list = refresh({a, b});
  cut.run(0x0F1F, list, list.size() - 1);
  EXPECT_EQ(cut.state.character_count, 1);
  EXPECT_EQ(cut.slots[1], nullptr);
  EXPECT_FALSE(cut.host.logs.empty());
}

std::unique_ptr<CCharInfo> with_pets(bool p0, bool p1, bool p2, int selected = -1) {
  auto info = std::make_unique<CCharInfo>();
  info->name = "Pet";
  info->gender = 1;
  info->pets[0][0] = p0 ? 1 : 0;
  info->pets[1][0] = p1 ? 1 : 0;
  info->pets[2][0] = p2 ? 1 : 0;
  info->selected_pet = selected;
  return info;
}

TEST(PetSelection, CyclesThroughTheExistingPets) {
  struct Case {
    bool p0, p1, p2;
    std::vector<int> steps;
  };
  const Case cases[] = {{true, true, true, {0, 1, 2, -1, 0}}, {false, true, false, {1, -1, 1}}};
  for (const Case& c : cases) {
    auto info = with_pets(c.p0, c.p1, c.p2);
    for (int expected : c.steps) {
      info->selected_pet = fe::next_pet(*info);
      EXPECT_EQ(info->selected_pet, expected);
    }
  }
}

TEST(PetSelection, FileRoundTripsAndBadFilesChangeNothing) {
  qm::test::TempDir dir;
  const std::string path = (dir.path() / "pet_sel_alice.dat").string();
  fe::CharacterSlots slots;
  slots[0] = with_pets(true, true, false, 1);
  slots[2] = with_pets(false, false, true, 2);
  fe::save_pet_selection_file(slots, path);
  std::ifstream in(path, std::ios::binary);
  const Bytes written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, (Bytes{1, 255, 2, 255}));

  fe::CharacterSlots loaded;
  loaded[0] = with_pets(true, true, false);
  loaded[2] = with_pets(false, false, true);
  fe::load_pet_selection_file(loaded, path);
  EXPECT_EQ(loaded[0]->selected_pet, 1);
  EXPECT_EQ(loaded[2]->selected_pet, 2);

  const std::vector<Bytes> bad = {{}, {1, 1, 1}, {7, 200, 9, 3}, {2, 0, 0, 0}};
  for (const Bytes& bytes : bad) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    fe::CharacterSlots fresh;
    fresh[0] = with_pets(true, true, false);
    fe::load_pet_selection_file(fresh, path);
    EXPECT_EQ(fresh[0]->selected_pet, -1) << bytes.size();
  }

  // A choice naming a missing pet is dropped before the file is read.
  fe::CharacterSlots stale;
  stale[0] = with_pets(true, false, false, 2);
  fe::load_pet_selection_file(stale, (dir.path() / "missing.dat").string());
  EXPECT_EQ(stale[0]->selected_pet, -1);
}

TEST(PetSelection, OnlyPlainAccountNamesNameAFile) {
  EXPECT_EQ(fe::pet_selection_file("alice7"), "pet_sel_alice7.dat");
  for (const char* name : {"", "../x", "a/b", "a b", "a.b"}) {
    EXPECT_EQ(fe::pet_selection_file(name), "") << name;
  }
}

}  // namespace
