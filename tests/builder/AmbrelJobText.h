// An Ambrel job item as text, one line per element, for the stand-in worker's record
// and for tests that read an item back:
//   "out kind=3 path=rpipe:7 opts=1(3) 2(2) 7(300)"
//   "in1 kind=2 path=C:\pic.bmp opts=9(image2) 10(bmp) 8(1)"
#pragma once

#include <string>
#include <vector>

class CAmbrelJobShare;
class CAmbrelOptList;
class CAmbrelOptBase;

std::wstring DescribeAmbrelOption(CAmbrelOptBase& option);
std::wstring DescribeAmbrelElement(const wchar_t* label, CAmbrelOptList& element);
std::vector<std::wstring> DescribeAmbrelJob(CAmbrelJobShare& job);
