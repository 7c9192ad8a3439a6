// The gzip reader of the model downloads over members that zlib made, with
// hand-written headers, and over hand-made DEFLATE streams for the damage
// zlib never produces.
#include "client/translation/gunzip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/translation/crc32.h"
#include "client/translation/inflate.h"
#include "tests/support/gzip_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using qm::test::DeflateBitWriter;

// At 1 GiB this is far above the largest output here, 500000 bytes, so a call that passes it tests
// something other than the cap.
constexpr std::size_t kNoCap = std::size_t{1} << 30;

// Words with repeats near and far and some noise, so every block kind,
// short and long matches and all distance ranges occur.
Bytes sample_data(std::size_t size, std::uint32_t seed = 1) {
  // The divisor 12 below is the number of entries here, so adding or removing a word means
  // changing both.
  static const char* const kWords[] = {"translation ", "model ",  "vocabulary ", "shortlist ", "\n", "lexical ",
                                       "gemm ",        "int8 ",   "Dunmarch ",   "chat ",      "  ", "0123456789"};
  Bytes out;
  out.reserve(size);
  std::uint32_t state = seed;
  while (out.size() < size) {
    // Unsigned arithmetic wraps modulo 2^32, so a seed gives the same bytes on every run and
    // platform. The choice below uses the top byte because the low bits of such a generator repeat
    // after short periods.
    state = state * 1664525U + 1013904223U;
    const std::uint32_t pick = state >> 24;
    // About 200 steps in 256 append a word, the rest a single noise byte.
    if (pick < 200) {
      // The size check inside the copy may cut the last word short, which keeps the result at
      // exactly `size` bytes.
      const char* w = kWords[pick % 12];
      while (*w != 0 && out.size() < size) out.push_back(static_cast<std::uint8_t>(*w++));
    } else {
      out.push_back(static_cast<std::uint8_t>(state >> 8));
    }
  }
  return out;
}

Bytes bytes_of(const std::string& text) { return Bytes(text.begin(), text.end()); }

bool unpack(const Bytes& member, Bytes& out, std::size_t cap = kNoCap) {
  return chat_translator::gunzip(member.data(), member.size(), out, cap);
}

// Bits 1 and 2 of the first DEFLATE byte after a plain ten-byte header.
int first_block_type(const Bytes& member) { return (member[10] >> 1) & 3; }

// A member whose DEFLATE data is one hand-made stream, trailer for `plain`.
Bytes hand_member(DeflateBitWriter& writer, const Bytes& plain) {
  return qm::test::wrap_member(qm::test::gzip_header(0), writer.bytes(), plain);
}

// Fixed-code literal, end of block and a match of length 3..10, distance 1..4.
void fixed_literal(DeflateBitWriter& w, std::uint8_t value) {
  // The fixed code gives literals 0..143 eight bits from 0x30 and literals 144..255 nine bits from
  // 0x190. So 'a' (97) is written as 0x91 in eight bits, and 0xF0 (240) as 0x190 + 96 = 0x1F0 in
  // nine.
  if (value < 144) {
    w.code(0x30U + value, 8);
  } else {
    w.code(0x190U + (value - 144U), 9);
  }
}
// End of block is symbol 256, the first of the seven-bit codes, hence seven zero bits.
void fixed_end(DeflateBitWriter& w) { w.code(0, 7); }
void fixed_match(DeflateBitWriter& w, int length, int distance) {
  // Length 3 gives code 1 (symbol 257) and length 10 gives code 8 (symbol 264). These lengths and
  // distances 1..4 carry no extra bits; anything larger would need them and cannot be written with
  // this helper.
  w.code(static_cast<std::uint32_t>(length - 3 + 1), 7);  // symbols 257..264
  w.code(static_cast<std::uint32_t>(distance - 1), 5);    // distance symbols 0..3
}

// Gives "aaaa": at distance 1 the match copies bytes that it has itself just written.
void fixed_match_after_literal(DeflateBitWriter& w) {
  fixed_literal(w, 'a');
  fixed_match(w, 3, 1);
}

TEST(Gunzip, RejectsWhatIsNoDeflateMember) {
  const Bytes good = qm::test::gzip_member("hello hello hello");
  // Ten header bytes and eight trailer bytes make 18 the least a member can have, so 17 bytes are
  // too few whatever they hold.
  Bytes seventeen(good.begin(), good.begin() + 17);
  Bytes method7 = good;
  // Byte 2 is the compression method, where 8 means DEFLATE; byte 1, changed below, is the second
  // magic byte, 0x8B.
  method7[2] = 0x07;
  Bytes wrong_magic = good;
  wrong_magic[1] = 0x8C;
  const struct {
    const char* name;
    Bytes input;
  } cases[] = {{"17 bytes", seventeen}, {"method 7", method7}, {"magic", wrong_magic}, {"empty", {}}};
  for (const auto& c : cases) {
    // The vector starts with content, but after a refusal just the result is checked, not what is
    // left in it.
    Bytes out = {1, 2, 3};
    EXPECT_FALSE(unpack(c.input, out)) << c.name;
  }
  Bytes out;
  // A null input with a non-zero length has to be refused before a byte is read.
  EXPECT_FALSE(chat_translator::gunzip(nullptr, 100, out, kNoCap));
  // The unchanged member unpacks, so the refusals above come from the changes made to it.
  ASSERT_TRUE(unpack(good, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "hello hello hello");
}

TEST(Gunzip, SkipsEveryOptionalHeaderFieldAndIgnoresTheHeaderCrc) {
  const Bytes plain = sample_data(5000);
  const Bytes deflate = qm::test::raw_deflate(plain.data(), plain.size());
  // The length is stored low byte first and does not count itself: two identifier bytes, a
  // two-byte subfield length and two data bytes make 6.
  const Bytes extra = {6, 0, 'A', 'P', 2, 0, 0xAB, 0xCD};  // XLEN 6, one subfield
  // The terminator has to be appended by hand, since a std::string built from a literal drops it
  // and the field would then run on into the next one.
  const Bytes name = bytes_of(std::string("model.esen.bin") + '\0');
  const Bytes comment = bytes_of(std::string("from the list") + '\0');
  const struct {
    const char* name;
    std::uint8_t flags;
    bool right_header_crc;
  } cases[] = {
      {"none", 0, true},           {"FTEXT only", 1, true},       {"FHCRC", 2, true},       {"FEXTRA", 4, true},
      {"FNAME", 8, true},          {"FCOMMENT", 16, true},        {"all four", 30, true},   {"wrong header CRC", 30, false},
      {"reserved bits", 0xE0, true},
  };
  // The fields go in the order the format fixes: extra, name, comment, header CRC. All cases share
  // one DEFLATE stream, so nothing but the header can make them differ.
  for (const auto& c : cases) {
    Bytes header = qm::test::gzip_header(c.flags);
    if ((c.flags & 4) != 0) header.insert(header.end(), extra.begin(), extra.end());
    if ((c.flags & 8) != 0) header.insert(header.end(), name.begin(), name.end());
    if ((c.flags & 16) != 0) header.insert(header.end(), comment.begin(), comment.end());
    if ((c.flags & 2) != 0) {
      // The CRC covers every header byte before it, so it is computed after the other fields are
      // in place. The low 16 bits are what is stored, low byte first.
      std::uint32_t crc = qm::test::zlib_crc32(header.data(), header.size());
      // Flips all 16 stored bits, so neither byte can match by chance.
      if (!c.right_header_crc) crc ^= 0xFFFF;
      header.push_back(static_cast<std::uint8_t>(crc));
      header.push_back(static_cast<std::uint8_t>(crc >> 8));
    }
    Bytes out;
    ASSERT_TRUE(unpack(qm::test::wrap_member(header, deflate, plain), out)) << c.name;
    EXPECT_EQ(out, plain) << c.name;
  }
}

TEST(Gunzip, StoredFixedAndDynamicBlocksGiveTheSameBytes) {
  // A stored block holds at most 65535 bytes, so the stored case needs at least five blocks for
  // this much data.
  const Bytes plain = sample_data(300000);
  const struct {
    const char* name;
    qm::test::DeflateShape shape;
    int block_type;
  } cases[] = {
      {"stored", {Z_NO_COMPRESSION, Z_DEFAULT_STRATEGY}, 0},
      {"fixed", {6, Z_FIXED}, 1},
      {"dynamic", {6, Z_DEFAULT_STRATEGY}, 2},
      {"dynamic, fastest", {1, Z_DEFAULT_STRATEGY}, 2},
      {"dynamic, best", {9, Z_DEFAULT_STRATEGY}, 2},
      {"Huffman only", {6, Z_HUFFMAN_ONLY}, 2},
      {"runs only", {6, Z_RLE}, 2},
  };
  for (const auto& c : cases) {
    const Bytes member = qm::test::gzip_member(plain.data(), plain.size(), c.shape);
    // Makes sure zlib really chose the kind of block the case is named after; otherwise a case
    // could pass without testing its decoder path. It looks at the first block alone.
    ASSERT_EQ(first_block_type(member), c.block_type) << c.name;
    Bytes out;
    ASSERT_TRUE(unpack(member, out)) << c.name;
    EXPECT_EQ(out, plain) << c.name;
  }
}

TEST(Gunzip, DecodesLongRunsAndIncompressibleData) {
  // Stretches of 7918 equal bytes are far longer than the 258 bytes one match can cover, so each
  // takes a chain of matches.
  Bytes runs(200000, 'x');
  for (std::size_t i = 0; i < runs.size(); i += 7919) runs[i] = 'y';
  Bytes noise(100000);
  std::uint32_t state = 7;
  for (auto& b : noise) {
    state = state * 1103515245U + 12345U;
    // Takes bits 16 to 23, which are less regular than the low bits of this generator, so that the
    // data gives little to match.
    b = static_cast<std::uint8_t>(state >> 16);
  }
  for (const Bytes* plain : {&runs, &noise}) {
    for (const int level : {1, 6, 9}) {
      Bytes out;
      ASSERT_TRUE(unpack(qm::test::gzip_member(plain->data(), plain->size(), {level, Z_DEFAULT_STRATEGY}), out));
      EXPECT_EQ(out, *plain) << level;
    }
  }
}

TEST(Gunzip, RefusesATrailerOneBitOff) {
  const Bytes plain = sample_data(20000);
  const Bytes member = qm::test::gzip_member(plain.data(), plain.size());
  // The trailer is the CRC in four bytes and then the size in four, both low byte first. Bit 13 of
  // the CRC is therefore bit 5 of its second byte, and bit 20 of the size is bit 4 of its third.
  const std::size_t crc_at = member.size() - 8;
  const std::size_t size_at = member.size() - 4;
  const struct {
    const char* name;
    std::size_t byte;
    int bit;
  } cases[] = {{"CRC bit 0", crc_at, 0},      {"CRC bit 31", crc_at + 3, 7},  {"CRC bit 13", crc_at + 1, 5},
               {"size bit 0", size_at, 0},    {"size bit 31", size_at + 3, 7}, {"size bit 20", size_at + 2, 4}};
  for (const auto& c : cases) {
    // Each case damages a fresh copy, so exactly one bit is wrong at a time.
    Bytes damaged = member;
    damaged[c.byte] ^= static_cast<std::uint8_t>(1U << c.bit);
    Bytes out;
    EXPECT_FALSE(unpack(damaged, out)) << c.name;
  }
}

TEST(Gunzip, RefusesEveryTruncation) {
  // Kept small because the loop below decodes once for each byte of the member.
  const Bytes plain = sample_data(3000);
  for (const qm::test::DeflateShape shape : {qm::test::DeflateShape{0, Z_DEFAULT_STRATEGY},
                                             qm::test::DeflateShape{6, Z_FIXED}, qm::test::DeflateShape{}}) {
    const Bytes member = qm::test::gzip_member(plain.data(), plain.size(), shape);
    // Runs from the empty input to one byte short of the whole, so cuts fall in the header, the
    // block data and the trailer.
    for (std::size_t keep = 0; keep < member.size(); ++keep) {
      const Bytes cut(member.begin(), member.begin() + static_cast<std::ptrdiff_t>(keep));
      Bytes out;
      EXPECT_FALSE(unpack(cut, out)) << keep << " of " << member.size();
    }
  }
}

TEST(Gunzip, ReadsOnlyTheFirstOfTwoMembers) {
  const Bytes first = qm::test::gzip_member("the first member's data");
  const Bytes second = qm::test::gzip_member("and the second's, much longer, much longer");
  // The trailer has to be looked for where the DEFLATE data ends. Taking the last eight bytes of
  // the input would check the first member against the second one's CRC and size.
  Bytes both = first;
  both.insert(both.end(), second.begin(), second.end());
  Bytes out;
  ASSERT_TRUE(unpack(both, out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "the first member's data");
  // The last four bytes are then the second member's size: a hint far too
  // small for the first.
  const Bytes large = sample_data(500000);
  // The input now ends with a size of 23 while 500000 bytes come out, so the output must be able
  // to grow beyond what that hint suggests.
  both = qm::test::gzip_member(large.data(), large.size());
  both.insert(both.end(), first.begin(), first.end());
  ASSERT_TRUE(unpack(both, out));
  EXPECT_EQ(out, large);
}

TEST(Gunzip, ReusesAnOutputVectorThatHeldALargerMember) {
  const Bytes large = sample_data(400000, 5);
  const Bytes small = sample_data(900, 6);
  Bytes out;
  ASSERT_TRUE(unpack(qm::test::gzip_member(large.data(), large.size()), out));
  // The 400000 bytes of the earlier call must be gone: gunzip replaces the content of its output,
  // whereas inflate appends to it.
  ASSERT_TRUE(unpack(qm::test::gzip_member(small.data(), small.size()), out));
  EXPECT_EQ(out, small);
  ASSERT_TRUE(unpack(qm::test::gzip_member(large.data(), large.size(), {0, Z_DEFAULT_STRATEGY}), out));
  EXPECT_EQ(out, large);
}

TEST(Gunzip, HoldsToTheCapInEveryBlockKind) {
  // More than one stored block can hold, so in the stored case the cap of 69999 is crossed in a
  // later block than the first.
  const Bytes plain = sample_data(70000);
  const struct {
    const char* name;
    qm::test::DeflateShape shape;
  } cases[] = {{"stored", {Z_NO_COMPRESSION, Z_DEFAULT_STRATEGY}}, {"fixed", {6, Z_FIXED}}, {"dynamic", {}}};
  for (const auto& c : cases) {
    const Bytes member = qm::test::gzip_member(plain.data(), plain.size(), c.shape);
    Bytes out;
    // The cap is inclusive: an output of exactly that size is accepted, and one byte less of room
    // is refused.
    EXPECT_TRUE(unpack(member, out, plain.size())) << c.name;
    EXPECT_EQ(out, plain) << c.name;
    EXPECT_FALSE(unpack(member, out, plain.size() - 1)) << c.name;
    EXPECT_FALSE(unpack(member, out, 0)) << c.name;
  }
  // The last code a match or a literal: the cap is hit inside the copy or at
  // the literal's append.
  const struct {
    const char* name;
    void (*write)(DeflateBitWriter&);
    std::size_t size;
  } ends[] = {
      {"match last", [](DeflateBitWriter& w) { fixed_literal(w, 'a'); fixed_match(w, 10, 1); }, 11},
      {"literal last", [](DeflateBitWriter& w) { fixed_match_after_literal(w); fixed_literal(w, 'a'); }, 5},
  };
  for (const auto& e : ends) {
    DeflateBitWriter w;
    // One bit marks the block as final, and the two bits after it choose the fixed codes.
    w.bits(1, 1);
    w.bits(1, 2);
    e.write(w);
    fixed_end(w);
    const Bytes run(e.size, 'a');
    const Bytes member = hand_member(w, run);
    Bytes out;
    EXPECT_TRUE(unpack(member, out, e.size)) << e.name;
    EXPECT_EQ(out, run) << e.name;
    // With a cap of 10 the literal and nine bytes of the match fit but not the tenth; with a cap
    // of 4 it is the final literal that has no room.
    EXPECT_FALSE(unpack(member, out, e.size - 1)) << e.name;
  }
}

TEST(Gunzip, BelievesNoHugeSizeClaim) {
  const Bytes plain = sample_data(1000);
  Bytes member = qm::test::gzip_member(plain.data(), plain.size());
  for (std::size_t i = member.size() - 4; i < member.size(); ++i) member[i] = 0xFF;  // 4 GiB - 1
  Bytes out;
  // The cap of 8 GiB lies above the claimed size, so the cap cannot be what refuses it. The data
  // unpacks to 1000 bytes, which contradicts the trailer.
  EXPECT_FALSE(unpack(member, out, std::size_t{1} << 33));
  // DEFLATE can spend as little as two bits on a match of 258 bytes, so one input byte yields at
  // most 4 * 258 = 1032 bytes. Memory reserved on the strength of the claim has to stay within
  // that bound.
  EXPECT_LE(out.capacity(), 1032 * member.size());
}

TEST(Gunzip, UnpacksAnEmptyMember) {
  DeflateBitWriter w;
  w.bits(1, 1);
  w.bits(1, 2);
  fixed_end(w);
  // Starts non-empty, so the test also shows that a member without data clears the output.
  Bytes out = {9, 9};
  EXPECT_TRUE(unpack(hand_member(w, {}), out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(unpack(qm::test::gzip_member(""), out));
  EXPECT_TRUE(out.empty());
}

// Each case writes one final block after BFINAL; the expected bytes are the
// trailer's data whether or not the decoder accepts it.
struct HandCase {
  const char* name;
  // Must begin with the two block type bits; the test has already written BFINAL.
  void (*write)(DeflateBitWriter&);
  // Ends at the first zero byte, so the expected data cannot contain one.
  const char* plain;
  // For a refused case the trailer often fits what a lenient decoder would produce. With NLEN one
  // bit off it matches "abc", so the length check itself has to refuse the block.
  bool decodes;
};

void stored_block(DeflateBitWriter& w, std::uint16_t length, std::uint16_t complement, const char* data) {
  w.bits(0, 2);
  // The length of a stored block starts on a byte boundary, so the rest of the current byte is
  // filled up first.
  w.align();
  w.bits(length, 16);
  // Passed in separately so that a case can get it wrong. The right value has every bit of the
  // length inverted: 0xFFFC for 3.
  w.bits(complement, 16);
  // Writes what `data` holds, whatever `length` says. The case that declares 40 supplies three
  // bytes, and with the eight trailer bytes the input still ends too early.
  for (const char* p = data; *p != 0; ++p) w.byte(static_cast<std::uint8_t>(*p));
}

// A dynamic block for the literals 'a' (code 0), 'b' (10) and end of block
// (11), with no distance codes. Its code-length code gives the symbols 18, 1
// and 2 two bits each and 0 three bits, which leaves 111 unused.
enum class LengthCode { incomplete, complete, starts_with_repeat, uses_unassigned_code };

void dynamic_header(DeflateBitWriter& w, LengthCode kind) {
  w.bits(2, 2);
  w.bits(0, 5);   // HLIT 257
  w.bits(0, 5);   // HDIST 1
  // The field holds the count less 4, so 14 announces 18 lengths, as many as kOrder lists. Symbol
  // 15, last in the format's order, is left out and counts as zero.
  w.bits(14, 4);  // HCLEN 18: up to the length of symbol 1
  std::vector<std::uint8_t> cl(19, 0);
  cl[18] = 2;
  cl[1] = 2;
  cl[2] = 2;
  // With three bits for symbol 0, the codes are 00 for 1, 01 for 2, 10 for 18 and 110 for 0. With
  // two bits the four symbols fill the code space exactly.
  cl[0] = kind == LengthCode::complete ? 2 : 3;
  // Symbol 16 takes the free code 111, so the code itself is complete and the fault lies in how it
  // is used.
  if (kind == LengthCode::starts_with_repeat) cl[16] = 3;
  static const int kOrder[] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1};
  for (const int s : kOrder) w.bits(cl[static_cast<std::size_t>(s)], 3);
  const std::vector<std::uint32_t> codes = qm::test::canonical_codes(cl);
  auto put = [&](int s) { w.code(codes[static_cast<std::size_t>(s)], cl[static_cast<std::size_t>(s)]); };
  // Symbol 16 repeats the previous length, here three times, but no length has come before it.
  if (kind == LengthCode::starts_with_repeat) {
    put(16);
    w.bits(0, 2);
  }
  // In this kind 111 belongs to no symbol, so the decoder must stop here rather than read a
  // length.
  if (kind == LengthCode::uses_unassigned_code) w.code(7, 3);
  put(18);
  // Symbol 18 stands for 11 to 138 zeros and stores the count less 11 in seven bits.
  w.bits(97 - 11, 7);  // lengths 0..96: zero
  put(1);              // 'a'
  put(2);              // 'b'
  // Between 'b' (98) and end of block (256) lie 157 zeros, more than one repeat can hold. The
  // first covers 99..236 and the second 237..255. All told, 97 + 1 + 1 + 157 + 1 + 1 gives the 258
  // lengths announced.
  put(18);
  w.bits(138 - 11, 7);
  put(18);
  w.bits(19 - 11, 7);  // up to 255: zero
  put(2);              // end of block
  put(0);              // the one distance length: zero
}

void dynamic_data(DeflateBitWriter& w) {
  w.code(0, 1);  // a
  w.code(2, 2);  // b
  w.code(0, 1);  // a
  w.code(3, 2);  // end of block
}

const HandCase kHandCases[] = {
    {"literals and a match", [](DeflateBitWriter& w) { w.bits(1, 2); fixed_literal(w, 'a'); fixed_literal(w, 'b');
       // The match of length 5 at distance 2 overlaps its own output and turns "ab" into
       // "abababa". The literal 0xF0 then exercises the nine-bit codes.
       fixed_match(w, 5, 2); fixed_literal(w, 0xF0); fixed_end(w); }, "abababa\xF0", true},
    {"match reaching before the start", [](DeflateBitWriter& w) { w.bits(1, 2); fixed_literal(w, 'a');
       // One byte has been written, so distance 2 points before the start of the output.
       fixed_match(w, 3, 2); fixed_end(w); }, "aaaa", false},
    {"match with no output yet", [](DeflateBitWriter& w) { w.bits(1, 2); fixed_match(w, 3, 1); fixed_end(w); },
     "", false},
    {"fixed length symbol 286", [](DeflateBitWriter& w) { w.bits(1, 2); fixed_literal(w, 'a');
       // Fixed symbols 280..287 have eight-bit codes from 0xC0, so 0xC6 is 286. It has a code but
       // stands for no length.
       w.code(0xC6, 8); w.code(0, 5); fixed_end(w); }, "a", false},
    {"fixed distance symbol 30", [](DeflateBitWriter& w) { w.bits(1, 2); fixed_literal(w, 'a');
       // The two valid matches bring the output to seven bytes; then comes a length of 3 with
       // distance code 30, which exists in five bits but stands for no distance.
       fixed_match(w, 3, 1); fixed_match(w, 3, 1); w.code(1, 7); w.code(30, 5); fixed_end(w); }, "aaaaaaa", false},
    {"stored block", [](DeflateBitWriter& w) { stored_block(w, 3, 0xFFFC, "abc"); }, "abc", true},
    {"stored block, empty", [](DeflateBitWriter& w) { stored_block(w, 0, 0xFFFF, ""); }, "", true},
    {"stored NLEN one bit off", [](DeflateBitWriter& w) { stored_block(w, 3, 0xFFFD, "abc"); }, "abc", false},
    {"stored block past the data", [](DeflateBitWriter& w) { stored_block(w, 40, 0xFFD7, "abc"); }, "abc", false},
    {"block type 3", [](DeflateBitWriter& w) { w.bits(3, 2); fixed_literal(w, 'a'); fixed_end(w); }, "a", false},
    {"incomplete code-length code", [](DeflateBitWriter& w) { dynamic_header(w, LengthCode::incomplete);
       dynamic_data(w); }, "aba", true},
    {"complete code-length code", [](DeflateBitWriter& w) { dynamic_header(w, LengthCode::complete);
       dynamic_data(w); }, "aba", true},
    {"code lengths starting with 16", [](DeflateBitWriter& w) { dynamic_header(w, LengthCode::starts_with_repeat);
       dynamic_data(w); }, "aba", false},
    {"unassigned code-length code", [](DeflateBitWriter& w) { dynamic_header(w, LengthCode::uses_unassigned_code);
       dynamic_data(w); }, "aba", false},
    {"zero repeat past the lengths", [](DeflateBitWriter& w) { w.bits(2, 2); w.bits(0, 5); w.bits(0, 5);
       w.bits(0, 4);  // HCLEN 4: symbols 16, 17, 18 and 0
       w.bits(0, 3); w.bits(0, 3); w.bits(1, 3); w.bits(1, 3);  // 0: code 0, 18: code 1
       // Each pair gives 138 zeros, so the second runs to 276 where 258 lengths were announced.
       w.code(1, 1); w.bits(127, 7); w.code(1, 1); w.bits(127, 7); }, "", false},
    {"no code for end of block", [](DeflateBitWriter& w) { w.bits(2, 2); w.bits(0, 5); w.bits(0, 5); w.bits(0, 4);
       w.bits(0, 3); w.bits(0, 3); w.bits(1, 3); w.bits(1, 3);
       // Here 138 + 120 gives exactly 258 zeros, so the count is right but symbol 256 has no code
       // and the block could never end.
       w.code(1, 1); w.bits(127, 7); w.code(1, 1); w.bits(120 - 11, 7); fixed_end(w); }, "", false},
};

TEST(Gunzip, DecodesOrRefusesHandMadeStreams) {
  for (const HandCase& c : kHandCases) {
    DeflateBitWriter w;
    w.bits(1, 1);
    c.write(w);
    const Bytes plain = bytes_of(c.plain);
    Bytes out;
    // The output is compared for accepted streams alone; what a refused one leaves behind is not
    // checked.
    EXPECT_EQ(unpack(hand_member(w, plain), out), c.decodes) << c.name;
    if (c.decodes) {
      EXPECT_EQ(out, plain) << c.name;
    }
  }
}

TEST(Gunzip, DecodesBlocksUpToTheFinalOne) {
  DeflateBitWriter w;
  // BFINAL is 0 for the first two blocks, so the decoder has to go on to the next one.
  w.bits(0, 1);
  stored_block(w, 2, 0xFFFD, "ab");
  w.bits(0, 1);
  w.bits(1, 2);
  fixed_literal(w, 'c');
  fixed_end(w);
  // The fixed block took 3 + 8 + 7 = 18 bits, so this one starts at bit 2 of a byte. Unlike the
  // start of a stored block's length, a new block is not aligned, and the bits already loaded must
  // carry over.
  w.bits(1, 1);
  dynamic_header(w, LengthCode::incomplete);
  dynamic_data(w);
  Bytes out;
  ASSERT_TRUE(unpack(hand_member(w, bytes_of("abcaba")), out));
  EXPECT_EQ(std::string(out.begin(), out.end()), "abcaba");
}

TEST(Inflate, AppendsToWhatTheOutputHolds) {
  const Bytes plain = sample_data(4000);
  const Bytes deflate = qm::test::raw_deflate(plain.data(), plain.size());
  chat_translator::bit_reader reader;
  reader.input = deflate.data();
  reader.length = deflate.size();
  // Stands for output of earlier work, which has to survive in front of the new data.
  Bytes out = {'>'};
  ASSERT_TRUE(chat_translator::inflate(reader, out, kNoCap));
  ASSERT_EQ(out.size(), plain.size() + 1);
  EXPECT_EQ(Bytes(out.begin() + 1, out.end()), plain);
  // The cap counts what was there before.
  chat_translator::bit_reader again;
  again.input = deflate.data();
  again.length = deflate.size();
  Bytes capped = {'>'};
  // With the '>' the output would come to 4001 bytes against a cap of 4000. A fresh reader is used
  // because the first has already consumed its input.
  EXPECT_FALSE(chat_translator::inflate(again, capped, plain.size()));
}

TEST(Inflate, RefusesAStreamCutShortOfItsFinalBlock) {
  const Bytes plain = sample_data(4000);
  const Bytes deflate = qm::test::raw_deflate(plain.data(), plain.size());
  chat_translator::bit_reader reader;
  reader.input = deflate.data();
  // Raw DEFLATE has no trailer, so the refusal has to come from inflate itself and not from a CRC
  // or size check.
  reader.length = deflate.size() / 2;
  Bytes out;
  EXPECT_FALSE(chat_translator::inflate(reader, out, kNoCap));
}

TEST(BitReader, LoadsNineZeroBytesPastTheEndBeforeOverrun) {
  const std::uint8_t input[] = {0xA5, 0x0F};
  chat_translator::bit_reader r;
  r.input = input;
  r.length = sizeof input;
  EXPECT_EQ(r.read(4), 0x5U);
  // Bits come lowest first: the high half of 0xA5 (0xA) becomes the low half of the result and the
  // low half of 0x0F (0xF) the high half, giving 0xFA.
  EXPECT_EQ(r.read(8), 0xFAU);
  EXPECT_EQ(r.read(4), 0x0U);
  EXPECT_FALSE(r.overrun);
  // The first fill took the two bytes and six zeros; the next takes the three
  // zeros of the slack and then overruns.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.read(8), 0U);
  EXPECT_FALSE(r.overrun);
  // This read takes the seventh zero byte and still returns zero, yet the flag goes up because the
  // refill reads ahead. A caller therefore has to look at `overrun`, since the value alone does
  // not show that the input has ended.
  EXPECT_EQ(r.read(8), 0U);
  EXPECT_TRUE(r.overrun);
}

TEST(HuffmanTable, BuildsSingleLevelTables) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> lengths;
    bool builds;
    std::uint32_t bits;
    // The index is the next `bits` bits of input; an entry is the code length plus 16 times the
    // symbol, and 0 means no code. In the complete case index 1 is a one followed by a zero, so it
    // finds b: 2 + 16 * 1. A code shorter than `bits` fills several slots, as a does at 0 and 2.
    std::vector<std::uint32_t> entries;
  } cases[] = {
      // a: 0, b: 10, c: 11, read least significant bit first.
      {"complete", {1, 2, 2}, true, 2, {1 + 16 * 0, 2 + 16 * 1, 1 + 16 * 0, 2 + 16 * 2}},
      {"incomplete", {0, 2, 0, 1}, true, 2, {1 + 16 * 3, 2 + 16 * 1, 1 + 16 * 3, 0}},
      {"no code at all", {0, 0, 0}, true, 1, {0, 0}},
      {"one code of one bit", {0, 1}, true, 1, {1 + 16 * 1, 0}},
      {"over-subscribed", {1, 1, 1}, false, 0, {}},
      {"over-subscribed deep down", {1, 2, 3, 3, 15}, false, 0, {}},
      {"length 16", {16}, false, 0, {}},
  };
  for (const auto& c : cases) {
    chat_translator::huffman_table table;
    ASSERT_EQ(chat_translator::build_huffman_table(c.lengths.data(), c.lengths.size(), table), c.builds) << c.name;
    // After a refused build the table's content is not looked at.
    if (!c.builds) continue;
    EXPECT_EQ(table.bits, c.bits) << c.name;
    EXPECT_EQ(table.entries, c.entries) << c.name;
  }
}

TEST(HuffmanTable, FixedTablesAreBuiltOnce) {
  const chat_translator::fixed_huffman_tables& tables = chat_translator::fixed_tables();
  // The same address both times shows that the tables are shared and not built anew for each call.
  EXPECT_EQ(&tables, &chat_translator::fixed_tables());
  EXPECT_EQ(tables.literal_length.bits, 9U);
  // One entry for each value of the next bits: 2^9 = 512 for literals and lengths, 2^5 = 32 for
  // distances.
  EXPECT_EQ(tables.literal_length.entries.size(), 512U);
  EXPECT_EQ(tables.distance.bits, 5U);
  EXPECT_EQ(tables.distance.entries.size(), 32U);
  EXPECT_EQ(tables.literal_length.entries[0], 7U + 16U * 256U);  // end of block: seven zero bits
  EXPECT_EQ(tables.distance.entries[31], 0U);                    // 11111: symbol 31 is no distance
}

TEST(Crc32, MatchesZlibInOneGoAndInChunks) {
  const Bytes data = sample_data(1000, 3);
  // Starts at zero to cover empty input, and goes through every length up to 40 so that leftover
  // bytes of any small word size occur.
  for (std::size_t size = 0; size <= 40; ++size) {
    EXPECT_EQ(chat_translator::crc32(data.data(), size), qm::test::zlib_crc32(data.data(), size)) << size;
  }
  const std::uint32_t whole = chat_translator::crc32(data.data(), data.size());
  EXPECT_EQ(whole, qm::test::zlib_crc32(data.data(), data.size()));
  const std::uint32_t first = chat_translator::crc32(data.data(), 333);
  // Passing the CRC of the first part as the third argument continues it. The split at 333 is odd,
  // so the second part does not start at a multiple of a word size.
  EXPECT_EQ(chat_translator::crc32(data.data() + 333, data.size() - 333, first), whole);
  // The digits 1 to 9 are the customary check input for CRC-32, which ties the result to a known
  // constant and not just to zlib.
  const std::uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(chat_translator::crc32(check, sizeof check), 0xCBF43926U);
}

}  // namespace
