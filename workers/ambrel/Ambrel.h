// Ambrel's own part of an encoding: the job item's elements become an argument list in
// the classic encoder manner, which the encoding library runs with Ambrel's protocols
// and callbacks.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class CAmbrelJobShare;
class CAmbrelOptList;
class CProgressShare;

class Ambrel {
 public:
  static const DWORD kBadOption = 0x80040251;

  // Appends the arguments of all inputs (each: its options, "-i", its name) and then of
  // the output (its options, its name). False when an element holds an option that has
  // no argument form.
  static bool BuildArgList(std::vector<std::string>& args, const CAmbrelJobShare& job);
  // Appends one element's option arguments in list order.
  static bool AppendOptionArgs(std::vector<std::string>& args, const CAmbrelOptList& element);

  // Registers the protocols and callbacks and runs the library; its result.
  static int RunAmbrelLib(int argc, char** argv);
  // The progress item the progress callback writes to (may be unbound).
  static void SetProgress(CProgressShare* progress);

  static void ProgressCallback(int frame, int fps, float quality);
  static void PrintCallback(const char* text);

  // UTF-16 to 8-bit text in the thread's ANSI code page.
  static std::string ToAnsi(const wchar_t* text);
  static std::string ToUtf8(const wchar_t* text);

 private:
  static std::string ElementName(const CAmbrelOptList& element);
};
