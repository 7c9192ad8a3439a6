// One slash command the client runs itself instead of sending it to the
// server; the registry owns each one and asks them in registration order.
#pragma once

#include <string>

class CGame;

class ChatCommand {
 public:
  virtual ~ChatCommand() = default;
  // The command word without the leading "/".
  virtual std::string name() const = 0;
  // True when the line is consumed; false lets it go on to the server.
  virtual bool execute(CGame& game, const char* arguments) = 0;
};
