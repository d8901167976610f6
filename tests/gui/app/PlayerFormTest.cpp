// The preview player form (107) from the product skin, on a test parent window, with a
// real project whose clips were made at test time. It is used the way a person does:
// clicks on its buttons and drags of its sliders come from another thread by SendInput
// while this thread dispatches the form's messages; what it shows is read back from its
// windows and from the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>

#include "ComUtil.h"
#include "PlayerForm.h"
#include "PlayerTestSupport.h"
#include "ProjectProperties.h"
#include "ScriptedPrompt.h"
#include "TestEnv.h"
#include "UIInitControls.h"
#include "UIResManager.h"
#include "VideoAsset.h"
#include "WindowDriver.h"

using namespace playertest;

namespace {

using Id = uint32_t;

// In the lower right of the screen, away from where most window tests put theirs.
class Host : public UIWindow {
 public:
  Host() {
    static UIWindowClass cls;
    Create(cls, nullptr, RECT{690, 570, 1250, 986}, L"player host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN);
  }
  ~Host() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Host)
  UI_END_MSG_MAP()
};

class PlayerFormTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    UIInitControls();
    com::Initializer com;
    ASSERT_EQ(UIResManager::Instance().LoadSkinInfo((orvtest::BinDir() + L"skin\\UIResInfo.xml").c_str()), S_OK);
  }

  void SetUp() override {
    ASSERT_TRUE(com.Ok());
    project.SetPrompt(&prompt);
    form = std::make_unique<CPlayerForm>();
    ASSERT_TRUE(form->CreateForm(host.Handle(), false));
    SetWindowPos(form->Handle(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    drive::Pump(100);
  }
  void TearDown() override { form.reset(); }

  HWND Ctl(Id id) const { return form->GetControlWnd(id); }
  std::wstring Time() const { return drive::Text(Ctl(CPlayerForm::kTimeId)); }
  int SliderPos(Id id) const { return int(SendMessageW(Ctl(id), TBM_GETPOS, 0, 0)); }
  CDSPlayer::State State() const { return form->Player().GetState(); }

  int32_t AddClip(const wchar_t* name) {
    CMediaAsset* asset = nullptr;
    EXPECT_EQ(project.AddVideoAsset(Clip(name).c_str(), &asset), 0) << orvtest::ToUtf8(name);
    return asset ? asset->GetId() : -1;
  }
  void Choose(int32_t id) {
    project.SetCurrentAsset(id);
    drive::Pump(50);
  }
  void Press(Id id) {
    HWND button = Ctl(id);
    bool clicked = false;
    drive::WhilePumping([&] { clicked = drive::Click(button); });
    ASSERT_TRUE(clicked) << "button " << id << " is covered";
    drive::Pump(100);
  }
  // A point on a slider's channel, the fraction of its width from its left end.
  POINT On(Id slider, double fraction) const {
    RECT r = drive::ScreenRect(Ctl(slider));
    return {r.left + int((r.right - r.left - 1) * fraction), (r.top + r.bottom) / 2};
  }
  void Drag(Id slider, double from, double to) {
    POINT a = On(slider, from), b = On(slider, to);
    drive::WhilePumping([&] { drive::Drag(a, b, 8); });
    drive::Pump(200);
  }
  // Plays the current clip and waits until its time shows a second played. Under load the
  // graph takes seconds to start, and a pump held up past the second finds a later time.
  void PlayUntilASecond() {
    ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPlayId));
    ASSERT_TRUE(PumpUntil([&] { return Time() >= L"00:00:01"; }, 20000))
        << "time shown: " << orvtest::ToUtf8(Time()) << ", state " << State() << ", messages " << prompt.shown.size();
  }
  // Where the seek slider asks the clip to be, in 100-ns units.
  long long Asked() const {
    RECT r;
    GetClientRect(Ctl(CPlayerForm::kSeekId), &r);
    return (long long)SliderPos(CPlayerForm::kSeekId) * form->Player().GetDuration() / r.right;
  }
  long VolumeOfGraph() const {
    com::Ptr<IBasicAudio> audio;
    long volume = 1;
    if (FAILED(audio.QueryFrom(form->Player().Graph(), IID_IBasicAudio)) || FAILED(audio->get_Volume(&volume)))
      ADD_FAILURE() << "no audio in the graph";
    return volume;
  }

  // Stopped and back at the start, with play enabled exactly when a clip is current.
  void ExpectStopped(bool playEnabled) {
    EXPECT_EQ(State(), CDSPlayer::kStopped);
    EXPECT_EQ(form->Player().Graph(), nullptr) << "the graph was not released";
    EXPECT_FALSE(IsWindowVisible(Ctl(CPlayerForm::kPanelId)));
    EXPECT_EQ(SliderPos(CPlayerForm::kSeekId), 0);
    EXPECT_EQ(Time(), L"");
    EXPECT_EQ(drive::Enabled(Ctl(CPlayerForm::kPlayId)), playEnabled);
    EXPECT_FALSE(drive::Enabled(Ctl(CPlayerForm::kPauseId)));
    EXPECT_FALSE(drive::Enabled(Ctl(CPlayerForm::kStopId)));
    EXPECT_FALSE(KillTimer(form->Handle(), CPlayerForm::kTimerId)) << "the timer still runs";
  }

  com::Initializer com;
  ScriptedPrompt prompt;
  CProjectProperties project;
  Host host;
  std::unique_ptr<CPlayerForm> form;
};

class PlayerFormClipTest : public PlayerFormTest, public ::testing::WithParamInterface<const wchar_t*> {};

// The whole life of a preview on each kind of clip: play shows the picture and the time,
// pause holds it, a drag of the seek slider lands where it was asked and leaves the
// preview paused, play resumes and the end of the clip stops the player.
TEST_P(PlayerFormClipTest, PlaysPausesSeeksAndStopsAtTheEnd) {
  Choose(AddClip(GetParam()));
  ExpectStopped(true);

  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
  EXPECT_EQ(State(), CDSPlayer::kRunning);
  EXPECT_TRUE(IsWindowVisible(Ctl(CPlayerForm::kPanelId)));
  EXPECT_GT(ScreenColours(Ctl(CPlayerForm::kPanelId)), 200) << "the panel shows no picture";
  EXPECT_FALSE(drive::Enabled(Ctl(CPlayerForm::kPlayId)));
  EXPECT_TRUE(drive::Enabled(Ctl(CPlayerForm::kPauseId)));
  EXPECT_TRUE(drive::Enabled(Ctl(CPlayerForm::kStopId)));
  EXPECT_TRUE(PumpUntil([&] { return SliderPos(CPlayerForm::kSeekId) > 0; }, 1500)) << "the seek slider stands still";

  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPauseId));
  EXPECT_EQ(State(), CDSPlayer::kPaused);
  EXPECT_TRUE(drive::Enabled(Ctl(CPlayerForm::kPlayId)));
  EXPECT_FALSE(drive::Enabled(Ctl(CPlayerForm::kPauseId)));
  long long held = form->Player().GetPosition();
  std::wstring shown = Time();
  drive::Pump(800);
  EXPECT_NEAR(form->Player().GetPosition(), held, Seconds(0.05)) << "the paused clip moved on";
  EXPECT_EQ(Time(), shown);

  ASSERT_NO_FATAL_FAILURE(Drag(CPlayerForm::kSeekId, 0.1, 0.62));
  EXPECT_EQ(State(), CDSPlayer::kPaused) << "a drag of a paused preview left it paused";
  EXPECT_NEAR(form->Player().GetPosition(), Asked(), Seconds(1.0));
  EXPECT_NEAR(double(Asked()), double(Seconds(2.5)), double(Seconds(0.4))) << "the drag ended elsewhere";
  EXPECT_EQ(Time(), L"00:00:02");

  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPlayId));
  EXPECT_EQ(State(), CDSPlayer::kRunning);
  EXPECT_TRUE(PumpUntil([&] { return State() == CDSPlayer::kStopped; }, 8000)) << "the end of the clip went unnoticed";
  ExpectStopped(true);
}

INSTANTIATE_TEST_SUITE_P(Clips, PlayerFormClipTest, ::testing::Values(L"program.mpg", L"h264.mp4", L"clip.avi"),
                         [](const ::testing::TestParamInfo<const wchar_t*>& info) {
                           std::string name = orvtest::ToUtf8(info.param);
                           for (char& ch : name)
                             if (!isalnum((unsigned char)ch)) ch = '_';
                           return name;
                         });

// A drag of a running preview pauses it while the button is down and runs it on from
// the new place when the button is let go.
TEST_F(PlayerFormTest, DragOfARunningPreviewPausesItWhileItLasts) {
  Choose(AddClip(L"program.mpg"));
  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());

  POINT press = On(CPlayerForm::kSeekId, 0.3), to = On(CPlayerForm::kSeekId, 0.75);
  drive::WhilePumping([&] {
    drive::PressAt(press);
    drive::MoveMouse(to);
  });
  ASSERT_TRUE(PumpUntil([&] { return State() == CDSPlayer::kPaused; }, 2000)) << "the drag did not pause the preview";
  long long during = form->Player().GetPosition();
  drive::Pump(500);
  EXPECT_NEAR(form->Player().GetPosition(), during, Seconds(0.05));

  drive::WhilePumping([&] { drive::ReleaseAt(to); });
  ASSERT_TRUE(PumpUntil([&] { return State() == CDSPlayer::kRunning; }, 2000)) << "the preview did not run on";
  EXPECT_NEAR(form->Player().GetPosition(), Asked(), Seconds(1.0));
  EXPECT_GT(Asked(), Seconds(2.4));
  long long after = form->Player().GetPosition();
  drive::Pump(400);
  EXPECT_GT(form->Player().GetPosition(), after) << "the preview stands still after the drag";
}

// Stop rewinds: the preview ends, and the next play starts the clip from its beginning.
TEST_F(PlayerFormTest, StopRewinds) {
  Choose(AddClip(L"clip.avi"));
  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kStopId));
  ExpectStopped(true);

  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPlayId));
  EXPECT_EQ(State(), CDSPlayer::kRunning);
  EXPECT_LT(form->Player().GetPosition(), Seconds(0.8));
  EXPECT_TRUE(PumpUntil([&] { return !Time().empty(); }, 1500));
  EXPECT_EQ(Time(), L"00:00:00");
}

// The volume slider's position v reaches the graph as -(v - 100)^2 hundredths of a
// decibel, at the start of a preview and whenever the slider moves.
TEST_F(PlayerFormTest, VolumeSliderSetsTheGraphsVolume) {
  Choose(AddClip(L"h264.mp4"));
  EXPECT_EQ(SliderPos(CPlayerForm::kVolumeId), 50);
  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
  EXPECT_EQ(VolumeOfGraph(), -2500);
  // Paused, so that the four-second clip cannot end under drags slowed by a busy machine.
  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPauseId));

  struct {
    double from, to;
    int low, high;  // where the slider must end up
  } drags[] = {{0.5, 0.0, 0, 0}, {0.2, 1.0, 100, 100}, {0.9, 0.75, 60, 90}};
  for (auto& d : drags) {
    ASSERT_NO_FATAL_FAILURE(Drag(CPlayerForm::kVolumeId, d.from, d.to));
    int v = SliderPos(CPlayerForm::kVolumeId);
    EXPECT_GE(v, d.low);
    EXPECT_LE(v, d.high);
    EXPECT_EQ(VolumeOfGraph(), -long(v - 100) * (v - 100)) << "slider at " << v;
  }

  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kStopId));
  int v = SliderPos(CPlayerForm::kVolumeId);
  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPlayId));
  EXPECT_EQ(VolumeOfGraph(), -long(v - 100) * (v - 100)) << "a new preview ignores the slider";
}

// A file the graph cannot render: the user is told (string 33 under caption 30), the
// player is left stopped with nothing running, and the next clip plays.
TEST_F(PlayerFormTest, UnrenderableClipIsReportedAndThePlayerStaysUsable) {
  auto text = std::make_unique<CVideoAsset>(900, 320, 240, L"mpeg4", L"-", L"avi", nullptr, MediaPosition(0, 0));
  text->SetPath(Clip(L"text.avi").c_str());
  text->SetDuration(MediaPosition(Seconds(4), 100));
  project.Media().SetAt(900, std::move(text));
  int32_t good = AddClip(L"clip.avi");
  Choose(900);

  ASSERT_NO_FATAL_FAILURE(Press(CPlayerForm::kPlayId));
  ASSERT_EQ(prompt.shown.size(), 1u);
  EXPECT_EQ(prompt.shown[0].text, UIResManager::Instance().GetString(33));
  EXPECT_EQ(prompt.shown[0].caption, UIResManager::Instance().GetString(30));
  EXPECT_EQ(prompt.shown[0].type & MB_ICONMASK, UINT(MB_ICONERROR));
  EXPECT_NE(prompt.shown[0].text, L"----") << "string 33 is missing from the skin";
  ExpectStopped(true);

  Choose(good);
  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
  EXPECT_EQ(prompt.shown.size(), 1u);
  EXPECT_GT(ScreenColours(Ctl(CPlayerForm::kPanelId)), 200);
}

// What the project does to a running preview: another clip, the clip's removal, a new
// project and another step each stop it.
TEST_F(PlayerFormTest, ProjectChangesStopThePreview) {
  struct Case {
    const char* what;
    void (*act)(CProjectProperties& project, int32_t playing, int32_t other);
    bool playEnabled;
  } cases[] = {
      {"another clip", [](CProjectProperties& p, int32_t, int32_t other) { p.SetCurrentAsset(other); }, true},
      {"the clip removed", [](CProjectProperties& p, int32_t playing, int32_t) { p.RemoveAsset(playing); }, true},
      {"a new project", [](CProjectProperties& p, int32_t, int32_t) { p.NewProject(); }, false},
      {"the menu step", [](CProjectProperties& p, int32_t, int32_t) { p.SetCurrentStep(1); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    project.SetCurrentStep(0);
    int32_t playing = AddClip(L"clip.avi"), other = AddClip(L"program.mpg");
    Choose(playing);
    ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
    c.act(project, playing, other);
    drive::Pump(100);
    ExpectStopped(c.playEnabled);
  }
}

// A new picture shape reshapes the 270-pixel-high panel, centred on the form: 360 wide
// for 4:3, 480 for 16:9; a playing video moves into the new panel.
TEST_F(PlayerFormTest, PanelFollowsThePictureShape) {
  Choose(AddClip(L"program.mpg"));
  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
  HWND panel = Ctl(CPlayerForm::kPanelId);
  RECT client;
  GetClientRect(form->Handle(), &client);
  struct {
    int32_t tvType;
    int width;
  } shapes[] = {{kTvType4x3, 360}, {kTvType16x9, 480}, {kTvType4x3, 360}};
  for (auto& s : shapes) {
    project.SetTvType(s.tvType);
    drive::Pump(100);
    RECT r = drive::ScreenRect(panel);
    MapWindowPoints(nullptr, form->Handle(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.bottom - r.top, 270);
    EXPECT_EQ(r.right - r.left, s.width) << "TV type " << s.tvType;
    EXPECT_EQ(r.left, (client.right - s.width) / 2);
    EXPECT_EQ(form->PanelTvType(), s.tvType);
    HWND video = GetWindow(panel, GW_CHILD);
    ASSERT_NE(video, nullptr);
    RECT v = drive::ScreenRect(video), p = drive::ScreenRect(panel);
    EXPECT_TRUE(v.left >= p.left && v.right <= p.right && v.top >= p.top && v.bottom <= p.bottom)
        << "the video sticks out of the panel";
    EXPECT_LE(std::abs((v.left - p.left) - (p.right - v.right)), 1) << "the video is not centred";
  }
  EXPECT_GT(ScreenColours(panel), 200);
}

// The seek slider's positions against the clip's time, both ways; a slider without width
// or a clip without length maps nothing and divides by nothing.
TEST(PlayerSeekMapping, SliderPositionsAndClipTimes) {
  struct {
    int position, width;
    long long duration;
    bool mapped;
    long long time;
  } seeks[] = {
      {240, 480, Seconds(4), true, Seconds(2)}, {0, 480, Seconds(4), true, 0},
      {480, 480, Seconds(4), true, Seconds(4)}, {3, 7, 7000000000LL, true, 3000000000LL},
      {65535, 65535, Seconds(7200), true, Seconds(7200)}, {10, 0, Seconds(4), false, 0},
      {10, 480, 0, false, 0},
  };
  for (auto& c : seeks) {
    long long time = -1;
    EXPECT_EQ(CPlayerForm::SeekTimeAt(c.position, c.width, c.duration, time), c.mapped) << c.position << "/" << c.width;
    if (c.mapped) EXPECT_EQ(time, c.time) << c.position << "/" << c.width;
  }
  struct {
    long long time;
    int width;
    long long duration;
    int position;
  } follows[] = {
      {Seconds(2), 480, Seconds(4), 240}, {Seconds(4), 480, Seconds(4), 480}, {Seconds(9), 480, Seconds(4), 480},
      {Seconds(7199), 65535, Seconds(7200), 65525}, {Seconds(1), 480, 0, 0}, {Seconds(1), 0, Seconds(4), 0},
      {-Seconds(1), 480, Seconds(4), 0},
  };
  for (auto& c : follows)
    EXPECT_EQ(CPlayerForm::SliderPositionAt(c.time, c.width, c.duration), c.position) << c.time << " of " << c.duration;
}

// The form playing a clip, kept as the test's artefact player_playing.png.
TEST_F(PlayerFormTest, ScreenshotOfAPlayingClip) {
  Choose(AddClip(L"h264.mp4"));
  ASSERT_NO_FATAL_FAILURE(PlayUntilASecond());
  bool taken = false;
  drive::WhilePumping([&] { taken = drive::Screenshot(L"player_playing"); });
  EXPECT_TRUE(taken) << "no screenshot (run the test through shot_wrapper.sh)";
}

}  // namespace
