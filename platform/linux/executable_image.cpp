// The executable's image from the loader's program headers, its build ID note
// and its ELF symbol table.
#include "platform/executable_image.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/executable_path.h"

namespace platform {
namespace {

int read_main_image(dl_phdr_info* info, size_t, void* out) {
  auto* image = static_cast<ExecutableImage*>(out);
  // The loader lists the main program first.
  image->base = info->dlpi_addr;
  std::uintptr_t high = 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type == PT_LOAD) {
      high = std::max<std::uintptr_t>(high, ph.p_vaddr + ph.p_memsz);
    } else if (ph.p_type == PT_NOTE && image->build_stamp == 0) {
      const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
      const unsigned char* end = p + ph.p_memsz;
      while (p + sizeof(ElfW(Nhdr)) <= end) {
        ElfW(Nhdr) note;
        std::memcpy(&note, p, sizeof(note));
        const unsigned char* name = p + sizeof(note);
        const unsigned char* desc = name + ((note.n_namesz + 3u) & ~3u);
        const unsigned char* next = desc + ((note.n_descsz + 3u) & ~3u);
        if (next > end || next <= p) break;
        if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 &&
            std::memcmp(name, "GNU", 4) == 0 && note.n_descsz >= 4) {
          image->build_stamp = (std::uint32_t{desc[0]} << 24) | (std::uint32_t{desc[1]} << 16) |
                               (std::uint32_t{desc[2]} << 8) | std::uint32_t{desc[3]};
          break;
        }
        p = next;
      }
    }
  }
  image->end = image->base + high;
  return 1;
}

}  // namespace

ExecutableImage executable_image() {
  ExecutableImage image;
  dl_iterate_phdr(read_main_image, &image);
  return image;
}

FunctionStarts::FunctionStarts(std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges)
    : ranges_(std::move(ranges)) {
  std::sort(ranges_.begin(), ranges_.end());
}

FunctionStarts FunctionStarts::load() {
  // Only the headers and the symbol table are read: a build with debug
  // information is large.
  std::ifstream in(executable_path(), std::ios::binary);
  if (!in) return {};
  in.seekg(0, std::ios::end);
  const std::uint64_t file_size = static_cast<std::uint64_t>(in.tellg());
  auto read_at = [&](std::uint64_t at, void* out, std::uint64_t size) {
    if (at > file_size || file_size - at < size) return false;
    in.seekg(static_cast<std::streamoff>(at));
    return static_cast<bool>(in.read(static_cast<char*>(out), static_cast<std::streamsize>(size)));
  };
  ElfW(Ehdr) eh;
  if (!read_at(0, &eh, sizeof(eh))) return {};
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64 ||
      eh.e_shentsize != sizeof(ElfW(Shdr))) {
    return {};
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges;
  for (ElfW(Word) wanted : {ElfW(Word){SHT_SYMTAB}, ElfW(Word){SHT_DYNSYM}}) {
    for (std::size_t i = 0; i < eh.e_shnum; ++i) {
      ElfW(Shdr) sh;
      if (!read_at(eh.e_shoff + i * sizeof(sh), &sh, sizeof(sh)) || sh.sh_type != wanted) continue;
      if (sh.sh_offset > file_size || file_size - sh.sh_offset < sh.sh_size) continue;
      std::vector<ElfW(Sym)> symbols(sh.sh_size / sizeof(ElfW(Sym)));
      if (!read_at(sh.sh_offset, symbols.data(), symbols.size() * sizeof(ElfW(Sym)))) continue;
      for (const ElfW(Sym)& sym : symbols) {
        if (ELF64_ST_TYPE(sym.st_info) != STT_FUNC || sym.st_value == 0) continue;
        if (sym.st_value > 0xFFFFFFFFu) continue;
        ranges.emplace_back(static_cast<std::uint32_t>(sym.st_value),
                            static_cast<std::uint32_t>(std::min<ElfW(Xword)>(sym.st_size, 0xFFFFFFFFu)));
      }
    }
    if (!ranges.empty()) break;
  }
  return FunctionStarts(std::move(ranges));
}

std::uint32_t FunctionStarts::function_start(std::uint32_t rva) const {
  auto it = std::upper_bound(ranges_.begin(), ranges_.end(), rva,
                             [](std::uint32_t value, const auto& range) { return value < range.first; });
  // Aliases and size-less labels sit beside real functions: look a few back.
  for (int steps = 0; it != ranges_.begin() && steps < 16; ++steps) {
    --it;
    if (rva - it->first < std::max<std::uint32_t>(it->second, 1)) return it->first;
  }
  return rva;
}

CodeModule module_of_address(std::uintptr_t address) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(address), &info) == 0) return {};
  CodeModule module;
  module.base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  if (info.dli_fname != nullptr) {
    const char* name = info.dli_fname;
    if (const char* slash = std::strrchr(name, '/')) name = slash + 1;
    module.file_name = name;
  }
  return module;
}

}  // namespace platform
