#include "Transcoder.h"

#include <windows.h>

#include <math.h>

#include "AudioChain.h"
#include "Decoder.h"
#include "InputFile.h"
#include "LibOutput.h"
#include "OutputFile.h"
#include "VideoChain.h"

namespace {

// After the video has ended, audio inputs are read this far past its end, so that the
// last audio frame is made of the source rather than of silence.
const int64_t kAudioTail = AV_TIME_BASE / 2;
const DWORD kProgressStepMs = 500;
const DWORD kStatusStepMs = 10000;

struct Selected {
  CInputFile* input = nullptr;
  int stream = -1;
  CDecoder decoder;
  bool ended = false;
  AVRational TimeBase() const { return input->Format()->streams[stream]->time_base; }
  int64_t Shift() const { return av_rescale_q(input->StartTime(), AV_TIME_BASE_Q, TimeBase()); }
};

std::string StreamName(int file, int stream) { return "#" + std::to_string(file) + ":" + std::to_string(stream); }

AVRational Nearest(AVRational dar) {
  double d = dar.den ? av_q2d(dar) : 4.0 / 3.0;
  return fabs(log(d / (4.0 / 3.0))) <= fabs(log(d / (16.0 / 9.0))) ? AVRational{4, 3} : AVRational{16, 9};
}

}  // namespace

struct CTranscoder::State {
  std::vector<std::unique_ptr<CInputFile>> inputs;
  Selected video, audio;
  bool hasAudio = false;
  COutputFile output;
  CVideoChain videoChain;
  CAudioChain audioChain;
  DWORD started = 0, lastProgress = 0, lastStatus = 0;
};

CTranscoder::CTranscoder() : state_(new State) {}
CTranscoder::~CTranscoder() = default;

int CTranscoder::Run(const EncodeJob& job) {
  std::string error;
  if (Execute(job, error)) return 0;
  CLibOutput::Print("Error: %s", error.c_str());
  return -1;
}

bool CTranscoder::Execute(const EncodeJob& job, std::string& error) {
  State& s = *state_;
  const OutputSpec& out = job.output;

  // ---- inputs and streams
  for (size_t i = 0; i < job.inputs.size(); ++i) {
    s.inputs.emplace_back(new CInputFile(static_cast<int>(i), job.inputs[i]));
    if (!s.inputs.back()->Open(error)) return false;
  }
  auto streamOf = [&](const StreamRef& ref, AVStream*& st) {
    if (ref.file >= static_cast<int>(s.inputs.size()) ||
        ref.stream >= static_cast<int>(s.inputs[ref.file]->Format()->nb_streams)) {
      error = "Stream " + StreamName(ref.file, ref.stream) + " of -map does not exist.";
      return false;
    }
    st = s.inputs[ref.file]->Format()->streams[ref.stream];
    return true;
  };
  for (const StreamMap& map : out.maps) {
    AVStream* st = nullptr;
    if (!streamOf(map.source, st)) return false;
    if (map.sync.IsSet()) {
      AVStream* sync = nullptr;
      if (!streamOf(map.sync, sync)) return false;
    }
    Selected* slot = nullptr;
    if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
      slot = &s.video;
    } else if (st->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
      if (out.noAudio) continue;
      if (s.inputs[map.source.file]->Spec().noAudio) {
        error = "Stream " + StreamName(map.source.file, map.source.stream) + " is audio of an input given with -an.";
        return false;
      }
      slot = &s.audio;
    } else {
      error = "Stream " + StreamName(map.source.file, map.source.stream) + " is neither video nor audio.";
      return false;
    }
    if (slot->input) {
      error = "Only one video and one audio stream can be mapped; " +
              StreamName(map.source.file, map.source.stream) + " is one too many.";
      return false;
    }
    slot->input = s.inputs[map.source.file].get();
    slot->stream = map.source.stream;
  }
  if (out.maps.empty()) {
    for (auto& in : s.inputs) {
      if (!s.video.input) {
        int v = av_find_best_stream(in->Format(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (v >= 0) {
          s.video.input = in.get();
          s.video.stream = v;
        }
      }
    }
    for (auto& in : s.inputs) {
      if (out.noAudio || s.audio.input || in->Spec().noAudio) continue;
      int related = s.video.input == in.get() ? s.video.stream : -1;
      int a = av_find_best_stream(in->Format(), AVMEDIA_TYPE_AUDIO, -1, related, nullptr, 0);
      if (a >= 0) {
        s.audio.input = in.get();
        s.audio.stream = a;
      }
    }
  }
  if (!s.video.input) {
    error = "No video stream to encode.";
    return false;
  }
  s.hasAudio = s.audio.input != nullptr;
  for (auto& in : s.inputs) {
    if (in->Spec().loop && out.maxFrames < 0) {
      error = "A looped input (-loop_input) needs a frame limit (-vframes) for the output.";
      return false;
    }
  }
  s.video.input->UseStream(s.video.stream);
  if (s.hasAudio) s.audio.input->UseStream(s.audio.stream);
  for (auto& in : s.inputs)
    if (in->UsesAny()) in->FixStartTime();

  AVStream* vs = s.video.input->Format()->streams[s.video.stream];
  const AVCodec* forced = s.video.input->ForcedVideoDecoder();
  if (!s.video.decoder.Open(vs, forced, error)) return false;
  if (s.hasAudio && !s.audio.decoder.Open(s.audio.input->Format()->streams[s.audio.stream], nullptr, error))
    return false;

  // ---- the picture
  VideoPlan plan;
  const AVCodecParameters* vp = vs->codecpar;
  if (vp->width <= 0 || vp->height <= 0) {
    error = "The video stream " + StreamName(s.video.input->Index(), s.video.stream) + " has no frame size.";
    return false;
  }
  plan.pictureWidth = out.width ? out.width : vp->width;
  plan.pictureHeight = out.height ? out.height : vp->height;
  plan.padLeft = out.padLeft;
  plan.padTop = out.padTop;
  plan.frameWidth = plan.pictureWidth + out.padLeft + out.padRight;
  plan.frameHeight = plan.pictureHeight + out.padTop + out.padBottom;
  plan.padColor = out.padColor;
  if (out.tv != TvSystem::None) {
    int wantHeight = out.tv == TvSystem::Ntsc ? 480 : 576;
    if (plan.frameWidth != 720 || plan.frameHeight != wantHeight) {
      error = "The picture of " + std::to_string(plan.pictureWidth) + "x" + std::to_string(plan.pictureHeight) +
              " with its padding makes a frame of " + std::to_string(plan.frameWidth) + "x" +
              std::to_string(plan.frameHeight) + ", not the DVD frame of 720x" + std::to_string(wantHeight) + ".";
      return false;
    }
  }
  AVRational sourceSar = av_guess_sample_aspect_ratio(s.video.input->Format(), vs, nullptr);
  if (sourceSar.num <= 0 || sourceSar.den <= 0) sourceSar = AVRational{1, 1};
  AVRational sourceDar = av_mul_q(sourceSar, AVRational{vp->width, vp->height});
  AVRational dar = {0, 0};
  if (out.aspectNum) dar = AVRational{out.aspectNum, out.aspectDen};
  else if (out.tv != TvSystem::None) dar = Nearest(sourceDar);
  if (dar.num) {
    plan.sampleAspect = av_mul_q(dar, AVRational{plan.frameHeight, plan.frameWidth});
  } else {
    plan.sampleAspect = av_mul_q(sourceDar, AVRational{plan.pictureHeight, plan.pictureWidth});
  }
  if (out.frameRateNum) {
    plan.frameRate = AVRational{out.frameRateNum, out.frameRateDen};
  } else {
    AVRational r = vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    plan.frameRate = r.num > 0 && r.den > 0 ? r : AVRational{25, 1};
  }
  plan.interlaced = out.Interlaced();
  plan.topField = out.topField;
  plan.maxFrames = out.maxFrames;

  // ---- the output
  if (!s.output.Create(out, error)) return false;
  OutputSpec videoSpec = out;
  if (videoSpec.videoCodec.empty()) {
    AVCodecID id = av_guess_codec(s.output.Format(), nullptr, out.name.c_str(), nullptr, AVMEDIA_TYPE_VIDEO);
    const AVCodec* c = avcodec_find_encoder(id);
    videoSpec.videoCodec = c ? c->name : "";
  }
  if (!s.videoChain.OpenEncoder(videoSpec, plan, error)) return false;
  AVStream* videoOut = s.output.AddStream(s.videoChain.Encoder());
  if (!videoOut) {
    error = "Out of memory.";
    return false;
  }
  s.videoChain.SetStream(videoOut);
  s.videoChain.SetSourceRate(vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate);
  if (s.hasAudio) {
    if (!s.audioChain.OpenEncoder(out, s.audio.input->Format()->streams[s.audio.stream]->codecpar, s.output.Format(),
                                  error))
      return false;
    AVStream* audioOut = s.output.AddStream(s.audioChain.Encoder());
    if (!audioOut) {
      error = "Out of memory.";
      return false;
    }
    s.audioChain.SetStream(audioOut);
  }
  CLibOutput::Print("Video %s -> %s %dx%d (picture %dx%d), aspect %d:%d, %d/%d fps%s", 
                    StreamName(s.video.input->Index(), s.video.stream).c_str(), s.videoChain.Encoder()->codec->name,
                    plan.frameWidth, plan.frameHeight, plan.pictureWidth, plan.pictureHeight,
                    dar.num ? dar.num : plan.frameWidth * plan.sampleAspect.num,
                    dar.num ? dar.den : plan.frameHeight * plan.sampleAspect.den, plan.frameRate.num,
                    plan.frameRate.den, plan.interlaced ? ", interlaced" : "");
  if (s.hasAudio)
    CLibOutput::Print("Audio %s -> %s %d Hz stereo", StreamName(s.audio.input->Index(), s.audio.stream).c_str(),
                      s.audioChain.Encoder()->codec->name, s.audioChain.SampleRate());
  if (!s.output.WriteHeader(error)) return false;

  // ---- the run
  AvPacketPtr packet(av_packet_alloc());
  if (!packet) {
    error = "Out of memory.";
    return false;
  }
  s.started = s.lastProgress = s.lastStatus = GetTickCount();
  int sampleRate = s.hasAudio ? s.audioChain.SampleRate() : 48000;

  auto report = [&](bool force) {
    DWORD now = GetTickCount();
    if (!force && now - s.lastProgress < kProgressStepMs) return;
    s.lastProgress = now;
    DWORD elapsed = now - s.started;
    int fps = elapsed ? static_cast<int>(s.videoChain.Frames() * 1000 / elapsed) : 0;
    CLibOutput::Progress(static_cast<int>(s.videoChain.Frames()), fps, s.videoChain.LastQuality());
    if (force || now - s.lastStatus >= kStatusStepMs) {
      s.lastStatus = now;
      CLibOutput::Print("frame=%6d fps=%4d q=%4.1f", static_cast<int>(s.videoChain.Frames()), fps,
                        s.videoChain.LastQuality());
    }
  };
  CDecoder::FrameSink videoSink = [&](AVFrame* frame, std::string& err) {
    if (frame->pts != AV_NOPTS_VALUE) frame->pts -= s.video.Shift();
    if (!s.videoChain.Push(frame, s.video.TimeBase(), err)) return false;
    if (!s.videoChain.Drain(s.output, err)) return false;
    report(false);
    return !s.hasAudio || s.audioChain.Drain(s.output, s.videoChain.EndInSamples(sampleRate), err);
  };
  CDecoder::FrameSink audioSink = [&](AVFrame* frame, std::string& err) {
    if (frame->pts != AV_NOPTS_VALUE) frame->pts -= s.audio.Shift();
    if (!s.audioChain.Push(frame, s.audio.TimeBase(), err)) return false;
    return s.audioChain.Drain(s.output, s.videoChain.EndInSamples(sampleRate), err);
  };
  auto endVideo = [&]() {
    if (s.video.ended) return true;
    s.video.ended = true;
    if (!s.videoChain.Done() && !s.video.decoder.Decode(nullptr, videoSink, error)) return false;
    return s.videoChain.Finish(s.output, error);
  };
  auto endAudio = [&]() {
    if (!s.hasAudio || s.audio.ended) return true;
    s.audio.ended = true;
    if (!s.audio.decoder.Decode(nullptr, audioSink, error)) return false;
    return s.audioChain.EndSource(s.audio.decoder.Context(), s.audio.TimeBase(), error);
  };

  for (;;) {
    if (s.videoChain.Done() && !endVideo()) return false;
    // The next input to read is the one that is furthest behind.
    CInputFile* next = nullptr;
    int64_t videoEnd = av_rescale_q(s.videoChain.Frames(), av_inv_q(plan.frameRate), AV_TIME_BASE_Q);
    for (auto& in : s.inputs) {
      if (!in->UsesAny() || in->AtEnd()) continue;
      bool wanted = (!s.video.ended && in.get() == s.video.input) || (s.hasAudio && !s.audio.ended && in.get() == s.audio.input);
      if (!wanted) continue;
      if (s.video.ended && in->Position() != INT64_MIN && in->Position() > videoEnd + kAudioTail) continue;
      if (!next || in->Position() < next->Position()) next = in.get();
    }
    if (!next) break;
    int r = next->Read(packet.get(), error);
    if (r == AVERROR_EOF) {
      if (next == s.video.input && !endVideo()) return false;
      if (next == s.audio.input && !endAudio()) return false;
      continue;
    }
    if (r < 0) return false;
    bool ok = true;
    if (next == s.video.input && packet->stream_index == s.video.stream) {
      if (!s.video.ended) ok = s.video.decoder.Decode(packet.get(), videoSink, error);
    } else if (s.hasAudio && next == s.audio.input && packet->stream_index == s.audio.stream) {
      if (!s.audio.ended) ok = s.audio.decoder.Decode(packet.get(), audioSink, error);
    }
    av_packet_unref(packet.get());
    if (!ok) return false;
  }

  if (!endVideo()) return false;
  if (s.videoChain.Frames() == 0) {
    error = "No video frame could be decoded from " + StreamName(s.video.input->Index(), s.video.stream) + ".";
    return false;
  }
  if (s.hasAudio) {
    s.audio.ended = true;
    if (!s.audioChain.Finish(s.output, s.audio.decoder.Context(), s.audio.TimeBase(),
                             s.videoChain.EndInSamples(sampleRate), error))
      return false;
  }
  if (!s.output.Finish(error)) return false;
  report(true);
  for (Selected* sel : {&s.video, &s.audio})
    if (sel->input && sel->decoder.SkippedPackets())
      CLibOutput::Print("Warning: %d packets of stream %s could not be decoded and were skipped",
                        sel->decoder.SkippedPackets(), StreamName(sel->input->Index(), sel->stream).c_str());
  CLibOutput::Print("Done: %d video frames, %.3f s of audio, %I64d bytes", static_cast<int>(s.videoChain.Frames()),
                    s.hasAudio ? s.audioChain.Samples() / static_cast<double>(sampleRate) : 0.0, s.output.Bytes());
  return true;
}
