// Samples the main thread every 4 ms of its processor time and reports, every
// 30 s, the modules and the executable's functions it was found in.
#pragma once

#include <string>

// Starts sampling the calling thread; later calls while running do nothing.
void start_sampling_profiler();
// Stops and joins the sampler; safe when it never started.
void stop_sampling_profiler();
bool sampling_profiler_running();
// Takes and resets the counts; empty when no sample arrived since the last one.
std::string sampling_profiler_report(int top);
