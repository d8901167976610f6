// The CC stream of one button group of one menu: what one Lorim process draws. The
// whole stream (three full-frame 8-bit images and the group's buttons with their
// neighbours) is built in memory when the menu job sets the argument up, and sent
// through an anonymous pipe by a thread of its own once Lorim is about to start, so
// that Builder's main thread never waits for Lorim to read it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "LorimArg.h"
#include "MemStream.h"

class CDVDActionList;
class CDVDButtonInfo;
class CDVDMenuInfo;

class LorimArgCC : public LorimArg {
public:
  static constexpr int kFrameWidth = 720;

  LorimArgCC() = default;
  ~LorimArgCC() override;

  // Builds the stream of the menu's group-th button group. On an unknown video system,
  // a missing group or no memory for the scratch image the argument stays not ready
  // (logged); its Lorim then gets -1 for the stream and fails.
  void SetMenuInfo(uint32_t videoSystem, const CDVDMenuInfo& menu, size_t groupIndex);
  // Makes the pipe, starts the writer thread and returns the inheritable read end;
  // -1 (logged) when the stream is not ready or a step fails.
  int GetStream() override;

  bool IsReady() const { return m_ready; }
  // The finished stream, until GetStream hands it to the writer thread.
  const CMemStream* GetMemStream() const { return m_stream.get(); }

  // A one-pixel outline of the rectangle (x0, y0) to (x1, y1), x1 and y1 just outside
  // it. Only pixels inside the width-by-height image are set.
  static void DrawFrame(uint8_t* image, int stride, int height, int x0, int y0, int x1, int y1, uint8_t index);

private:
  static void WriteActionSet(CMemStream& stream, const CDVDActionList& actions, int32_t ownBid);
  static void WriterThread(void* context);

  std::unique_ptr<CMemStream> m_stream;
  bool m_ready = false;
};

// Gives a page-link button its navigation: enter shows the target menu, every arrow
// stays on the button itself, and the button is automatic (it acts as soon as it is
// selected), so that it reaches Lorim without a rectangle.
void InitPageLinkButton(int32_t targetMenuId, CDVDButtonInfo& button);
