// dev_world_server: the loopback development login and game server. A
// stand-in so the client can be run on one machine, not a game server.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "tools/dev_world/crowd.h"
#include "tools/dev_world/server_loop.h"

namespace {

namespace dw = qm::dev_world;

// Goes to standard output for --help and to standard error after a bad command line. The defaults
// in it are plain text, so a change to ServerOptions or kDefaultUdpPort has to be repeated here.
constexpr const char* kUsage =
    "usage: dev_world_server --world DIR [options]\n"
    "A loopback development login and game server for one player (no\n"
    "persistence, no rules beyond walking and chat).\n"
    "  --world DIR         the world folder dev_world_gen wrote (required)\n"
    "  --record FILE       write the record of every stage to FILE; the file is\n"
    "                      truncated at start, so it holds this run only\n"
    "  --host ADDRESS      only 127.0.0.1 is accepted (the default)\n"
    "  --login-port N      the login port (default 2500; 0 picks a free one)\n"
    "  --game-port N       the game port (default 9907; 0 picks a free one)\n"
    "  --udp-port N        the UDP side channel's port (default 9908; 0 picks a\n"
    "                      free one; off runs none, so the client stays on TCP)\n"
    "  --kill-replay-port N  the kill-replay service's HTTP port (default 0: a\n"
    "                      free one)\n"
    "  --light-level N     1 day, 2 night (default 1)\n"
    "  --crowd N           N extra characters, players and monsters mixed, stand\n"
    "                      around the start and walk about (0 to 400; default 0)\n"
    "  --game-master NAME  the demo account whose character enters as game master\n"
    "                      (default cora; none for nobody)\n"
    "  --stdin-lifeline    serve until standard input ends, so the server goes\n"
    "                      with the script that started it\n"
    "  --help              this text\n"
    "Once both ports listen, one line goes to standard output:\n"
    "  dev_world_server: listening on 127.0.0.1:LOGIN (login) and :GAME (game)\n"
    "followed, with the side channel, by \", UDP :PORT (udp)\", and then\n"
    "  dev_world_server: kill replays on http://127.0.0.1:PORT\n";

// The one kind of object a signal handler may portably write. The stop test in main reads it
// before each turn of the loop.
volatile std::sig_atomic_t g_stop = 0;

// Only sets the flag: the loop then returns normally and its destructor still closes the
// connections.
void on_signal(int) { g_stop = 1; }

// What parse() hands to main. options.record is still null at that point; main sets it once
// record_file has been opened.
struct Arguments {
  dw::ServerOptions options;
  std::string record_file;
  bool stdin_lifeline = false;
  bool help = false;
};

// The client looks for its side channel here unless its settings say otherwise.
constexpr int kDefaultUdpPort = 9908;

// Digits only, so "-1", "+5" and " 80" are refused. The limit of six characters keeps the value at
// 999999 or less, so it cannot overflow before the range is checked: "70000" is read in full and
// then fails a high of 65535.
std::optional<int> number(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value < low || value > high) return std::nullopt;
  return value;
}

// Throws std::runtime_error with the message for the user.
Arguments parse(int argc, char** argv) {
  Arguments args;
  // ServerOptions starts with the side channel, the neighbour and the rider all off; this program
  // turns them on. Only the side channel has a switch to turn it off again.
  args.options.udp_port = kDefaultUdpPort;
  args.options.spanish_neighbour = true;
  args.options.mounted_rider = true;
  bool have_world = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    // Returns at once, so --world is not needed and later arguments are not looked at. A bad
    // switch before it still throws.
    if (name == "--help" || name == "-h") {
      args.help = true;
      return args;
    }
    if (name == "--stdin-lifeline") {
      args.stdin_lifeline = true;
      continue;
    }
    // Every switch handled below takes a value, so those without one must be dealt with above. An
    // unknown switch in last place also ends up here, hence the double wording.
    if (i + 1 >= argc) throw std::runtime_error("unknown switch or missing value: " + std::string(name));
    const std::string value = argv[++i];
    // Called only from the port branches, so the text of other switches is never held to the port
    // range.
    const auto port = [&] {
      const std::optional<int> n = number(value, 0, 65535);
      if (!n) throw std::runtime_error(std::string(name) + " takes a port from 0 to 65535, not \"" + value + "\"");
      return *n;
    };
    if (name == "--world") {
      args.options.world_folder = value;
      have_world = true;
    } else if (name == "--record") {
      args.record_file = value;
    } else if (name == "--host") {
      args.options.host = value;
    } else if (name == "--login-port") {
      args.options.login_port = port();
    } else if (name == "--game-port") {
      args.options.game_port = port();
    } else if (name == "--udp-port") {
      // "off" is compared before port() could refuse it. -1 means no side channel, while 0 still
      // asks for a free port.
      args.options.udp_port = value == "off" ? -1 : port();
    } else if (name == "--kill-replay-port") {
      args.options.kill_replay_port = port();
    } else if (name == "--light-level") {
      const std::optional<int> n = number(value, 1, 2);
      if (!n) throw std::runtime_error("--light-level takes 1 (day) or 2 (night), not \"" + value + "\"");
      args.options.light_level = static_cast<std::uint8_t>(*n);
    } else if (name == "--game-master") {
      // Not checked here: the name is looked up when ServerLoop loads the accounts, and an unknown
      // one throws there.
      args.options.game_master = value;
    } else if (name == "--crowd") {
      const std::optional<int> n = dw::parse_crowd_size(value);
      if (!n) {
        throw std::runtime_error("--crowd takes a number of characters from 0 to " + std::to_string(dw::kMaxCrowd) +
                                 ", not \"" + value + "\"");
      }
      args.options.crowd = *n;
    } else {
      throw std::runtime_error("unknown switch: " + std::string(name));
    }
  }
  // Tested after the loop so that --world may stand anywhere. An empty value passes here and is
  // refused when the world folder is checked.
  if (!have_world) throw std::runtime_error("--world DIR is required (a folder dev_world_gen wrote)");
  return args;
}

// True once standard input has ended (or failed): the parent is gone.
bool stdin_ended() {
  // A zero timeout, because this runs between turns of the server loop and must not hold it up.
  // The read below happens only after poll() has reported something.
  pollfd fd{STDIN_FILENO, POLLIN, 0};
  if (::poll(&fd, 1, 0) <= 0) return false;
  // POLLNVAL covers a server started with standard input already closed, which counts as ended.
  if ((fd.revents & (POLLERR | POLLNVAL)) != 0) return true;
  char buffer[256];
  // Input is read only to be thrown away, up to 256 bytes a call; the end shows as a read of 0
  // once what was waiting has been drained.
  const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
  return n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
}

void install_signals() {
  struct sigaction action {};
  action.sa_handler = on_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the loop's poll() returns at once and sees the flag.
  action.sa_flags = 0;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // A write to a pipe whose reader has gone then fails with an error instead of killing the
  // process.
  std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  try {
    args = parse(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "dev_world_server: " << error.what() << "\n" << kUsage;
    return 1;
  }
  if (args.help) {
    std::cout << kUsage;
    return 0;
  }
  // Done before the world is loaded, so a stop signal during loading is kept and run() returns at
  // its first check.
  install_signals();
  // Declared outside the try block so that it outlives the loop, which holds a pointer to it.
  std::ofstream record_file;
  if (!args.record_file.empty()) {
    record_file.open(args.record_file, std::ios::out | std::ios::trunc);
    if (!record_file) {
      std::cerr << "dev_world_server: cannot write the record file " << args.record_file << "\n";
      return 1;
    }
    args.options.record = &record_file;
  }
  try {
    dw::ServerLoop loop(args.options);
    // The constructor has already bound the ports, so these are the real numbers even where 0 was
    // asked for. The std::endl below flushes, so a script reading through a pipe sees the line at
    // once.
    std::cout << "dev_world_server: listening on " << args.options.host << ":" << loop.login_port()
              << " (login) and :" << loop.game_port() << " (game)";
    if (loop.udp_port() != 0) std::cout << ", UDP :" << loop.udp_port() << " (udp)";
    std::cout << std::endl;
    std::cout << "dev_world_server: kill replays on http://" << args.options.host << ":" << loop.kill_replay_port()
              << std::endl;
    bool lifeline_cut = false;
    loop.run([&] {
      // Once cut it stays cut, and standard input is not polled again. The test runs before each
      // turn of at most about 100 ms.
      if (args.stdin_lifeline && !lifeline_cut) lifeline_cut = stdin_ended();
      return g_stop != 0 || lifeline_cut;
    });
  } catch (const std::exception& error) {
    std::cerr << "dev_world_server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
