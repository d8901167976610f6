#include "AVSeek.h"

#include <windows.h>

#include <climits>
#include <cstring>

#include "DibBitmap.h"
#include "Nollex.h"
#include "VideoAttrResolver.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {

const AVRational kMicroseconds = {1, 1000000};

// FFmpeg's file protocol on Windows takes UTF-8 names. A name that does not convert
// (an unpaired surrogate) cannot be opened.
bool ToUtf8(const std::wstring& text, std::string& out) {
  out.clear();
  if (text.empty()) return true;
  int n = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), (int)text.size(), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  out.resize(n);
  return WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text.data(), (int)text.size(), &out[0], n, nullptr,
                             nullptr) == n;
}

std::wstring FromAscii(const char* text) {
  std::wstring out;
  for (; text && *text; ++text) out += (wchar_t)(unsigned char)*text;
  return out;
}

const wchar_t* MediaTypeName(AVMediaType type) {
  switch (type) {
    case AVMEDIA_TYPE_VIDEO: return L"video";
    case AVMEDIA_TYPE_AUDIO: return L"audio";
    case AVMEDIA_TYPE_DATA: return L"data";
    case AVMEDIA_TYPE_SUBTITLE: return L"subtitle";
    default: return L"";
  }
}

bool ValidRate(AVRational r) { return r.num > 0 && r.den > 0; }

int32_t ClampFrame(int64_t v) {
  if (v == AV_NOPTS_VALUE) return MediaPosition::kUnsetFrame;
  return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN + 1 ? INT32_MIN + 1 : (int32_t)v);
}

}  // namespace

CAVSeek::CAVSeek() : videoCodecName_(L"-"), audioCodecName_(L"-") {}

CAVSeek::~CAVSeek() { Close(); }

bool CAVSeek::Init(const wchar_t* path) {
  Close();
  path_ = path ? path : L"";
  attributesResolved_ = false;
  start_ = MediaPosition();
  current_ = MediaPosition();

  // The user's path is a file name and nothing else: "file:" in front and a protocol
  // whitelist of "file" keep names such as "concat:..." from selecting a protocol, and
  // keep demuxers from opening anything but files.
  std::string name;
  int result = AVERROR(EINVAL);
  if (!path_.empty() && ToUtf8(path_, name)) {
    std::string url = "file:" + name;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    // Nor is a name such as "frame%03d.jpg" a pattern for a sequence of pictures.
    av_dict_set(&options, "pattern_type", "none", 0);
    AVFormatContext* ctx = nullptr;
    result = avformat_open_input(&ctx, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result == 0) input_.reset(ctx);
  }
  if (result != 0) {
    LogMsgW(L"CAVSeek::Init - failed to open '%s', error: %d\n", path_.c_str(), result);
    Close();
    return false;
  }

  std::string demuxer = input_->iformat && input_->iformat->name ? input_->iformat->name : "";
  demuxerName_ = FromAscii(demuxer.substr(0, demuxer.find(',')).c_str());

  result = avformat_find_stream_info(input_.get(), nullptr);
  if (result < 0) {
    LogMsgW(L"CAVSeek::Init - failed to find stream info (%d), '%s'\n", result, path_.c_str());
    Close();
    return false;
  }
  if (!FindStreams()) {
    LogMsgW(L"CAVSeek::Init - failed to find stream in '%s'\n", path_.c_str());
    Close();
    return false;
  }
  if (!OpenCodec() || !AllocateFrame()) {
    Close();
    return false;
  }
  if (!DecodeNextPicture()) {
    LogMsgW(L"CAVSeek::Init - no picture decoded from '%s'\n", path_.c_str());
    Close();
    return false;
  }
  CalcDuration();
  return true;
}

void CAVSeek::Close() {
  path_.clear();
  videoIndex_ = -1;
  audioIndex_ = -1;
  duration_ = MediaPosition();
  frame_.reset();
  rgbFrame_.reset();
  rgbBuffer_.reset();
  rgbWidth_ = 0;
  rgbHeight_ = 0;
  scale_.reset();
  packet_.reset();
  codec_.reset();
  input_.reset();
  draining_ = false;
}

bool CAVSeek::FindStreams() {
  if (!input_) return false;
  for (unsigned i = 0; i < input_->nb_streams && (videoIndex_ < 0 || audioIndex_ < 0); ++i) {
    const AVStream* st = input_->streams[i];
    const AVCodecParameters* par = st->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(par->codec_id);
    if (!decoder) {
      LogMsgW(L"CAVSeek::FindStreams - no %s codec (id: 0x%08X) for %s:%d, stream skipped\n",
              MediaTypeName(par->codec_type), (unsigned)par->codec_id, path_.c_str(), (int)i);
      continue;
    }
    // Cover art travels as a one-picture video stream; it is not the clip's video.
    if (par->codec_type == AVMEDIA_TYPE_VIDEO && videoIndex_ < 0 && !(st->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
      videoIndex_ = (int32_t)i;
      if (decoder->name && *decoder->name) videoCodecName_ = FromAscii(decoder->name);
    } else if (par->codec_type == AVMEDIA_TYPE_AUDIO && audioIndex_ < 0) {
      audioIndex_ = (int32_t)i;
      if (decoder->name && *decoder->name) audioCodecName_ = FromAscii(decoder->name);
    }
  }
  return videoIndex_ >= 0;
}

bool CAVSeek::OpenCodec() {
  if (!input_ || videoIndex_ < 0) return false;
  const AVStream* st = input_->streams[videoIndex_];
  const int codecId = (int)st->codecpar->codec_id;
  const AVCodec* decoder = avcodec_find_decoder(st->codecpar->codec_id);
  if (!decoder) {
    LogMsgW(L"CAVSeek::OpenCodec - failed to find decoder (id: %d), '%s'\n", codecId, path_.c_str());
    return false;
  }
  ff::Codec ctx(avcodec_alloc_context3(decoder));
  int result = ctx ? avcodec_parameters_to_context(ctx.get(), st->codecpar) : AVERROR(ENOMEM);
  if (result >= 0) {
    ctx->pkt_timebase = st->time_base;
    // One thread: the packet that produced a picture is the packet just sent, which the
    // DV resolver reads, and no picture is held back by frame threading.
    ctx->thread_count = 1;
    result = avcodec_open2(ctx.get(), decoder, nullptr);
  }
  if (result < 0) {
    LogMsgW(L"CAVSeek::OpenCodec - failed to open codec (err: %d, id: %d), '%s'\n", result, codecId, path_.c_str());
    return false;
  }
  codec_ = std::move(ctx);
  return true;
}

bool CAVSeek::AllocateFrame() {
  frame_.reset(av_frame_alloc());
  if (!frame_) {
    LogMsgW(L"CAVSeek::AllocateFrame - failed to allocate frame\n");
    return false;
  }
  rgbFrame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!rgbFrame_ || !packet_) {
    LogMsgW(L"CAVSeek::AllocateFrame - failed to allocate frameRGB\n");
    return false;
  }
  // The decoder may not know the size before its first picture; the buffer then comes
  // with that picture.
  if (codec_ && codec_->width > 0 && codec_->height > 0) return EnsureRgbBuffer(codec_->width, codec_->height);
  return true;
}

bool CAVSeek::EnsureRgbBuffer(int width, int height) {
  if (rgbBuffer_ && width == rgbWidth_ && height == rgbHeight_) return true;
  int size = av_image_get_buffer_size(AV_PIX_FMT_RGB24, width, height, 1);
  ff::Buffer buffer(size > 0 ? (uint8_t*)av_malloc((size_t)size + AV_INPUT_BUFFER_PADDING_SIZE) : nullptr);
  if (!buffer) {
    LogMsgW(L"CAVSeek::AllocateFrame - failed to allocate %d bytes for frame\n", size);
    return false;
  }
  av_image_fill_arrays(rgbFrame_->data, rgbFrame_->linesize, buffer.get(), AV_PIX_FMT_RGB24, width, height, 1);
  rgbBuffer_ = std::move(buffer);
  rgbWidth_ = width;
  rgbHeight_ = height;
  return true;
}

bool CAVSeek::ReceivePicture() {
  if (!codec_ || !frame_ || !packet_) return false;
  for (int tries = 0; tries < kMaxPacketsPerPicture; ++tries) {
    int result = avcodec_receive_frame(codec_.get(), frame_.get());
    if (result == 0) return true;
    if (result == AVERROR_EOF) return false;
    // EAGAIN: the decoder wants input. Any other code is a damaged picture: go on.
    if (draining_) {
      if (result == AVERROR(EAGAIN)) return false;
      continue;
    }
    av_packet_unref(packet_.get());
    if (av_read_frame(input_.get(), packet_.get()) < 0) {
      // The end of the file (or a read error): the decoder gives up the pictures it holds.
      draining_ = true;
      avcodec_send_packet(codec_.get(), nullptr);
      continue;
    }
    if (packet_->stream_index != videoIndex_) continue;
    // A damaged packet is refused here and skipped.
    avcodec_send_packet(codec_.get(), packet_.get());
  }
  return false;
}

AVRational CAVSeek::FramePeriod() const {
  // The stream's frame rate; FFmpeg 5.1 decoders no longer carry a time base, so the
  // average rate and the codec's rate stand in for it.
  const AVStream* st = input_->streams[videoIndex_];
  if (ValidRate(st->r_frame_rate)) return av_inv_q(st->r_frame_rate);
  if (ValidRate(st->avg_frame_rate)) return av_inv_q(st->avg_frame_rate);
  if (codec_ && ValidRate(codec_->framerate)) return av_inv_q(codec_->framerate);
  return AVRational{0, 1};
}

MediaPosition CAVSeek::PicturePosition() const {
  MediaPosition pos;
  int64_t ts = frame_->best_effort_timestamp;
  if (ts == AV_NOPTS_VALUE) return pos;
  int64_t us = av_rescale_q(ts, input_->streams[videoIndex_]->time_base, kMicroseconds);
  if (us == AV_NOPTS_VALUE || us > INT64_MAX / 10 || us < INT64_MIN / 10 + 1) return pos;
  pos.time = us * 10;
  AVRational period = FramePeriod();
  if (ValidRate(period)) pos.frame = ClampFrame(av_rescale_q(us, kMicroseconds, period));
  return pos;
}

void CAVSeek::SetCurrent(const MediaPosition& absolute) {
  if (!start_.HasTime()) start_ = absolute;
  current_.time = absolute.HasTime() && start_.HasTime() ? absolute.time - start_.time : MediaPosition::kUnsetTime;
  current_.frame =
      absolute.HasFrame() && start_.HasFrame() ? absolute.frame - start_.frame : MediaPosition::kUnsetFrame;
}

bool CAVSeek::ConvertPicture() {
  // Every picture goes through the deinterlacer, whatever its flags say: interlaced
  // clips are common among DVD sources and flags are often wrong.
  const AVFrame* picture = deinterlacer_.Process(frame_.get());
  const int w = picture->width, h = picture->height;
  if (w <= 0 || h <= 0 || !picture->data[0]) return false;
  if (!EnsureRgbBuffer(w, h)) return false;
  scale_.reset(sws_getCachedContext(scale_.release(), w, h, (AVPixelFormat)picture->format, w, h, AV_PIX_FMT_RGB24,
                                    SWS_BICUBIC, nullptr, nullptr, nullptr));
  if (!scale_) return false;
  return sws_scale(scale_.get(), picture->data, picture->linesize, 0, h, rgbFrame_->data, rgbFrame_->linesize) == h;
}

bool CAVSeek::DecodeNextPicture() {
  if (!ReceivePicture()) return false;
  if (!attributesResolved_) {
    CVideoAttrResolver& resolver = CVideoAttrResolver::GetInstance();
    resolver.Resolve(path_.c_str(), input_.get(), codec_.get(), packet_.get(), frame_.get());
    interlaced_ = resolver.IsInterlaced();
    fieldOrder_ = resolver.GetFieldOrder();
    aspectCode_ = resolver.GetAspectCode();
    attributesResolved_ = true;
  }
  return ShowPicture();
}

bool CAVSeek::CalcDuration() {
  duration_ = MediaPosition();
  if (!input_ || input_->duration == AV_NOPTS_VALUE || input_->duration > INT64_MAX / 10) return true;
  duration_.time = input_->duration * 10;
  AVRational period = FramePeriod();
  if (ValidRate(period)) duration_.frame = ClampFrame(av_rescale_q(input_->duration, kMicroseconds, period));
  return true;
}

bool CAVSeek::SeekStream(const MediaPosition& position) {
  if (!input_ || !codec_) return false;
  int64_t target = position.HasTime() ? position.time : 0;
  int64_t absolute = 0;
  if (__builtin_add_overflow(target, start_.HasTime() ? start_.time : 0, &absolute)) absolute = target;
  const AVStream* st = input_->streams[videoIndex_];
  int64_t ts = av_rescale_q(absolute / 10, kMicroseconds, st->time_base);
  int result = av_seek_frame(input_.get(), videoIndex_, ts, AVSEEK_FLAG_BACKWARD);
  if (result < 0) {
    LogMsgW(L"CAVSeek::Seek - failed to seek, err: %d\n", result);
    return false;
  }
  avcodec_flush_buffers(codec_.get());
  draining_ = false;
  return true;
}

int64_t CAVSeek::RelativeTime(const MediaPosition& absolute) const {
  return absolute.time - (start_.HasTime() ? start_.time : 0);
}

bool CAVSeek::FindStartPoint(int64_t wanted, int64_t& from) {
  // Containers without an index (program streams, transport streams) seek by a search
  // over timestamps and may land after the wanted time; start earlier and earlier until
  // the first picture is not after it.
  for (int64_t back = 0;; back = back ? back * 2 : kSeekBackoff) {
    from = wanted - back;
    const bool atStart = from <= 0;
    if (atStart) from = 0;
    if (!SeekStream(MediaPosition(from, MediaPosition::kUnsetFrame))) return false;
    if (!ReceivePicture()) return false;
    const MediaPosition absolute = PicturePosition();
    if (!absolute.HasTime() || RelativeTime(absolute) <= wanted || back >= kMaxSeekBackoff) return true;
    if (atStart) return SeekToFileStart(wanted);
  }
}

bool CAVSeek::SeekToFileStart(int64_t wanted) {
  // A timestamp search over a program stream can land a whole group of pictures late even
  // when asked for the very first picture: the packet it finds is not the start of a
  // group, and the decoder skips on to the next keyframe. Reading again from the first
  // byte of the file brings back the first group.
  if (input_->iformat && (input_->iformat->flags & AVFMT_NO_BYTE_SEEK)) return true;
  if (av_seek_frame(input_.get(), -1, 0, AVSEEK_FLAG_BYTE) >= 0) {
    avcodec_flush_buffers(codec_.get());
    draining_ = false;
    if (ReceivePicture()) {
      const MediaPosition absolute = PicturePosition();
      if (absolute.HasTime() && RelativeTime(absolute) <= wanted) return true;
    }
  }
  // No better: back to where the timestamp search landed.
  LogMsgW(L"CAVSeek::Seek - the start of '%s' could not be read again\n", path_.c_str());
  return SeekStream(MediaPosition(0, MediaPosition::kUnsetFrame)) && ReceivePicture();
}

bool CAVSeek::Seek(const MediaPosition& position, SeekMode mode) {
  if (!input_ || !codec_) return false;
  const int64_t wanted = position.HasTime() ? position.time : 0;
  int64_t from = 0;
  if (!FindStartPoint(wanted, from)) return false;

  if (mode == kSeekKeyframe) {
    if (from == wanted) return ShowPicture();
    // The search started before the keyframe the demuxer would have chosen: the nearest
    // keyframe at or before the wanted time lies between, so look for it and come back.
    int64_t keyTime = RelativeTime(PicturePosition());
    do {
      const MediaPosition absolute = PicturePosition();
      if (absolute.HasTime() && RelativeTime(absolute) > wanted) break;
      if (frame_->key_frame && absolute.HasTime()) keyTime = RelativeTime(absolute);
    } while (ReceivePicture());
    // Back to it the same way as to any other time: a plain seek to where the search
    // started can land a group late again.
    return SeekAccurate(keyTime);
  }
  return SeekAccurate(wanted, true);
}

bool CAVSeek::SeekAccurate(int64_t wanted, bool started) {
  int64_t from = 0;
  if (!started && !FindStartPoint(wanted, from)) return false;
  const MediaPosition first = PicturePosition();
  if (first.HasTime() && RelativeTime(first) >= wanted) return ShowPicture();
  return DecodeUntil(wanted, true) == kReached;
}

bool CAVSeek::ShowPicture() {
  if (!ConvertPicture()) return false;
  SetCurrent(PicturePosition());
  return true;
}

CAVSeek::DecodeResult CAVSeek::DecodeUntil(int64_t wanted, bool holdsFirst) {
  // Pictures before the wanted time are decoded but not converted; the last one is kept
  // in case the file ends first.
  ff::Frame last(av_frame_alloc());
  if (last && holdsFirst) av_frame_move_ref(last.get(), frame_.get());
  while (ReceivePicture()) {
    const MediaPosition absolute = PicturePosition();
    // A picture without a time never ends the search.
    if (absolute.HasTime() && RelativeTime(absolute) >= wanted) return ShowPicture() ? kReached : kFailed;
    if (last) {
      av_frame_unref(last.get());
      av_frame_move_ref(last.get(), frame_.get());
    }
  }
  if (last && last->data[0]) {
    av_frame_unref(frame_.get());
    av_frame_move_ref(frame_.get(), last.get());
    ShowPicture();
  }
  return kEnded;
}

bool CAVSeek::SeekBackward(int64_t span) {
  MediaPosition target(current_.HasTime() ? current_.time - span : 0, MediaPosition::kUnsetFrame);
  return Seek(target, kSeekKeyframe);
}

bool CAVSeek::Step(const MediaPosition& position) {
  // Once the file has ended nothing more comes, however many pictures were asked for.
  for (int32_t i = 0; i < position.frame; ++i)
    if (!DecodeNextPicture() && draining_) break;
  return true;
}

bool CAVSeek::IsRgbVaried(const uint8_t* rgb, int width, int height, int stride) {
  if (!rgb || width <= 0 || height <= 0) return false;
  uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = rgb + (size_t)y * stride;
    for (int x = 0; x < width; ++x, p += 3) {
      for (int c = 0; c < 3; ++c) {
        if (p[c] < lo[c]) lo[c] = p[c];
        if (p[c] > hi[c]) hi[c] = p[c];
      }
    }
  }
  for (int c = 0; c < 3; ++c)
    if (hi[c] - lo[c] > 180) return true;
  return false;
}

bool CAVSeek::IsPictureVaried() const {
  return IsRgbVaried(rgbBuffer_.get(), rgbWidth_, rgbHeight_, GetPictureStride());
}

bool CAVSeek::SkipToVariedPicture() {
  for (int i = 0; i < kVariedPictureTries; ++i) {
    if (IsPictureVaried()) return true;
    Step(MediaPosition(MediaPosition::kUnsetTime, 1));
  }
  return false;
}

std::unique_ptr<CDibBitmap> CAVSeek::GetFrameDib() const {
  if (!rgbBuffer_ || rgbWidth_ <= 0 || rgbHeight_ <= 0) return nullptr;
  const size_t rowSize = ((size_t)rgbWidth_ * 3 + 3) & ~(size_t)3;
  const size_t imageSize = rowSize * rgbHeight_;
  if (imageSize > UINT32_MAX) return nullptr;
  // Zeroed, so that the row padding carries nothing of earlier allocations.
  uint8_t* pixels = (uint8_t*)calloc(1, imageSize);
  const size_t headerSize = sizeof(BITMAPINFOHEADER) + sizeof(RGBQUAD);
  BITMAPINFO* info = (BITMAPINFO*)calloc(1, headerSize);
  if (!pixels || !info) {
    free(pixels);
    free(info);
    return nullptr;
  }
  const int stride = GetPictureStride();
  for (int y = 0; y < rgbHeight_; ++y) {
    const uint8_t* src = rgbBuffer_.get() + (size_t)y * stride;
    uint8_t* dst = pixels + (size_t)y * rowSize;
    for (int x = 0; x < rgbWidth_; ++x, src += 3, dst += 3) {
      dst[0] = src[2];
      dst[1] = src[1];
      dst[2] = src[0];
    }
  }
  BITMAPINFOHEADER& h = info->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = rgbWidth_;
  h.biHeight = -rgbHeight_;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  h.biSizeImage = (DWORD)imageSize;
  auto dib = std::make_unique<CDibBitmap>();
  if (!dib->Attach(info, pixels, CDibBitmap::kOwnsHeader | CDibBitmap::kOwnsPixels, headerSize, imageSize))
    return nullptr;
  return dib;
}

int CAVSeek::GetWidth() const { return codec_ ? codec_->width : 0; }
int CAVSeek::GetHeight() const { return codec_ ? codec_->height : 0; }
