// The open-file dialog run for real: another thread finds the system's dialog ("#32770",
// title "Open"), reads what it shows, types into its file-name box and presses Open or
// Cancel, as a person would. One file, several files, a default extension, Cancel, a
// buffer too small; and how the dialog's answer is read.
#include <gtest/gtest.h>

#include <windows.h>
#include <cderr.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FormTestSupport.h"
#include "OpenFileDialog.h"
#include "SkinTestSupport.h"
#include "TestEnv.h"
#include "UiTestData.h"

namespace {

constexpr int kFileNameBox = 0x47C;  // cmb13: the dialog's file-name box
constexpr int kTypeBox = 0x470;      // cmb1: the filter's descriptions

// What the driving thread saw in the dialog before it answered.
struct Seen {
  bool found = false;
  HWND owner = nullptr;
  std::wstring firstType;
  std::wstring complaint;  // the text of a message box the dialog showed instead of closing
};

// Answers the next open dialog of this process: the typed text, then Open; Cancel when
// there is no text.
class DialogDriver {
 public:
  DialogDriver(const wchar_t* typed, Seen& seen) : seen_(seen), typed_(typed ? typed : L""), cancel_(!typed) {
    thread_ = std::thread([this] { Drive(); });
  }
  ~DialogDriver() {
    stop_ = true;
    thread_.join();
  }

 private:
  // A visible dialog of this process with that title, or (none) any other.
  static HWND FindOwnDialog(const wchar_t* title, HWND except = nullptr) {
    for (HWND w = FindWindowExW(nullptr, nullptr, L"#32770", nullptr); w; w = FindWindowExW(nullptr, w, L"#32770", nullptr)) {
      DWORD pid = 0;
      GetWindowThreadProcessId(w, &pid);
      wchar_t text[64] = L"";
      GetWindowTextW(w, text, 64);
      if (pid == GetCurrentProcessId() && IsWindowVisible(w) && w != except && (!title || wcscmp(text, title) == 0))
        return w;
    }
    return nullptr;
  }
  // A dialog that will not close shows why in a message box: its text is kept, the box
  // answered and the dialog cancelled, so that the test fails at once.
  void WatchForComplaint(HWND dialog) {
    for (int i = 0; i < 60 && IsWindow(dialog); ++i) {
      if (HWND box = FindOwnDialog(nullptr, dialog)) {
        wchar_t text[256] = L"";
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        seen_.complaint = text;
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        Sleep(200);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
      }
      Sleep(50);
    }
  }
  void Drive() {
    HWND dialog = nullptr;
    for (int i = 0; i < 300 && !stop_ && !dialog; ++i) {
      dialog = FindOwnDialog(L"Open");
      if (!dialog) Sleep(50);
    }
    if (!dialog) return;
    Sleep(100);  // let it fill its lists
    seen_.found = true;
    seen_.owner = GetWindow(dialog, GW_OWNER);
    wchar_t type[256] = L"";
    if (SendMessageW(GetDlgItem(dialog, kTypeBox), CB_GETLBTEXT, 0, LPARAM(type)) > 0) seen_.firstType = type;
    if (cancel_) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    SendMessageW(GetDlgItem(dialog, kFileNameBox), WM_SETTEXT, 0, LPARAM(typed_.c_str()));
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    WatchForComplaint(dialog);
  }

  Seen& seen_;
  std::wstring typed_;
  bool cancel_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct FileDialogTest : ::testing::Test {
  void SetUp() override {
    dir = orvtest::MakeScratchDir(L"open");
    ASSERT_FALSE(dir.empty());
    for (const wchar_t* name : {L"a.avi", L"b.mkv", L"c.avi", L"notes.txt"})
      ASSERT_TRUE(orvtest::WriteWholeFile(dir + name, "x"));
    folder = dir.substr(0, dir.size() - 1);  // without its trailing backslash
  }
  std::wstring dir, folder;
  uitest::PlainWindow owner;
};

}  // namespace

TEST_F(FileDialogTest, TheUsersChoiceComesBackAsAFolderAndNames) {
  struct {
    const char* what;
    bool multiple;
    const wchar_t* typed;  // none: Cancel
    bool chosen;
    std::vector<std::wstring> names;
  } const kCases[] = {
      {"one file", false, L"a.avi", true, {L"a.avi"}},
      {"one file where several may be chosen", true, L"b.mkv", true, {L"b.mkv"}},
      {"several files", true, L"\"a.avi\" \"b.mkv\" \"notes.txt\"", true, {L"a.avi", L"b.mkv", L"notes.txt"}},
      {"cancel", true, nullptr, false, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    COpenFileDialog dialog(c.multiple);
    dialog.SetOwner(owner.Handle());
    dialog.SetInitialFolder(folder);
    dialog.SetFilter({{L"Video files (all types)", L"*.AVI;*.MKV"}, {L"All files (*.*)", L"*.*"}});
    dialog.SetDefaultExtension(L"avi");
    size_t mark = uitest::LogMark();
    bool chosen;
    Seen seen;
    {
      DialogDriver driver(c.typed, seen);
      chosen = dialog.Show();
    }
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.complaint, L"");
    EXPECT_EQ(seen.owner, owner.Handle());
    EXPECT_EQ(seen.firstType, L"Video files (all types)");
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(dialog.Error(), 0u);
    uitest::ExpectLog(uitest::LogLinesSince(mark), {});
    if (!c.chosen) {
      EXPECT_TRUE(dialog.Names().empty());
      continue;
    }
    EXPECT_EQ(dialog.Folder(), folder);
    EXPECT_EQ(dialog.Names(), c.names);
    std::vector<std::wstring> paths;
    for (const std::wstring& name : c.names) paths.push_back(dir + name);
    EXPECT_EQ(dialog.Paths(), paths);
  }
}

TEST_F(FileDialogTest, TheDialogsOwnErrorIsReportedAndLogged) {
  // The folder and the name do not fit into eight characters.
  COpenFileDialog dialog(false, 8);
  dialog.SetOwner(owner.Handle());
  dialog.SetInitialFolder(folder);
  size_t mark = uitest::LogMark();
  Seen seen;
  {
    DialogDriver driver(L"a.avi", seen);
    EXPECT_FALSE(dialog.Show());
  }
  EXPECT_TRUE(seen.found);
  EXPECT_EQ(seen.complaint, L"");
  EXPECT_EQ(dialog.Error(), DWORD(FNERR_BUFFERTOOSMALL));
  EXPECT_TRUE(dialog.Names().empty());
  uitest::ExpectLog(uitest::LogLinesSince(mark), {"COpenFileDialog::Show - the dialog failed, error: 0x3003"});
}

TEST(OpenFileDialog, ReadsTheDialogsBufferOfOneOrSeveralFiles) {
  using Names = std::vector<std::wstring>;
  struct {
    const char* what;
    std::wstring buffer;  // as the dialog leaves it, zeros included
    WORD nameOffset;
    std::wstring folder;
    Names paths;
  } const kCases[] = {
      {"one path", std::wstring(L"C:\\clips\\a.avi\0", 15), 9, L"C:\\clips", {L"C:\\clips\\a.avi"}},
      {"one file in a root", std::wstring(L"D:\\a.avi\0", 9), 3, L"D:\\", {L"D:\\a.avi"}},
      {"a folder and names", std::wstring(L"C:\\clips\0a.avi\0b.mkv\0\0", 22), 9, L"C:\\clips",
       {L"C:\\clips\\a.avi", L"C:\\clips\\b.mkv"}},
      {"names in a root", std::wstring(L"D:\\\0a.avi\0b.mkv\0\0", 17), 4, L"D:\\", {L"D:\\a.avi", L"D:\\b.mkv"}},
      {"a buffer filled to its end", std::wstring(L"C:\\c\0abc", 8), 5, L"C:\\c", {L"C:\\c\\abc"}},
  };
  for (const auto& c : kCases) {
    COpenFileDialog dialog(true);
    dialog.TakeResult(c.buffer.data(), DWORD(c.buffer.size()), c.nameOffset);
    EXPECT_EQ(dialog.Folder(), c.folder) << c.what;
    EXPECT_EQ(dialog.Paths(), c.paths) << c.what;
  }
}
