// Arbitrary bytes as the downloaded model list: the entry chosen for every
// pair, its file names and the configuration written from them. A name that
// passes the checks must keep the configuration at its nineteen lines.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "client/translation/chat_languages.h"
#include "client/translation/model_files.h"

namespace {

void check(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken: %s\n", promise);
  std::abort();
}

constexpr chat_translator::lang kLanguages[] = {
    chat_translator::lang::english, chat_translator::lang::spanish, chat_translator::lang::korean,
    chat_translator::lang::polish,  chat_translator::lang::chinese, chat_translator::lang::malay};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const nlohmann::json list = nlohmann::json::parse(data, data + size, nullptr, false, false);
  if (list.is_discarded()) return 0;
  for (chat_translator::lang source : kLanguages) {
    for (chat_translator::lang target : kLanguages) {
      const nlohmann::json* files = chat_translator::choose_model_entry(list, source, target);
      if (files == nullptr) continue;
      check(files->is_object(), "a chosen entry's files are an object");
      const chat_translator::ModelFilePaths paths = chat_translator::model_file_paths(*files);
      bool all_accepted = true;
      for (const std::string& path : chat_translator::download_order(paths)) {
        const std::string name = chat_translator::file_base_name(path);
        check(name.find('/') == std::string::npos, "a file name holds no folder");
        all_accepted = all_accepted && chat_translator::is_accepted_file_name(name);
        for (const char* member : {"model", "lexicalShortlist", "vocab"}) {
          if (const auto it = files->find(member); it != files->end()) {
            chat_translator::file_matches_entry(*it, data, size);
          }
        }
      }
      if (!all_accepted) continue;
      const std::string config = chat_translator::model_config_text(
          chat_translator::file_base_name(paths.model), chat_translator::file_base_name(paths.source_vocab),
          chat_translator::file_base_name(paths.target_vocab), chat_translator::file_base_name(paths.shortlist));
      std::size_t lines = 0;
      for (char c : config) lines += c == '\n';
      check(lines == 19, "accepted names keep the configuration at nineteen lines");
    }
  }
  return 0;
}
