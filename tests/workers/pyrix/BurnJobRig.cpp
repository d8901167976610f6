/*
 * Prepares a folder with the programs, fills a shared block, starts one process on it and polls
 * the block about every 20 ms until that process ends or 90 seconds pass. Install comes before
 * Run, which starts the copied programs. A Run that gives up before the process starts returns the
 * default result, whose exit code is 0xFFFFFFFF.
 */
#include "BurnJobRig.h"

#include "BuilderShare.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TestEnv.h"

#include <process.h>
#include <stdio.h>

#include <memory>

bool CBurnJobRig::Install() {
  std::wstring bin = orvtest::BinDir();
  // Builder starts its workers from its own folder: it lies beside Pyrix when it is built.
  CopyFileW((bin + L"builder.exe").c_str(), (m_folder + L"builder.exe").c_str(), FALSE);
  // Only these two copies decide the result. If builder.exe could not be copied, a run through
  // Builder fails later at the spawn.
  return CopyFileW((bin + L"Pyrix.exe").c_str(), (m_folder + L"Pyrix.exe").c_str(), FALSE) &&
         CopyFileW((bin + L"StarBurn.dll").c_str(), (m_folder + L"StarBurn.dll").c_str(), FALSE);
}

BurnJobResult CBurnJobRig::Run(const BurnJobOptions& o) {
  BurnJobResult result;
  CSMLayer block;
  if (block.Create() != 0) return result;
  CBuilderShare record(L"builder.xml");
  record.SetOutputFolder(o.outputFolder.c_str());
  record.SetBurnDrive(o.drive.c_str());
  record.SetVolumeLabel(o.label.c_str());
  record.SetBurnCaption(L"Burning to %s");
  record.SetEraseCaption(L"Erasing %s");
  record.SetWholeProgressName(L"wholeProg");
  record.SetDVDDescription(L"");
  record.eraseFirst = o.erase;
  record.fullErase = o.fullErase;
  record.ejectAfterBurn = o.eject;
  record.patchIfo = o.patch;
  record.dvdPadding = o.padding;
  record.multisession = o.multisession;
  record.testWrite = o.testWrite;
  record.writeSpeed = o.speed;
  if (o.writeRecord && !block.WriteObject(record)) return result;

  // The burn job's items: erasing at the first operation, burning after it. A
  // burn-only build has no other job, so Builder numbers them from 0.
  int first = o.viaBuilder ? 0 : o.firstOp;
  // With firstOp 3 and erase this gives 3 and 4, without erase just 3; through Builder with erase
  // it gives 0 and 1.
  std::vector<int> ops;
  if (o.erase) ops.push_back(first);
  ops.push_back(o.erase ? first + 1 : first);
  std::vector<std::unique_ptr<CProgressShare>> watch;
  std::vector<bool> bound;
  for (size_t i = 0; i < ops.size(); ++i) {
    wchar_t name[16], caption[64];
    _snwprintf(name, 16, L"op%d", ops[i]);
    _snwprintf(caption, 64, (o.erase && i == 0) ? L"Erasing %s" : L"Burning to %s", o.drive.c_str());
    if (!o.viaBuilder) {
      CProgressShare item(name, 2);
      item.SetCaption(caption);
      item.SetPausable(false);
      if (!block.WriteObject(item)) return result;
    }
    watch.emplace_back(new CProgressShare(name, 2));
    bound.push_back(block.ReadObject(*watch.back()));
  }

  std::wstring exe = m_folder + (o.viaBuilder ? L"builder.exe" : L"Pyrix.exe");
  // _wspawnv joins the arguments with spaces and adds no quotes, so a folder name with a space
  // would otherwise split the program's own argument.
  std::wstring quoted = L"\"" + exe + L"\"";
  wchar_t opText[16];
  _snwprintf(opText, 16, L"%d", o.firstOp);
  // These are borrowed pointers: the strings behind them must live and stay unchanged until the
  // spawn.
  std::vector<const wchar_t*> argv = {quoted.c_str()};
  if (o.viaBuilder) {
    argv.push_back(block.Name());
  } else if (o.ownWords) {
    if (!o.words.empty()) argv.push_back(o.words.c_str());
  } else {
    argv.push_back(block.Name());
    argv.push_back(opText);
  }
  argv.push_back(nullptr);
  intptr_t process = _wspawnv(_P_NOWAIT, exe.c_str(), argv.data());
  if (process == -1) return result;
  HANDLE h = reinterpret_cast<HANDLE>(process);

  DWORD start = GetTickCount(), stoppedAt = 0;
  int lastOp = -1;
  for (;;) {
    // The exit is acted on only after the block has been read once more, so values written just
    // before the end still count.
    DWORD w = WaitForSingleObject(h, 20);
    int op = record.GetCurrentOp();
    if (op != lastOp && op != -1) {
      result.currentOps.push_back(op);
      lastOp = op;
    }
    for (size_t i = 0; i < ops.size(); ++i) {
      if (!bound[i]) bound[i] = block.ReadObject(*watch[i]);  // Builder writes them after its start
      OpTrace& t = result.ops[ops[i]];
      t.total = watch[i]->GetTotal();
      int64_t pos = watch[i]->GetPosition();
      // Counts changes between polls, starting from -1: reading 0, 50, 50, 100 gives 3.
      if (pos != t.lastPosition) {
        t.lastPosition = pos;
        ++t.positions;
      }
    }
    if (w == WAIT_OBJECT_0) break;
    DWORD now = GetTickCount();
    // The unsigned difference stays right when the tick count wraps.
    if (o.stopAfterMs >= 0 && !stoppedAt && now - start >= DWORD(o.stopAfterMs)) {
      record.RequestStop();
      stoppedAt = now;
    }
    if (now - start > 90000) {
      TerminateProcess(h, 0xFFFFFFFF);
      // Termination is asynchronous; without this wait the exit code could still read as
      // STILL_ACTIVE.
      WaitForSingleObject(h, 5000);
      break;
    }
  }
  if (stoppedAt) result.msAfterStop = GetTickCount() - stoppedAt;
  GetExitCodeProcess(h, &result.exitCode);
  CloseHandle(h);
  return result;
}
