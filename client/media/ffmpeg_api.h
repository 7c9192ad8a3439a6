// The media library's functions as the client calls them: found once at run
// time, so a machine without the libraries still runs the game (without
// videos or voice notes). Included by the media sources only.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace qm::client::media_libs {

// X(library, function): every function the client uses, by the library that
// holds it (0 avutil, 1 swresample, 2 swscale, 3 avcodec, 4 avformat).
#define QM_FFMPEG_FUNCTIONS(X)                                                      \
  X(0, av_log_set_level)                                                           \
  X(0, av_frame_alloc)                                                             \
  X(0, av_frame_free)                                                              \
  X(0, av_frame_get_buffer)                                                        \
  X(0, av_frame_make_writable)                                                     \
  X(0, av_dict_set)                                                                \
  X(0, av_dict_free)                                                               \
  X(0, av_opt_set)                                                                 \
  X(0, av_image_alloc)                                                             \
  X(0, av_freep)                                                                   \
  X(0, av_malloc)                                                                  \
  X(0, av_rescale_q)                                                               \
  X(0, av_channel_layout_default)                                                  \
  X(1, swresample_version)                                                         \
  X(2, sws_getContext)                                                             \
  X(2, sws_freeContext)                                                            \
  X(2, sws_scale)                                                                  \
  X(3, avcodec_find_encoder_by_name)                                               \
  X(3, avcodec_find_encoder)                                                       \
  X(3, avcodec_find_decoder_by_name)                                               \
  X(3, avcodec_find_decoder)                                                       \
  X(3, avcodec_alloc_context3)                                                     \
  X(3, avcodec_free_context)                                                       \
  X(3, avcodec_open2)                                                              \
  X(3, avcodec_parameters_from_context)                                            \
  X(3, avcodec_parameters_to_context)                                              \
  X(3, avcodec_parameters_copy)                                                    \
  X(3, avcodec_send_frame)                                                         \
  X(3, avcodec_receive_packet)                                                     \
  X(3, avcodec_send_packet)                                                        \
  X(3, avcodec_receive_frame)                                                      \
  X(3, avcodec_flush_buffers)                                                      \
  X(3, av_packet_alloc)                                                            \
  X(3, av_packet_free)                                                             \
  X(3, av_packet_unref)                                                            \
  X(3, av_packet_rescale_ts)                                                       \
  X(3, av_new_packet)                                                              \
  X(4, avformat_alloc_output_context2)                                             \
  X(4, avformat_new_stream)                                                        \
  X(4, avio_open)                                                                  \
  X(4, avio_closep)                                                                \
  X(4, avio_alloc_context)                                                         \
  X(4, avio_context_free)                                                          \
  X(4, avformat_write_header)                                                      \
  X(4, av_interleaved_write_frame)                                                 \
  X(4, av_write_trailer)                                                           \
  X(4, avformat_alloc_context)                                                     \
  X(4, avformat_free_context)                                                      \
  X(4, avformat_open_input)                                                        \
  X(4, av_find_input_format)                                                       \
  X(4, avformat_close_input)                                                       \
  X(4, avformat_find_stream_info)                                                  \
  X(4, av_find_best_stream)                                                        \
  X(4, av_read_frame)                                                              \
  X(4, av_seek_frame)

// Callers reach the libraries through one of these: each listed function is a pointer member with
// the function's own name, so ff.av_frame_alloc() reads like the direct call and has its arguments
// checked the same way. The members start out null and calling through a null pointer is undefined
// behaviour, so take the table from ffmpeg() and test that result first, as decode() in
// kill_replay_net.cpp does. To use another library function, add it to the list with its library's
// number; a direct call would tie the program to the library at link time.
struct FfmpegApi {
// For example X(0, av_frame_alloc) becomes a member av_frame_alloc that points to a function
// returning AVFrame*. decltype does not evaluate its operand, so naming the function here creates
// no link-time reference to it. The leading :: picks the C function from the headers and not the
// member being declared under the same name. The library number is unused in this expansion. The
// types come from the headers of the build, so the libraries found at run time must be of the same
// major versions, or structures such as AVFrame may be laid out differently.
#define QM_FFMPEG_MEMBER(lib, name) decltype(&::name) name = nullptr;
  // Expands the list to one member per entry, in list order; there is no semicolon because each
  // member brings its own. A name listed twice would declare the same member twice and not
  // compile. Only exported functions belong in the list: a macro or an inline helper such as
  // av_q2d has no symbol to look up in a library. The list macro stays defined after this header,
  // so another expansion can use the same names and library numbers without a second list that
  // could drift from this one.
  QM_FFMPEG_FUNCTIONS(QM_FFMPEG_MEMBER)
#undef QM_FFMPEG_MEMBER
};

// The functions, loaded on first use; null when any library or function is
// missing (or the test switch says so).
const FfmpegApi* ffmpeg();

}  // namespace qm::client::media_libs
