// A position in a video file: a time in 100-ns units and a frame number, both counted
// from the first picture the file decodes to. Clip durations, thumbnail positions and the
// play positions of menu buttons are held in it.
#pragma once

#include <cstdint>

struct MediaPosition {
  // FFmpeg's no-timestamp value marks an unset time.
  static constexpr int64_t kUnsetTime = INT64_MIN;
  static constexpr int32_t kUnsetFrame = -1;

  int64_t time = kUnsetTime;
  int32_t frame = kUnsetFrame;

  MediaPosition() = default;
  MediaPosition(int64_t t, int32_t f) : time(t), frame(f) {}

  bool HasTime() const { return time != kUnsetTime; }
  bool HasFrame() const { return frame != kUnsetFrame; }
  bool operator==(const MediaPosition& o) const { return time == o.time && frame == o.frame; }
  bool operator!=(const MediaPosition& o) const { return !(*this == o); }
};
