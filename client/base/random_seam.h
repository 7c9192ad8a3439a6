// The client's one source of C-library style random numbers, replaceable so
// tests can pin what a screen picks.
#pragma once

#include <functional>

namespace qm::shared::rand_seam {

// Like the C library's rand(): 0 .. RAND_MAX.
int next();

// Replaces the source (tests); an empty function restores the C library's.
void set_source(std::function<int()> source);

}  // namespace qm::shared::rand_seam
