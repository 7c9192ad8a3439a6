// The player's own guild logos: pictures in the game folder's "custom_logo"
// folder reduced to the 19 x 15 guild mark and kept as small PNG files, and
// the upload of one of them as the guild's mark.
#pragma once

#include <cstddef>
#include <filesystem>
#include <vector>

class DialogBox_GuildMenu;
struct CustomLogo;

// The upload carries at most this many bytes of PNG data.
inline constexpr std::size_t kCustomLogoMaxBytes = 4096;
inline constexpr const char* kCustomLogoFolder = "custom_logo";
inline constexpr const char* kCustomLogoTempFile = "custom_logo/_tmp_logo.png";

// Rebuilds the window's list from the folder, in listing order; files that
// cannot be read, decoded or made small enough are logged and left out. A
// missing folder gives an empty list.
void load_custom_logos(DialogBox_GuildMenu& window);
// The same scan of one folder, the reduced PNG passing through `temp`, which
// is gone afterwards. Never throws: a file that fails in any way is left out.
std::vector<CustomLogo> scan_custom_logos(const std::filesystem::path& folder, const std::filesystem::path& temp);
// Sends logo `index` as the guild's mark (request 58) and shows it at once;
// a bad index or an unusable logo only closes the picker.
void upload_custom_logo(DialogBox_GuildMenu& window, int index);
// The reduced picture with its top-left corner at (x, y), where it has a
// texture.
void draw_custom_logo(const CustomLogo& logo, int x, int y);
