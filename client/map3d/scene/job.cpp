// Background map reads on detached threads. Nothing may escape a thread
// body (it would end the process), and at exit the reads are told to stop
// and waited for, so none outlives the statics it writes to.
#include "client/map3d/scene/job.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "client/base/static_reset.h"
#include "client/map3d/file/map_file_reader.h"
#include "client/map3d/file/read_cancel.h"
#include "client/map3d/map3d.h"

namespace map3d {

namespace {

struct job_threads {
  std::mutex mutex;
  std::condition_variable ended;
  int running = 0;
};

job_threads& threads() {
  static job_threads t;
  return t;
}

bool start_std_thread(void (*body)(std::shared_ptr<job_t>*), std::shared_ptr<job_t>* holder) {
  try {
    std::thread(body, holder).detach();
    return true;
  } catch (const std::system_error&) {
    return false;
  }
}

job_thread_starter& starter() {
  static job_thread_starter s = start_std_thread;
  return s;
}

void finish_failed(job_t& job) {
  job.scene = scene_t{};
  job.error = kCorrupt;
  job.ok = false;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  current_job().reset();
  last_load_error().clear();
  starter() = start_std_thread;
  reads_cancelled() = false;
});

}  // namespace

std::shared_ptr<job_t>& current_job() {
  static std::shared_ptr<job_t> job;
  return job;
}

std::string& last_load_error() {
  static std::string error;
  return error;
}

void set_job_thread_starter(job_thread_starter s) { starter() = s != nullptr ? s : start_std_thread; }

int running_jobs() {
  std::lock_guard<std::mutex> lock(threads().mutex);
  return threads().running;
}

void run_job(std::shared_ptr<job_t>* holder) {
  std::unique_ptr<std::shared_ptr<job_t>> own(holder);
  job_t& job = **own;
  set_thread_read_cancel(&job.let_go);
  try {
    job.ok = read_map_file(job.scene, job.name, job.error, true);
  } catch (...) {
    finish_failed(job);
  }
  set_thread_read_cancel(nullptr);
  job.done.store(true, std::memory_order_release);
  // Dropping the last share frees the job here when the main thread let it
  // go first; its scene owns no GL object yet.
  own.reset();
  job_threads& t = threads();
  std::lock_guard<std::mutex> lock(t.mutex);
  --t.running;
  t.ended.notify_all();
}

void let_go(std::shared_ptr<job_t>& job) {
  if (job) job->let_go.store(true, std::memory_order_relaxed);
  job.reset();
}

std::shared_ptr<job_t> start_job(const std::string& name) {
  auto job = std::make_shared<job_t>();
  job->name = name;
  auto* holder = new std::shared_ptr<job_t>(job);
  {
    std::lock_guard<std::mutex> lock(threads().mutex);
    ++threads().running;
  }
  if (!starter()(run_job, holder)) {
    delete holder;
    {
      std::lock_guard<std::mutex> lock(threads().mutex);
      --threads().running;
    }
    finish_failed(*job);
    job->done.store(true, std::memory_order_release);
  }
  return job;
}

bool stop_jobs(std::chrono::milliseconds limit) {
  reads_cancelled() = true;
  job_threads& t = threads();
  std::unique_lock<std::mutex> lock(t.mutex);
  const bool all_ended = t.ended.wait_for(lock, limit, [&t] { return t.running == 0; });
  // With every thread gone, later reads (a client made again) run normally.
  if (all_ended) reads_cancelled() = false;
  return all_ended;
}

}  // namespace map3d
