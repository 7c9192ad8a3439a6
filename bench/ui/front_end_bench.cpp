// The front end's benchmarks: the price lines with currency icons beside
// plain text (front_end_currency.cpp) and the login burn's map beside a
// one-octave loop (front_end_burn.cpp), each printing its summary.
#include "bench/side_by_side.h"
#include "bench/ui/front_end.h"

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    qm::bench::print_currency_text_summary(times);
    qm::bench::print_burn_map_summary(times);
  });
}
