/*
 * Runs one encoding as a chain of steps: open the inputs, select streams, plan the picture, open
 * the encoders and the muxer, pump packets, finish. In the pump the input furthest behind is read,
 * its packet decoded, and each decoded frame handed through a sink to the video or audio chain,
 * which drains into the shared output. The number of video frames made so far is the clock: it
 * sets how many audio samples may be written and how far audio is still read. Video therefore has
 * to end before the final audio length is known.
 */
#include "Transcoder.h"

#include <math.h>

#include "InputFile.h"
#include "LibOutput.h"

namespace {

// After the video has ended, audio inputs are read this far past its end, so that the
// last audio frame is made of the source rather than of silence.
const int64_t kAudioTail = AV_TIME_BASE / 2;
const DWORD kProgressStepMs = 500;
const DWORD kStatusStepMs = 10000;

std::string StreamName(int file, int stream) { return "#" + std::to_string(file) + ":" + std::to_string(stream); }

AVRational Nearest(AVRational dar) {
  // Distances are compared as logarithms, so the measure is the ratio between shapes and the
  // border lies near 1.54. A source of 1.55 goes to 16:9, although its plain difference to 4:3 is
  // the smaller one. A missing or invalid aspect counts as 4:3.
  double d = dar.num > 0 && dar.den > 0 ? av_q2d(dar) : 4.0 / 3.0;
  return fabs(log(d / (4.0 / 3.0))) <= fabs(log(d / (16.0 / 9.0))) ? AVRational{4, 3} : AVRational{16, 9};
}

}  // namespace

AVRational CTranscoder::Selected::TimeBase() const { return input->Format()->streams[stream]->time_base; }

int64_t CTranscoder::Selected::Shift() const {
  return av_rescale_q(input->StartTime(), AV_TIME_BASE_Q, TimeBase());
}

CTranscoder::CTranscoder() {
  // The decoders give their frames back through these sinks, so filtering and submission to the
  // encoder happen inside the Decode call, and an error from a chain comes back as the result of
  // Decode.
  videoSink_ = [this](AVFrame* frame, std::string& error) { return OnVideoFrame(frame, error); };
  audioSink_ = [this](AVFrame* frame, std::string& error) { return OnAudioFrame(frame, error); };
}

CTranscoder::~CTranscoder() = default;

int CTranscoder::Run(const EncodeJob& job) {
  std::string error;
  VideoPlan plan;
  AVRational dar = {0, 0};
  // Each step uses what the one before it left in the members, so the order is fixed. The first
  // failure stops the chain, and its text is the one printed.
  bool ok = OpenInputs(job, error) && SelectStreams(job.output, error) && PlanPicture(job.output, plan, dar, error) &&
            OpenOutput(job.output, plan, dar, error) && Pump(error) && Finish(error);
  if (ok) return 0;
  CLibOutput::Print("Error: %s", error.c_str());
  return -1;
}

bool CTranscoder::OpenInputs(const EncodeJob& job, std::string& error) {
  for (size_t i = 0; i < job.inputs.size(); ++i) {
    inputs_.emplace_back(new CInputFile(static_cast<int>(i), job.inputs[i]));
    if (!inputs_.back()->Open(error)) return false;
  }
  for (auto& in : inputs_) {
    if (in->Settings().loop && job.output.maxFrames < 0) {
      error = "A looped input (-loop_input) needs a frame limit (-vframes) for the output.";
      return false;
    }
  }
  return true;
}

bool CTranscoder::SelectStreams(const OutputSettings& out, std::string& error) {
  for (const StreamMap& map : out.maps) {
    // The sync stream of a map is only checked for existence here; the selection below uses the
    // source alone.
    for (const StreamRef& ref : {map.source, map.sync}) {
      if (!ref.IsSet()) continue;
      if (ref.file >= static_cast<int>(inputs_.size()) ||
          ref.stream >= static_cast<int>(inputs_[ref.file]->Format()->nb_streams)) {
        error = "Stream " + StreamName(ref.file, ref.stream) + " of -map does not exist.";
        return false;
      }
    }
    std::string name = StreamName(map.source.file, map.source.stream);
    CInputFile* in = inputs_[map.source.file].get();
    AVMediaType type = in->Format()->streams[map.source.stream]->codecpar->codec_type;
    Selected* slot = nullptr;
    if (type == AVMEDIA_TYPE_VIDEO) {
      slot = &video_;
    } else if (type == AVMEDIA_TYPE_AUDIO) {
      // With audio switched off for the output, a mapped audio stream is passed over silently.
      // Switched off for its input, the same map contradicts itself and is an error.
      if (out.noAudio) continue;
      if (in->Settings().noAudio) {
        error = "Stream " + name + " is audio of an input given with -an.";
        return false;
      }
      slot = &audio_;
    } else {
      error = "Stream " + name + " is neither video nor audio.";
      return false;
    }
    if (slot->input) {
      error = "Only one video and one audio stream can be mapped; " + name + " is one too many.";
      return false;
    }
    slot->input = in;
    slot->stream = map.source.stream;
  }
  if (out.maps.empty()) {
    for (auto& in : inputs_) {
      // The first input with a usable video stream wins; -1 makes the later inputs skip the
      // search.
      int v = video_.input ? -1 : av_find_best_stream(in->Format(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
      if (v >= 0) {
        video_.input = in.get();
        video_.stream = v;
      }
    }
    for (auto& in : inputs_) {
      if (out.noAudio || audio_.input || in->Settings().noAudio) continue;
      // In the input that also supplies the video, FFmpeg is asked to prefer audio related to that
      // video stream, such as audio of the same program. Audio may still come from another input
      // when this one has none.
      int related = video_.input == in.get() ? video_.stream : -1;
      int a = av_find_best_stream(in->Format(), AVMEDIA_TYPE_AUDIO, -1, related, nullptr, 0);
      if (a >= 0) {
        audio_.input = in.get();
        audio_.stream = a;
      }
    }
  }
  if (!video_.input) {
    error = "No video stream to encode.";
    return false;
  }
  hasAudio_ = audio_.input != nullptr;
  // Both streams are marked as used before FixStartTime runs, as they may share an input. The
  // start time it leaves behind is what Shift later subtracts from every frame that has a
  // timestamp.
  video_.input->UseStream(video_.stream);
  if (hasAudio_) audio_.input->UseStream(audio_.stream);
  for (auto& in : inputs_)
    if (in->UsesAny()) in->FixStartTime();

  AVStream* vs = video_.input->Format()->streams[video_.stream];
  if (!video_.decoder.Open(vs, video_.input->ForcedVideoDecoder(), error)) return false;
  return !hasAudio_ || audio_.decoder.Open(audio_.input->Format()->streams[audio_.stream], nullptr, error);
}

bool CTranscoder::PlanPicture(const OutputSettings& out, VideoPlan& plan, AVRational& dar, std::string& error) {
  AVStream* vs = video_.input->Format()->streams[video_.stream];
  const AVCodecParameters* vp = vs->codecpar;
  if (vp->width <= 0 || vp->height <= 0) {
    error = "The video stream " + StreamName(video_.input->Index(), video_.stream) + " has no frame size.";
    return false;
  }
  plan.pictureWidth = out.width ? out.width : vp->width;
  plan.pictureHeight = out.height ? out.height : vp->height;
  plan.padLeft = out.padLeft;
  plan.padTop = out.padTop;
  // Padding is added around the scaled picture: 720x432 with 72 lines above and 72 below makes a
  // 720x576 frame.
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
  AVRational sourceSar = av_guess_sample_aspect_ratio(video_.input->Format(), vs, nullptr);
  if (sourceSar.num <= 0 || sourceSar.den <= 0) sourceSar = AVRational{1, 1};
  // The shape of the picture is pixel shape times frame size: 720x576 with pixels of 16:15 gives
  // 4:3.
  AVRational sourceDar = av_mul_q(sourceSar, AVRational{vp->width, vp->height});
  // A DVD frame shows exactly 4:3 or 16:9; without -aspect the nearer of the two.
  dar = out.aspectNum ? AVRational{out.aspectNum, out.aspectDen}
        : out.tv != TvSystem::None ? Nearest(sourceDar) : AVRational{0, 0};
  // A chosen aspect describes the whole padded frame: 16:9 on 720x480 gives pixels of 32:27.
  // Without one, the source shape is kept for the picture alone, so padding does not distort it: a
  // 16:9 source scaled to 640x480 gets pixels of 4:3.
  plan.sampleAspect = dar.num ? av_mul_q(dar, AVRational{plan.frameHeight, plan.frameWidth})
                              : av_mul_q(sourceDar, AVRational{plan.pictureHeight, plan.pictureWidth});
  if (out.frameRateNum) {
    plan.frameRate = AVRational{out.frameRateNum, out.frameRateDen};
  } else {
    // The average rate is preferred, then FFmpeg's guessed base rate, and 25 fps when neither is
    // usable.
    AVRational r = vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
    plan.frameRate = r.num > 0 && r.den > 0 ? r : AVRational{25, 1};
  }
  plan.interlaced = out.Interlaced();
  plan.topField = out.topField;
  plan.maxFrames = out.maxFrames;
  return true;
}

bool CTranscoder::OpenOutput(const OutputSettings& out, const VideoPlan& plan, AVRational dar, std::string& error) {
  plan_ = plan;
  // The muxer comes first because its format supplies the default video codec and is passed to the
  // audio encoder setup. Each encoder is opened before its stream is added, since AddStream copies
  // the opened encoder's parameters, and the header is written only when both streams exist.
  if (!output_.Create(out, error)) return false;
  OutputSettings videoSettings = out;
  if (videoSettings.videoCodec.empty()) {
    AVCodecID id = av_guess_codec(output_.Format(), nullptr, out.name.c_str(), nullptr, AVMEDIA_TYPE_VIDEO);
    const AVCodec* c = avcodec_find_encoder(id);
    videoSettings.videoCodec = c ? c->name : "";
  }
  if (!videoChain_.OpenEncoder(videoSettings, plan, error)) return false;
  AVStream* videoOut = output_.AddStream(videoChain_.Encoder());
  if (!videoOut) {
    error = "Out of memory.";
    return false;
  }
  AVStream* vs = video_.input->Format()->streams[video_.stream];
  videoChain_.SetStream(videoOut);
  videoChain_.SetSourceRate(vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate);
  if (hasAudio_) {
    const AVCodecParameters* source = audio_.input->Format()->streams[audio_.stream]->codecpar;
    if (!audioChain_.OpenEncoder(out, source, output_.Format(), error)) return false;
    AVStream* audioOut = output_.AddStream(audioChain_.Encoder());
    if (!audioOut) {
      error = "Out of memory.";
      return false;
    }
    audioChain_.SetStream(audioOut);
  }
  // Without a chosen aspect the printed ratio is worked out from frame and pixel size and not
  // reduced: 640x480 with square pixels prints 640:480.
  CLibOutput::Print("Video %s -> %s %dx%d (picture %dx%d), aspect %d:%d, %d/%d fps%s",
                    StreamName(video_.input->Index(), video_.stream).c_str(), videoChain_.Encoder()->codec->name,
                    plan.frameWidth, plan.frameHeight, plan.pictureWidth, plan.pictureHeight,
                    dar.num ? dar.num : plan.frameWidth * plan.sampleAspect.num,
                    dar.num ? dar.den : plan.frameHeight * plan.sampleAspect.den, plan.frameRate.num,
                    plan.frameRate.den, plan.interlaced ? ", interlaced" : "");
  if (hasAudio_)
    CLibOutput::Print("Audio %s -> %s %d Hz stereo", StreamName(audio_.input->Index(), audio_.stream).c_str(),
                      audioChain_.Encoder()->codec->name, audioChain_.SampleRate());
  return output_.WriteHeader(error);
}

// The audio length that matches the video frames made so far, in output samples. It grows during
// the run and is final only once EndVideo has drained the video chain.
int64_t CTranscoder::AudioLimit() const {
  return hasAudio_ ? videoChain_.EndInSamples(audioChain_.SampleRate()) : 0;
}

void CTranscoder::Report(bool force) {
  DWORD now = GetTickCount();
  // Tick counts are unsigned, so this difference stays right when GetTickCount wraps around to
  // zero.
  if (!force && now - lastProgress_ < kProgressStepMs) return;
  lastProgress_ = now;
  DWORD elapsed = now - started_;
  int frames = static_cast<int>(videoChain_.Frames());
  // Average speed since the start: 300 frames in 12000 ms give 25. The test avoids a division by
  // zero in the first tick.
  int fps = elapsed ? static_cast<int>(videoChain_.Frames() * 1000 / elapsed) : 0;
  CLibOutput::Progress(frames, fps, videoChain_.LastQuality());
  if (force || now - lastStatus_ >= kStatusStepMs) {
    lastStatus_ = now;
    CLibOutput::Print("frame=%6d fps=%4d q=%4.1f", frames, fps, videoChain_.LastQuality());
  }
}

bool CTranscoder::OnVideoFrame(AVFrame* frame, std::string& error) {
  // Timestamps are moved so that the input's start becomes 0, the origin both chains count from.
  // Frames without a timestamp are passed on as they are.
  if (frame->pts != AV_NOPTS_VALUE) frame->pts -= video_.Shift();
  if (!videoChain_.Push(frame, video_.TimeBase(), error) || !videoChain_.Drain(output_, error)) return false;
  Report(false);
  // New video frames have raised the audio limit, so audio that was held back may now be written.
  return !hasAudio_ || audioChain_.Drain(output_, AudioLimit(), error);
}

bool CTranscoder::OnAudioFrame(AVFrame* frame, std::string& error) {
  if (frame->pts != AV_NOPTS_VALUE) frame->pts -= audio_.Shift();
  return audioChain_.Push(frame, audio_.TimeBase(), error) && audioChain_.Drain(output_, AudioLimit(), error);
}

// Reached from the frame limit, from the end of the input and from Finish; the flag makes later
// calls do nothing. Decoding a null packet hands out the frames the decoder still holds, which is
// pointless once the frame limit is reached. Only then is the chain itself finished.
bool CTranscoder::EndVideo(std::string& error) {
  if (video_.ended) return true;
  video_.ended = true;
  if (!videoChain_.Done() && !video_.decoder.Decode(nullptr, videoSink_, error)) return false;
  return videoChain_.Finish(output_, error);
}

bool CTranscoder::EndAudio(std::string& error) {
  if (!hasAudio_ || audio_.ended) return true;
  audio_.ended = true;
  // The decoder's held frames have to reach the chain before it is told that its source has ended.
  return audio_.decoder.Decode(nullptr, audioSink_, error) &&
         audioChain_.EndSource(audio_.decoder.Context(), audio_.TimeBase(), error);
}

// The input that is furthest behind, among those that still feed a stream; once the video
// has ended, audio is read only up to a little past the video's end.
CInputFile* CTranscoder::NextInput() const {
  // The video's end in microseconds: 250 frames at 25 fps give 10000000, so once the video has
  // ended an audio input is left alone when its position passes 10.5 s.
  int64_t videoEnd = av_rescale_q(videoChain_.Frames(), av_inv_q(plan_.frameRate), AV_TIME_BASE_Q);
  CInputFile* next = nullptr;
  for (const auto& in : inputs_) {
    if (!in->UsesAny() || in->AtEnd()) continue;
    bool feedsVideo = !video_.ended && in.get() == video_.input;
    bool feedsAudio = hasAudio_ && !audio_.ended && in.get() == audio_.input;
    if (!feedsVideo && !feedsAudio) continue;
    if (video_.ended && in->Position() != INT64_MIN && in->Position() > videoEnd + kAudioTail) continue;
    // A position of INT64_MIN compares lowest, so such an input is read first. On a tie the
    // earlier input keeps its turn. Reading the one furthest behind keeps little decoded data
    // waiting for the other stream.
    if (!next || in->Position() < next->Position()) next = in.get();
  }
  return next;
}

bool CTranscoder::Pump(std::string& error) {
  AvPacketPtr packet(av_packet_alloc());
  if (!packet) {
    error = "Out of memory.";
    return false;
  }
  started_ = lastProgress_ = lastStatus_ = GetTickCount();
  for (;;) {
    // Ending the video as soon as the frame limit is reached stops its decoding and lets NextInput
    // apply the audio tail.
    if (videoChain_.Done() && !EndVideo(error)) return false;
    CInputFile* next = NextInput();
    if (!next) return true;
    int r = next->Read(packet.get(), error);
    if (r == AVERROR_EOF) {
      // One input may feed both streams, so both are tested. Video goes first, because draining it
      // can add frames and so raise the limit under which the last audio is written.
      if (next == video_.input && !EndVideo(error)) return false;
      if (next == audio_.input && !EndAudio(error)) return false;
      continue;
    }
    if (r < 0) return false;
    bool ok = true;
    if (next == video_.input && packet->stream_index == video_.stream && !video_.ended)
      ok = video_.decoder.Decode(packet.get(), videoSink_, error);
    else if (hasAudio_ && next == audio_.input && packet->stream_index == audio_.stream && !audio_.ended)
      ok = audio_.decoder.Decode(packet.get(), audioSink_, error);
    // The packet is reused for the next read, so its data is released whether or not decoding
    // succeeded.
    av_packet_unref(packet.get());
    if (!ok) return false;
  }
}

bool CTranscoder::Finish(std::string& error) {
  // The final frame count is needed before the checks below and before the audio chain gets its
  // last limit.
  if (!EndVideo(error)) return false;
  if (videoChain_.Frames() == 0) {
    error = "No video frame could be decoded from " + StreamName(video_.input->Index(), video_.stream) + ".";
    return false;
  }
  if (hasAudio_) {
    // When reading stopped at the audio tail, EndAudio has not run. The flag is set here, and the
    // chain is brought to exactly the video's length.
    audio_.ended = true;
    if (!audioChain_.Finish(output_, audio_.decoder.Context(), audio_.TimeBase(), AudioLimit(), error)) return false;
  }
  if (!output_.Finish(error)) return false;
  Report(true);
  for (const Selected* sel : {&video_, &audio_})
    if (sel->input && sel->decoder.SkippedPackets())
      CLibOutput::Print("Warning: %d packets of stream %s could not be decoded and were skipped",
                        sel->decoder.SkippedPackets(), StreamName(sel->input->Index(), sel->stream).c_str());
  CLibOutput::Print("Done: %d video frames, %.3f s of audio, %I64d bytes", static_cast<int>(videoChain_.Frames()),
                    hasAudio_ ? audioChain_.Samples() / static_cast<double>(audioChain_.SampleRate()) : 0.0,
                    output_.Bytes());
  return true;
}
