// One clip: a video file of the media library that becomes a title, with what the
// encoder needs to read it (streams, decoder and container names) and to fit it into
// the DVD frame (aspect 2 = 4:3, 3 = 16:9; bars on each side; interlacing).
#pragma once

#include <stdint.h>

#include <string>

#include <msxml2.h>

class CDVDClipInfo {
public:
  explicit CDVDClipInfo(int32_t id) : cid(id) {}

  // Fills "clipInfo" (its cid attribute is set by the description).
  void SaveToNode(IXMLDOMElement* element) const;
  void LoadFromNode(IXMLDOMElement* element);
  std::wstring GetAudioTrack() const { return audioTrack; }

  int32_t cid;
  std::wstring clipPath;
  std::wstring audioTrack;  // a separate sound file for a clip without an audio stream
  int32_t videoStream = 0;
  int32_t audioStream = -1;  // -1: the file has no audio stream
  std::wstring codecName;
  std::wstring demuxerName;
  uint32_t aspect = 3;
  int32_t lbTop = 0;
  int32_t lbBottom = 0;
  int32_t lbLeft = 0;
  int32_t lbRight = 0;
  bool interlaced = false;
  int32_t fieldOrder = 0;  // 0 progressive, 1 top field first, 2 bottom field first
};
