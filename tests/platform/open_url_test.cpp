// Only web addresses are handed to the desktop's opener; anything else is
// refused before a program is started.
#include <gtest/gtest.h>

#include "platform/process.h"

TEST(OpenUrl, RefusesEverythingButWebAddresses) {
  for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", " https://x.test",
                          "-https://x.test", "httpx://x.test", "http:/x.test", "ftp://x.test",
                          "/usr/bin/xterm"}) {
    EXPECT_FALSE(platform::open_url(url)) << url;
  }
}
