// Font file bytes, read once per path and kept for the life of the program
// (faces read their bytes in place). System font names resolve through
// fontconfig.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qm::shared::text {

using FontBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// Null when the file could not be read or is empty; a path that failed once is
// never read again. Safe from any thread.
FontBytes load_font_file_cached(const std::string& path);

// The folder prefix under which the game names system fonts.
inline constexpr const char* kSystemFontFolder = "C:\\Windows\\Fonts\\";

// The file fontconfig offers for a system font path ("C:\Windows\Fonts\tahoma.ttf"
// asks for the family "tahoma"); empty when there is none.
std::string resolve_system_font(const std::string& path);

// Replaces how a path's bytes are read (tests); an empty function restores the
// data-file reader with system fonts through fontconfig. Also empties the cache.
using FontFileReader = std::function<bool(const std::string& path, std::vector<std::uint8_t>& out)>;
void set_font_file_reader(FontFileReader reader);

}  // namespace qm::shared::text
