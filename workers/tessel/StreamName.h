// Stream names of the script (vob file, pgc palette): "-" the standard stream, "&N" an
// inherited runtime-library descriptor, anything else a file path (UTF-8, opened with
// the wide functions). Names that would run a command (a leading or trailing "|") are
// refused: the script comes through a block that every process of the user can write.
#pragma once

#include <stdio.h>

#include <string>

enum StreamKind { kStreamInvalid, kStreamStandard, kStreamDescriptor, kStreamFile, kStreamCommand };

struct StreamName {
  StreamKind kind = kStreamInvalid;
  int descriptor = -1;  // kStreamDescriptor
};

// Classifies a name; "&" must be followed by decimal digits only, all of them taken.
StreamName ParseStreamName(const std::string& name);

// The script-time check: reports 160 (command) or 161 (malformed descriptor) as fatal.
void CheckStreamName(const std::string& name);

// An open stream; closes files and descriptors it opened, never the standard streams.
class StreamFile {
 public:
  StreamFile() = default;
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;
  ~StreamFile() { Close(); }

  // Opens for binary reading or writing; false with `error` holding the system's text.
  bool Open(const std::string& name, bool forWriting, std::string& error);
  void Close();
  FILE* Get() const { return file_; }

 private:
  FILE* file_ = nullptr;
  bool owned_ = false;
};

// The script's output folder with every "/" turned into "\\" and trailing separators
// dropped ("C:\\" becomes "C:", under which "C:\\VIDEO_TS" is joined), so that the paths
// Tessel joins under it, and names in its messages, use one separator style.
std::string WindowsFolder(const std::string& folder);

// UTF-8 <-> UTF-16 for paths and messages: Utf8ToWide, WideToUtf8.
#include "WideText.h"
