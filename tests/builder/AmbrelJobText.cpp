#include "AmbrelJobText.h"

#include <stdio.h>
#include <string.h>

#include "AmbrelJobShare.h"
#include "AmbrelOpt.h"

std::wstring DescribeAmbrelOption(CAmbrelOptBase& option) {
  std::wstring text = std::to_wstring(option.GetId()) + L"(";
  uint32_t id = option.GetId();
  if (id == 9) {
    const wchar_t* t = static_cast<CAmbrelOptFormat&>(option).GetText();
    text += t ? t : L"<none>";
  } else if (id == 10) {
    const wchar_t* t = static_cast<CAmbrelOptVideoCodec&>(option).GetText();
    text += t ? t : L"<none>";
  } else if (id == 12) {
    wchar_t buf[32];
    _snwprintf(buf, 31, L"%.3f", (double)static_cast<CAmbrelOptQBlur&>(option).value);
    buf[31] = 0;
    text += buf;
  } else {
    uint8_t bytes[64] = {};
    uint32_t size = option.GetSize();
    CSMCursor cursor(bytes, sizeof(bytes));
    if (size <= sizeof(bytes) && option.Save(cursor)) {
      for (uint32_t i = 0; i + 4 <= size; i += 4) {
        int32_t v;
        memcpy(&v, bytes + i, 4);
        if (i) text += L",";
        text += std::to_wstring(v);
      }
    }
  }
  return text + L")";
}

std::wstring DescribeAmbrelElement(const wchar_t* label, CAmbrelOptList& element) {
  std::wstring text = std::wstring(label) + L" kind=" + std::to_wstring(element.kind) + L" path=" +
                      (element.GetPath() ? element.GetPath() : L"<none>") + L" opts=";
  for (uint32_t i = 0; i < element.GetOptionCount(); ++i) {
    if (i) text += L" ";
    text += DescribeAmbrelOption(*element.GetOption(i));
  }
  return text;
}

std::vector<std::wstring> DescribeAmbrelJob(CAmbrelJobShare& job) {
  std::vector<std::wstring> lines;
  if (job.GetOutput()) lines.push_back(DescribeAmbrelElement(L"out", *job.GetOutput()));
  for (uint32_t i = 0; i < job.GetInputCount(); ++i)
    lines.push_back(DescribeAmbrelElement((L"in" + std::to_wstring(i + 1)).c_str(), *job.GetInput(i)));
  return lines;
}
