// Samples the main thread every 4 ms of its processor time and reports, every
// 30 s, the modules and the executable's functions it was found in.
#pragma once

#include <cstdint>
#include <string>

// Starts sampling the calling thread; later calls while running do nothing.
void start_sampling_profiler();
// Stops and joins the sampler; safe when it never started.
void stop_sampling_profiler();
bool sampling_profiler_running();
// Takes and resets the counts; empty when no sample arrived since the last one.
std::string sampling_profiler_report(int top);
// Whether a sample that stopped the thread at `pc` may walk its stack: not
// inside the unwinder, the C library or the dynamic loader, where the thread
// may hold the locks the walk takes. Known once the profiler has started.
bool sampling_may_unwind_at(std::uintptr_t pc);
