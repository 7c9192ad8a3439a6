// The token the Launcher puts in the environment so the client knows it was
// started the supported way. Both programs read this one constant.
#pragma once

namespace qm::common {

inline constexpr char kStartTokenVariable[] = "QMVRN_LAUNCH";
inline constexpr char kStartToken[] = "QMVRN-YzTqn6Op1ewvT4taaxxN";

static_assert(sizeof(kStartToken) - 1 == 26, "the start token is 26 characters");

}  // namespace qm::common
