// Dunmarch: the game client. The command line reaches the client as one text,
// the arguments after the program name joined by spaces.
#include <string>

#include "client/core/client_main.h"

int main(int argc, char** argv) {
  std::string command_line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) command_line += ' ';
    command_line += argv[i];
  }
  return qm::client::run_client(command_line);
}
