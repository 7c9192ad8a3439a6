// Built with cpp-httplib's switches (TLS, compression) so its header matches
// the system library.
#include "client/media/kill_replay_net.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "client/core/crash_upload.h"
#include "client/core/settings/config_manager.h"
#include "client/media/ffmpeg_api.h"
#include "client/media/jpeg_image.h"
#include "client/media/replay_status.h"
#include "client/media/video_recorder.h"

namespace qm::client::kill_replay_net {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

constexpr int kDefaultPort = 8080;
constexpr std::size_t kMinVideoBytes = 8;
// 4194304 bytes, applied to uploads and downloads alike.
constexpr std::size_t kMaxVideoBytes = 4u << 20;
constexpr std::size_t kUploadChunk = 32768;
// At this pace the largest video takes about 8.2 seconds to send.
constexpr std::uint64_t kUploadBytesPerSecond = 512000;
constexpr auto kReadyDeadline = std::chrono::seconds(25);
// Ten short sleeps make up the second between two polls, so a cancel is noticed within about 100
// ms.
constexpr int kSleepsBetweenPolls = 10;
constexpr auto kPollSleep = milliseconds(100);
constexpr int kFps = 30;
constexpr int kCrf = 28;
constexpr int kJpegQuality = 90;
// Bounds the raw pictures waiting in memory: one of 1280 by 720 takes 3686400 bytes.
constexpr std::size_t kJpegJobs = 4;
// A status answer is a line of text; anything far longer is not one.
constexpr std::size_t kMaxStatusBytes = 64 * 1024;
// Whole requests of a download, however the service paces its bytes (the
// read time-out starts again with each one).
constexpr auto kStatusRequestDeadline = std::chrono::seconds(10);
constexpr auto kVideoRequestDeadline = std::chrono::seconds(60);
constexpr auto kWatchStep = milliseconds(20);

// Guards the two overrides below. Readers copy them under the lock and use the copy after
// releasing it, so no sleep happens while it is held.
std::mutex g_seams_mutex;
Clock g_clock;
std::filesystem::path g_temp_folder;

Clock current_clock() {
  std::lock_guard lock(g_seams_mutex);
  // An override counts only when both functions are set; half a clock falls back to the real one.
  if (g_clock.now && g_clock.sleep_for) return g_clock;
  return Clock{[] { return steady_clock::now(); },
               [](steady_clock::duration d) { std::this_thread::sleep_for(d); }};
}

void sleep_until(const Clock& clock, steady_clock::time_point when) {
  const auto left = when - clock.now();
  if (left > steady_clock::duration::zero()) clock.sleep_for(left);
}

// FFmpeg expects UTF-8 file names, while path.string() on Windows would give the local code page.
std::string utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

std::unique_ptr<httplib::ClientImpl> make_client(const ServiceAddress& address) {
  std::unique_ptr<httplib::ClientImpl> client;
  if (address.secure) {
    auto tls = std::make_unique<httplib::SSLClient>(address.host, address.port);
    // Needed so the id and token go only to a server whose certificate matches the host.
    tls->enable_server_certificate_verification(true);
    client = std::move(tls);
  } else {
    client = std::make_unique<httplib::ClientImpl>(address.host, address.port);
  }
  // These limits apply to single connects, reads and writes, not to a whole request; a slow but
  // steady answer can last much longer.
  client->set_connection_timeout(5, 0);
  client->set_read_timeout(15, 0);
  client->set_write_timeout(15, 0);
  return client;
}

// An empty POST whose answer nobody reads.
void post_notice(const char* path, const std::string& id, const std::string& token) {
  if (!is_hex32(id) || !is_hex32(token)) return;
  const ServiceAddress address = service_address();
  if (!address.valid) return;
  // Blocks the calling thread until the service answers or a time-out ends the request; the result
  // is dropped.
  make_client(address)->Post(std::string(path) + auth_query(id, token), std::string(), "text/plain");
}

void remove_quietly(const std::filesystem::path& path) {
  // The error_code form does not throw on a file system error, and a file that is already gone is
  // no error.
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

// Encodes one decoded picture off the calling thread.
std::optional<std::vector<std::uint8_t>> jpeg_job(std::shared_ptr<std::vector<std::uint8_t>> rgba, int width,
                                                  int height) {
  std::vector<std::uint8_t> bytes = media::encode_jpeg(rgba->data(), width, height, kJpegQuality);
  if (bytes.empty()) return std::nullopt;
  return bytes;
}

// The time travels beside the job because the job's result holds only the bytes.
struct PendingJpeg {
  std::uint32_t ms;
  std::future<std::optional<std::vector<std::uint8_t>>> job;
};

// Needs a non-empty queue. Waits for the job at the front, so pictures come out in the order they
// were queued even when a later one finishes first; one that failed to encode is dropped.
void collect_oldest(std::deque<PendingJpeg>& jobs, std::vector<timed_jpeg>& frames_out) {
  PendingJpeg oldest = std::move(jobs.front());
  jobs.pop_front();
  if (auto bytes = oldest.job.get()) {
    frames_out.push_back({oldest.ms, std::make_shared<std::vector<std::uint8_t>>(std::move(*bytes))});
  }
}

// The media state of one decode, freed on every way out.
class VideoReader {
 public:
  // Keeps a reference, so the function table must outlive the reader.
  explicit VideoReader(const media_libs::FfmpegApi& ff) : ff_(ff) {}
  // Also runs after an open() that failed halfway: the FFmpeg free functions used here accept a
  // pointer to null.
  ~VideoReader() {
    if (scaler_ != nullptr) ff_.sws_freeContext(scaler_);
    ff_.av_frame_free(&frame_);
    ff_.av_packet_free(&packet_);
    ff_.avcodec_free_context(&codec_);
    if (input_ != nullptr) ff_.avformat_close_input(&input_);
  }
  VideoReader(const VideoReader&) = delete;
  VideoReader& operator=(const VideoReader&) = delete;

  bool open(const std::string& path);
  void run(std::vector<timed_jpeg>& frames_out, const std::atomic<bool>* cancel);

 private:
  // Takes every frame the decoder has ready; false once the clip is full.
  bool drain(std::vector<timed_jpeg>& frames_out);
  void take_frame(std::vector<timed_jpeg>& frames_out);

  const media_libs::FfmpegApi& ff_;
  AVFormatContext* input_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_index_ = -1;
  AVRational time_base_{1, 1000};
  // Stamp of the first picture taken, which becomes time 0; empty until then.
  std::optional<std::int64_t> origin_;
  // Pictures handed to jobs, including those still encoding, so the frame limit does not depend on
  // how fast the jobs finish.
  std::size_t taken_ = 0;
  std::deque<PendingJpeg> jobs_;
  const std::atomic<bool>* cancel_ = nullptr;
};

// An entry without a picture counts as 0 bytes.
std::size_t clip_bytes(const std::vector<timed_jpeg>& frames) {
  std::size_t total = 0;
  for (const timed_jpeg& f : frames) total += f.jpeg ? f.jpeg->size() : 0;
  return total;
}

bool VideoReader::open(const std::string& path) {
  // Only what the recorder makes: no other demuxer reads the answer.
  const AVInputFormat* mp4 = ff_.av_find_input_format("mp4");
  if (mp4 == nullptr || ff_.avformat_open_input(&input_, path.c_str(), mp4, nullptr) < 0) {
    // A failed open leaves nothing to close, so the destructor must see null.
    input_ = nullptr;
    return false;
  }
  if (ff_.avformat_find_stream_info(input_, nullptr) < 0) return false;
  const int stream = ff_.av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (stream < 0) return false;
  const AVCodecParameters* parameters = input_->streams[stream]->codecpar;
  // The size the file declares is checked before a decoder is created for it.
  if (parameters->width <= 0 || parameters->height <= 0 || parameters->width > kMaxPictureSide ||
      parameters->height > kMaxPictureSide) {
    return false;
  }
  const AVCodec* decoder = ff_.avcodec_find_decoder(parameters->codec_id);
  if (decoder == nullptr) return false;
  codec_ = ff_.avcodec_alloc_context3(decoder);
  if (codec_ == nullptr || ff_.avcodec_parameters_to_context(codec_, parameters) < 0) return false;
  if (ff_.avcodec_open2(codec_, decoder, nullptr) < 0) return false;
  frame_ = ff_.av_frame_alloc();
  packet_ = ff_.av_packet_alloc();
  stream_index_ = stream;
  // Stream times are in this unit; take_frame needs it to turn them into milliseconds.
  time_base_ = input_->streams[stream]->time_base;
  return frame_ != nullptr && packet_ != nullptr;
}

void VideoReader::take_frame(std::vector<timed_jpeg>& frames_out) {
  const int width = codec_->width;
  const int height = codec_->height;
  // The scaler reads the frame as the decoder's size; a frame of another size
  // (a stream that changes size midway) would be read out of bounds.
  if (frame_->width != width || frame_->height != height || width <= 0 || height <= 0 ||
      width > kMaxPictureSide || height > kMaxPictureSide) {
    return;
  }
  if (scaler_ == nullptr) {
    scaler_ = ff_.sws_getContext(width, height, static_cast<AVPixelFormat>(frame_->format), width, height,
                                 AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (scaler_ == nullptr) return;
  }
  const std::int64_t stamp = frame_->best_effort_timestamp;
  if (!origin_) origin_ = stamp;
  // With a time base of 1/15360, an origin of 1024 and a stamp of 1536, the 512 ticks between them
  // become 33 ms.
  std::int64_t ms = ff_.av_rescale_q(stamp - *origin_, time_base_, AVRational{1, 1000});
  // A picture stamped before the first one lands on 0, and the result fits the 32-bit field.
  ms = std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::uint32_t>::max());
  // A new buffer for each picture, because the job reads it while the next one is being decoded.
  auto rgba = std::make_shared<std::vector<std::uint8_t>>(static_cast<std::size_t>(width) * height * 4);
  std::uint8_t* planes[1] = {rgba->data()};
  const int strides[1] = {width * 4};
  ff_.sws_scale(scaler_, frame_->data, frame_->linesize, 0, height, planes, strides);
  while (jobs_.size() >= kJpegJobs) collect_oldest(jobs_, frames_out);
  // The wait above leaves at most three jobs, so this one makes four. launch::async starts the
  // work now; a deferred job would only run inside get(), on this thread.
  jobs_.push_back({static_cast<std::uint32_t>(ms), std::async(std::launch::async, jpeg_job, rgba, width, height)});
  ++taken_;
}

bool VideoReader::drain(std::vector<timed_jpeg>& frames_out) {
  for (;;) {
    // Checked before each picture, so a cancel does not wait for the rest of the packet's output.
    if (cancel_ != nullptr && cancel_->load()) return false;
    const int got = ff_.avcodec_receive_frame(codec_, frame_);
    if (got < 0) return true;  // try again, end of stream or a decoder error
    take_frame(frames_out);
    // The byte count covers collected pictures only, not the jobs still in the queue.
    if (taken_ >= kMaxDecodedFrames || clip_bytes(frames_out) >= kMaxDecodedBytes) return false;
  }
}

// Feeds the video stream's packets to the decoder until the file ends, the clip is full or the
// fetch is cancelled. Call it once, after open() returned true.
void VideoReader::run(std::vector<timed_jpeg>& frames_out, const std::atomic<bool>* cancel) {
  cancel_ = cancel;
  bool room = true;
  while (room && ff_.av_read_frame(input_, packet_) >= 0) {
    if (packet_->stream_index == stream_index_ && ff_.avcodec_send_packet(codec_, packet_) >= 0) {
      room = drain(frames_out);
    }
    // Each successful read hands over a new reference, also for packets of other streams, so it is
    // released on each pass.
    ff_.av_packet_unref(packet_);
  }
  // A null packet tells the decoder that the stream has ended, so it gives out the pictures it
  // still holds back. Skipped when the clip is full or cancelled.
  if (room && ff_.avcodec_send_packet(codec_, nullptr) >= 0) drain(frames_out);
  while (!jobs_.empty()) collect_oldest(jobs_, frames_out);
}

}  // namespace

// Ids and tokens go into query strings, and ids into file names, without escaping. This check,
// made before they are used, is what rules out separators such as & or /.
bool is_hex32(std::string_view text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::string auth_query(const std::string& id, const std::string& token) { return "?id=" + id + "&token=" + token; }

// The suffix keeps an upload and a download of the same id from sharing a file. Without a usable
// temporary folder the current one serves.
std::filesystem::path temp_video_path(const std::string& id, const std::string& suffix) {
  std::filesystem::path folder;
  {
    std::lock_guard lock(g_seams_mutex);
    folder = g_temp_folder;
  }
  if (folder.empty()) {
    std::error_code ec;
    folder = std::filesystem::temp_directory_path(ec);
    if (ec || folder.empty()) folder = ".";
  }
  return folder / ("qm_killreplay_" + id + suffix + ".mp4");
}

// An unreadable file and an empty one both give an empty string, which upload_bytes refuses as too
// short.
std::string read_entire_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

ServiceAddress service_address() {
  std::string url = ConfigManager::get().login.killReplayUrl;
  // Without a configured URL the login host is used, over plain HTTP on the default port.
  if (url.empty()) url = "http://" + ConfigManager::get().login.host + ":" + std::to_string(kDefaultPort);
  const CrashReportUrl parsed = parse_crash_report_url(url);
  ServiceAddress out;
  out.valid = parsed.valid;
  out.secure = parsed.secure;
  out.host = parsed.host;
  out.port = parsed.port;
  return out;
}

// Passing a clock with an empty function brings the real one back.
void set_clock_for_tests(Clock clock) {
  std::lock_guard lock(g_seams_mutex);
  g_clock = std::move(clock);
}

// An empty path brings the system's temporary folder back.
void set_temp_folder_for_tests(std::filesystem::path folder) {
  std::lock_guard lock(g_seams_mutex);
  g_temp_folder = std::move(folder);
}

void report_failure(const std::string& id, const std::string& token) {
  post_notice("/api/killreplay/fail", id, token);
}

void delete_replay(const std::string& id, const std::string& token) {
  post_notice("/api/killreplay/delete", id, token);
}

// Turns pictures with uneven times into a steady 30 per second, repeating or skipping them as
// needed. Expects the frames in time order. Pictures at 0, 50 and 100 ms fill the slots at 0, 33,
// 66 and 100 ms with the first, first, second and third picture. Blocks until the recorder is
// done.
bool encode_mp4(const std::vector<timed_jpeg>& frames, const std::filesystem::path& path) {
  if (frames.empty() || !frames.front().jpeg) return false;
  media::RgbaPicture held;
  // The first picture sets the size of the video, so nothing can be encoded if it does not decode.
  if (!media::decode_jpeg(frames.front().jpeg->data(), frames.front().jpeg->size(), held)) return false;
  const int width = held.width;
  const int height = held.height;
  VideoRecorder recorder;
  recorder.start(utf8(path), width, height, kFps, kCrf);
  const std::int64_t first = frames.front().ms;
  const std::int64_t span = static_cast<std::int64_t>(frames.back().ms) - first;
  std::size_t chosen = 0;
  std::size_t held_index = 0;  // the picture in `held`
  bool have_held = true;
  for (std::int64_t slot = 0;; ++slot) {
    // Computed from the slot number and not by adding 33 each time, so rounding does not pile up:
    // slot 30 is exactly 1000 ms.
    const std::int64_t t = slot * 1000 / kFps;
    if (t > span) break;
    while (chosen + 1 < frames.size() && static_cast<std::int64_t>(frames[chosen + 1].ms) - first <= t) ++chosen;
    if (chosen != held_index) {
      // A picture that does not decode to the clip's size leaves its slots
      // empty; it is tried once, not once per slot.
      held_index = chosen;
      media::RgbaPicture next;
      const auto& jpeg = frames[chosen].jpeg;
      have_held = jpeg && media::decode_jpeg(jpeg->data(), jpeg->size(), next) && next.width == width &&
                  next.height == height;
      if (have_held) held = std::move(next);
    }
    if (!have_held) continue;
    while (!recorder.can_accept() && !recorder.failed()) std::this_thread::sleep_for(milliseconds(2));
    if (recorder.failed()) break;
    recorder.push_frame(held.pixels);
  }
  // Called after a failure too. The result is read only once the recorder reports that it is done.
  recorder.finish();
  while (!recorder.done()) std::this_thread::sleep_for(milliseconds(5));
  return recorder.ok();
}

bool decode(const std::filesystem::path& path, std::vector<timed_jpeg>& frames_out, const std::atomic<bool>* cancel) {
  if (const media_libs::FfmpegApi* ff = media_libs::ffmpeg()) {
    VideoReader reader(*ff);
    if (reader.open(utf8(path))) reader.run(frames_out, cancel);
  }
  // A cancelled decode hands back nothing instead of part of a clip.
  if (cancel != nullptr && cancel->load()) frames_out.clear();
  // Stable, so pictures with equal times, such as several clamped to 0, keep the order they were
  // decoded in.
  std::stable_sort(frames_out.begin(), frames_out.end(),
                   [](const timed_jpeg& a, const timed_jpeg& b) { return a.ms < b.ms; });
  // Fewer than two pictures do not make a replay; this also covers absent media libraries and a
  // file that did not open.
  return frames_out.size() >= 2;
}

bool upload_bytes(const std::string& id, const std::string& token, const std::string& mp4, std::uint32_t death_ms) {
  if (!is_hex32(id) || !is_hex32(token)) return false;
  // A video of the wrong size is reported to the service as a failure; a malformed id or token
  // above sends nothing.
  if (mp4.size() < kMinVideoBytes || mp4.size() > kMaxVideoBytes) {
    report_failure(id, token);
    return false;
  }
  const ServiceAddress address = service_address();
  if (!address.valid) return false;
  auto client = make_client(address);
  const Clock clock = current_clock();
  const auto start = clock.now();
  const std::string path = "/api/killreplay/upload" + auth_query(id, token) + "&death=" + std::to_string(death_ms);
  // Post returns only when the request is over, so the lambda may hold references to locals. The
  // library calls it again with a new offset until the whole size is sent.
  const httplib::Result result = client->Post(
      path, mp4.size(),
      [&](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // The inner min keeps the unsigned subtraction from wrapping should the offset pass the
        // end.
        const std::size_t chunk = std::min({length, kUploadChunk, mp4.size() - std::min(offset, mp4.size())});
        // Due times count from the start of the upload: the first 32768 bytes are due at 64 ms,
        // the first 512000 at one second. A slow write uses up its own waiting time, so the delays
        // do not add up.
        const auto due = milliseconds((offset + chunk) * 1000 / kUploadBytesPerSecond);
        sleep_until(clock, start + due);
        return sink.write(mp4.data() + offset, chunk);
      },
      "video/mp4");
  // The result is false when no answer came at all, so it is tested before the status is read.
  return result && result->status == 200;
}

bool upload(const std::string& id, const std::string& token, const std::vector<timed_jpeg>& frames,
            std::uint32_t death_ms) {
  if (frames.size() < 2 || !is_hex32(id) || !is_hex32(token)) return false;
  const std::filesystem::path path = temp_video_path(id, "_up");
  if (!encode_mp4(frames, path)) {
    remove_quietly(path);
    report_failure(id, token);
    return false;
  }
  // The whole video is in memory before the file goes, so no temporary file is left behind while
  // the paced upload runs.
  const std::string mp4 = read_entire_file(path);
  remove_quietly(path);
  return upload_bytes(id, token, mp4, death_ms);
}

namespace {

// Collects an answer's body, giving up once it passes `limit` bytes or the
// fetch is cancelled.
httplib::ContentReceiver limited_to(std::string& body, std::size_t limit, const std::atomic<bool>& cancel) {
  return [&body, limit, &cancel](const char* data, std::size_t length) {
    // Compares with the room left: at a limit of 65536 and 65000 bytes held, a piece of 536 fits
    // and one of 537 ends the request. Both references must outlive the request.
    if (cancel.load() || length > limit - std::min(limit, body.size())) return false;
    body.append(data, length);
    return true;
  };
}

// Shuts the client's socket from beside the fetch once it is cancelled or
// the request under way outlives its deadline: a read waiting on a silent or
// trickling service then ends at once, and so does the fetch.
class RequestWatch {
 public:
  RequestWatch(httplib::ClientImpl& client, const std::atomic<bool>& cancel)
      : client_(client), cancel_(cancel), thread_([this] { run(); }) {}
  // Joining here ensures that the thread no longer touches the client once the watch is gone.
  ~RequestWatch() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  RequestWatch(const RequestWatch&) = delete;
  RequestWatch& operator=(const RequestWatch&) = delete;

  // The next request must be over within `limit`.
  void start_request(steady_clock::duration limit) {
    // Must come before each request, or the previous request's deadline would cut the new one
    // short. It uses real time, not the replaceable clock.
    std::lock_guard lock(mutex_);
    deadline_ = steady_clock::now() + limit;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!done_) {
      // Repeated on each pass while the condition holds, so a request that starts just after a
      // cancel is stopped as well.
      if (cancel_.load() || steady_clock::now() > deadline_) client_.stop();
      // Waiting releases the mutex, which lets start_request and the destructor in; an early
      // wake-up only repeats the check.
      wake_.wait_for(lock, kWatchStep);
    }
  }

  httplib::ClientImpl& client_;
  const std::atomic<bool>& cancel_;
  std::mutex mutex_;
  std::condition_variable wake_;
  // The far future, so nothing is stopped for lateness before the first request.
  steady_clock::time_point deadline_ = steady_clock::time_point::max();
  bool done_ = false;
  // Declared last because members are built in this order: the thread uses the mutex, the deadline
  // and the flag as soon as it starts.
  std::thread thread_;
};

}  // namespace

// Polls until the replay is ready, downloads it to a temporary file and decodes that. Blocks
// throughout, so it belongs on a worker thread.
int fetch(const std::string& id, const std::string& token, const std::atomic<bool>& cancel,
          std::vector<timed_jpeg>& frames_out, std::uint32_t& death_ms_out) {
  if (!is_hex32(id) || !is_hex32(token)) return fetch_failed;
  const ServiceAddress address = service_address();
  if (!address.valid) return fetch_failed;
  auto client = make_client(address);
  // Declared after the client, so it is destroyed first and its thread ends while the client still
  // exists.
  RequestWatch watch(*client, cancel);
  const Clock clock = current_clock();
  const auto deadline = clock.now() + kReadyDeadline;
  const std::string query = auth_query(id, token);
  for (;;) {
    if (cancel.load()) return fetch_cancelled;
    std::string body;
    watch.start_request(kStatusRequestDeadline);
    const httplib::Result status = client->Get("/api/killreplay/status" + query, limited_to(body, kMaxStatusBytes, cancel));
    // Asked before looking at the answer, because a request stopped by a cancel otherwise looks
    // like a network error.
    if (cancel.load()) return fetch_cancelled;
    if (status) {
      // Only a 404 or a failed state ends the wait early; no answer, another status or an
      // unfinished state is polled again until the deadline.
      if (status->status == 404) return fetch_failed;
      if (status->status == 200) {
        const ReplayStatus parsed = parse_status(body);
        if (parsed.state == ReplayState::failed) return fetch_failed;
        if (parsed.state == ReplayState::ready) {
          // Set as soon as the replay is ready, so it can be filled in even when the download then
          // fails; use it only with fetch_ready.
          death_ms_out = parsed.death_ms;
          break;
        }
      }
    }
    if (clock.now() > deadline) {
      // Nobody will collect this replay after the deadline, so the service is asked to delete it.
      delete_replay(id, token);
      return fetch_failed;
    }
    for (int i = 0; i < kSleepsBetweenPolls && !cancel.load(); ++i) clock.sleep_for(kPollSleep);
  }
  // The service takes no upload above the limit, so a larger answer is not a
  // replay and is not read on.
  std::string mp4;
  watch.start_request(kVideoRequestDeadline);
  const httplib::Result video = client->Get("/api/killreplay/video" + query, limited_to(mp4, kMaxVideoBytes, cancel));
  if (cancel.load()) return fetch_cancelled;
  if (!video || video->status != 200 || mp4.size() < kMinVideoBytes) return fetch_failed;
  const std::filesystem::path path = temp_video_path(id, "_down");
  bool written = false;
  {
    // The braces close the file before decode opens it and before it is removed, which Windows
    // refuses while a file is open this way.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    written = out && out.write(mp4.data(), static_cast<std::streamsize>(mp4.size())) && out.flush();
  }
  const bool decoded = written && decode(path, frames_out, &cancel);
  remove_quietly(path);
  // A cancel outranks the outcome, even one that arrives after the last picture was decoded.
  if (cancel.load()) return fetch_cancelled;
  return decoded ? fetch_ready : fetch_failed;
}

}  // namespace qm::client::kill_replay_net
