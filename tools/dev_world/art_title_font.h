// The match banner's title face: the development world ships the system's
// DejaVu Sans under the name the client asks for, so titles show their
// rendered letters rather than the plain fallback. The same face stands in
// for the NPC panel's text font, whose greeting and labels draw nothing
// without one.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr const char* kTitleFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kTitleFontFile = "fonts/Cinzel.ttf";
inline constexpr const char* kPanelTextFontFile = "fonts/Marcellus.ttf";

// False (and nothing written) when the system font is not installed: the
// client then falls back to its plain title text.
bool write_title_font(const std::filesystem::path& folder);

}  // namespace qm::dev_world
