// The preview player's DirectShow graph: one file rendered into a filter graph, played
// in a child window of an owner window, with pause, seek, volume and the position; the
// graph's events are posted to a window as a message of the caller's choice.
//
// Each stopped-to-playing cycle builds a new graph (RenderFile) and Stop releases it.
// Under Wine the renderer that RenderFile would pick draws nothing inside a child window,
// so the GDI video renderer is put into the graph before the file is rendered.
#pragma once

#include <windows.h>

// dshow.h brings strsafe.h, which would retire the C runtime's formatting functions.
#ifndef STRSAFE_NO_DEPRECATE
#define STRSAFE_NO_DEPRECATE
#endif
#include <dshow.h>

#include <cstdint>

#include "ComUtil.h"

class CDSPlayer {
 public:
  enum State : int32_t { kStopped = 0, kPaused = 1, kRunning = 2 };

  CDSPlayer() = default;
  ~CDSPlayer();
  CDSPlayer(const CDSPlayer&) = delete;
  CDSPlayer& operator=(const CDSPlayer&) = delete;

  void SetOwnerWindow(HWND owner) { owner_ = owner; }
  void SetNotifyWindow(HWND window, UINT message) {
    notifyWindow_ = window;
    notifyMessage_ = message;
  }
  // Inside the owner window; applied at once when a video window exists.
  void SetVideoRect(const RECT& rect);

  HRESULT GetInterfaces();
  // A partial render (a stream without a decoder or an output device) plays what it can
  // and counts as success.
  HRESULT RenderFile(const wchar_t* path);
  HRESULT Run();
  HRESULT Pause();
  HRESULT Resume();
  HRESULT Stop();

  // In 100-ns units.
  void Seek(int64_t position);
  // 0 (silence) to 100 (full volume).
  void SetVolume(int volume);
  int64_t GetPosition();
  int64_t GetDuration() const { return duration_; }
  State GetState() const { return state_; }

  // The next graph event without waiting; E_NOINTERFACE when there is no graph.
  HRESULT GetEvent(long& code, LONG_PTR& param1, LONG_PTR& param2);
  void FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2);

  // Stops and releases the graph; the player is stopped afterwards.
  void ReleaseAll();

  // The graph while one exists (for a look at what it plays).
  IGraphBuilder* Graph() const { return graph_.Get(); }

 private:
  HRESULT AddVideoRenderer();
  // Runs the graph; method names the caller in the failure's log line.
  HRESULT RunGraph(const wchar_t* method);
  void DropUnconnectedRenderer();

  com::Ptr<IGraphBuilder> graph_;
  com::Ptr<IMediaControl> control_;
  com::Ptr<IMediaEventEx> events_;
  com::Ptr<IVideoWindow> videoWindow_;
  com::Ptr<IMediaSeeking> seeking_;
  com::Ptr<IBasicAudio> audio_;
  int64_t duration_ = 0;
  State state_ = kStopped;
  HWND owner_ = nullptr;
  HWND notifyWindow_ = nullptr;
  RECT videoRect_ = {0, 0, 0, 0};
  UINT notifyMessage_ = 0;
  com::Ptr<IBaseFilter> renderer_;  // the GDI renderer while it waits to be connected
};
