#pragma once

// FFmpeg, opened on first use. The client starts without FFmpeg and the two
// hundred libraries it pulls in (codecs, devices, sound and display servers):
// loading them costs more than the rest of start-up. The media sources include
// this header instead of FFmpeg's; each FFmpeg call in them then goes through
// a pointer looked up once, when that call is first made, with its library
// opened then. A library or function that cannot be found stops the process
// with a message naming it, as the dynamic loader would have at start.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/hwcontext.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace media
{

class FfmpegLibraries
{
public:
    enum class Library { AvUtil, AvCodec, AvFormat, AvDevice, SwScale, SwResample };

    // The function `name` of `library`, opening the library on first use.
    static void *symbol(Library library, const char *name);
    // The file the dynamic loader is asked for ("libavcodec.so.59").
    static const char *fileName(Library library);
    // Whether the library is in the process yet (without loading it).
    static bool isLoaded(Library library);

    template <typename Function> static Function function(Library library, const char *name)
    {
        return reinterpret_cast<Function>(symbol(library, name));
    }
};

} // namespace media

// One look-up per call site, on its first call.
#define LQ_FFMPEG(library, name)                                                                   \
    ([]() {                                                                                        \
        static const auto bound = ::media::FfmpegLibraries::function<decltype(&::name)>(           \
            ::media::FfmpegLibraries::Library::library, #name);                                    \
        return bound;                                                                              \
    }())

// Every FFmpeg function the media sources call. A call missing here fails to
// link, since FFmpeg is not linked.
#define av_buffer_ref LQ_FFMPEG(AvUtil, av_buffer_ref)
#define av_buffer_unref LQ_FFMPEG(AvUtil, av_buffer_unref)
#define av_channel_layout_copy LQ_FFMPEG(AvUtil, av_channel_layout_copy)
#define av_dict_free LQ_FFMPEG(AvUtil, av_dict_free)
#define av_dict_set LQ_FFMPEG(AvUtil, av_dict_set)
#define av_frame_alloc LQ_FFMPEG(AvUtil, av_frame_alloc)
#define av_frame_free LQ_FFMPEG(AvUtil, av_frame_free)
#define av_frame_get_buffer LQ_FFMPEG(AvUtil, av_frame_get_buffer)
#define av_frame_unref LQ_FFMPEG(AvUtil, av_frame_unref)
#define av_hwdevice_ctx_create LQ_FFMPEG(AvUtil, av_hwdevice_ctx_create)
#define av_hwframe_ctx_alloc LQ_FFMPEG(AvUtil, av_hwframe_ctx_alloc)
#define av_hwframe_ctx_init LQ_FFMPEG(AvUtil, av_hwframe_ctx_init)
#define av_hwframe_get_buffer LQ_FFMPEG(AvUtil, av_hwframe_get_buffer)
#define av_hwframe_transfer_data LQ_FFMPEG(AvUtil, av_hwframe_transfer_data)
#define av_log_set_callback LQ_FFMPEG(AvUtil, av_log_set_callback)
#define av_opt_set LQ_FFMPEG(AvUtil, av_opt_set)
#define av_rescale_q LQ_FFMPEG(AvUtil, av_rescale_q)
#define av_strerror LQ_FFMPEG(AvUtil, av_strerror)
#define av_version_info LQ_FFMPEG(AvUtil, av_version_info)

#define av_packet_alloc LQ_FFMPEG(AvCodec, av_packet_alloc)
#define av_packet_free LQ_FFMPEG(AvCodec, av_packet_free)
#define av_packet_rescale_ts LQ_FFMPEG(AvCodec, av_packet_rescale_ts)
#define av_packet_unref LQ_FFMPEG(AvCodec, av_packet_unref)
#define avcodec_alloc_context3 LQ_FFMPEG(AvCodec, avcodec_alloc_context3)
#define avcodec_find_decoder LQ_FFMPEG(AvCodec, avcodec_find_decoder)
#define avcodec_find_decoder_by_name LQ_FFMPEG(AvCodec, avcodec_find_decoder_by_name)
#define avcodec_find_encoder LQ_FFMPEG(AvCodec, avcodec_find_encoder)
#define avcodec_find_encoder_by_name LQ_FFMPEG(AvCodec, avcodec_find_encoder_by_name)
#define avcodec_free_context LQ_FFMPEG(AvCodec, avcodec_free_context)
#define avcodec_open2 LQ_FFMPEG(AvCodec, avcodec_open2)
#define avcodec_parameters_from_context LQ_FFMPEG(AvCodec, avcodec_parameters_from_context)
#define avcodec_parameters_to_context LQ_FFMPEG(AvCodec, avcodec_parameters_to_context)
#define avcodec_receive_frame LQ_FFMPEG(AvCodec, avcodec_receive_frame)
#define avcodec_receive_packet LQ_FFMPEG(AvCodec, avcodec_receive_packet)
#define avcodec_send_frame LQ_FFMPEG(AvCodec, avcodec_send_frame)
#define avcodec_send_packet LQ_FFMPEG(AvCodec, avcodec_send_packet)

#define av_find_input_format LQ_FFMPEG(AvFormat, av_find_input_format)
#define av_read_frame LQ_FFMPEG(AvFormat, av_read_frame)
#define av_write_frame LQ_FFMPEG(AvFormat, av_write_frame)
#define av_write_trailer LQ_FFMPEG(AvFormat, av_write_trailer)
#define avio_closep LQ_FFMPEG(AvFormat, avio_closep)
#define avio_open2 LQ_FFMPEG(AvFormat, avio_open2)
#define avformat_alloc_context LQ_FFMPEG(AvFormat, avformat_alloc_context)
#define avformat_alloc_output_context2 LQ_FFMPEG(AvFormat, avformat_alloc_output_context2)
#define avformat_close_input LQ_FFMPEG(AvFormat, avformat_close_input)
#define avformat_find_stream_info LQ_FFMPEG(AvFormat, avformat_find_stream_info)
#define avformat_free_context LQ_FFMPEG(AvFormat, avformat_free_context)
#define avformat_new_stream LQ_FFMPEG(AvFormat, avformat_new_stream)
#define avformat_open_input LQ_FFMPEG(AvFormat, avformat_open_input)
#define avformat_write_header LQ_FFMPEG(AvFormat, avformat_write_header)

#define avdevice_register_all LQ_FFMPEG(AvDevice, avdevice_register_all)

#define sws_freeContext LQ_FFMPEG(SwScale, sws_freeContext)
#define sws_getCachedContext LQ_FFMPEG(SwScale, sws_getCachedContext)
#define sws_scale LQ_FFMPEG(SwScale, sws_scale)

#define swr_alloc_set_opts2 LQ_FFMPEG(SwResample, swr_alloc_set_opts2)
#define swr_convert LQ_FFMPEG(SwResample, swr_convert)
#define swr_free LQ_FFMPEG(SwResample, swr_free)
#define swr_get_out_samples LQ_FFMPEG(SwResample, swr_get_out_samples)
#define swr_init LQ_FFMPEG(SwResample, swr_init)

namespace media
{

// A codec context owned by its user and freed through the pointer above.
struct CodecDeleter {
    void operator()(AVCodecContext *c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

} // namespace media
