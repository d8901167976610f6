/*
 * Runs the editing of one button's caption as a round trip. OnInit loads the button's values into
 * members and pushes them into the controls and the sample. The colour, text and font handlers
 * then each change a member and bring the sample up to date. Apply is the one place that writes to
 * the button, so dropping the form without calling it changes nothing there. A null button leaves
 * the member defaults on show and makes Apply do nothing.
 */
#include "ButtonOptForm.h"

#include <vector>

#include "MenuButton.h"
#include "Nollex.h"
#include "ProjectPrompt.h"
#include "ProjectProperties.h"
#include "UIColorPicker.h"
#include "UIResManualCtrl.h"

CButtonOptForm::CButtonOptForm(CProjectProperties& project) : project_(project), font_() {
  // Gives font_ usable values even when no button is set, since OnInit hands it to the sample and
  // OnFont offers it as the starting choice.
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font_), &font_);
}

CButtonOptForm::~CButtonOptForm() {
  // The windows go first, while the sample object that serves one of them still exists.
  Destroy();
  sample_.reset();
}

HWND CButtonOptForm::CreateUIControl(HWND parent, const UIResManualCtrl& record) {
  if (record.id != int32_t(kSample)) return nullptr;
  auto sample = std::make_unique<CCapPreviewCtrl>();
  if (!sample->CreateControl(parent, record.rect, UINT(record.id))) {
    LogMsgW(L"CButtonOptForm::CreateUIControl - failed to create control %d\n", int(record.id));
    return nullptr;
  }
  // Stored only once its window exists, so a non-null sample_ can be used without testing its
  // handle.
  sample_ = std::move(sample);
  return sample_->Handle();
}

LRESULT CButtonOptForm::OnInit(UINT, WPARAM, LPARAM, bool&) {
  if (button_) {
    backColor_ = button_->caption.bkColor;
    textColor_ = button_->caption.textColor;
    text_ = button_->caption.text;
    button_->caption.GetLogFont(font_);
    shown_ = button_->showCaption;
  }
  // Taken before the edit is filled: setting its text can raise EN_CHANGE, which runs
  // OnTextChanged and rewrites text_. Apply needs the text as it was loaded.
  openedText_ = text_;
  if (HWND edit = GetControlWnd(kText)) SetWindowTextW(edit, text_.c_str());
  if (sample_) {
    SetWindowTextW(sample_->Handle(), text_.c_str());
    sample_->SetColors(backColor_, textColor_);
    sample_->SetCaptionFont(font_);
  }
  if (HWND picker = GetControlWnd(kBackColor)) SendMessageW(picker, UIColorPicker::kSetColor, 0, LPARAM(backColor_));
  if (HWND picker = GetControlWnd(kTextColor)) SendMessageW(picker, UIColorPicker::kSetColor, 0, LPARAM(textColor_));
  if (HWND check = GetControlWnd(kShown)) SendMessageW(check, BM_SETCHECK, shown_ ? BST_CHECKED : BST_UNCHECKED, 0);
  return 0;
}

LRESULT CButtonOptForm::OnColorChanged(int id, NMHDR* header, bool&) {
  // The colour is asked of the picker that sent the notification; both pickers share this handler
  // and id tells which member to set.
  const COLORREF color = COLORREF(SendMessageW(header->hwndFrom, UIColorPicker::kGetColor, 0, 0));
  (id == kBackColor ? backColor_ : textColor_) = color;
  if (sample_) sample_->SetColors(backColor_, textColor_);
  return 0;
}

LRESULT CButtonOptForm::OnTextChanged(WORD, WORD, HWND edit, bool&) {
  // One more than the length for the terminating null, so an empty edit still gives a valid
  // buffer.
  std::vector<wchar_t> text(size_t(GetWindowTextLengthW(edit)) + 1);
  GetWindowTextW(edit, text.data(), int(text.size()));
  text_ = text.data();
  if (sample_) SetWindowTextW(sample_->Handle(), text_.c_str());
  return 0;
}

LRESULT CButtonOptForm::OnFont(WORD, WORD, HWND, bool&) {
  IProjectPrompt* prompt = project_.GetPrompt();
  // The prompt works on a copy, so a refused choice leaves font_ as it was.
  LOGFONTW chosen = font_;
  if (!prompt || !prompt->AskFont(hwnd_, chosen)) return 0;
  // A font that cannot be made keeps the one before.
  ui::GdiObject<HFONT> made(CreateFontIndirectW(&chosen));
  if (!made) return 0;
  font_ = chosen;
  if (sample_) sample_->SetCaptionFont(font_);
  return 0;
}

void CButtonOptForm::Apply() {
  if (!button_) return;
  // No handler follows the check box, so its state is read here.
  if (HWND check = GetControlWnd(kShown)) shown_ = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
  // Compares contents, not keystrokes: typing a letter and removing it again leaves the flag
  // alone.
  if (text_ != openedText_) button_->useTimeAsCaption = false;
  button_->caption.text = text_;
  button_->caption.SetLogFont(font_);
  button_->caption.textColor = textColor_;
  button_->caption.bkColor = backColor_;
  button_->showCaption = shown_;
}
