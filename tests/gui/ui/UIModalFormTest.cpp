// Modal forms run from the form test skin: the results of OK, Cancel, closing, the
// keyboard and a quit message, with the owner disabled while the form runs and enabled
// again after; forms that fail to be created; a loop whose message source fails; and
// placements kept from one opening to the next.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FormTestSupport.h"
#include "SkinTestSupport.h"
#include "UIKeepPlacement.h"
#include "UIModalForm.h"
#include "UiTestData.h"

namespace {

const UINT kProbe = WM_APP + 7;  // posted by a case: the form notes what it sees
// Handled by raising a counter and nothing else, so a test can tell how many messages were still
// dispatched after the form was told to end.
const UINT kCount = WM_APP + 8;

// Each Id makes a separate class. As the placement store is chosen by class, Dialog<310> and
// Dialog<325> keep their placements apart.
template <int Id>
class Dialog : public UIModalForm<Dialog<Id>> {
 public:
  using Base = UIModalForm<Dialog<Id>>;
  static constexpr int kFormId = Id;
  static constexpr DWORD kStyle = WS_POPUP | 0x80, kExStyle = 0;

  UI_BEGIN_MSG_MAP(Dialog)
    UI_MESSAGE_HANDLER(WM_UIFORM_INIT, OnInit)
    UI_MESSAGE_HANDLER(kProbe, OnProbe)
    UI_MESSAGE_HANDLER(kCount, OnCount)
    UI_CHAIN_MSG_MAP_MEMBER(placement)
    UI_CHAIN_MSG_MAP_MEMBER(this->skin)
    UI_CHAIN_MSG_MAP(Base)
  UI_END_MSG_MAP()

  LRESULT OnInit(UINT, WPARAM, LPARAM, bool&) {
    // Read before the hook runs, so it holds the placement the form was opened with and not one
    // the hook may set.
    GetWindowRect(this->hwnd_, &atInit);
    if (onInit) onInit(*this);
    // With the default 0 the form opens; a test sets -1 to make creation fail after the window
    // already exists.
    return initReply;
  }
  // Dispatched by the modal loop, so it sees the owner and the form as they are while DoModal
  // runs. The state is taken before onProbe, which may move the form or end it.
  LRESULT OnProbe(UINT, WPARAM, LPARAM, bool&) {
    ownerEnabledInside = IsWindowEnabled(owner);
    visibleInside = IsWindowVisible(this->hwnd_);
    GetWindowRect(this->hwnd_, &atProbe);
    if (onProbe) onProbe(*this);
    return 0;
  }
  LRESULT OnCount(UINT, WPARAM, LPARAM, bool&) {
    ++counted;
    return 0;
  }
  // Queued rather than sent: what OnInit posts is handled once DoModal dispatches messages, not
  // during creation.
  void Post(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) { PostMessageW(this->hwnd_, msg, wParam, lParam); }

  std::function<void(Dialog&)> onInit, onProbe;
  LRESULT initReply = 0;
  HWND owner = nullptr;
  // -1 equals neither TRUE nor FALSE, so a probe that was not dispatched fails either comparison.
  BOOL ownerEnabledInside = -1, visibleInside = -1;
  int counted = 0;
  RECT atInit = {}, atProbe = {};
  UIKeepPlacement placement{WindowPlacementStore::Of<Dialog>(), uint32_t(Id)};
};

struct ModalTest : ::testing::Test {
  void SetUp() override { uitest::LoadFormSkin(); }
  uitest::PlainWindow owner;
};

}  // namespace

TEST_F(ModalTest, ResultsOfOkCancelCloseKeysAndQuit) {
  using D = Dialog<325>;
  struct Case {
    const char* what;
    std::function<void(D&)> act;  // after the probe has been posted
    int result;
    int quitCode;  // -1: no quit message left behind
  };
  const Case kCases[] = {
      {"ok", [](D& d) { d.Post(WM_COMMAND, IDOK); }, 1, -1},
      {"cancel", [](D& d) { d.Post(WM_COMMAND, IDCANCEL); }, 2, -1},
      {"close", [](D& d) { d.Post(WM_CLOSE); }, 2, -1},
      {"ok with a notification code does not end it",
       [](D& d) {
         // The 1 goes into the high word, where WM_COMMAND carries the notification code. Had this
         // OK ended the form, the result would be 1 instead of 2.
         d.Post(WM_COMMAND, MAKEWPARAM(IDOK, 1));
         d.Post(WM_COMMAND, MAKEWPARAM(IDCANCEL, 1));
         d.Post(WM_CLOSE);
       },
       2, -1},
      {"escape", [](D& d) { d.Post(WM_KEYDOWN, VK_ESCAPE); }, 2, -1},
      {"enter", [](D& d) { d.Post(WM_KEYDOWN, VK_RETURN); }, 1, -1},
      {"quit", [](D&) { PostQuitMessage(7); }, -1, 7},
      {"queued messages are still dispatched after the end",
       [](D& d) {
         // Set while the form initialises, before the loop gets to the probe. The two counts are
         // queued behind the probe, so EndModal is called while both still wait.
         d.onProbe = [](D& self) { self.EndModal(1); };
         d.Post(kCount);
         d.Post(kCount);
       },
       1, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    D dialog;
    dialog.owner = owner.Handle();
    dialog.onInit = [&c](D& d) {
      // Posted ahead of the case's own message, so the state is noted before the form ends. This
      // holds for quit too: WM_QUIT is handed out after the posted messages.
      d.Post(kProbe);
      c.act(d);
    };
    EXPECT_EQ(dialog.DoModal(owner.Handle()), c.result);
    EXPECT_EQ(dialog.ownerEnabledInside, FALSE);
    EXPECT_EQ(dialog.visibleInside, TRUE);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
    EXPECT_EQ(dialog.Handle(), nullptr);  // destroyed
    MSG quit;
    // The quit message must still be there for an outer loop. Taking it out here also keeps it
    // from ending the next case's form.
    bool quitLeft = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    EXPECT_EQ(quitLeft ? int(quit.wParam) : -1, c.quitCode);
    // The count is checked by the start of the case's name; renaming that case would skip the
    // check without a failure.
    if (std::string(c.what).find("queued") == 0) {
      EXPECT_EQ(dialog.counted, 2);
    }
  }
}

TEST_F(ModalTest, AFormThatCannotBeMadeReturnsMinusOneAndLeavesTheOwnerAlone) {
  size_t mark = uitest::LogMark();
  Dialog<998> missing;
  EXPECT_EQ(missing.DoModal(owner.Handle()), -1);
  uitest::ExpectLog(uitest::LogLinesSince(mark), {"UIForm::CreateForm - failed to find resource 998"});
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));

  Dialog<325> refused;
  refused.initReply = -1;
  HWND made = nullptr;
  refused.onInit = [&made](Dialog<325>& d) { made = d.Handle(); };
  EXPECT_EQ(refused.DoModal(owner.Handle()), -1);
  // The window did exist when initialisation refused it, and DoModal has destroyed it by the time
  // it returns.
  EXPECT_TRUE(made);
  EXPECT_FALSE(IsWindow(made));
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));

  Dialog<320> failing;  // its button record fails
  EXPECT_EQ(failing.DoModal(owner.Handle()), -1);
  EXPECT_EQ(failing.Handle(), nullptr);
}

TEST_F(ModalTest, ALoopWhoseMessageSourceFailsEnds) {
  Dialog<325> dialog;
  dialog.owner = owner.Handle();
  dialog.onInit = [](Dialog<325>& d) { d.Post(kProbe); };
  int calls = 0;
  dialog.SetMessageSource([&calls](MSG&) {
    ++calls;
    // This is the 1400 that the log line must show, so the error has to be read before another
    // call changes it.
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return BOOL(-1);
  });
  size_t mark = uitest::LogMark();
  EXPECT_EQ(dialog.DoModal(owner.Handle()), -1);
  // -1 is nonzero, so a loop that only tested for zero would call the source again and again.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dialog.ownerEnabledInside, FALSE);  // the probe was dispatched before the wait
  EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
  EXPECT_EQ(dialog.Handle(), nullptr);
  uitest::ExpectLog(uitest::LogLinesSince(mark), {"UIModalForm::DoModal - failed to get a message, err: 1400"});
}

TEST_F(ModalTest, AKeptPlacementReopensWhereTheFormWasLeft) {
  using D = Dialog<310>;  // its own store; the record puts it at (200, 150), 360 x 250
  auto open = [this](std::function<void(D&)> probe, const RECT* placement, RECT& atInit, RECT& atProbe) {
    // A new object for each opening: a position that carries over can only have come from the
    // store.
    D dialog;
    dialog.owner = owner.Handle();
    dialog.onInit = [](D& d) { d.Post(kProbe); };
    dialog.onProbe = [probe](D& d) {
      if (probe) probe(d);
      d.EndModal(2);
    };
    dialog.DoModal(owner.Handle(), placement);
    atInit = dialog.atInit;
    atProbe = dialog.atProbe;
  };
  RECT init, probe;
  open([](D& d) { MoveWindow(d.Handle(), 50, 60, 360, 250, TRUE); }, nullptr, init, probe);
  EXPECT_EQ(init.left, 200);
  EXPECT_EQ(init.top, 150);
  open(nullptr, nullptr, init, probe);
  // Already in place at initialisation, (50, 60) instead of the record's (200, 150).
  EXPECT_EQ(init.left, 50);
  EXPECT_EQ(init.top, 60);
  const RECT there = {10, 20, 370, 270};
  // A placement passed to DoModal wins over the stored (50, 60), and on closing replaces it under
  // the same key, so the store still has one entry.
  open(nullptr, &there, init, probe);
  EXPECT_TRUE(EqualRect(&probe, &there));
  EXPECT_EQ(WindowPlacementStore::Of<D>().Size(), 1u);
  RECT stored;
  ASSERT_TRUE(WindowPlacementStore::Of<D>().Find(310, stored));
  EXPECT_TRUE(EqualRect(&stored, &there));
  EXPECT_FALSE(WindowPlacementStore::Of<Dialog<325>>().Find(310, stored));  // each class its own store
}
