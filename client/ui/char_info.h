// One character of the player's account, as the character screens show it.
#pragma once

class CCharInfo {
 public:
  virtual ~CCharInfo() = default;
};
