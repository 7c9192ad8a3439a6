// Where a window keeps its per-character layout: one file per character and
// window in save/layouts, named after the character's safe characters.
#pragma once

#include <string>
#include <string_view>

// "save/layouts/<name>_<window>.cfg", the name reduced to ASCII letters,
// digits and '_' ("default" when nothing is left), so no name can leave the
// folder or make an unusable file name.
std::string character_layout_path(std::string_view character_name, std::string_view window);
