// Every process of these tests gets a loopback network and an X display of
// its own before its first test: the development world keeps the game's
// fixed ports and the client XTest's one pointer, and still many roads run at
// once. A host that refuses either fails here with what it needed, before
// any road waits for a server that cannot start.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tests/support/private_host.h"
#include "tests/support/temp_dir.h"

namespace {

struct GamePort {
  int number;
  bool udp;
};
// The login and game ports and the side channel's, as client and world use them.
constexpr GamePort kGamePorts[] = {{2500, false}, {9907, false}, {9908, true}};

class PrivateHostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string why;
#ifndef QM_ROAD_SHARED_PORTS
    if (!qm::test::enter_private_network(&why)) {
      refuse("these tests need a network namespace of their own, so that ports 2500, 9907 and 9908 are theirs "
             "alone, and the system refused one: " +
             why + "\nWhere CMake finds namespaces refused as it configures, the roads take turns on the "
                   "machine's own ports instead.");
    }
#endif
    for (const GamePort& port : kGamePorts) {
      if (!qm::test::loopback_port_free(port.number, port.udp, &why)) {
        refuse("the development world needs " + why + " (is a `make run` holding it?)");
      }
    }
    if (!display_.start("Xvfb", &why)) refuse("these tests need an X display of their own: " + why);
  }

 private:
  // GoogleTest reports the tests after a failed set-up as skipped, which
  // CTest would count as such: the process ends as failed instead.
  [[noreturn]] static void refuse(const std::string& what) {
    std::cerr << "[  FAILED  ] " << what << std::endl;
    std::_Exit(1);
  }

  qm::test::PrivateDisplay display_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateHost =
    ::testing::AddGlobalTestEnvironment(new PrivateHostEnvironment);

// The display the process now names is the private server, and it takes
// connections.
TEST(PrivateHost, TheDisplayIsOursAndTakesConnections) {
  const char* name = std::getenv("DISPLAY");
  ASSERT_NE(name, nullptr);
  Display* display = XOpenDisplay(name);
  ASSERT_NE(display, nullptr) << name;
  EXPECT_GE(DisplayWidth(display, DefaultScreen(display)), 800);
  XCloseDisplay(display);
}

// A server that gives up at once is tried again a few times, then reported
// with its own words, never waited on for the whole deadline.
TEST(PrivateHost, AServerThatEndsAtOnceIsReportedWithWhatItSaid) {
  qm::test::TempDir dir;
  const std::filesystem::path fake = dir.path() / "fake-xvfb";
  std::ofstream(fake) << "#!/bin/sh\necho 'no screens found' >&2\nexit 1\n";
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  const std::string display_before = std::getenv("DISPLAY");
  qm::test::PrivateDisplay display;
  std::string why;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(display.start(fake.string(), &why));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_NE(why.find("no screens found"), std::string::npos) << why;
  EXPECT_EQ(std::getenv("DISPLAY"), display_before);
}

#ifndef QM_ROAD_SHARED_PORTS
// A second road's process, holding its own namespace, takes the game's login
// port while this one holds it: the two never meet.
TEST(PrivateHost, AnotherRoadTakesTheSamePortBesideThisOne) {
  const int held = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(held, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(2500);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(held, 1), 0);
  std::string why;
  EXPECT_FALSE(qm::test::loopback_port_free(2500, false, &why));
  EXPECT_NE(why.find("2500"), std::string::npos) << why;

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string child_why;
    const bool ok = qm::test::enter_private_network(&child_why) && qm::test::loopback_port_free(2500, false, &child_why);
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ::close(held);
}
#endif

}  // namespace
