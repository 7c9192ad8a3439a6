/*
 * Decodes a video with FFmpeg and keeps its current picture in one SFML texture, going on from the
 * start when the file ends. open builds demuxer, decoder and scaler and tries to show the first
 * picture. update compares the caller's elapsed time with clock_us_, the time of the last decoded
 * picture, and decodes at most one picture per call. loop_offset_us_ keeps that clock rising
 * across loops. Enciphered files reach FFmpeg through the PackInput callbacks, others by their
 * path.
 */
#include "client/media/video_player.h"

#include <SFML/Graphics/Texture.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "client/assets/data_file.h"
#include "client/assets/install_layout.h"
#include "client/base/logger.h"
#include "client/media/ffmpeg_api.h"
#include "client/media/media_libs.h"

namespace {

namespace ml = qm::client::media_libs;

constexpr int kAvioBufferSize = 65536;
// update restarts the video only when its clock is more than this far ahead of the requested time;
// a smaller lead is simply waited out.
constexpr std::int64_t kAheadToleranceUs = 100000;
constexpr std::size_t kRgbaMargin = 256;

void warn(const std::string& line) { qm::logger::write(0, qm::logger::warn, line); }

// A pack's content read through the data layer, which deciphers as it reads.
struct PackInput {
  qm::shared::data::DataFile file;
  std::int64_t position = 0;
};

// FFmpeg's read callback. It may return fewer bytes than asked, but the end must be told as
// AVERROR_EOF, not as 0.
int read_pack(void* opaque, std::uint8_t* buffer, int size) {
  auto* in = static_cast<PackInput*>(opaque);
  if (size <= 0 || in->position < 0) return AVERROR_EOF;
  const std::uint64_t got = in->file.read_at(static_cast<std::uint64_t>(in->position), buffer,
                                             static_cast<std::uint64_t>(size));
  if (got == 0) return AVERROR_EOF;
  in->position += static_cast<std::int64_t>(got);
  return static_cast<int>(got);
}

std::int64_t seek_pack(void* opaque, std::int64_t offset, int whence) {
  auto* in = static_cast<PackInput*>(opaque);
  // A question for the total length, which must not move the position.
  if ((whence & AVSEEK_SIZE) != 0) return in->file.size;
  // The force bit is only a hint and would keep whence from matching a case below.
  whence &= ~AVSEEK_FORCE;
  std::int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = in->position; break;
    case SEEK_END: base = in->file.size; break;
    default: return -1;
  }
  // Offsets near the limits are not file positions; refusing them also keeps
  // the sum from overflowing.
  if ((offset > 0 && base > INT64_MAX - offset) || (offset < 0 && base < INT64_MIN - offset)) return -1;
  // With a 1000-byte file, SEEK_END and offset -100 give 900.
  const std::int64_t at = base + offset;
  if (at < 0) return -1;
  in->position = at;
  return at;
}

}  // namespace

// Owns everything one open video needs. open can stop after any step, so the destructor checks
// each piece and frees what exists.
struct VideoPlayer::Decoder {
  const ml::FfmpegApi* ff = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* rgba = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scaler = nullptr;
  AVIOContext* io = nullptr;
  // The callbacks of io hold a raw pointer to this object. Members are destroyed after the
  // destructor's body, so it outlives the format and io freed there.
  std::unique_ptr<PackInput> pack;
  int stream = -1;
  std::vector<std::uint8_t> pixels;

  ~Decoder() {
    if (ff == nullptr) return;
    if (scaler != nullptr) ff->sws_freeContext(scaler);
    if (rgba != nullptr) {
      // The pixel block came from av_malloc and is not reference counted, so av_frame_free would
      // not release it.
      ff->av_freep(&rgba->data[0]);
      ff->av_frame_free(&rgba);
    }
    if (picture != nullptr) ff->av_frame_free(&picture);
    if (packet != nullptr) ff->av_packet_free(&packet);
    if (codec != nullptr) ff->avcodec_free_context(&codec);
    // An input that never opened is only allocated.
    if (format != nullptr) {
      if (format->iformat != nullptr) {
        ff->avformat_close_input(&format);
      } else {
        ff->avformat_free_context(format);
      }
    }
    // With custom input, closing the format leaves io alone, so it is freed here and after the
    // format that reads through it. The library may have swapped the buffer for another, hence
    // io->buffer and not the pointer first allocated.
    if (io != nullptr) {
      ff->av_freep(&io->buffer);
      ff->avio_context_free(&io);
    }
  }

  void seek_to_start() {
    ff->av_seek_frame(format, stream, 0, AVSEEK_FLAG_BACKWARD);
    // Drops pictures decoded ahead of the seek and also ends a drain, so the decoder accepts
    // packets again.
    ff->avcodec_flush_buffers(codec);
  }
};

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
  close();
  texture_.reset();
}

std::int64_t VideoPlayer::frame_period_us(int num, int den) {
  if (num < 1 || den < 1) return kDefaultFramePeriodUs;
  // Adding half of num rounds to the nearest microsecond: 30000/1001 gives (1001000000 + 15000) /
  // 30000 = 33367.
  return (1000000LL * den + num / 2) / num;
}

bool VideoPlayer::fail(const std::string& line) {
  warn(line);
  close();
  return false;
}

// Notes the path before anything can fail. An earlier video is closed only once the media library
// is known to be there.
bool VideoPlayer::open(const std::string& path) {
  requested_path_ = path;
  if (!ml::available()) return false;
  const ml::FfmpegApi* ff = ml::ffmpeg();
  if (ff == nullptr) return false;
  close();

  auto d = std::make_unique<Decoder>();
  d->ff = ff;
  const std::string resolved = qm::shared::data::resolve_data_path(path);
  auto pack = std::make_unique<PackInput>();
  const bool opened = pack->file.open(std::filesystem::path(resolved));
  // A plain file goes to FFmpeg by path, and so does one that did not open here, so its failure is
  // reported by avformat_open_input.
  if (opened && pack->file.enciphered) {
    // Must come from the library's own allocator, because FFmpeg may free or replace this buffer.
    auto* buffer = static_cast<std::uint8_t*>(ff->av_malloc(kAvioBufferSize));
    AVIOContext* io = buffer != nullptr ? ff->avio_alloc_context(buffer, kAvioBufferSize, 0, pack.get(),
                                                                 read_pack, nullptr, seek_pack)
                                        : nullptr;
    if (io == nullptr) {
      if (buffer != nullptr) ff->av_freep(&buffer);
      warn("VideoPlayer: sin AVIO para " + path);
      return false;
    }
    d->io = io;
    d->pack = std::move(pack);
    // From here decoder_ owns every piece, so close can clean up after any later failure.
    decoder_ = std::move(d);
    decoder_->format = ff->avformat_alloc_context();
    if (decoder_->format == nullptr) {
      close();
      return false;
    }
    decoder_->format->pb = decoder_->io;
    decoder_->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  } else {
    pack.reset();
    decoder_ = std::move(d);
  }
  Decoder& dec = *decoder_;

  // The library frees the context itself when opening fails.
  const char* url = dec.io != nullptr ? "" : resolved.c_str();
  if (ff->avformat_open_input(&dec.format, url, nullptr, nullptr) < 0) {
    dec.format = nullptr;
    return fail("VideoPlayer: avformat_open_input failed for " + path);
  }
  if (ff->avformat_find_stream_info(dec.format, nullptr) < 0) {
    return fail("VideoPlayer: avformat_find_stream_info failed for " + path);
  }
  for (unsigned i = 0; i < dec.format->nb_streams; ++i) {
    if (dec.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      dec.stream = static_cast<int>(i);
      break;
    }
  }
  if (dec.stream < 0) return fail("VideoPlayer: no video stream in " + path);
  AVStream* stream = dec.format->streams[dec.stream];
  const AVCodec* codec = ff->avcodec_find_decoder(stream->codecpar->codec_id);
  if (codec == nullptr) {
    return fail("VideoPlayer: no decoder for codec id " +
                std::to_string(static_cast<int>(stream->codecpar->codec_id)));
  }
  dec.codec = ff->avcodec_alloc_context3(codec);
  if (dec.codec == nullptr) return fail("VideoPlayer: avcodec_alloc_context3 failed");
  if (ff->avcodec_parameters_to_context(dec.codec, stream->codecpar) < 0) {
    return fail("VideoPlayer: avcodec_parameters_to_context failed");
  }
  // Zero lets the library choose the number of threads. Frame threads delay the first picture by
  // several packets, which decode_next_frame absorbs by feeding until one comes out.
  dec.codec->thread_count = 0;
  dec.codec->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
  if (ff->avcodec_open2(dec.codec, codec, nullptr) < 0) return fail("VideoPlayer: avcodec_open2 failed");

  // A stream without a known rate reports a zero in the fraction and gets the default period.
  frame_period_us_ = frame_period_us(stream->avg_frame_rate.num, stream->avg_frame_rate.den);
  const int w = dec.codec->width;
  const int h = dec.codec->height;
  // A picture this large is a broken or hostile file, not a background.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    return fail("VideoPlayer: zero-sized video " + std::to_string(w) + "x" + std::to_string(h));
  }
  // Size and pixel format are fixed here, which is why upload_frame skips a picture that differs
  // in either.
  dec.scaler = ff->sws_getContext(w, h, dec.codec->pix_fmt, w, h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr,
                                  nullptr, nullptr);
  if (dec.scaler == nullptr) return fail("VideoPlayer: sws_getContext failed");
  dec.picture = ff->av_frame_alloc();
  dec.rgba = ff->av_frame_alloc();
  dec.packet = ff->av_packet_alloc();
  if (dec.picture == nullptr || dec.rgba == nullptr || dec.packet == nullptr) {
    return fail("VideoPlayer: av_frame_alloc / av_packet_alloc failed");
  }
  // Rows packed tight, plus a margin: the converter's vector code may store
  // a little past the last pixel.
  const std::size_t rgba_size = static_cast<std::size_t>(w) * 4 * static_cast<std::size_t>(h);
  // A 1280 by 720 video takes 3,686,400 bytes of pixels and 256 of margin.
  dec.rgba->data[0] = static_cast<std::uint8_t*>(ff->av_malloc(rgba_size + kRgbaMargin));
  if (dec.rgba->data[0] == nullptr) return fail("VideoPlayer: av_image_alloc failed");
  dec.rgba->linesize[0] = w * 4;
  // The texture object is reused by later opens; only its storage is made anew.
  if (!texture_) texture_ = std::make_unique<sf::Texture>();
  if (!texture_->create(static_cast<unsigned>(w), static_cast<unsigned>(h))) {
    return fail("VideoPlayer: sf::Texture::resize failed");
  }
  texture_->setSmooth(true);
  frame_width_ = w;
  frame_height_ = h;

  // A first picture that does not decode leaves the texture as it was; the
  // next update starts again from the beginning.
  if (decode_next_frame()) {
    upload_frame();
  } else {
    rewind();
  }
  return true;
}

// Asks the decoder for a picture first and feeds it a packet only when it wants more. At most one
// jump to the start is made per call, so a file that yields no pictures cannot keep the loop
// running. On success it also advances the clock.
bool VideoPlayer::decode_next_frame() {
  Decoder& d = *decoder_;
  const ml::FfmpegApi* ff = d.ff;
  bool wrapped = false;
  bool draining = false;
  for (;;) {
    const int got = ff->avcodec_receive_frame(d.codec, d.picture);
    if (got == 0) break;
    // Nothing more can come once the decoder was told the stream ended.
    if (got != AVERROR(EAGAIN) || draining) return false;
    for (;;) {
      if (ff->av_read_frame(d.format, d.packet) < 0) {
        // The end: go on with the start of the file, the decoder unflushed,
        // so the pictures simply continue.
        if (!wrapped) {
          wrapped = true;
          if (ff->av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD) >= 0) continue;
        }
        draining = true;
        // A null packet makes the decoder hand over the pictures it still holds. After the last
        // one the outer loop gets an end code and returns false.
        ff->avcodec_send_packet(d.codec, nullptr);
        break;
      }
      // Packets of other streams, such as sound, are dropped.
      if (d.packet->stream_index != d.stream) {
        ff->av_packet_unref(d.packet);
        continue;
      }
      const int sent = ff->avcodec_send_packet(d.codec, d.packet);
      ff->av_packet_unref(d.packet);
      if (sent < 0 && sent != AVERROR(EAGAIN)) return false;
      break;
    }
  }
  const AVStream* stream = d.format->streams[d.stream];
  // A picture without a timestamp counts as time 0.
  const std::int64_t pts = d.picture->pts == AV_NOPTS_VALUE ? 0 : d.picture->pts;
  const std::int64_t t = ff->av_rescale_q(pts, stream->time_base, AVRational{1, 1000000});
  // A time that falls back means the file began again. With a last picture at 966,667 and a period
  // of 33,333, the offset grows by 1,000,000, so the picture at 0 gets clock 1,000,000.
  if (last_picture_us_ >= 0 && t < last_picture_us_) loop_offset_us_ += last_picture_us_ + frame_period_us_;
  last_picture_us_ = t;
  clock_us_ = t + loop_offset_us_;
  return true;
}

void VideoPlayer::upload_frame() {
  Decoder& d = *decoder_;
  if (d.picture == nullptr || d.rgba == nullptr || d.scaler == nullptr || !texture_) return;
  // A stream whose pictures change size midway is not scaled past the
  // buffers made for the first size.
  if (d.picture->width != frame_width_ || d.picture->height != frame_height_ ||
      d.picture->format != d.codec->pix_fmt) {
    return;
  }
  d.ff->sws_scale(d.scaler, d.picture->data, d.picture->linesize, 0, frame_height_, d.rgba->data,
                  d.rgba->linesize);
  const int row = frame_width_ * 4;
  // SFML takes rows without gaps. open sets the line size to exactly that, so the converted pixels
  // go straight in; wider rows are packed together below.
  if (d.rgba->linesize[0] == row) {
    texture_->update(d.rgba->data[0]);
    return;
  }
  d.pixels.resize(static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_height_));
  for (int y = 0; y < frame_height_; ++y) {
    std::memcpy(d.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(row),
                d.rgba->data[0] + static_cast<std::ptrdiff_t>(y) * d.rgba->linesize[0], static_cast<std::size_t>(row));
  }
  texture_->update(d.pixels.data());
}

// elapsed_ms is the total playing time, not a step. With the clock at 2,000,000, a value of 1,950
// waits, 2,010 decodes the next picture, and 1,800 restarts because 1,900,000 is still below the
// clock.
void VideoPlayer::update(std::uint32_t elapsed_ms) {
  if (!decoder_ || decoder_->codec == nullptr) return;
  const std::int64_t target = static_cast<std::int64_t>(elapsed_ms) * 1000;
  if (target + kAheadToleranceUs < clock_us_) {
    decoder_->seek_to_start();
    clock_us_ = 0;
    loop_offset_us_ = 0;
    // Must be reset before decoding: -1 marks that no picture came before, so the jump back is not
    // taken for a loop and added to the offset.
    last_picture_us_ = -1;
    if (decode_next_frame()) upload_frame();
    return;
  }
  if (clock_us_ >= target) return;
  // One picture per call, so a caller that fell behind catches up over several calls.
  if (decode_next_frame()) {
    upload_frame();
  } else {
    rewind();
  }
}

// Decodes nothing itself. With the clock at 0, the next update that asks for a later time decodes
// from the first picture.
void VideoPlayer::rewind() {
  if (!decoder_ || decoder_->codec == nullptr) return;
  decoder_->seek_to_start();
  last_picture_us_ = -1;
  clock_us_ = 0;
  loop_offset_us_ = 0;
}

// Leaves the texture and the requested path in place, so the last picture can still be drawn; the
// destructor drops the texture.
void VideoPlayer::close() {
  decoder_.reset();
  frame_width_ = 0;
  frame_height_ = 0;
  clock_us_ = 0;
  loop_offset_us_ = 0;
  last_picture_us_ = -1;
  frame_period_us_ = kDefaultFramePeriodUs;
}
