// Arbitrary bytes as the downloaded model list, read as the installer reads
// it: the kept part must give every pair the entry the whole list gives, with
// the same file names, checks and configuration, and stay within its shape.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "client/translation/chat_languages.h"
#include "client/translation/model_files.h"
#include "client/translation/translator_client.h"

namespace {

// Aborts on a broken promise, so code after a check may rely on it: check_same_entry dereferences
// its pointers right after comparing them with null.
void check(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

// Both loops below run over this table, which gives 8 × 8 = 64 ordered pairs, among them a
// language paired with itself.
constexpr chat_translator::lang kLanguages[] = {
    chat_translator::lang::english,    chat_translator::lang::spanish, chat_translator::lang::korean,
    chat_translator::lang::polish,     chat_translator::lang::chinese, chat_translator::lang::malay,
    chat_translator::lang::portuguese, chat_translator::lang::japanese};

constexpr const char* kFileMembers[] = {"model", "lexicalShortlist", "vocab", "srcVocab", "trgVocab"};

// The list object, its "models" object, a pair's array, an entry, its
// "files", one file object and that file's members.
int depth_of(const nlohmann::json& value) {
  // A plain value counts 0 and an empty array or object counts 1, so {"models":{"x":[]}} has depth
  // 3.
  int deepest = 0;
  if (value.is_structured()) {
    for (const nlohmann::json& child : value) deepest = std::max(deepest, depth_of(child));
    return deepest + 1;
  }
  return 0;
}

void check_same_entry(const nlohmann::json* whole, const nlohmann::json* kept, const std::uint8_t* data,
                      std::size_t size) {
  // Either both pointers are null or both are set once this holds, so testing one of them on the
  // next line is enough.
  check((whole == nullptr) == (kept == nullptr), "the kept list offers a pair exactly when the whole one does");
  if (whole == nullptr) return;
  check(kept->is_object(), "a chosen entry's files are an object");
  const chat_translator::ModelFilePaths a = chat_translator::model_file_paths(*whole);
  const chat_translator::ModelFilePaths b = chat_translator::model_file_paths(*kept);
  check(a.model == b.model && a.shortlist == b.shortlist && a.source_vocab == b.source_vocab &&
            a.target_vocab == b.target_vocab,
        "the kept entry names the same files");
  for (const char* member : kFileMembers) {
    // Each iterator is compared only with its own object's end, because iterators of two different
    // JSON values must not be compared with each other.
    const auto in_whole = whole->find(member);
    const auto in_kept = kept->find(member);
    check((in_whole == whole->end()) == (in_kept == kept->end()), "the kept entry has the same file members");
    // Missing on both sides is agreement, and an end iterator must not be dereferenced below.
    if (in_whole == whole->end()) continue;
    // The fuzz input also serves as the downloaded file's contents. Only the two verdicts are
    // compared, so a refusal by both sides passes.
    check(chat_translator::file_matches_entry(*in_whole, data, size) ==
              chat_translator::file_matches_entry(*in_kept, data, size),
          "the kept entry checks the bytes as the whole one does");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json list = chat_translator::read_model_list(data, size);
  // The reference reading keeps everything. With exceptions switched off, malformed input yields a
  // discarded value, for which is_object() is false, instead of a throw.
  const nlohmann::json whole = nlohmann::json::parse(data, data + size, nullptr, false, false);
  check(list.is_object() == whole.is_object(), "the list is readable exactly when it is a JSON object");
  if (!list.is_object()) return 0;
  check(list.size() <= 2, "only baseUrl and models are kept");
  check(depth_of(list) <= 7, "the kept list is no deeper than the path the installer reads");
  check(chat_translator::string_member(list, "baseUrl") == chat_translator::string_member(whole, "baseUrl"),
        "the kept base URL is the list's");
  for (chat_translator::lang source : kLanguages) {
    for (chat_translator::lang target : kLanguages) {
      const nlohmann::json* files = chat_translator::choose_model_entry(list, source, target);
      // Runs before the null test below, so a pair that only one of the lists offers is still
      // caught.
      check_same_entry(chat_translator::choose_model_entry(whole, source, target), files, data, size);
      if (files == nullptr) continue;
      const chat_translator::ModelFilePaths paths = chat_translator::model_file_paths(*files);
      bool all_accepted = true;
      for (const std::string& path : chat_translator::download_order(paths)) {
        const std::string name = chat_translator::file_base_name(path);
        check(name.find('/') == std::string::npos, "a file name holds no folder");
        // After the first refused name the acceptance test is no longer called, but the loop goes
        // on so that every path still gets the folder check.
        all_accepted = all_accepted && chat_translator::is_accepted_file_name(name);
      }
      // The line count is promised for accepted names only, so one refused name skips the
      // configuration for this pair.
      if (!all_accepted) continue;
      const std::string config = chat_translator::model_config_text(
          chat_translator::file_base_name(paths.model), chat_translator::file_base_name(paths.source_vocab),
          chat_translator::file_base_name(paths.target_vocab), chat_translator::file_base_name(paths.shortlist));
      std::size_t lines = 0;
      // The comparison adds 1 for each line break, so text after the last break would not count as
      // a line.
      for (char c : config) lines += c == '\n';
      check(lines == 19, "accepted names keep the configuration at nineteen lines");
    }
  }
  return 0;
}
