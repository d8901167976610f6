// Benchmark: the navigation-pack fix-up over two domain sizes, to show that its work grows
// linearly with the number of VOBUs (links and synchronisation are found with cursors).
//
//   navpack_bench [VOBUS]   (default 100000; the second run has four times as many)
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "NavPack.h"

namespace {

class Discard : public NavPackSink {
 public:
  int Put(const VobuEntry&, const uint8_t* pack) override {
    sum_ += pack[1031 + 314];
    return 0;
  }
  unsigned sum_ = 0;
};

double Run(int count) {
  SourceVob vob;
  vob.vobId = 1;
  vob.cellCount = 1;
  for (int i = 0; i < count; ++i) {
    VobuEntry e;
    e.sector = 50u * i;
    e.lastSector = 50u * i + 49;
    e.start = e.videoStart = (int64_t)i * 54000;  // 0.6 s
    e.end = e.videoEnd = (int64_t)(i + 1) * 54000;
    e.hasVideo = true;
    e.cellId = 257;
    e.firstVobuOfCell = 0;
    e.lastVobuOfCell = count - 1;
    e.packHead[3] = 0xBA;
    vob.vobus.push_back(e);
    for (int a = 0; a < 19; ++a) {  // ac3 frames of 32 ms
      PacketTime p;
      p.start = (int64_t)i * 54000 + a * 2880;
      p.end = p.start + 2880;
      p.sector = 50u * i + 2 + 2 * a;
      vob.streams[0].packets.push_back(p);
    }
  }
  PacketTime sp;
  sp.start = 0;
  sp.end = (int64_t)count * 54000;
  sp.sector = 1;
  vob.streams[kStreamRecordSubpicture].packets.push_back(sp);

  NavDomainPlan domain;
  domain.audioSlots = {0};
  NavVobPlan plan;
  plan.vob = &vob;
  plan.subpictureSubstreams = {0};
  Discard sink;
  LARGE_INTEGER f, a, b;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&a);
  BuildNavPacks(domain, plan, sink);
  QueryPerformanceCounter(&b);
  return (double)(b.QuadPart - a.QuadPart) * 1000.0 / (double)f.QuadPart;
}

}  // namespace

int main(int argc, char** argv) {
  int n = argc > 1 ? atoi(argv[1]) : 100000;
  Run(n);  // warm-up
  double small = Run(n), large = Run(4 * n);
  printf("fix-up: %d VOBUs in %.1f ms (%.2f us each), %d VOBUs in %.1f ms (%.2f us each)\n", n, small,
         small * 1000 / n, 4 * n, large, large * 1000 / (4 * n));
  printf("fix-up time ratio for 4x the VOBUs: %.2f (linear: 4, quadratic: 16)\n", large / small);
  return 0;
}
