// The install-layout table both programs carry: the old flat folders and a few
// whole file names, and where they live in the layout with "graphics",
// "media" and "system" folders. Searched in order; the first match wins.
#pragma once

#include <array>
#include <string_view>

namespace qm::common {

struct InstallLayoutRow {
  std::string_view old_path;  // a folder name (prefix row) or a root file name, any ASCII case
  std::string_view new_path;
  bool prefix;  // a folder row: the rest of the path stays behind new_path
};

inline constexpr std::array<InstallLayoutRow, 33> kInstallLayoutRows = {{
    {"sprites", "graphics", true},
    {"web", "graphics/web", true},
    {"custom_logo", "graphics/custom_logo", true},
    {"MUSIC", "media/music", true},
    {"sounds", "media/sounds", true},
    {"save", "media/save", true},
    {"CONTENTS", "system/contents", true},
    {"MAPDATA", "system/mapdata", true},
    {"data", "system/data", true},
    {"FONTS", "system/fonts", true},
    {"logs", "system/logs", true},
    {"translator", "system/translator", true},
    {"cache", "system/cache", true},
    {"crash_pending", "system/crash_pending", true},
    {"Dunmarch.exe", "Play Oathmere.exe", false},
    {"Dunmarch_beta.exe", "system/bin/Dunmarch_beta.exe", false},
    {"spells.json", "system/spells.json", false},
    {"launcher.ini", "system/launcher.ini", false},
    {"launcher_verify_cache.txt", "system/launcher_verify_cache.txt", false},
    {"MicrosoftEdgeWebView2Setup.exe", "system/MicrosoftEdgeWebView2Setup.exe", false},
    {"avcodec-62.dll", "system/bin/avcodec-62.dll", false},
    {"avformat-62.dll", "system/bin/avformat-62.dll", false},
    {"avutil-60.dll", "system/bin/avutil-60.dll", false},
    {"swresample-6.dll", "system/bin/swresample-6.dll", false},
    {"swscale-9.dll", "system/bin/swscale-9.dll", false},
    {"keybindings.json", "media/save/keybindings.json", false},
    {"inventory_layout.cfg", "media/save/inventory_layout.cfg", false},
    {"mail_recipients.cfg", "media/save/mail_recipients.cfg", false},
    {"tester_menu.txt", "media/save/tester_menu.txt", false},
    {"map3d_last.txt", "media/save/map3d_last.txt", false},
    {"loaded_once.flag", "media/save/loaded_once.flag", false},
    {"settings.ini", "media/save/settings.ini", false},
    {"settings.json", "media/save/settings.json", false},
}};

}  // namespace qm::common
