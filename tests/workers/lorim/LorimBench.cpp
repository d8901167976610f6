// Benchmark (not part of the test run): Lorim's pass-through against a plain pipe copy of
// the same stream, started the same way and timed in the same run, and the time to
// prepare and encode one menu.
//   lorim_bench [megabytes]
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ByteStreams.h"
#include "CcStreamReader.h"
#include "CcTestStream.h"
#include "LorimChain.h"
#include "MenuPacks.h"
#include "MenuPreparation.h"
#include "SubpictureEncoder.h"
#include "TestEnv.h"

using namespace lorimtest;

namespace {

double Now() {
  LARGE_INTEGER f, c;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&c);
  return (double)c.QuadPart / (double)f.QuadPart;
}

// Packs laid out as a DVD menu stream is: a video packet per pack, an audio pack every
// eighth, the first video packet with a PTS.
std::string BigStream(int packs) {
  std::string s;
  s.reserve((size_t)packs * kPackSize);
  for (int k = 0; k < packs; ++k) {
    uint8_t id = k % 8 == 7 ? 0xC0 : 0xE0;
    s += Pack(1000000 + kPackTicks * k, id, k == 0 ? VideoPayload(90000, 40) : VideoPayloadWithoutPts(40));
  }
  return s;
}

std::vector<TestButton> TenButtons() {
  std::vector<TestButton> b;
  for (int i = 0; i < 10; ++i)
    b.push_back(RectButton(std::to_string(i + 1), 60 + (i % 2) * 320, 60 + (i / 2) * 100, 340 + (i % 2) * 320, 140 + (i / 2) * 100));
  return b;
}

std::wstring Dir() {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring d = self;
  return d.substr(0, d.find_last_of(L'\\') + 1);
}

}  // namespace

int main(int argc, char** argv) {
  int megabytes = argc > 1 ? atoi(argv[1]) : 256;
  std::string stream = BigStream(megabytes * 512);
  std::string cc = CcStream(BuilderStyleMenu(720, 576, TenButtons()));
  std::wstring lorim = orvtest::BinDir().empty() ? Dir() + L"..\\..\\bin\\Lorim.exe" : orvtest::BinDir() + L"Lorim.exe";
  std::wstring copier = Dir() + L"lorim_bench_copy.exe";

  double bestLorim = 1e9, bestCopy = 1e9;
  for (int round = 0; round < 3; ++round) {
    double t0 = Now();
    ChainResult c = RunLorimChain(copier, stream, {cc});
    double t1 = Now();
    ChainResult l = RunLorimChain(lorim, stream, {cc});
    double t2 = Now();
    if (c.exitCodes != std::vector<DWORD>{0} || c.output != stream) {
      printf("copy run failed\n");
      return 1;
    }
    if (l.exitCodes != std::vector<DWORD>{0} || l.output.size() < stream.size()) {
      printf("Lorim run failed (0x%08lX)\n", l.exitCodes.empty() ? 0ul : (unsigned long)l.exitCodes[0]);
      return 1;
    }
    bestCopy = std::min(bestCopy, t1 - t0);
    bestLorim = std::min(bestLorim, t2 - t1);
  }
  printf("stream %d MB: plain pipe copy %.3f s (%.0f MB/s), Lorim %.3f s (%.0f MB/s)\n", megabytes, bestCopy,
         megabytes / bestCopy, bestLorim, megabytes / bestLorim);
  printf("pass-through ratio (Lorim / plain copy throughput): %.2f (target at least 0.5)\n", bestCopy / bestLorim);

  // One menu: read the CC stream, prepare the record, encode the unit, build the record.
  std::vector<double> times;
  std::vector<uint8_t> unit(kUnitBufferSize);
  uint8_t info[kButtonInfoPayload];
  for (int i = 0; i < 20; ++i) {
    double t0 = Now();
    CMemorySource src(cc);
    std::vector<CcMenuRecordPtr> records;
    int size = 0;
    bool ok = ReadCcStream(src, records) == 0 && PrepareMenuRecord(*records[0]) == StepResult::kOk &&
              EncodeSubpicture(*records[0], unit.data(), size) == StepResult::kOk &&
              BuildButtonInfoRecord(*records[0], 0x20, info);
    times.push_back(Now() - t0);
    if (!ok) {
      printf("menu preparation failed\n");
      return 1;
    }
  }
  std::sort(times.begin(), times.end());
  printf("prepare and encode one PAL menu of 10 buttons: median %.4f s, worst %.4f s (target under 0.2 s)\n",
         times[times.size() / 2], times.back());
  return 0;
}
