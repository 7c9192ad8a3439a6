// The nondeterministic source behind the front end's one-off picks (the
// backdrop painting, the burn's generator seed), behind a seam so that tests
// and the road runs can fix them.
#pragma once

#include <cstdint>
#include <functional>

std::uint32_t login_entropy();
// Replaces the source; an empty function restores the system's.
void set_login_entropy_source(std::function<std::uint32_t()> source);
