// Which addresses reach the bridge and where navigations go.
#include <gtest/gtest.h>

#include "launcher/app/page_origin.h"

namespace qm::launcher {
namespace {

constexpr char kWeb[] = "file:///games/qm/web";

TEST(PageOrigin, OnlyPagesInsideTheWebFolderReachTheBridge) {
  struct Case {
    const char* uri;
    NavigationVerdict verdict;
  };
  const Case cases[] = {
      {"file:///games/qm/web/index.html", NavigationVerdict::kLoad},
      {"file:///games/qm/web/index.html?panel=news", NavigationVerdict::kLoad},
      {"file:///games/qm/web/index.html#top", NavigationVerdict::kLoad},
      {"file:///games/qm/web/sub/page.html", NavigationVerdict::kLoad},
      {"file:///games/qm/web", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/", NavigationVerdict::kRefuse},
      {"file:///games/qm/webhack/index.html", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/../secret.html", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/a/..", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/%2e%2e/secret.html", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/%2E%2E%2Fsecret.html", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/..\\secret.html", NavigationVerdict::kRefuse},
      {"file:///games/qm/web/./index.html", NavigationVerdict::kRefuse},
      {"file:///tmp/evil.html", NavigationVerdict::kRefuse},
      {"file:///tmp/x?file:///games/qm/web/index.html", NavigationVerdict::kRefuse},
      {"https://example.org/", NavigationVerdict::kOpenInBrowser},
      {"HTTP://example.org/file:///games/qm/web/index.html", NavigationVerdict::kOpenInBrowser},
      {"about:blank", NavigationVerdict::kRefuse},
      {"data:text/html,<script>1</script>", NavigationVerdict::kRefuse},
      {"javascript:alert(1)", NavigationVerdict::kRefuse},
      {"", NavigationVerdict::kRefuse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(navigation_verdict(c.uri, kWeb), c.verdict);
    EXPECT_EQ(is_bridge_page_uri(c.uri, kWeb), c.verdict == NavigationVerdict::kLoad);
  }
  // Without a known folder nothing is trusted.
  EXPECT_FALSE(is_bridge_page_uri("file:///games/qm/web/index.html", ""));
  EXPECT_FALSE(is_bridge_page_uri("https://x/web/index.html", "https://x/web"));
}

}  // namespace
}  // namespace qm::launcher
