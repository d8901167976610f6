// Import of a domain's program streams into its VOB files: packs are copied (clock
// references and time stamps moved so that each stream starts at 0), one record per VOBU
// is collected, the streams' attributes are detected, a menu's button information is taken
// in and its subpicture colours are remapped onto the chain's palette. Every packet is
// parsed within its pack; a field that would lie outside it is an error.
#pragma once

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "AuthorModel.h"
#include "ButtonInfo.h"
#include "SubpictureUnit.h"
#include "VideoScanner.h"
#include "VobWriter.h"

class PsImporter {
 public:
  PsImporter(VobWriter& out, ImportAttributeSink& sink);

  // Reads the source vob's stream to its end. Returns 0 or the error number it logged.
  int ImportVob(SourceVob& vob, FILE* in);

  // The steps ImportVob runs, usable on packs made in memory.
  void BeginVob(SourceVob& vob);
  int TakePack(SourceVob& vob, uint8_t* pack);
  int EndVob(SourceVob& vob);

 private:
  struct MpegAudioState {
    int skip = 0;
    uint8_t header[4] = {};
    int headerLength = 0;
  };

  int ParsePackets(SourceVob& vob, uint8_t* pack, size_t start, bool isNav, uint32_t sector);
  int TakeAudioPacket(SourceVob& vob, int slot, bool hasPts, int64_t pts,
                      const uint8_t* data, size_t length, uint32_t sector);
  int TakeSubpicturePacket(SourceVob& vob, int substream, bool hasPts, int64_t pts,
                           const uint8_t* data, size_t length, uint32_t sector,
                           size_t packOffset);
  int CompleteUnits(SourceVob& vob);
  void FinishVobu(SourceVob& vob);
  int ComputeTimes(SourceVob& vob);
  void SetAudio(StreamRecord& record, int field, int value);
  uint32_t* Palette(SourceVob& vob);
  void Warn(int code, const char* details);

  VobWriter& out_;
  ImportAttributeSink& sink_;
  VideoScanner video_;
  bool sawNav_ = false;
  bool haveScr_ = false;
  bool warnedBeforeNav_ = false;
  uint64_t base_ = 0;
  uint64_t lastScr_ = 0;
  int openVobu_ = -1;
  MpegAudioState mpegAudio_[8];
  SubpictureUnit units_[32];
  int completed_[32];
  int completedCount_ = 0;
  int warnings_[256];
  ColourRemap remaps_[32];
  int64_t pendingTicks_[kStreamRecordSubpicture];
  bool headerSeen_[kStreamRecordSubpicture];
  uint32_t scratchPalette_[16];
};

// 33-bit time arithmetic of program streams.
const uint64_t kTimeWrap = 1ull << 33;
