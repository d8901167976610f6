/*
 * Runs CLorimMux over small program streams built in memory and checks where the packs of a menu
 * land and what happens to the copied bytes. Clock references count 27 MHz ticks and PTS values 90
 * kHz ticks, hence the factor 300 between them. A menu's start is relative to the first video PTS,
 * and its record falls due 13500 PTS ticks before that start. Tests that look at the copying use a
 * start of 90000 * 100, which keeps the record pending until the input ends, so its two packs
 * follow the copied data.
 */
#include <gtest/gtest.h>

#include <string.h>

#include "CcTestStream.h"
#include "LorimMux.h"
#include "MenuPacks.h"
#include "SubpictureEncoder.h"

using namespace lorimtest;

namespace {

// One second in PTS ticks. A menu with start 0 is therefore due at (90000 - 13500) * 300 =
// 22,950,000.
const uint32_t kFirstPts = 90000;

struct MuxRun {
  StepResult result = StepResult::kOk;
  std::string out;
  int readCalls = 0;
};

// Runs one multiplexer over the stream with the menu's record.
MuxRun RunMux(const std::string& stream, const TestMenu* menu, int chunk = 1000, int64_t failAt = -1,
              int64_t outLimit = -1) {
  LorimBuffers buffers;
  buffers.unit.resize(kUnitBufferSize);
  buffers.packet.resize(65536);
  buffers.pack.resize(kPackSize);
  std::deque<CcMenuRecordPtr> records;
  // A null menu leaves the queue empty.
  if (menu) records.push_back(ReadMenu(*menu));
  CMemorySink sink(outLimit);
  // chunk bounds what one read returns; failAt and the sink's outLimit are byte positions where
  // reading or writing starts to fail, and -1 means no failure.
  CMemorySource source(stream, chunk, failAt);
  CLorimMux mux(sink, 0, buffers, std::move(records));
  MuxRun run;
  run.result = mux.Start();
  // Run follows only a successful Start, but the output is collected in either case, so a test can
  // look at what was written before a failure.
  if (run.result == StepResult::kOk) run.result = mux.Run(source);
  run.out = sink.Bytes();
  run.readCalls = source.ReadCalls();
  return run;
}

TestMenu Menu(uint32_t start) {
  TestMenu m = BuilderStyleMenu(720, 576, {RectButton("1", 100, 50, 200, 90), RectButton("2", 300, 50, 400, 90)});
  m.start = start;
  return m;
}

// Packs `spacing` 27 MHz ticks apart from SCR `spacing` on, each one video packet; the
// first carries the first video PTS.
std::string Stream(int packs, int64_t spacing = 1000000, uint8_t firstId = 0xE0, bool pts = true) {
  std::string s;
  for (int k = 0; k < packs; ++k) {
    // Only pack 0 can hold a PTS. With firstId 0xE1 the one PTS sits on a second video stream, and
    // with pts false there is none.
    std::string payload = k == 0 && pts ? VideoPayload(kFirstPts, 40) : VideoPayloadWithoutPts(40);
    s += Pack(spacing * (k + 1), k == 0 ? firstId : 0xE0, payload);
  }
  return s;
}

}  // namespace

TEST(LorimMux, InsertsThePacksBeforeTheFirstDuePack) {
  // Start 0.3 s after the first PTS: due 150 ms before, at (117000 - 13500) * 300.
  const int64_t due = (int64_t)(kFirstPts + 27000 - 13500) * 300;  // 31,050,000
  std::string in = Stream(40);
  TestMenu m = Menu(27000);
  MuxRun run = RunMux(in, &m);
  ASSERT_EQ(run.result, StepResult::kOk);
  std::vector<PackView> inPacks = SplitPacks(in), out = SplitPacks(run.out);
  ASSERT_EQ(out.size(), inPacks.size() + 2);  // one button-information pack, one subpicture pack
  // Pack k carries SCR (k + 1) * 1,000,000: pack 31 is the first that reached the due time.
  for (int k = 0; k < 31; ++k) EXPECT_TRUE(out[(size_t)k].bytes == inPacks[(size_t)k].bytes) << k;
  ASSERT_TRUE(out[31].IsButtonInfo());
  EXPECT_EQ(out[31].scr, due);
  // The payload starts at 20: 14 bytes of pack header, then 6 of packet start code and length.
  // Byte 14 of it is the substream, and bytes 15 to 18 are the absolute start, high byte first.
  const uint8_t* bi = (const uint8_t*)out[31].bytes.data() + 20;
  EXPECT_EQ(bi[14], 0x20);
  EXPECT_EQ((uint32_t)(bi[15] << 24 | bi[16] << 16 | bi[17] << 8 | bi[18]), kFirstPts + 27000);
  EXPECT_EQ(out[32].firstStream, 0xBD);
  EXPECT_EQ(out[32].Substream(), 0x20);
  EXPECT_EQ(out[32].scr, due + kPackTicks);
  // The copied packs after them keep their own clock references.
  for (size_t k = 31; k < inPacks.size(); ++k) EXPECT_TRUE(out[k + 2].bytes == inPacks[k].bytes) << k;
}

TEST(LorimMux, ClockReferencesRiseByAtLeastOnePack) {
  struct Case {
    const char* what;
    int64_t spacing;
  } cases[] = {{"packs too close", 10000}, {"packs far apart", 100000}};
  for (const Case& c : cases) {
    std::string in = Stream(60, c.spacing);
    // Due at 22,950,000, past the last input reference of both cases (60 * 10,000 = 600,000 and 60
    // * 100,000 = 6,000,000), so the added packs come after the copied ones.
    TestMenu m = Menu(0);
    MuxRun run = RunMux(in, &m);
    std::vector<PackView> inPacks = SplitPacks(in), out = SplitPacks(run.out);
    ASSERT_EQ(out.size(), inPacks.size() + 2) << c.what;
    size_t copied = 0;
    for (size_t k = 0; k < out.size(); ++k) {
      if (k > 0) {
        EXPECT_GE(out[k].scr, out[k - 1].scr + kPackTicks) << c.what << " " << k;
      }
      // The added packs have no counterpart in the input, so they must not advance the copied
      // index.
      if (out[k].IsButtonInfo() || out[k].firstStream == 0xBD) continue;
      // Identical but for the clock reference.
      EXPECT_TRUE(out[k].bytes.substr(14) == inPacks[copied].bytes.substr(14)) << c.what << " " << k;
      // A reference may be raised to keep the distance to the pack before, but not lowered.
      EXPECT_GE(out[k].scr, inPacks[copied].scr) << c.what << " " << k;
      ++copied;
    }
    EXPECT_EQ(copied, inPacks.size());
  }
}

// Without a PTS on the first video stream there is no base for the menu's start, so the record is
// not written even at the end and the output equals the input byte for byte.
TEST(LorimMux, InputsThatGiveNoMenuPacks) {
  TestMenu m = Menu(0);
  struct Case {
    const char* what;
    std::string in;
  } cases[] = {
      {"no pack header", std::string(5000, '\x11') + std::string("\x00\x00\x01\xE0\x00\x02xy", 8)},
      {"video without a PTS", Stream(5, 1000000, 0xE0, false)},
      {"a PTS only on a second video stream", Stream(5, 1000000, 0xE1, true)},
      {"empty", std::string()},
  };
  for (const Case& c : cases) {
    MuxRun run = RunMux(c.in, &m);
    EXPECT_EQ(run.result, StepResult::kOk) << c.what;
    EXPECT_EQ(run.out, c.in) << c.what;
  }
}

TEST(LorimMux, DueAtOnceWhenTheStartIsCloseToTheFirstPts) {
  // The start is 0 after the first PTS of 1000 ticks: the due time is negative.
  std::string in;
  in += Pack(1000000, 0xE0, VideoPayload(1000, 40));
  for (int k = 1; k < 5; ++k) in += Pack(1000000 * (k + 1), 0xE0, VideoPayloadWithoutPts(40));
  TestMenu m = Menu(0);
  MuxRun run = RunMux(in, &m);
  std::vector<PackView> out = SplitPacks(run.out);
  ASSERT_EQ(out.size(), 7u);
  EXPECT_TRUE(out[1].IsButtonInfo());  // straight after the pack that carried the PTS
  // The due time, (1000 - 13500) * 300 = -3,750,000, cannot serve as a clock reference, so the
  // added pack takes the one before it plus one pack.
  EXPECT_EQ(out[1].scr, 1000000 + kPackTicks);
}

TEST(LorimMux, PendingRecordGoesOutAtTheEnd) {
  std::string in = Stream(3) + std::string("\x00\x00\x01\xB9", 4);
  TestMenu m = Menu(90000 * 100);  // due long after the stream
  MuxRun run = RunMux(in, &m);
  ASSERT_EQ(run.out.compare(0, in.size(), in), 0);  // the end code stays where it stood
  std::vector<PackView> tail = SplitPacks(run.out.substr(in.size()));
  ASSERT_EQ(tail.size(), 2u);
  EXPECT_TRUE(tail[0].IsButtonInfo());
  // The added pack carries its full due time, 9,076,500 * 300 = 2,722,950,000, although the last
  // copied pack stood at 3,000,000.
  EXPECT_EQ(tail[0].scr, (int64_t)(kFirstPts + 9000000 - 13500) * 300);
}

TEST(LorimMux, Mpeg1PackHeaderKeepsTheNextStartCode) {
  // An MPEG-1 pack header has 12 bytes and an MPEG-2 one 14, so reading the MPEG-2 length also
  // takes the first two bytes of the next start code. They have to reach the output as part of the
  // packet.
  std::string packet = Pes(0xC0, std::string(100, '\x22'));
  std::string in = Stream(1) + Mpeg1PackHeader(5000) + packet;
  TestMenu m = Menu(90000 * 100);
  MuxRun run = RunMux(in, &m);
  std::string first = in.substr(0, 2048);
  ASSERT_EQ(run.out.compare(0, 2048, first), 0);
  // Replaced by an MPEG-2 header one pack on, then the audio packet whole.
  std::string replaced = PackHeader(1000000 + kPackTicks);
  EXPECT_EQ(run.out.substr(2048, 14), replaced);
  EXPECT_EQ(run.out.substr(2048 + 14, packet.size()), packet);
}

TEST(LorimMux, StuffingStaysWithItsPackHeader) {
  std::string in = Stream(2);
  std::string stuffed = PackHeader(3000000, 25200, 3);
  // With three stuffing bytes the header is 17 bytes long; less 6 for the packet's start code and
  // length, 2048 - 17 - 6 = 2025 bytes of payload fill the pack exactly.
  std::string body = Pes(0xE0, VideoPayloadWithoutPts(2048 - (int)stuffed.size() - 6));
  in += stuffed + body;
  TestMenu m = Menu(90000 * 100);
  MuxRun run = RunMux(in, &m);
  ASSERT_GE(run.out.size(), in.size());
  EXPECT_EQ(run.out.substr(0, in.size()), in);
  std::vector<PackView> out = SplitPacks(run.out);
  EXPECT_EQ(out[2].stuffing, 3);
  EXPECT_EQ(out[2].firstStream, 0xE0);
}

TEST(LorimMux, BytesBetweenPacketsAreCopiedWithFewReads) {
  std::string garbage(200000, '\x44');
  garbage[1000] = 0;  // near misses of a start code
  garbage[1001] = 0;
  garbage[1002] = 1;
  std::string in = Stream(1) + garbage + Stream(2).substr(2048);
  TestMenu m = Menu(90000 * 100);
  MuxRun run = RunMux(in, &m, 65536);
  ASSERT_GE(run.out.size(), in.size());
  EXPECT_EQ(run.out.substr(0, in.size()), in);
  // The input is 2048 + 200,000 + 2048 = 204,096 bytes, which four reads of up to 65,536 can
  // cover; the bound leaves room for a few more.
  EXPECT_LT(run.readCalls, 10);  // about one read per 64 KiB, not one per byte
}

TEST(LorimMux, TruncatedInputDropsTheIncompletePiece) {
  // In the first two cases the third pack's header is complete, so its 14 bytes are copied and
  // only the cut packet is dropped: 4096 + 14 = 4110. In the other two the header itself is cut
  // and nothing of that pack remains.
  std::string whole = Stream(3);
  struct Case {
    const char* what;
    size_t keep;
    size_t copied;
  } cases[] = {
      {"in a payload", 2 * 2048 + 1000, 2 * 2048 + 14},
      {"in a length", 2 * 2048 + 14 + 5, 2 * 2048 + 14},
      {"in a pack header", 2 * 2048 + 7, 2 * 2048},
      {"in a start code", 2 * 2048 + 2, 2 * 2048},
  };
  for (const Case& c : cases) {
    TestMenu m = Menu(90000 * 100);
    MuxRun run = RunMux(whole.substr(0, c.keep), &m);
    EXPECT_EQ(run.result, StepResult::kOk) << c.what;
    ASSERT_GE(run.out.size(), c.copied) << c.what;
    EXPECT_EQ(run.out.substr(0, c.copied).substr(0, 2 * 2048), whole.substr(0, 2 * 2048)) << c.what;
    std::string rest = run.out.substr(c.copied);
    ASSERT_EQ(rest.size(), 2u * 2048) << c.what;  // the pending record, whatever its time
    EXPECT_TRUE(SplitPacks(rest)[0].IsButtonInfo()) << c.what;
  }
}

TEST(LorimMux, ReadErrorEndsTheCopyLikeTheEnd) {
  std::string in = Stream(4);
  TestMenu m = Menu(90000 * 100);
  size_t mark = LogMark();
  MuxRun run = RunMux(in, &m, 1000, 3 * 2048);
  EXPECT_EQ(run.result, StepResult::kOk);
  EXPECT_EQ(run.out.substr(0, 3 * 2048), in.substr(0, 3 * 2048));
  // Three packs were copied before the failure at byte 6144, and the pending record still adds its
  // two.
  EXPECT_EQ(run.out.size(), 5u * 2048);
  EXPECT_TRUE(LoggedSince(mark, "Lorim - failed to read from 100, num:4, err:5"));
}

TEST(LorimMux, WriteErrorIsFatal) {
  TestMenu m = Menu(0);
  size_t mark = LogMark();
  // 100 packs are 204,800 bytes, so the sink's limit of 100,000 is reached in the middle of the
  // copy.
  MuxRun run = RunMux(Stream(100), &m, 1000, -1, 100000);
  EXPECT_EQ(run.result, StepResult::kFatal);
  EXPECT_TRUE(LoggedPrefixSince(mark, "Lorim - failed to write to 101, num: "));
}

TEST(LorimMux, RecordThatCannotBePreparedLeavesTheStreamAsItIs) {
  TestMenu m = Menu(0);
  m.activated.Resize(720, 480);  // sizes differ: the record is dropped
  std::string in = Stream(10);
  MuxRun run = RunMux(in, &m);
  // Losing a record is not fatal. With matching sizes its packs would have followed the last pack,
  // as 22,950,000 lies beyond the stream's 10,000,000.
  EXPECT_EQ(run.result, StepResult::kOk);
  EXPECT_EQ(run.out, in);
}
