// The other side of the two-process test: attaches to the block named on its command
// line, reads the items the test wrote and answers through the live words.
#include <windows.h>

#include <string.h>
#include <wchar.h>

#include "AmbrelJobShare.h"
#include "BuilderShare.h"
#include "LorimShare.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TesselShare.h"

namespace {

const int kNoBlock = 0x80040202;
const int kNoItem = 0x80040203;

bool Same(const wchar_t* a, const wchar_t* b) { return a && b && wcscmp(a, b) == 0; }

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 0x80040200;
  CSMLayer block;
  if (!block.Attach(argv[1])) return kNoBlock;

  CBuilderShare record;
  record.SetName(L"builder.xml");
  if (!block.ReadObject(record)) return kNoItem;
  if (!Same(record.GetOutputFolder(), L"C:\\out\\") || !Same(record.GetDVDDescription(), L"<dvd>two</dvd>") ||
      record.writeSpeed != 3 || record.GetCurrentOp() != -1 || !record.GetEvent())
    return 10;

  CTesselShare tessel;
  tessel.SetName(L"tessel_0");
  if (!block.ReadObject(tessel) || !Same(tessel.GetScript(), L"<dvd>script</dvd>")) return 11;

  CLorimShare lorim;
  lorim.SetName(L"lorim_0_1");
  if (!block.ReadObject(lorim) || lorim.streamNumber != 1 || lorim.ccFd != 3 || lorim.inputFd != 4 ||
      lorim.outputFd != 5)
    return 12;

  CAmbrelJobShare job(L"ambrel_0_0");
  if (!block.ReadObject(job) || !Same(job.GetOutput()->GetPath(), L"rpipe:9") || job.GetInputCount() != 1 ||
      job.GetInput(0)->kind != 2 || job.GetInput(0)->GetOption(0)->GetId() != 13)
    return 13;

  CProgressShare op(L"op0");
  if (!block.ReadObject(op) || !op.IsPaused() || op.GetTotal() != 100 || !Same(op.GetCaption(), L"Encoding"))
    return 14;

  // The live words, as Ambrel, Builder and Orvelantrix write them.
  op.SetTotal(2000);
  op.SetPosition(1500);
  op.SetFps(25);
  record.SetCurrentOp(3);
  record.RequestStop();
  return 0;
}
