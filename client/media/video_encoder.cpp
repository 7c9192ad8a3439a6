/*
 * Turns RGBA pictures into an MP4 file through the FFmpeg function table. State::open settles on
 * the first encoder that opens and writes the container header; encode converts a picture and
 * sends it; write_packets moves finished packets on to the muxer. The order is open, encode for
 * each picture, finish, then release or destruction. A failed open keeps its State, so
 * created_file can still tell whether a file was made.
 */
#include "client/media/video_encoder.h"

#include <algorithm>
#include <mutex>
#include <string_view>

#include "client/media/ffmpeg_api.h"

namespace qm::client {
namespace {

// H.264 where the system has an encoder for it, else MPEG-4 Part 2, which
// every build of the library has.
constexpr const char* kEncoders[] = {"libx264", "libopenh264", "h264_mf", "mpeg4"};
constexpr std::int64_t kBitRate = 4'000'000;

// Guards the list below, which a test may replace while another thread is opening an encoder.
std::mutex g_missing_mutex;
std::vector<std::string> g_missing_encoders;

bool encoder_missing(const char* name) {
  std::lock_guard lock(g_missing_mutex);
  return std::find(g_missing_encoders.begin(), g_missing_encoders.end(), name) != g_missing_encoders.end();
}

}  // namespace

// Owns the raw FFmpeg pointers. The early returns in open free nothing themselves and rely on
// release, which the destructor also calls.
struct VideoEncoder::State {
  explicit State(const media_libs::FfmpegApi& api) : ff_(api) {}
  ~State() { release(); }
  bool open(const std::string& path, int width, int height, int fps, int crf);
  bool encode(const std::uint8_t* rgba, std::int64_t pts);
  bool finish();
  void release();
  bool write_packets();

  const media_libs::FfmpegApi& ff_;
  AVFormatContext* output_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  SwsContext* scaler_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool header_written_ = false;
  bool created_file_ = false;
  int width_ = 0;
  int height_ = 0;
};


bool VideoEncoder::State::open(const std::string& path, int width, int height, int fps, int crf) {
  width_ = width;
  height_ = height;
  if (width <= 0 || height <= 0 || fps <= 0) return false;
  if (ff_.avformat_alloc_output_context2(&output_, nullptr, "mp4", path.c_str()) < 0 || output_ == nullptr) {
    return false;
  }
  for (const char* name : kEncoders) {
    const AVCodec* codec = encoder_missing(name) ? nullptr : ff_.avcodec_find_encoder_by_name(name);
    if (codec == nullptr) continue;
    AVCodecContext* context = ff_.avcodec_alloc_context3(codec);
    if (context == nullptr) continue;
    context->width = width;
    context->height = height;
    // One tick is one frame, so at 30 frames per second a pts of 45 stands for 1.5 seconds.
    context->time_base = AVRational{1, fps};
    context->framerate = AVRational{fps, 1};
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    // Key frames are at most two seconds apart, 60 pictures at 30 frames per second.
    context->gop_size = 2 * fps;
    context->bit_rate = kBitRate;
    // MP4 keeps the codec's setup data in its header rather than in the stream, and the encoder
    // must know this before it is opened.
    if ((output_->oformat->flags & AVFMT_GLOBALHEADER) != 0) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    // The crf value reaches libx264 alone; the other encoders are left with the bit rate set
    // above.
    if (std::string_view(name) == "libx264") {
      ff_.av_dict_set(&options, "preset", "veryfast", 0);
      ff_.av_dict_set(&options, "crf", std::to_string(crf).c_str(), 0);
    }
    const int opened = ff_.avcodec_open2(context, codec, &options);
    ff_.av_dict_free(&options);
    // An encoder the library knows may still refuse to open, for example for these dimensions; the
    // next name then gets its turn.
    if (opened < 0) {
      ff_.avcodec_free_context(&context);
      continue;
    }
    codec_ = context;
    break;
  }
  if (codec_ == nullptr) return false;
  stream_ = ff_.avformat_new_stream(output_, nullptr);
  if (stream_ == nullptr) return false;
  if (ff_.avcodec_parameters_from_context(stream_->codecpar, codec_) < 0) return false;
  // Only a proposal: avformat_write_header may choose another time base, which is why
  // write_packets rescales.
  stream_->time_base = codec_->time_base;
  if (ff_.avio_open(&output_->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  // Stays set through later failures and through release, so the owner can still learn that there
  // is a file to delete.
  created_file_ = true;
  AVDictionary* muxer = nullptr;
  // Puts the index ahead of the media data when the file is finished, so a reader can start before
  // it has everything.
  ff_.av_dict_set(&muxer, "movflags", "+faststart", 0);
  const int header = ff_.avformat_write_header(output_, &muxer);
  ff_.av_dict_free(&muxer);
  if (header < 0) return false;
  header_written_ = true;
  scaler_ = ff_.sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, codec_->pix_fmt, SWS_BILINEAR,
                               nullptr, nullptr, nullptr);
  picture_ = ff_.av_frame_alloc();
  packet_ = ff_.av_packet_alloc();
  if (scaler_ == nullptr || picture_ == nullptr || packet_ == nullptr) return false;
  // av_frame_get_buffer sizes the planes from these three fields, so they must be set first.
  picture_->format = codec_->pix_fmt;
  picture_->width = width;
  picture_->height = height;
  return ff_.av_frame_get_buffer(picture_, 0) >= 0;
}

bool VideoEncoder::State::write_packets() {
  for (;;) {
    const int got = ff_.avcodec_receive_packet(codec_, packet_);
    // EAGAIN means the encoder wants another picture, EOF that it is fully drained; both are a
    // normal end.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    // Every picture lasts one tick; without it the muxer ends the track at
    // the last picture's start and readers drop that picture.
    if (packet_->duration <= 0) packet_->duration = 1;
    // From 1/30 to a stream time base of 1/15360, for example, a pts of 3 becomes 1536.
    ff_.av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    const int written = ff_.av_interleaved_write_frame(output_, packet_);
    ff_.av_packet_unref(packet_);
    if (written < 0) return false;
  }
}

bool VideoEncoder::State::encode(const std::uint8_t* rgba, std::int64_t pts) {
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // its own copy then, so the new pixels do not overwrite it.
  if (ff_.av_frame_make_writable(picture_) < 0) return false;
  const std::uint8_t* planes[1] = {rgba};
  const int strides[1] = {width_ * 4};
  ff_.sws_scale(scaler_, planes, strides, 0, height_, picture_->data, picture_->linesize);
  picture_->pts = pts;
  if (ff_.avcodec_send_frame(codec_, picture_) < 0) return false;
  return write_packets();
}

bool VideoEncoder::State::finish() {
  // A null frame starts the drain, after which the encoder takes no more pictures. The trailer
  // must follow the last packet.
  if (ff_.avcodec_send_frame(codec_, nullptr) < 0) return false;
  if (!write_packets()) return false;
  return ff_.av_write_trailer(output_) >= 0;
}

void VideoEncoder::State::release() {
  if (scaler_ != nullptr) ff_.sws_freeContext(scaler_);
  scaler_ = nullptr;
  ff_.av_frame_free(&picture_);
  ff_.av_packet_free(&packet_);
  ff_.avcodec_free_context(&codec_);
  if (output_ != nullptr) {
    // The file handle hangs on output_, so it is closed before the context is freed. stream_
    // belongs to output_ and goes with it.
    if (output_->pb != nullptr && (output_->oformat->flags & AVFMT_NOFILE) == 0) ff_.avio_closep(&output_->pb);
    ff_.avformat_free_context(output_);
  }
  output_ = nullptr;
  stream_ = nullptr;
  header_written_ = false;
}


VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::open(const std::string& path, int width, int height, int fps, int crf) {
  // Destroying the earlier state first closes its file before a new one is opened.
  state_.reset();
  const media_libs::FfmpegApi* ff = media_libs::ffmpeg();
  if (ff == nullptr) return false;
  state_ = std::make_unique<State>(*ff);
  return state_->open(path, width, height, fps, crf);
}

bool VideoEncoder::encode(const std::uint8_t* rgba, std::int64_t pts) {
  return state_ != nullptr && rgba != nullptr && state_->encode(rgba, pts);
}

bool VideoEncoder::finish() { return state_ != nullptr && state_->finish(); }

void VideoEncoder::release() {
  // The State object itself stays for created_file; encoding again needs a new open.
  if (state_ != nullptr) state_->release();
}

bool VideoEncoder::created_file() const { return state_ != nullptr && state_->created_file_; }

void set_missing_video_encoders(std::vector<std::string> names) {
  std::lock_guard lock(g_missing_mutex);
  g_missing_encoders = std::move(names);
}

}  // namespace qm::client
