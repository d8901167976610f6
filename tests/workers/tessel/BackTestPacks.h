// Program-stream packs made in memory for the back-end tests: pack headers, navigation
// packs, video and audio packets, padding, and the button-information record.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

namespace backtest {

using Bytes = std::vector<uint8_t>;

// A 2048-byte pack with an MPEG-2 pack header carrying `scr` (90 kHz) and nothing else.
Bytes PackHeader(uint64_t scr);
// A navigation pack (system header, PCI and DSI packets, all empty).
Bytes NavPack(uint64_t scr);
// A pack with one PES packet of `id` (with a PTS unless pts < 0) holding `payload`, the
// rest filled by a padding packet.
Bytes PesPack(uint64_t scr, uint8_t id, int64_t pts, const Bytes& payload);
// Elementary video: sequence header (720x576 or 720x480, shape code, frame-rate code),
// sequence extension, GOP, one picture of `type` (1 I, 2 P) with temporal reference and
// its coding extension.
Bytes SequenceStart(int width, int height, int aspectCode, int rateCode);
Bytes Picture(int tref, int type);
Bytes Concat(std::initializer_list<Bytes> parts);
// Appends packs to a stream.
void Add(Bytes& stream, const Bytes& pack);
uint64_t PackScr(const uint8_t* pack);
uint64_t PesPts(const uint8_t* packet);  // the 5 PTS bytes

}  // namespace backtest
