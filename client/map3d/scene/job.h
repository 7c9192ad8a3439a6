// A background read of one map's 3D file: the map name, the scene being
// filled and the result, shared by the main thread and the job's own
// detached thread. `done` is the only member both touch while it runs.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "client/map3d/scene/scene.h"

namespace map3d {

struct job_t {
  std::string name;
  scene_t scene;
  std::string error;
  bool ok = false;
  std::atomic<bool> done{false};
  // Set when nobody waits for the read any more: it stops at its next
  // section or picture.
  std::atomic<bool> let_go{false};
};

// Drops the main thread's share of a job and tells its read to stop.
void let_go(std::shared_ptr<job_t>& job);

// Creates a job for `name` and starts its detached thread. When no thread
// can be started the job comes back already done and failed.
std::shared_ptr<job_t> start_job(const std::string& name);
// The thread's body: reads the file into the job, then marks it done.
// Takes over the holder it is given.
void run_job(std::shared_ptr<job_t>* holder);

// The job of the map being brought in for display; null when none.
std::shared_ptr<job_t>& current_job();
// The reader's text of the last failed read the load step adopted.
std::string& last_load_error();

// How many job threads are running now.
int running_jobs();

// Starts a thread running `body`; false when none can be started. A seam:
// tests stand in a starter that refuses.
using job_thread_starter = bool (*)(void (*body)(std::shared_ptr<job_t>*), std::shared_ptr<job_t>* holder);
void set_job_thread_starter(job_thread_starter starter);

}  // namespace map3d
