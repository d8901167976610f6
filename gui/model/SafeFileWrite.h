// Replaces a file without a moment in which it is gone or half written: the bytes go to
// a new file beside the target, every write, the flush and the close are checked, and
// only then does the new file take the target's place. On any failure the target is
// untouched and the new file is deleted.
#pragma once

#include <windows.h>

#include <cstddef>

// S_OK, or the HRESULT of the Win32 error of the step that failed.
HRESULT WriteFileReplacing(const wchar_t* path, const void* bytes, size_t size);
