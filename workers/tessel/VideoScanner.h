// Start-code scanning of a domain's video packets: per VOBU the fields shown, the fields
// shown ahead of its first GOP's first picture, where reference pictures end and whether a
// sequence ends; per stream the coding, TV system, shape, frame rate and picture size,
// which go to the domain's attributes. Start codes split between packets are found through
// the tail of the previous packet.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <vector>

// Where detected video attributes go (the domain's attributes), and what the domain has
// settled so far (a declared or first detected value), which the rewrites of the
// sequence header's shape follow.
class ImportAttributeSink {
 public:
  virtual ~ImportAttributeSink() {}
  virtual void SetMpegFormat(int format) = 0;  // 1 mpeg1, 2 mpeg2
  virtual void SetTvSystem(int system) = 0;    // 1 ntsc, 2 pal
  virtual void SetAspect(int aspect) = 0;      // 1 4:3, 2 16:9
  virtual void SetFrameRate(int code) = 0;     // 1-8
  virtual void SetResolution(int width, int height) = 0;
  virtual int Aspect() const = 0;  // 0 unset
  virtual int TvSystem() const = 0;
  virtual int FrameRate() const = 0;
};

class VideoScanner {
 public:
  struct VobuCounts {
    int fields = 0;
    int leadingFields = 0;
    int gops = 0;
    int refEndCount = 0;
    uint32_t refEnds[3] = {0, 0, 0};
    bool sequenceEnd = false;
  };

  void StartVob();
  void StartVobu() { counts_ = VobuCounts(); }
  // Ends the VOBU: a reference picture still open ends at the VOBU's last pack.
  VobuCounts EndVobu(uint32_t lastSector);
  // Scans one video packet whose payload lies at pack[offset, offset + length); the
  // sequence header's shape nibble may be rewritten inside the pack.
  void Scan(uint8_t* pack, size_t offset, size_t length, uint32_t sector,
            ImportAttributeSink& sink);
  int format() const { return state_.format; }
  int frameRateCode() const { return state_.frameRate; }

 private:
  struct State {
    int format = 0;  // 0 unset, 1 mpeg1, 2 mpeg2
    int frameRate = 0;
    uint8_t carry[8] = {};
    size_t carryLength = 0;
    bool refPending = false;
    bool awaitingExtension = false;
    bool pictureLeading = false;
    bool firstPictureOfGop = false;
    int firstTref = 0;
  };
  enum EffectKind {
    kSetFormat, kSetTv, kSetAspect, kSetFrameRate, kSetResolution, kWarn, kRewriteAspect
  };
  struct Effect {
    EffectKind kind;
    int a, b;
    size_t at;
  };

  void ScanOnce(const uint8_t* data, size_t length, size_t carry, size_t offset,
                uint32_t sector);
  void StartCode(const uint8_t* code, size_t index, size_t carry, size_t offset,
                 uint32_t sector);
  void EndReference(uint32_t sector);

  State state_;
  VobuCounts counts_;
  std::vector<Effect> effects_;
  std::vector<uint8_t> buffer_;
};
