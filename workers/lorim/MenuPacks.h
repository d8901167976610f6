// Byte layouts of the program stream that Lorim reads and writes: pack headers, the
// presentation time of a video packet, the button-information pack and the private
// stream 1 packs that carry a subpicture unit.
#pragma once

#include <stdint.h>

#include <vector>

#include "CcMenuRecord.h"
#include "PsTiming.h"
#include "YCrCb.h"
const int kPackHeaderSize = 14;        // start code and the 10 bytes of an MPEG-2 header
const int kButtonInfoPayload = 2028;   // the padding packet's length in the pack
const int64_t kPackTicks = 43886;      // one pack at 10.08 Mbit/s, in 27 MHz ticks
const uint32_t kDefaultMuxRate = 25200;

// Parses the 10 bytes after a pack start code: true for an MPEG-2 pack header, with its
// SCR (27 MHz: base times 300 plus extension), mux rate and stuffing length.
bool ParsePackHeader(const uint8_t* b, int64_t& scr, uint32_t& muxRate, int& stuffing);

// Writes the start code and an MPEG-2 pack header (14 bytes) whose last byte announces
// `stuffing` bytes (0 to 7) that the caller writes after it.
void WritePackHeader(uint8_t* out, int64_t scr, uint32_t muxRate, int stuffing = 0);

// The PTS of a video PES packet whose payload (after its length field) is p; false when
// it carries none or is too short to.
bool ParseVideoPts(const uint8_t* p, int length, uint32_t& pts);

YCrCb ToYCrCb(const CcColour& c);

// The 2028 bytes of the button-information record. False (logged) when it does not fit:
// the record is then dropped.
bool BuildButtonInfoRecord(CcMenuRecord& rec, int substreamId, uint8_t* payload);

// Layout of one subpicture pack: payload bytes, PES stuffing and padding packet length
// (-1 when the pack has none), for r unit bytes still to write.
struct SubpicturePackLayout {
  int payload;
  int stuffing;
  int padding;
};
SubpicturePackLayout LayoutSubpicturePack(bool first, int remaining);

// Builds one 2048-byte subpicture pack from unit bytes; returns the unit bytes it took.
int BuildSubpicturePack(uint8_t* pack, int64_t scr, uint32_t muxRate, bool first, uint32_t pts,
                        int substreamId, const uint8_t* unit, int remaining);
