// The encode of one menu page, shared by the title-set and video-manager jobs: Ambrel
// encodes the page picture over the menu sound, and a chain of Lorim processes, one
// per button group, adds the highlights; the chain runs from Ambrel through the
// highest group down to group 0, which writes into the given pipe. The Lorim
// processes are not watched: each ends when its input ends.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

class CAmbrelCmd;
class CBuildContext;
class CDVDInfo;
class CDVDMenuInfo;

struct MenuEncodeNames {
  const wchar_t* caller;     // "CBuilderJobVTS::ExecuteMenuAmbrel", names the log lines
  uint32_t operation;        // the job's first operation: item names and progress
  std::wstring ambrelItem;   // "ambrel_%d_%d"
  uint32_t* lorimCounter;    // the job's running count of Lorim items
};

// Takes writeFd (closed in every case). The started Ambrel command, or null when a
// pipe or a descriptor could not be made (every descriptor made is closed again).
std::unique_ptr<CAmbrelCmd> StartMenuEncode(CBuildContext& context, const CDVDInfo& info, const CDVDMenuInfo& menu,
                                            int writeFd, const MenuEncodeNames& names);
