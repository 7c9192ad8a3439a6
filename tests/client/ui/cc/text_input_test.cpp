// Text boxes: the byte limit, the filter, token-aware Backspace, caret and
// selection moves, clipboard keys, masking, key repeat and hostile pastes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/ui/cc/panel.h"
#include "client/ui/cc/textbox.h"

namespace {

// A well-formed UTF-8 string: every lead byte has all its continuation bytes.
bool whole_characters(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

struct Box {
  cc::panel root;
  cc::textbox* box = nullptr;
  std::vector<std::string> written;
  std::string clipboard;

  explicit Box(int max_length, const std::string& text = "") {
    box = static_cast<cc::textbox*>(root.append_child(
        std::make_unique<cc::textbox>(1, cc::rectangle{0, 0, 100, 20}, max_length)));
    box->text() = text;
    root.set_clipboard([this] { return clipboard; },
                       [this](const std::string& s) { written.push_back(s); });
    root.set_focus_order({1});
    root.set_focus(1);
  }
  void frame(const cc::input_snapshot& s, std::uint32_t ms) { root.update(s, ms); }
};

TEST(TextInput, InsertCharHonoursByteLimitFilterAndSelection) {
  const struct {
    const char* name;
    int limit;
    const char* start;
    const char* allowed;
    bool select_all;
    std::uint32_t typed;
    const char* result;
  } cases[] = {
      {"one more ASCII byte fits", 11, "0123456789", "", false, 'x', "0123456789x"},
      {"a two-byte character does not", 11, "0123456789", "", false, 0xE9, "0123456789"},
      {"refused character still removes the selection", 3, "abc", "", true, 0x1F600, ""},
      {"filtered character still keeps the selection", 3, "abc", "xyz", true, 'a', "abc"},
      {"filter refuses high code points", 0, "", "\xC3\xA9", false, 0xE9, ""},
      {"control characters refused", 0, "", "", false, 9, ""},
      {"DEL refused", 0, "", "", false, 127, ""},
      {"beyond Unicode refused", 0, "", "", false, 0x110000, ""},
      {"surrogate refused", 0, "", "", false, 0xD800, ""},
      {"four-byte character unlimited", 0, "", "", false, 0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    cc::textbox box(1, cc::rectangle{0, 0, 10, 10}, c.limit);
    box.text() = c.start;
    box.set_allowed_chars(c.allowed);
    box.on_focus();
    if (c.select_all) box.select_all();
    box.insert_char(c.typed);
    EXPECT_EQ(box.text(), c.result) << c.name;
    EXPECT_LE(box.caret(), static_cast<int>(box.text().size())) << c.name;
  }
}

TEST(TextInput, BackspaceRemovesTokensWhole) {
  const struct {
    const char* start;
    const char* result;
  } cases[] = {
      {"ab[item]", "ab"},         {"a]b]", "a]b"},     {"x:smile:", "x"},    {"::", ":"},
      {"a:b c:", "a:b c"},        {"caf\xC3\xA9", "caf"}, {"[", ""},      {"", ""},
      {"x:sm_1:", "x"},           {"[a]b]", "[a]b"},
  };
  for (const auto& c : cases) {
    cc::textbox box(1, cc::rectangle{}, 0);
    box.text() = c.start;
    box.on_focus();
    box.backspace();
    EXPECT_EQ(box.text(), c.result) << c.start;
    EXPECT_EQ(box.caret(), static_cast<int>(box.text().size())) << c.start;
  }
}

TEST(TextInput, ShiftLeftSelectsAndLeftCollapses) {
  Box b(0, "abc");
  cc::input_snapshot s;
  s.shift = s.left = true;
  b.frame(s, 0);
  b.frame({}, 10);
  b.frame(s, 20);
  EXPECT_EQ(b.box->selected_text(), "bc");
  b.frame({}, 30);
  cc::input_snapshot left;
  left.left = true;
  b.frame(left, 40);
  EXPECT_EQ(b.box->caret(), 1);
  EXPECT_FALSE(b.box->has_selection());
}

TEST(TextInput, ClipboardKeys) {
  Box b(0, "hello");
  cc::input_snapshot x;
  x.ctrl = x.key_x = true;
  b.frame(x, 0);
  EXPECT_TRUE(b.written.empty()) << "Ctrl+X with nothing selected writes nothing";
  EXPECT_EQ(b.box->text(), "hello");
  cc::input_snapshot a;
  a.ctrl = a.key_a = true;
  b.frame(a, 10);
  cc::input_snapshot c;
  c.ctrl = c.key_c = true;
  b.frame(c, 20);
  b.frame(x, 30);
  EXPECT_EQ(b.written, (std::vector<std::string>{"hello", "hello"}));
  EXPECT_EQ(b.box->text(), "");
  b.clipboard = "abc";
  cc::input_snapshot v;
  v.ctrl = v.key_v = true;
  b.frame(v, 40);
  b.frame({}, 50);
  b.frame(v, 60);
  EXPECT_EQ(b.box->text(), "abcabc");
}

TEST(TextInput, MaskingCountsBytes) {
  cc::textbox box(1, cc::rectangle{}, 0);
  box.text() = "\xC3\xA9\xC3\xB1";
  box.set_password(true);
  EXPECT_EQ(box.display_text(), "****");
  box.set_password(false);
  EXPECT_EQ(box.display_text(), box.text());
}

TEST(TextInput, BackspaceRepeatsAndDeleteTakesOver) {
  Box b(0, "abcdefghij");
  cc::input_snapshot bs;
  bs.backspace = true;
  const struct {
    std::uint32_t ms;
    std::size_t length;
  } frames[] = {{0, 9}, {399, 9}, {400, 8}, {479, 8}, {480, 7}, {560, 6}};
  for (const auto& f : frames) {
    b.frame(bs, f.ms);
    EXPECT_EQ(b.box->text().size(), f.length) << f.ms;
  }
  cc::input_snapshot both = bs;
  both.del = true;
  b.frame(both, 600);  // Delete at the end changes nothing but ends the repeat
  b.frame(both, 640);
  b.frame(both, 700);
  EXPECT_EQ(b.box->text().size(), 6u);
}

TEST(TextInput, CaretBlinksFromTheLastEdit) {
  Box b(0);
  cc::input_snapshot s;
  s.push_typed('a');
  b.frame(s, 1000);
  EXPECT_TRUE(b.box->caret_visible(1000));
  EXPECT_TRUE(b.box->caret_visible(1499));
  EXPECT_FALSE(b.box->caret_visible(1500));
  EXPECT_TRUE(b.box->caret_visible(2000));
}

TEST(TextInput, ValidatorRunsEveryFrame) {
  Box b(0);
  b.box->set_validator([](const std::string& s) { return s.size() >= 2; });
  b.frame({}, 0);
  EXPECT_FALSE(b.box->is_valid());
  b.box->text() = "ok";
  b.frame({}, 1);
  EXPECT_TRUE(b.box->is_valid());
}

// Pasted text is cut at a character boundary, so the box never holds a
// partial character, whatever the clipboard holds.
TEST(TextInput, PasteNeverPassesTheLimitNorSplitsACharacter) {
  const struct {
    const char* name;
    int limit;
    const char* start;
    std::string paste;
    std::string result;
  } cases[] = {
      {"fits whole", 10, "", "abc", "abc"},
      {"cut between characters", 4, "ab", "cdef", "abcd"},
      {"two-byte character at the cut is left out", 3, "ab", "\xC3\xA9", "ab"},
      {"three-byte character at the cut is left out", 5, "ab", "x\xE2\x82\xAC", "abx"},
      {"four-byte character fits exactly", 6, "ab", "\xF0\x9F\x98\x80z", "ab\xF0\x9F\x98\x80"},
      {"full box takes nothing", 2, "ab", "c", "ab"},
      {"empty clipboard", 5, "ab", "", "ab"},
      {"a clipboard ending inside a character", 0, "a", "b\xE2\x82", "ab"},
      {"embedded NULs kept as bytes", 5, "", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    cc::textbox box(1, cc::rectangle{}, c.limit);
    box.text() = c.start;
    box.on_focus();
    box.insert_text(c.paste);
    EXPECT_EQ(box.text(), c.result) << c.name;
  }
}

TEST(TextInput, HostileClipboardsAndTypingStayInBounds) {
  std::string invalid = "\x80\x80\xC3\xFF\xFE\xE2\x82";
  std::string huge(1 << 20, 'q');
  std::string huge_multibyte;
  while (huge_multibyte.size() < (1u << 20)) huge_multibyte += "\xE2\x82\xAC";
  const std::string clipboards[] = {"", invalid, std::string(5, '\0'), huge, huge_multibyte,
                                    "\xF0\x9F\x98"};
  for (int limit : {0, 1, 3, 11, 64}) {
    for (const auto& clip : clipboards) {
      Box b(limit, "a");
      b.clipboard = clip;
      cc::input_snapshot v;
      v.ctrl = v.key_v = true;
      for (std::uint32_t c : {0x41u, 0xE9u, 0x20ACu, 0x1F600u, 0xFFFFFFFFu, 0u, 0xDFFFu}) v.push_typed(c);
      b.frame(v, 0);
      b.frame({}, 1);
      b.frame(v, 2);
      const std::string& t = b.box->text();
      if (limit > 0) {
        EXPECT_LE(t.size(), static_cast<std::size_t>(limit)) << limit;
      }
      EXPECT_LE(b.box->caret(), static_cast<int>(t.size()));
      if (clip != invalid && clip.find('\0') == std::string::npos && limit > 0) {
        EXPECT_TRUE(whole_characters(t)) << "limit " << limit << " clip size " << clip.size();
      }
      // Editing after a hostile paste stays inside the text.
      for (int i = 0; i < 8; ++i) b.box->backspace();
      b.box->delete_forward();
      EXPECT_LE(b.box->caret(), static_cast<int>(b.box->text().size()));
    }
  }
}

TEST(TextInput, ReplacedTextKeepsCaretInside) {
  Box b(0, "a long text");
  b.box->text() = "ab";
  EXPECT_EQ(b.box->caret(), 2);
  cc::input_snapshot s;
  s.push_typed('c');
  b.frame(s, 0);
  EXPECT_EQ(b.box->text(), "abc");
}

TEST(InputSnapshot, KeepsSixteenTypedCharacters) {
  cc::input_snapshot s;
  for (std::uint32_t c = 0; c < 20; ++c) s.push_typed('a' + c);
  EXPECT_EQ(s.typed_count, 16);
  EXPECT_EQ(s.typed[15], 'a' + 15u);
}

}  // namespace
