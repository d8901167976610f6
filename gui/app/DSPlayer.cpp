#include "DSPlayer.h"

#include <uuids.h>

#include "Nollex.h"

CDSPlayer::~CDSPlayer() { ReleaseAll(); }

HRESULT CDSPlayer::GetInterfaces() {
  HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph_.PutVoid());
  if (FAILED(hr)) {
    LogMsgW(L"CDSPlayer::GetInterfaces - failed to create FilterGraph, 0x%08X\n", unsigned(hr));
    return hr;
  }
  if (FAILED(control_.QueryFrom(graph_.Get(), IID_IMediaControl))) {
    LogMsgW(L"CDSPlayer::GetInterfaces - failed to query for IMediaControl\n");
    return E_NOINTERFACE;
  }
  if (FAILED(events_.QueryFrom(graph_.Get(), IID_IMediaEventEx))) {
    LogMsgW(L"CDSPlayer::GetInterfaces - failed to query for IMediaEvent\n");
    return E_NOINTERFACE;
  }
  if (FAILED(audio_.QueryFrom(graph_.Get(), IID_IBasicAudio))) {
    LogMsgW(L"CDSPlayer::GetInterfaces - failed to query for IBasicAudio\n");
    return E_NOINTERFACE;
  }
  if (FAILED(videoWindow_.QueryFrom(graph_.Get(), IID_IVideoWindow))) {
    LogMsgW(L"CDSPlayer::GetInterfaces - failed to query for IVideoWindow\n");
    return E_NOINTERFACE;
  }
  return S_OK;
}

HRESULT CDSPlayer::AddVideoRenderer() {
  HRESULT hr = CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                renderer_.PutVoid());
  if (SUCCEEDED(hr)) hr = graph_->AddFilter(renderer_.Get(), L"Video Renderer");
  if (FAILED(hr)) {
    // RenderFile then picks a renderer of its own: the clip may still play.
    LogMsgW(L"CDSPlayer::RenderFile - failed to add the video renderer, 0x%08X\n", unsigned(hr));
    renderer_.Release();
  }
  return hr;
}

// A file without a picture leaves the renderer unconnected; an idle renderer in the graph
// would still show an empty window in the owner.
void CDSPlayer::DropUnconnectedRenderer() {
  if (!renderer_) return;
  bool connected = false;
  com::Ptr<IEnumPins> pins;
  if (SUCCEEDED(renderer_->EnumPins(pins.Put())) && pins) {
    com::Ptr<IPin> pin;
    while (!connected && pins->Next(1, pin.Put(), nullptr) == S_OK) {
      com::Ptr<IPin> peer;
      connected = SUCCEEDED(pin->ConnectedTo(peer.Put())) && peer;
    }
  }
  if (!connected) graph_->RemoveFilter(renderer_.Get());
  renderer_.Release();
}

HRESULT CDSPlayer::RenderFile(const wchar_t* path) {
  HRESULT hr = GetInterfaces();
  if (FAILED(hr)) {
    ReleaseAll();
    return hr;
  }
  AddVideoRenderer();
  try {
    hr = graph_->RenderFile(path, nullptr);
  } catch (...) {
    LogMsgW(L"CDSPlayer::RenderFile - exception thrown by DS while rendering '%s'\n", path);
    ReleaseAll();
    return E_UNEXPECTED;
  }
  if (FAILED(hr)) {
    LogMsgW(L"CDSPlayer::RenderFile - DS failed (0x%08X) to render '%s'\n", unsigned(hr), path);
    ReleaseAll();
    return hr;
  }
  if (hr != S_OK)
    LogMsgW(L"CDSPlayer::RenderFile - '%s' rendered in part (0x%08X)\n", path, unsigned(hr));
  DropUnconnectedRenderer();

  duration_ = 0;
  if (SUCCEEDED(seeking_.QueryFrom(graph_.Get(), IID_IMediaSeeking)) && seeking_) {
    DWORD wanted = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
    hr = seeking_->CheckCapabilities(&wanted);
    if (FAILED(hr)) {
      seeking_.Release();
      LogMsgW(L"CDSPlayer::RenderFile - seek is impossible, 0x%08X\n", unsigned(hr));
    } else {
      LONGLONG duration = 0;
      if (SUCCEEDED(seeking_->GetDuration(&duration))) duration_ = duration;
    }
  }
  return S_OK;
}

HRESULT CDSPlayer::Run() {
  if (!control_) return E_NOINTERFACE;
  if (videoWindow_) {
    // A clip without a picture has no video window to place: not a failure.
    videoWindow_->put_Owner(reinterpret_cast<OAHWND>(owner_));
    videoWindow_->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS);
    videoWindow_->SetWindowPosition(videoRect_.left, videoRect_.top, videoRect_.right - videoRect_.left,
                                    videoRect_.bottom - videoRect_.top);
  }
  if (events_) events_->SetNotifyWindow(reinterpret_cast<OAHWND>(notifyWindow_), notifyMessage_, 0);
  return RunGraph(L"Run");
}

// A graph that does not run is given up: the next play renders the file again.
HRESULT CDSPlayer::RunGraph(const wchar_t* method) {
  HRESULT hr = control_->Run();
  if (FAILED(hr)) {
    LogMsgW(L"CDSPlayer::%s - failed to Run video file, 0x%08X\n", method, unsigned(hr));
    ReleaseAll();
    return hr;
  }
  state_ = kRunning;
  return hr;
}

HRESULT CDSPlayer::Pause() {
  if (!control_) return S_FALSE;
  HRESULT hr = control_->Pause();
  if (FAILED(hr)) {
    LogMsgW(L"CDSPlayer::Pause - failed, 0x%08X\n", unsigned(hr));
    return hr;
  }
  state_ = kPaused;
  return hr;
}

HRESULT CDSPlayer::Resume() {
  if (!control_) return S_FALSE;
  return RunGraph(L"Resume");
}

HRESULT CDSPlayer::Stop() {
  if (!control_ || state_ == kStopped) return S_FALSE;
  HRESULT hr = control_->Stop();
  ReleaseAll();
  if (FAILED(hr)) LogMsgW(L"CDSPlayer::Stop - failed, 0x%08X\n", unsigned(hr));
  state_ = kStopped;
  return hr;
}

void CDSPlayer::ReleaseAll() {
  if (control_) control_->Stop();
  control_.Release();
  if (events_) events_->SetNotifyWindow(0, 0, 0);
  events_.Release();
  if (videoWindow_) {
    videoWindow_->put_Visible(OAFALSE);
    videoWindow_->put_Owner(0);
  }
  videoWindow_.Release();
  seeking_.Release();
  audio_.Release();
  renderer_.Release();
  graph_.Release();
  // Whatever failed on the way, a released graph plays nothing: the next play starts
  // from a new render instead of resuming a graph that is gone.
  state_ = kStopped;
}

void CDSPlayer::SetVideoRect(const RECT& rect) {
  videoRect_ = rect;
  if (videoWindow_)
    videoWindow_->SetWindowPosition(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

// The graph is stopped for the seek and brought back to its state afterwards: Wine's
// file parser, sought while it streams a file of two streams, stops one of them for good,
// so the end of the clip is never announced and stopping the graph hangs.
void CDSPlayer::Seek(int64_t position) {
  if (!seeking_) return;
  const bool streaming = control_ && state_ != kStopped;
  if (streaming) control_->Stop();
  LONGLONG current = position;
  HRESULT hr = seeking_->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
  if (streaming) {
    HRESULT back = state_ == kRunning ? control_->Run() : control_->Pause();
    if (SUCCEEDED(hr)) hr = back;
  }
  if (FAILED(hr)) LogMsgW(L"CDSPlayer::Seek - failed, 0x%08X\n", unsigned(hr));
}

void CDSPlayer::SetVolume(int volume) {
  if (!audio_) return;
  if (volume < 0) volume = 0;
  if (volume > 100) volume = 100;
  long centibels = -long(volume - 100) * long(volume - 100);
  HRESULT hr = audio_->put_Volume(centibels);
  if (FAILED(hr)) LogMsgW(L"CDSPlayer::SetVolume - failed, 0x%08X\n", unsigned(hr));
}

int64_t CDSPlayer::GetPosition() {
  if (!seeking_) return 0;
  LONGLONG position = 0;
  HRESULT hr = seeking_->GetCurrentPosition(&position);
  if (FAILED(hr)) {
    LogMsgW(L"CDSPlayer::GetPosition - failed, 0x%08X\n", unsigned(hr));
    return 0;
  }
  return position;
}

HRESULT CDSPlayer::GetEvent(long& code, LONG_PTR& param1, LONG_PTR& param2) {
  if (!events_) return E_NOINTERFACE;
  return events_->GetEvent(&code, &param1, &param2, 0);
}

void CDSPlayer::FreeEventParams(long code, LONG_PTR param1, LONG_PTR param2) {
  if (events_) events_->FreeEventParams(code, param1, param2);
}
