// The DirectShow graph of the preview player on real clips, shown in a child window of a
// plain test window: each kind of file renders, plays its picture in the child, reports
// its position and length, pauses, seeks, ends with a graph event and is released by
// Stop; a file that is no video fails without leaving a graph behind.
#include <gtest/gtest.h>

#include <vector>

#include "DSPlayer.h"
#include "PlayerTestSupport.h"
#include "TestEnv.h"
#include "UIWindow.h"
#include "WindowDriver.h"

using namespace playertest;
using drive::Pump;

namespace {

constexpr UINT kGraphMessage = WM_APP + 1;

// A top-level window with a black child for the video, in the upper right of the screen
// (away from most window tests' windows and the player form's); it counts the graph's
// messages.
class VideoHost : public UIWindow {
 public:
  VideoHost() {
    static UIWindowClass hostClass;
    static UIWindowClass panelClass(L"", UIWindowClass::kDefaultStyle, IDC_ARROW, HBRUSH(GetStockObject(BLACK_BRUSH)));
    Create(hostClass, nullptr, RECT{720, 40, 1240, 400}, L"video host", WS_POPUP | WS_VISIBLE);
    panel.Create(panelClass, hwnd_, RECT{20, 20, 500, 290}, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
  }
  ~VideoHost() override { Destroy(); }

  UI_BEGIN_MSG_MAP(VideoHost)
    UI_MESSAGE_HANDLER(kGraphMessage, OnGraph)
  UI_END_MSG_MAP()

  LRESULT OnGraph(UINT, WPARAM, LPARAM, bool&) {
    ++graphMessages;
    return 0;
  }

  class Panel : public UIWindow {
   public:
    UI_BEGIN_MSG_MAP(Panel)
    UI_END_MSG_MAP()
  } panel;
  int graphMessages = 0;
};

class DSPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_HRESULT_SUCCEEDED(com.Result()); }

  // Renders a clip and runs it in the host's panel, the video filling the panel.
  void Start(CDSPlayer& player, const wchar_t* clip) {
    ASSERT_EQ(player.RenderFile(Clip(clip).c_str()), S_OK);
    player.SetOwnerWindow(host.panel.Handle());
    player.SetNotifyWindow(host.Handle(), kGraphMessage);
    RECT r;
    GetClientRect(host.panel.Handle(), &r);
    player.SetVideoRect(r);
    ASSERT_HRESULT_SUCCEEDED(player.Run());
  }

  // Takes events until the end of the stream or a wait of ms; the codes seen.
  std::vector<long> EventsUntilEnd(CDSPlayer& player, DWORD ms) {
    std::vector<long> codes;
    PumpUntil(
        [&] {
          long code;
          LONG_PTR p1, p2;
          while (player.GetEvent(code, p1, p2) == S_OK) {
            player.FreeEventParams(code, p1, p2);
            codes.push_back(code);
          }
          return !codes.empty() && codes.back() == EC_COMPLETE;
        },
        ms);
    return codes;
  }

  com::Initializer com;
  VideoHost host;
};

// A clip's picture in the child window, a position that advances, its length, a pause
// that holds, a seek that lands, and the end announced by the graph to the notify window.
// (The form's tests play every kind of clip.)
TEST_F(DSPlayerTest, PlaysInTheChildWindowToItsEnd) {
  CDSPlayer player;
  ASSERT_NO_FATAL_FAILURE(Start(player, L"program.mpg"));
  EXPECT_EQ(player.GetState(), CDSPlayer::kRunning);
  EXPECT_NEAR(player.GetDuration(), Seconds(4.0), Seconds(0.2));

  Pump(1200);
  EXPECT_GT(ScreenColours(host.panel.Handle()), 200) << "no moving picture in the panel";
  long long playing = player.GetPosition();
  EXPECT_GT(playing, Seconds(0.4));

  ASSERT_HRESULT_SUCCEEDED(player.Pause());
  EXPECT_EQ(player.GetState(), CDSPlayer::kPaused);
  Pump(200);
  long long paused = player.GetPosition();
  Pump(700);
  EXPECT_NEAR(player.GetPosition(), paused, Seconds(0.05)) << "the paused clip moved on";

  player.Seek(Seconds(2.5));
  Pump(300);
  EXPECT_NEAR(player.GetPosition(), Seconds(2.5), Seconds(0.5));

  ASSERT_HRESULT_SUCCEEDED(player.Resume());
  std::vector<long> codes = EventsUntilEnd(player, 6000);
  ASSERT_FALSE(codes.empty());
  EXPECT_EQ(codes.back(), EC_COMPLETE);
  EXPECT_GT(host.graphMessages, 0) << "the events were not posted to the notify window";

  EXPECT_EQ(player.Stop(), S_OK);
  EXPECT_EQ(player.GetState(), CDSPlayer::kStopped);
  EXPECT_EQ(player.Graph(), nullptr);
  EXPECT_EQ(player.GetPosition(), 0);
  long code;
  LONG_PTR p1, p2;
  EXPECT_EQ(player.GetEvent(code, p1, p2), E_NOINTERFACE);
}

// The volume reaches the graph's audio in hundredths of a decibel: -(v - 100)^2.
TEST_F(DSPlayerTest, VolumeInHundredthsOfADecibel) {
  CDSPlayer player;
  ASSERT_NO_FATAL_FAILURE(Start(player, L"clip.avi"));
  com::Ptr<IBasicAudio> audio;
  ASSERT_HRESULT_SUCCEEDED(audio.QueryFrom(player.Graph(), IID_IBasicAudio));
  struct {
    int volume;
    long centibels;
  } cases[] = {{100, 0}, {50, -2500}, {0, -10000}, {90, -100}, {1, -9801}, {130, 0}, {-5, -10000}};
  size_t mark = orvtest::LogMark();
  for (auto& c : cases) {
    player.SetVolume(c.volume);
    long now = 1;
    ASSERT_HRESULT_SUCCEEDED(audio->get_Volume(&now));
    EXPECT_EQ(now, c.centibels) << "volume " << c.volume;
  }
  EXPECT_TRUE(orvtest::LogLinesSince(mark).empty()) << "the audio refused a volume";
}

// A text file named .avi: the render fails, is logged, and leaves nothing behind; the
// same player then plays a real clip.
TEST_F(DSPlayerTest, UnrenderableFileLeavesThePlayerUsable) {
  CDSPlayer player;
  size_t mark = orvtest::LogMark();
  std::wstring text = Clip(L"text.avi");
  HRESULT hr = player.RenderFile(text.c_str());
  EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
  EXPECT_EQ(player.Graph(), nullptr);
  EXPECT_EQ(player.GetState(), CDSPlayer::kStopped);
  EXPECT_EQ(player.GetDuration(), 0);
  EXPECT_EQ(player.Run(), E_NOINTERFACE);
  std::vector<std::string> log = orvtest::LogLinesSince(mark);
  char expected[512];
  snprintf(expected, sizeof expected, "CDSPlayer::RenderFile - DS failed (0x%08X) to render '%s'", unsigned(hr),
           orvtest::ToUtf8(text).c_str());
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find(expected), std::string::npos) << log.back();

  ASSERT_NO_FATAL_FAILURE(Start(player, L"clip.avi"));
  Pump(800);
  EXPECT_GT(player.GetPosition(), Seconds(0.2));
  EXPECT_GT(ScreenColours(host.panel.Handle()), 200);
}

// Stop takes the video window out of the owner: nothing of a released graph stays on show.
TEST_F(DSPlayerTest, StopReleasesTheVideoWindow) {
  CDSPlayer player;
  ASSERT_NO_FATAL_FAILURE(Start(player, L"program.mpg"));
  Pump(500);
  HWND video = GetWindow(host.panel.Handle(), GW_CHILD);
  ASSERT_NE(video, nullptr) << "the video window is not a child of the owner";
  EXPECT_TRUE(IsWindowVisible(video));
  player.Stop();
  Pump(100);
  HWND after = GetWindow(host.panel.Handle(), GW_CHILD);
  EXPECT_TRUE(after == nullptr || !IsWindowVisible(after)) << "a released graph still shows its window";
}

}  // namespace
