// Samples the main thread every 4 ms and logs the costliest code every 30 s.
#pragma once

// Starts the sampler thread once; later calls do nothing.
void start_sampling_profiler();
// Stops and joins the sampler; safe when it never started.
void stop_sampling_profiler();
bool sampling_profiler_running();
