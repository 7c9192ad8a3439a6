// Arbitrary bytes as a chat line and as the translator's answer to it: the
// first byte chooses whether names are masked and where the line ends, the
// rest is split into the line and the answer. Each part is copied to a
// buffer exactly as long, so any read past it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/translation/chat_languages.h"
#include "client/translation/term_masking.h"

namespace {

// Names the broken promise before stopping, so a crash report says which.
void check(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool protect_names = (data[0] & 1U) != 0;
  const std::size_t rest = size - 1;
  const std::size_t split = rest == 0 ? 0 : (static_cast<std::size_t>(data[0] >> 1) * rest) / 127;
  const std::size_t line_size = split > rest ? rest : split;
  const std::vector<char> line_bytes(data + 1, data + 1 + line_size);
  const std::vector<char> answer_bytes(data + 1 + line_size, data + size);
  const std::string_view line(line_bytes.data(), line_bytes.size());
  const std::string_view answer(answer_bytes.data(), answer_bytes.size());

  check(static_cast<int>(chat_translator::guess_language(line)) <= 8, "guess of the line is a language");
  check(static_cast<int>(chat_translator::guess_language(answer)) <= 8, "guess of the answer is a language");
  check(chat_translator::fold_text(line).size() <= line.size(), "folding never grows a line");

  const chat_translator::masked_text masked = chat_translator::mask_terms(line, protect_names);
  check(masked.placeholders.size() <= 26, "at most 26 placeholders");
  if (masked.placeholders.empty()) check(masked.masked == masked.plain, "nothing masked, both texts agree");

  for (const std::string_view translation : {answer, std::string_view(masked.masked)}) {
    std::string work(translation);
    if (!chat_translator::restore_placeholders(work, masked)) {
      check(work == translation, "failed restore keeps the text");
    }
    const std::string cleaned = chat_translator::clean_translation(work);
    check(cleaned.size() <= 400, "clean text fits the chat");
    for (const char c : cleaned) check(static_cast<unsigned char>(c) >= 0x20, "clean text has no control bytes");
    // The cut may end on a blank; the start never does.
    if (!cleaned.empty()) check(cleaned.front() != ' ', "clean text starts with no blank");
  }
  return 0;
}
