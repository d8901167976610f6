// Navigation packs built from VOBU records: links inside cells, the long-step flag,
// identity and times, menu buttons with their groups, rectangles and neighbours, the cap
// on buttons per group, audio synchronisation; and cell assignment by time.
#include <gtest/gtest.h>

#include <map>

#include "BackErrors.h"
#include "BackTestPacks.h"
#include "ByteCursor.h"
#include "CellAssign.h"
#include "NavPack.h"
#include "TesselTestSupport.h"

namespace {

const int64_t kVobuTicks = 27000;  // 0.3 s

// A source vob of `count` VOBUs 10 sectors apart, 0.3 s each; cells start at `cellStarts`.
SourceVob MakeVob(int count, std::vector<int> cellStarts) {
  SourceVob vob;
  vob.vobId = 1;
  std::vector<uint8_t> head = backtest::PackHeader(1234);
  for (int i = 0; i < count; ++i) {
    VobuEntry e;
    e.sector = 10 * i;
    e.lastSector = 10 * i + 9;
    e.start = e.videoStart = i * kVobuTicks;
    e.end = e.videoEnd = (i + 1) * kVobuTicks;
    e.hasVideo = true;
    memcpy(e.packHead, head.data(), sizeof e.packHead);
    vob.vobus.push_back(e);
  }
  cellStarts.push_back(count);
  for (size_t c = 0; c + 1 < cellStarts.size(); ++c)
    for (int i = cellStarts[c]; i < cellStarts[c + 1]; ++i) {
      vob.vobus[i].cellId = 256 + (int)c + 1;
      vob.vobus[i].firstVobuOfCell = cellStarts[c];
      vob.vobus[i].lastVobuOfCell = cellStarts[c + 1] - 1;
    }
  vob.cellCount = (int)cellStarts.size() - 1;
  return vob;
}

class Capture : public NavPackSink {
 public:
  int Put(const VobuEntry&, const uint8_t* pack) override {
    packs.emplace_back(pack, pack + 2048);
    return 0;
  }
  uint32_t Dsi(size_t vobu, size_t at) const { return LoadBe32(&packs[vobu][1031 + at]); }
  uint32_t Pci(size_t vobu, size_t at) const { return LoadBe32(&packs[vobu][45 + at]); }
  const uint8_t* PciBytes(size_t vobu) const { return &packs[vobu][45]; }
  std::vector<std::vector<uint8_t>> packs;
};

Capture Build(const SourceVob& vob, const NavVobPlan* buttons = nullptr, std::vector<int> audioSlots = {}) {
  NavDomainPlan domain;
  domain.ticksPerSecond = 90000;
  domain.audioSlots = audioSlots;
  NavVobPlan plan = buttons ? *buttons : NavVobPlan();
  plan.vob = &vob;
  Capture capture;
  EXPECT_EQ(BuildNavPacks(domain, plan, capture), 0);
  return capture;
}

// DSI offsets of the links.
const size_t kNextVideo = 234, kForward = 238, kNext = 314, kPrev = 318, kBackward = 322, kPrevVideo = 398;
size_t ForwardStep(int halfSeconds) {  // 240 ... 1 half-seconds, the farthest first
  const int steps[19] = {240, 120, 60, 20, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  for (int i = 0; i < 19; ++i)
    if (steps[i] == halfSeconds) return kForward + 4 * i;
  return 0;
}
size_t BackwardStep(int halfSeconds) {  // the nearest first
  const int steps[19] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 60, 120, 240};
  for (int i = 0; i < 19; ++i)
    if (steps[i] == halfSeconds) return kBackward + 4 * i;
  return 0;
}

}  // namespace

TEST(NavPack, LinksStayInsideTheirCell) {
  tesseltest::ErrorCapture errors;
  SourceVob vob = MakeVob(10, {0, 6});
  Capture c = Build(vob);
  struct Case {
    size_t vobu, at;
    uint32_t value;
    const char* what;
  } cases[] = {
      {0, kNext, 10 | kLinkVideo, "next VOBU"},
      {0, kPrev, kLinkNone, "no previous VOBU at a cell's start"},
      {0, kNextVideo, 10 | kLinkVideo, "next video"},
      {0, kPrevVideo, kLinkNoVideo, "no previous video"},
      {5, kNext, kLinkNone, "no next VOBU at a cell's end"},
      {5, kNextVideo, kLinkNoVideo, "no next video at a cell's end"},
      {0, ForwardStep(1), 10 | kLinkVideo, "0.5 s on: the VOBU at 0.3 s"},
      {0, ForwardStep(2), 30 | kLinkVideo, "1 s on: the VOBU at 0.9 s"},
      {0, ForwardStep(15), kLinkNone, "7.5 s on: past the cell"},
      {5, BackwardStep(1), 20 | kLinkVideo, "0.5 s back: the VOBU at 0.9 s"},
      {6, BackwardStep(1), kLinkNone, "back from a cell's first VOBU"},
      {6, kPrev, kLinkNone, "previous VOBU in another cell"},
  };
  for (const Case& k : cases) EXPECT_EQ(c.Dsi(k.vobu, k.at), k.value) << k.what;
}

TEST(NavPack, LongStepsFarBeyondTheShorterOneCarryTheVideoFlag) {
  tesseltest::ErrorCapture errors;
  SourceVob vob = MakeVob(60, {0});
  Capture c = Build(vob);
  // 10 s on: VOBU 33; 7.5 s on: VOBU 25, more than one VOBU short of it.
  EXPECT_EQ(c.Dsi(0, ForwardStep(20)), 330u | kLinkVideo | 0x40000000u);
  EXPECT_EQ(c.Dsi(0, ForwardStep(15)), 250u | kLinkVideo);
  // 10 s back from VOBU 59 (17.7 s): VOBU 25; 7.5 s back: VOBU 34.
  EXPECT_EQ(c.Dsi(59, BackwardStep(20)), 340u | kLinkVideo | 0x40000000u);
}

TEST(NavPack, IdentityTimesAndAddresses) {
  tesseltest::ErrorCapture errors;
  SourceVob vob = MakeVob(4, {0, 2});
  vob.vobus[1].referenceEndCount = 1;
  vob.vobus[1].referenceEnds[0] = 13;
  Capture c = Build(vob);
  const std::vector<uint8_t>& p = c.packs[1];
  EXPECT_EQ(LoadBe32(&p[38]), 0x000001BFu);
  EXPECT_EQ(p[44], 0);
  EXPECT_EQ(LoadBe32(&p[1024]), 0x000001BFu);
  EXPECT_EQ(p[1030], 1);
  EXPECT_EQ(c.Pci(1, 0), 10u);
  EXPECT_EQ(c.Pci(1, 12), (uint32_t)kVobuTicks);
  EXPECT_EQ(c.Pci(1, 16), (uint32_t)(2 * kVobuTicks));
  EXPECT_EQ(c.Dsi(1, 0), 1234u);  // the clock reference of the pack
  EXPECT_EQ(c.Dsi(1, 4), 10u);
  EXPECT_EQ(c.Dsi(1, 8), 9u);
  EXPECT_EQ(c.Dsi(1, 12), 3u);  // the one reference end, repeated
  EXPECT_EQ(c.Dsi(1, 20), 3u);
  EXPECT_EQ(LoadBe16(&p[1031 + 24]), 1u);
  EXPECT_EQ(p[1031 + 27], 1);
  EXPECT_EQ(c.packs[2][1031 + 27], 2);
  EXPECT_EQ(c.Dsi(3, 28), 0x00000048u);  // 0.3 s into its cell: 0 s and 8 frames at 25
  EXPECT_EQ(c.Dsi(0, 44), 0u);
  EXPECT_EQ(c.Dsi(0, 48), (uint32_t)(4 * kVobuTicks));
  EXPECT_EQ(c.Pci(0, 96), 0u);  // no buttons
}

namespace {

struct ButtonChain {
  ProgramChain chain;
  NavVobPlan plan;
  ButtonChain(int buttons, int groups) {
    for (int b = 0; b < buttons; ++b) {
      ButtonSpec def;
      def.name = std::to_string(b + 1);
      for (int s = 0; s < groups; ++s) {
        ButtonNav nav;
        nav.substream = s;
        nav.colourGroup = 1;
        nav.x0 = 100;
        nav.y0 = 50 + 50 * b;
        nav.x1 = 200;
        nav.y1 = 90 + 50 * b;
        def.nav.push_back(nav);
      }
      chain.buttons.push_back(std::move(def));
    }
    for (size_t b = 0; b < chain.buttons.size(); ++b) {
      NavButton n;
      n.def = &chain.buttons[b];
      n.command[0] = 0x30;
      n.command[7] = (uint8_t)(b + 1);
      plan.buttons.push_back(n);
    }
    plan.groupCount = groups;
    for (int g = 0; g < groups; ++g) {
      plan.groupMode[g] = groups == 1 ? 0 : g + 1;  // normal, or widescreen and letterbox
      plan.groupSubstream[g] = g;
    }
  }
};

}  // namespace

TEST(NavPack, ButtonsOfTwoGroupsWithTheirRectanglesAndNeighbours) {
  tesseltest::ErrorCapture errors;
  SourceVob vob = MakeVob(2, {0});
  ButtonChain menu(3, 2);
  Capture c = Build(vob, &menu.plan);
  const uint8_t* pci = c.PciBytes(1);
  EXPECT_EQ(LoadBe16(pci + 96), 1u);
  EXPECT_EQ(LoadBe16(pci + 110), 0x2120u);
  EXPECT_EQ(pci[113], 3);
  EXPECT_EQ(pci[114], 3);
  // Button 1 at 100,50 to 200,90 (exclusive): the table holds the last pixel, 199,89.
  const uint8_t slot1[10] = {0x46, 0x40, 0xC7, 0x03, 0x20, 0x59, 3, 2, 3, 2};
  EXPECT_EQ(memcmp(pci + 142, slot1, 10), 0);
  EXPECT_EQ(pci[142 + 10], 0x30);
  EXPECT_EQ(pci[142 + 17], 1);
  // The second group (letterbox) starts at slot 18 with the same buttons.
  EXPECT_EQ(memcmp(pci + 142 + 18 * 18, slot1, 10), 0);
  EXPECT_EQ(pci[142 + 2 * 18 + 6], 2);  // button 3: up is the previous one
  EXPECT_EQ(pci[142 + 2 * 18 + 7], 1);  // down wraps to the first
}

TEST(NavPack, ButtonsBeyondAGroupsRoomAreCappedNotWrittenIntoTheDsi) {
  tesseltest::ErrorCapture errors;
  SourceVob vob = MakeVob(1, {0});
  ButtonChain menu(20, 2);
  Capture c = Build(vob, &menu.plan);
  const uint8_t* pci = c.PciBytes(0);
  EXPECT_EQ(pci[113], 18);
  EXPECT_NE(errors.Joined().find("detected 184"), std::string::npos);
  for (size_t at = 142 + 36 * 18; at < 979; ++at) ASSERT_EQ(pci[at], 0) << at;
  EXPECT_EQ(c.Dsi(0, 4), 0u);
}

TEST(NavPack, AudioSynchronisationPointsAtThePacketCoveringTheStart) {
  tesseltest::ErrorCapture errors;
  SourceVob vob = MakeVob(3, {0});
  auto packet = [](int64_t start, uint32_t sector) {
    PacketTime p;
    p.start = start;
    p.end = start + 2880;
    p.sector = sector;
    return p;
  };
  vob.streams[0].packets = {packet(0, 2), packet(kVobuTicks - 100, 9000), packet(2 * kVobuTicks - 10, 5),
                            packet(2 * kVobuTicks + 5, 21)};
  Capture c = Build(vob, nullptr, {0, -1});
  EXPECT_EQ(LoadBe16(&c.packs[0][1031 + 402]), 2u);
  EXPECT_EQ(LoadBe16(&c.packs[1][1031 + 402]), 0u);  // 8990 sectors away: out of range
  EXPECT_NE(errors.Joined().find("detected 148"), std::string::npos);
  EXPECT_EQ(LoadBe16(&c.packs[2][1031 + 402]), 0x8000u | 15);  // a packet before the VOBU
  EXPECT_EQ(LoadBe16(&c.packs[0][1031 + 404]), 0x3FFFu);  // the unmatched stream
}

TEST(CellAssign, NearestVobuToACellBoundary) {
  struct Case {
    std::vector<int64_t> starts;
    int64_t time;
    size_t vobu;
  } cases[] = {
      {{0, 855000, 954000}, 900000, 1},   // 10.0 s between 9.5 s and 10.6 s: 9.5 s
      {{0, 864000, 945000}, 904500, 1},   // 10.05 s between 9.6 s and 10.5 s: equal, the earlier
      {{0, 864000, 945000}, 904501, 2},
      {{0, 45000}, 1000000, 1},
      {{0, 45000}, 0, 0},
  };
  for (const Case& k : cases) {
    SourceVob vob;
    for (int64_t s : k.starts) {
      VobuEntry e;
      e.start = s + 3600;  // the vob's first VOBU may start after 0
      vob.vobus.push_back(e);
    }
    EXPECT_EQ(FindVobuByTime(vob, k.time), k.vobu) << k.time;
  }
}

TEST(CellAssign, ScriptCellsBecomeNumberedSourceCells) {
  tesseltest::ErrorCapture errors;
  DomainAttributes domain;
  auto src = std::make_unique<SourceVob>();
  *src = MakeVob(10, {0});
  for (VobuEntry& e : src->vobus) e.cellId = 0, e.firstVobuOfCell = e.lastVobuOfCell = 0;
  ProgramChain chain;
  VobSegment seg;
  seg.source = src.get();
  CellSpec a, b, c;
  a.start = 0, a.end = 90000, a.mark = 1;          // 0 - 1 s
  b.start = 90000, b.end = 135000, b.mark = 0;     // 1 - 1.5 s, same program
  c.start = 135000, c.end = kEndOfVob, c.mark = 1; // 1.5 s - end
  seg.cells.push_back(std::move(a));
  seg.cells.push_back(std::move(b));
  seg.cells.push_back(std::move(c));
  chain.vobs.push_back(std::move(seg));
  domain.chains.push_back(&chain);
  domain.sources.push_back(std::move(src));
  ASSERT_EQ(AssignCells(domain), 0);
  const SourceVob& v = *domain.sources[0];
  EXPECT_EQ(v.cellCount, 3);
  EXPECT_EQ(chain.cells, 3);
  EXPECT_EQ(chain.programs, 2);
  EXPECT_EQ(chain.chapters, 2);
  EXPECT_EQ(v.vobus[3].cellId, 256 + 2);  // 1 s: the VOBU at 0.9 s starts cell 2
  EXPECT_EQ(v.vobus[5].cellId, 256 + 3);  // 1.5 s: the VOBU at 1.5 s starts cell 3
  EXPECT_EQ(v.vobus[9].firstVobuOfCell, 5);
  EXPECT_EQ(chain.vobs[0].cells[2].firstSourceCell, 3);
  EXPECT_EQ(chain.vobs[0].cells[2].endSourceCell, 4);
}

// One chain over one vob of ten VOBUs, its cells starting at the given times (90 kHz;
// the last one runs to the end of the vob).
struct OneVobDomain {
  explicit OneVobDomain(const std::vector<int64_t>& starts) {
    auto src = std::make_unique<SourceVob>();
    *src = MakeVob(10, {0});
    for (VobuEntry& e : src->vobus) e.cellId = 0;
    VobSegment seg;
    seg.source = src.get();
    seg.fileName = "title.vob";
    for (size_t i = 0; i < starts.size(); ++i) {
      CellSpec cell;
      cell.start = starts[i];
      cell.end = i + 1 < starts.size() ? starts[i + 1] : kEndOfVob;
      cell.mark = 1;
      seg.cells.push_back(std::move(cell));
    }
    chain.vobs.push_back(std::move(seg));
    domain.chains.push_back(&chain);
    domain.sources.push_back(std::move(src));
  }
  ProgramChain chain;
  DomainAttributes domain;
};

TEST(CellAssign, AChapterAfterTheEndOfItsStreamIsWarnedOfAndStartsOnTheLastVobu) {
  const SourceVob shape = MakeVob(10, {0});
  const int64_t length = shape.vobus.back().end - shape.vobus.front().start;
  const struct {
    int64_t start;
    bool warned;
  } cases[] = {{length / 2, false}, {length, false}, {length + 1, true}, {100 * length, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.start);
    tesseltest::ErrorCapture errors;
    OneVobDomain d({0, k.start});
    ASSERT_EQ(AssignCells(d.domain), 0);
    const bool warned = errors.Joined().find("Tessel - detected 166 (2, title.vob, 1, ") != std::string::npos;
    EXPECT_EQ(warned, k.warned) << errors.Joined();
    if (k.warned) {
      EXPECT_EQ(d.chain.vobs[0].cells[1].firstVobu, 9);
    }
  }
}
