// Every form of the product skin made by stand-in form classes that have what the
// program's classes bring to the form template: the skin part and window style of the
// form's id, a CreateSubForm that makes each referenced form the same way, and a
// CreateUIControl that makes a placeholder window for each form-implemented control.
// The contract test and the screenshot gallery build on them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "UIFormBase.h"

class UIResManualCtrl;

namespace skintest {

enum class SkinPart { kNone, kLiner, kRect, kBrush };

struct FormKind {
  int id;
  SkinPart skin;
  DWORD style;
  DWORD exStyle;
};

// The forms of the program (100 to 122 but 117) with the skin part and window style
// each form's class has.
const std::vector<FormKind>& ProgramForms();
const FormKind* FindFormKind(int id);

// Window class of the placeholders of form-implemented controls.
constexpr const wchar_t* kPlaceholderClass = L"SkinPlaceholder";

// Paints a placeholder (its client rectangle, after the default face: a fill in the
// record's background colour, a frame and the control id); set by a program that wants
// a closer picture of what a control will show.
using PlaceholderPainter = void (*)(HDC dc, const RECT& client, const UIResManualCtrl& record);
void SetPlaceholderPainter(PlaceholderPainter painter);

// What a stand-in form made of its sub-forms and form-implemented controls.
class StandInForm {
 public:
  virtual ~StandInForm() = default;
  virtual UIFormBase& Form() = 0;
  // The sub-form made for a reference id (none when it was not made).
  StandInForm* SubForm(uint32_t refId) const;
  // Form-implemented controls made, by id.
  const std::map<uint32_t, HWND>& Placeholders() const { return placeholders_; }
  // Every form-reference id CreateSubForm was asked for, in order.
  const std::vector<uint32_t>& AskedRefs() const { return asked_; }

 protected:
  HWND MakeSubForm(uint32_t refId);
  HWND MakePlaceholder(HWND parent, const UIResManualCtrl& record);

 private:
  std::map<uint32_t, std::unique_ptr<StandInForm>> subForms_;
  std::map<uint32_t, HWND> placeholders_;
  std::vector<std::unique_ptr<UIWindow>> placeholderObjects_;
  std::vector<uint32_t> asked_;
};

// A stand-in for the form of that id, not yet created; none for an id the program has
// no form class for.
std::unique_ptr<StandInForm> MakeStandIn(int id);

}  // namespace skintest
