/*
 * Sorts a stream name into one of the kinds and opens the accepted ones as binary C streams. Both
 * the early check and Open go through the same classification, so they agree on what a name means.
 * StreamFile remembers whether it owns its stream, which decides what Close does.
 */
#include "StreamName.h"

#include <windows.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <string.h>

#include "TesselErrors.h"

StreamName ParseStreamName(const std::string& name) {
  StreamName s;
  if (name == "-") {
    s.kind = kStreamStandard;
    return s;
  }
  // Tested before "&", so "&5|" is a command and not a malformed descriptor.
  if (!name.empty() && (name.front() == '|' || name.back() == '|')) {
    s.kind = kStreamCommand;
    return s;
  }
  if (!name.empty() && name[0] == '&') {
    // All the digits are the descriptor; anything else makes the name invalid.
    if (name.size() < 2 || name.size() > 11) return s;  // at most ten digits
    // Ten digits reach at most 9999999999, which fits here; the int limit is tested after the
    // loop.
    long long fd = 0;
    for (size_t i = 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return s;
      fd = fd * 10 + (name[i] - '0');
    }
    if (fd > 0x7FFFFFFF) return s;
    s.kind = kStreamDescriptor;
    s.descriptor = (int)fd;
    return s;
  }
  s.kind = kStreamFile;
  return s;
}

void CheckStreamName(const std::string& name) {
  StreamName s = ParseStreamName(name);
  if (s.kind == kStreamCommand) ReportFatal(kErrCommandStream, "%s", name.c_str());
  if (s.kind == kStreamInvalid) ReportFatal(kErrDescriptorName, "%s", name.c_str());
}

bool StreamFile::Open(const std::string& name, bool forWriting, std::string& error) {
  Close();
  StreamName s = ParseStreamName(name);
  switch (s.kind) {
    case kStreamStandard:
      file_ = forWriting ? stdout : stdin;
      // In text mode the runtime would translate line ends and take a Ctrl-Z in the input as its
      // end, which would spoil binary data.
      _setmode(_fileno(file_), _O_BINARY);
      owned_ = false;
      return true;
    case kStreamDescriptor: {
      // A descriptor that this process does not hold is refused before any use.
      if (_get_osfhandle(s.descriptor) == -1) {
        error = strerror(EBADF);
        return false;
      }
      _setmode(s.descriptor, _O_BINARY);
      // On success the descriptor belongs to the stream, so the fclose in Close closes it too.
      file_ = _fdopen(s.descriptor, forWriting ? "wb" : "rb");
      if (!file_) {
        error = strerror(errno);
        return false;
      }
      owned_ = true;
      return true;
    }
    case kStreamFile:
      file_ = _wfopen(Utf8ToWide(name).c_str(), forWriting ? L"wb" : L"rb");
      if (!file_) {
        error = strerror(errno);
        return false;
      }
      owned_ = true;
      return true;
    default:
      error = "stream names that run commands are not accepted";
      return false;
  }
}

void StreamFile::Close() {
  if (file_ && owned_) fclose(file_);
  file_ = nullptr;
  owned_ = false;
}

// The size test keeps a lone separator: "/" becomes "\", while "out/dvd//" becomes "out\dvd".
std::string WindowsFolder(const std::string& folder) {
  std::string out = folder;
  for (char& ch : out)
    if (ch == '/') ch = '\\';
  while (out.size() > 1 && out.back() == '\\') out.pop_back();
  return out;
}
