// Which pages may speak to the launcher. Only the page shipped in the game
// folder's "web" folder drives updates, launches and files; anything else a
// view ends up showing gets no bridge, and leaving the folder at top level
// hands http(s) addresses to the system browser instead.
#pragma once

#include <string>
#include <string_view>

namespace qm::launcher {

// `uri` is a page under `web_folder_uri` (a "file:///.../web" address without
// a trailing slash); a query or fragment does not matter, a ".." segment or
// an escaped dot or slash does (it could step outside).
bool is_bridge_page_uri(std::string_view uri, std::string_view web_folder_uri);

enum class NavigationVerdict { kLoad, kOpenInBrowser, kRefuse };
NavigationVerdict navigation_verdict(std::string_view uri, std::string_view web_folder_uri);

}  // namespace qm::launcher
