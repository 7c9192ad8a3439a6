// Page origin checks.
#include "launcher/app/page_origin.h"

#include <cctype>

#include "launcher/app/page_bridge.h"

namespace qm::launcher {
namespace {

bool contains_ci(std::string_view text, std::string_view needle) {
  if (needle.size() > text.size()) return false;
  for (size_t i = 0; i + needle.size() <= text.size(); ++i) {
    bool same = true;
    for (size_t k = 0; k < needle.size() && same; ++k) {
      same = std::tolower(static_cast<unsigned char>(text[i + k])) == needle[k];
    }
    if (same) return true;
  }
  return false;
}

}  // namespace

bool is_bridge_page_uri(std::string_view uri, std::string_view web_folder_uri) {
  if (web_folder_uri.empty() || !web_folder_uri.starts_with("file:///")) return false;
  const size_t end = uri.find_first_of("?#");
  const std::string_view path = uri.substr(0, end);
  if (path.size() <= web_folder_uri.size() + 1) return false;
  if (!path.starts_with(web_folder_uri) || path[web_folder_uri.size()] != '/') return false;
  const std::string_view rest = path.substr(web_folder_uri.size());
  if (contains_ci(rest, "%2e") || contains_ci(rest, "%2f") || contains_ci(rest, "%5c")) return false;
  if (rest.find('\\') != std::string_view::npos) return false;
  return rest.find("/../") == std::string_view::npos && !rest.ends_with("/..") &&
         rest.find("/./") == std::string_view::npos;
}

NavigationVerdict navigation_verdict(std::string_view uri, std::string_view web_folder_uri) {
  if (is_bridge_page_uri(uri, web_folder_uri)) return NavigationVerdict::kLoad;
  if (is_openable_url(uri)) return NavigationVerdict::kOpenInBrowser;
  return NavigationVerdict::kRefuse;
}

}  // namespace qm::launcher
