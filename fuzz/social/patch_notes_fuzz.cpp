// Arbitrary bytes as the shipped release notes file, and as one entry's text
// for the tokenizer. A broken file must give an empty list, never a crash or
// a patch without a version; the tokenizer must never give an empty word.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "client/assets/install_layout.h"
#include "client/windows/social/dialog_box_patch_notes.h"
#include "client/windows/social/patch_notes.h"

namespace {

void enter_work_folder() {
  static const bool entered = [] {
    std::string path = (std::filesystem::temp_directory_path() / "patch_notes_fuzz.XXXXXX").string();
    if (::mkdtemp(path.data()) == nullptr) std::abort();
    std::filesystem::create_directories(path + "/CONTENTS");
    if (::chdir(path.c_str()) != 0) std::abort();
    qm::shared::data::reset_packaged_layout_cache();
    return true;
  }();
  (void)entered;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enter_work_folder();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out("CONTENTS/patch_notes.json", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  patch_notes_forget();
  for (const PatchEntry& patch : patch_notes_list()) {
    if (patch.ver.empty()) std::abort();
  }
  for (const PatchToken& token : tokenize_patch_entry(bytes)) {
    if (token.text.empty()) std::abort();
    if (token.text.find(' ') != std::string::npos || token.text.find('\t') != std::string::npos) std::abort();
  }
  return 0;
}
