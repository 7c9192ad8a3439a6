// The current map's tile grid and the objects on it.
#pragma once

class CGame;

class CMapData {
 public:
  explicit CMapData(CGame* game) : game_(game) {}
  virtual ~CMapData() = default;
  CMapData(const CMapData&) = delete;
  CMapData& operator=(const CMapData&) = delete;

 protected:
  CGame* game_;
};
