/*
 * Builds a chain of processes from its output end backwards. Each turn of the loop starts the
 * Lorim of one group, which writes to the current output and reads from a new pipe, and that
 * pipe's write end becomes the next output. Ambrel gets the last output, so with no groups it
 * writes straight to writeFd.
 */
#include "MenuEncode.h"

#include <vector>

#include "AmbrelCmd.h"
#include "AmbrelJobItems.h"
#include "AmbrelJobShare.h"
#include "DVDInfo.h"
#include "LorimArgCC.h"
#include "LorimCmd.h"
#include "Nollex.h"
#include "PipeBuilder.h"

std::unique_ptr<CAmbrelCmd> StartMenuEncode(CBuildContext& context, const CDVDInfo& info, const CDVDMenuInfo& menu,
                                            int writeFd, const MenuEncodeNames& names) {
  int output = writeFd;
  // Deleting a Lorim command closes its process handle only; the process runs on.
  std::vector<std::unique_ptr<CLorimCmd>> lorims;
  for (size_t i = 0; i < menu.groups.size(); ++i) {
    CPipeBuilder pipe;
    if (!pipe.CreatePipe()) {
      LogMsgW(L"%s - failed to create pipe\n", names.caller);
      CPipeBuilder::CloseFd(output);
      return nullptr;
    }
    auto cc = std::make_unique<LorimArgCC>();
    cc->SetMenuInfo(info.general.videoSystem, menu, i);
    auto input = std::make_unique<LorimArg>(pipe.DupReadEnd());
    auto out = std::make_unique<LorimArg>(output);
    // The argument owns the descriptor now; the -1 keeps this function from closing it as well.
    output = -1;
    auto lorim = std::make_unique<CLorimCmd>(context);
    lorim->SetArgs((uint32_t)i, std::move(cc), std::move(input), std::move(out));
    lorim->Execute(L"lorim_" + std::to_wstring(names.operation) + L"_" + std::to_wstring((*names.lorimCounter)++));
    lorims.push_back(std::move(lorim));
    output = pipe.DupWriteEnd();
    if (output == -1) {
      LogMsgW(L"%s - failed to create write end.\n", names.caller);
      return nullptr;
    }
  }

  CAmbrelJobShare item(names.ambrelItem.c_str());
  if (!ambreljob::MakeMenuBackground(info, menu, output, item)) {
    LogMsgW(L"%s - failed to make the encoder job of menu %d\n", names.caller, (int)menu.mid);
    CPipeBuilder::CloseFd(output);
    return nullptr;
  }
  auto ambrel = std::make_unique<CAmbrelCmd>(context);
  ambrel->Execute(item, names.operation);
  // Ambrel has its own copy by now. While this one stayed open, the process reading the pipe would
  // not see the end of its input.
  CPipeBuilder::CloseFd(output);
  return ambrel;
}
