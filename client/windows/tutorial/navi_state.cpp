#include "client/windows/tutorial/navi.h"

namespace qm::client::navi {

NaviState& state() {
  static NaviState instance;
  return instance;
}

}  // namespace qm::client::navi
