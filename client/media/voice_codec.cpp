#include "client/media/voice_codec.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "client/base/logger.h"
#include "client/media/ffmpeg_api.h"
#include "client/media/media_libs.h"

namespace qm::client::voice_codec {
namespace {

using media_libs::FfmpegApi;

void say(int level, const std::string& text) {
  if (qm::logger::is_enabled(level)) qm::logger::write(0, level, text);
}

const AVCodec* find_encoder(const FfmpegApi& ff) {
  const AVCodec* codec = ff.avcodec_find_encoder_by_name("libopus");
  return codec != nullptr ? codec : ff.avcodec_find_encoder(AV_CODEC_ID_OPUS);
}

const AVCodec* find_decoder(const FfmpegApi& ff) {
  const AVCodec* codec = ff.avcodec_find_decoder_by_name("libopus");
  return codec != nullptr ? codec : ff.avcodec_find_decoder(AV_CODEC_ID_OPUS);
}

const char* codec_name(const AVCodec* codec) { return codec != nullptr ? codec->name : "(ninguno)"; }

// Frees what an encode or decode took, whichever way it ends.
struct CodecParts {
  explicit CodecParts(const FfmpegApi& api) : ff(api) {}
  ~CodecParts() {
    if (frame != nullptr) ff.av_frame_free(&frame);
    if (packet != nullptr) ff.av_packet_free(&packet);
    if (context != nullptr) ff.avcodec_free_context(&context);
  }
  CodecParts(const CodecParts&) = delete;
  CodecParts& operator=(const CodecParts&) = delete;
  const FfmpegApi& ff;
  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
};

void set_format(const FfmpegApi& ff, AVCodecContext* context) {
  context->sample_rate = kSampleRate;
  context->sample_fmt = AV_SAMPLE_FMT_S16;
  ff.av_channel_layout_default(&context->ch_layout, 1);
}

void append_record(const AVPacket& packet, std::vector<std::uint8_t>& stream, std::uint32_t& frames) {
  if (frames >= kMaxRecords || packet.size < 1 || packet.size > 65535) return;
  const auto size = static_cast<std::uint16_t>(packet.size);
  stream.push_back(static_cast<std::uint8_t>(size & 0xFF));
  stream.push_back(static_cast<std::uint8_t>(size >> 8));
  stream.insert(stream.end(), packet.data, packet.data + packet.size);
  ++frames;
}

void drain_packets(CodecParts& parts, std::vector<std::uint8_t>& stream, std::uint32_t& frames) {
  while (parts.ff.avcodec_receive_packet(parts.context, parts.packet) == 0) {
    append_record(*parts.packet, stream, frames);
    parts.ff.av_packet_unref(parts.packet);
  }
}

bool encode_blocks(const FfmpegApi& ff, const std::vector<std::int16_t>& samples,
                   std::vector<std::uint8_t>& stream, std::uint32_t& frames) {
  const AVCodec* codec = find_encoder(ff);
  say(qm::logger::log, "[voz] encodeando " + std::to_string(samples.size()) + " samples con '" +
                           codec_name(codec) + "'");
  CodecParts parts(ff);
  parts.context = codec != nullptr ? ff.avcodec_alloc_context3(codec) : nullptr;
  if (parts.context == nullptr) {
    say(qm::logger::warn, "[voz] alloc_context3 fallo");
    return false;
  }
  set_format(ff, parts.context);
  parts.context->bit_rate = 16000;
  ff.av_opt_set(parts.context->priv_data, "application", "voip", 0);
  ff.av_opt_set(parts.context->priv_data, "frame_duration", "20", 0);
  if (ff.avcodec_open2(parts.context, codec, nullptr) < 0) {
    say(qm::logger::warn, "[voz] avcodec_open2 fallo (sample_fmt s16 no soportado?)");
    return false;
  }
  parts.frame = ff.av_frame_alloc();
  parts.packet = ff.av_packet_alloc();
  bool good = parts.frame != nullptr && parts.packet != nullptr;
  if (good) {
    parts.frame->nb_samples = static_cast<int>(kFrameSamples);
    parts.frame->format = AV_SAMPLE_FMT_S16;
    ff.av_channel_layout_default(&parts.frame->ch_layout, 1);
    parts.frame->sample_rate = kSampleRate;
    good = ff.av_frame_get_buffer(parts.frame, 0) >= 0;
  }
  stream.reserve(samples.size() / 4);
  const std::size_t blocks = samples.size() / kFrameSamples;
  for (std::size_t block = 0; good && block < blocks; ++block) {
    if (ff.av_frame_make_writable(parts.frame) < 0) {
      good = false;
      break;
    }
    std::memcpy(parts.frame->data[0], samples.data() + block * kFrameSamples,
                kFrameSamples * sizeof(std::int16_t));
    parts.frame->pts = static_cast<std::int64_t>(block * kFrameSamples);
    if (ff.avcodec_send_frame(parts.context, parts.frame) < 0) {
      good = false;
      break;
    }
    drain_packets(parts, stream, frames);
  }
  if (good && ff.avcodec_send_frame(parts.context, nullptr) >= 0) drain_packets(parts, stream, frames);
  return good;
}

// Appends a decoded frame's first channel as 16-bit samples, up to `cap`.
void take_frame(const AVFrame& frame, std::vector<std::int16_t>& out, std::size_t cap) {
  const std::size_t room = cap > out.size() ? cap - out.size() : 0;
  const std::size_t count = std::min(static_cast<std::size_t>(std::max(frame.nb_samples, 0)), room);
  const int channels = std::max(frame.ch_layout.nb_channels, 1);
  switch (frame.format) {
    case AV_SAMPLE_FMT_S16:
    case AV_SAMPLE_FMT_S16P: {
      const auto* in = reinterpret_cast<const std::int16_t*>(frame.data[0]);
      const std::size_t step = frame.format == AV_SAMPLE_FMT_S16 ? static_cast<std::size_t>(channels) : 1;
      for (std::size_t i = 0; i < count; ++i) out.push_back(in[i * step]);
      break;
    }
    case AV_SAMPLE_FMT_FLT:
    case AV_SAMPLE_FMT_FLTP: {
      const auto* in = reinterpret_cast<const float*>(frame.data[0]);
      const std::size_t step = frame.format == AV_SAMPLE_FMT_FLT ? static_cast<std::size_t>(channels) : 1;
      for (std::size_t i = 0; i < count; ++i) {
        out.push_back(static_cast<std::int16_t>(std::clamp(in[i * step], -1.0f, 1.0f) * 32767.0f));
      }
      break;
    }
    default:
      say(qm::logger::warn, "[voz] formato de decode no soportado: " + std::to_string(frame.format));
  }
}

}  // namespace

bool available() {
  // The library's own answer is decided once; the codecs are looked for once
  // it is there (the test switch may hide it before or after).
  if (!media_libs::available()) return false;
  static const bool codecs = [] {
    const FfmpegApi* ff = media_libs::ffmpeg();
    return ff != nullptr && find_encoder(*ff) != nullptr && find_decoder(*ff) != nullptr;
  }();
  return codecs;
}

double normalise(std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  const double gain = peak < 1 ? 1.0 : std::min(27000.0 / peak, 8.0);
  if (gain > 1.05) {
    for (std::int16_t& s : samples) {
      const double scaled = std::trunc(static_cast<double>(s) * gain);
      s = static_cast<std::int16_t>(std::clamp(scaled, -32768.0, 32767.0));
    }
  }
  say(qm::logger::log, "[voz] pico de captura " + std::to_string(peak) + "/32767, ganancia x" +
                           std::to_string(static_cast<int>(gain * 100.0)) + "%");
  return gain;
}

bool encode(std::vector<std::int16_t>& samples, std::vector<std::uint8_t>& stream,
            std::uint32_t& frames) {
  stream.clear();
  frames = 0;
  if (samples.size() < kFrameSamples) {
    say(qm::logger::warn, "[voz] nada grabado: " + std::to_string(samples.size()) +
                              " samples (hacen falta " + std::to_string(kFrameSamples) + ")");
    samples.clear();
    return false;
  }
  const FfmpegApi* ff = available() ? media_libs::ffmpeg() : nullptr;
  if (ff == nullptr) {
    say(qm::logger::warn, "[voz] codec no disponible al encodear");
    samples.clear();
    return false;
  }
  normalise(samples);
  const bool good = encode_blocks(*ff, samples, stream, frames);
  samples.clear();
  samples.shrink_to_fit();
  say(qm::logger::log, "[voz] encode terminado: ok=" + std::to_string(good ? 1 : 0) +
                           " frames=" + std::to_string(frames) + " bytes=" + std::to_string(stream.size()));
  if (!good || stream.empty() || stream.size() > kMaxStreamBytes) {
    stream.clear();
    frames = 0;
    return false;
  }
  return true;
}

bool decode(const std::uint8_t* data, std::size_t size, Decoded& out) {
  out.samples.clear();
  out.rate = kSampleRate;
  if (data == nullptr || size == 0 || !available()) return false;
  const FfmpegApi& ff = *media_libs::ffmpeg();
  const AVCodec* codec = find_decoder(ff);
  CodecParts parts(ff);
  parts.context = codec != nullptr ? ff.avcodec_alloc_context3(codec) : nullptr;
  if (parts.context == nullptr) return false;
  set_format(ff, parts.context);
  if (ff.avcodec_open2(parts.context, codec, nullptr) < 0) return false;
  say(qm::logger::log, std::string("[voz] decodificando con '") + codec_name(codec) + "'");
  parts.frame = ff.av_frame_alloc();
  parts.packet = ff.av_packet_alloc();
  if (parts.frame == nullptr || parts.packet == nullptr) return false;
  out.samples.reserve(32000);
  walk_stream(data, size, [&](const std::uint8_t* bytes, std::size_t length) {
    if (ff.av_new_packet(parts.packet, static_cast<int>(length)) < 0) return;
    std::memcpy(parts.packet->data, bytes, length);
    const bool sent = ff.avcodec_send_packet(parts.context, parts.packet) >= 0;
    ff.av_packet_unref(parts.packet);
    if (!sent) return;
    while (ff.avcodec_receive_frame(parts.context, parts.frame) == 0) {
      if (parts.frame->sample_rate >= 1) out.rate = parts.frame->sample_rate;
      take_frame(*parts.frame, out.samples, static_cast<std::size_t>(kMaxSeconds) * static_cast<std::size_t>(out.rate));
    }
  });
  return !out.samples.empty();
}

}  // namespace qm::client::voice_codec
