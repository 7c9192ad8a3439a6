// An item definition from the server's item table.
#pragma once

class CItem {
 public:
  virtual ~CItem() = default;
};
