// sb_mkimage VIDEO_TS-folder out.iso [label] [--patch]: builds the disc image of
// the folder and writes it, printing the sectors and the seconds it took.
#include "DiscImage.h"
#include "DiscImageReader.h"
#include "FileHandle.h"

#include <windows.h>

#include <stdio.h>

#include <vector>

// Scans the folder, builds the layout, then streams the image to the output in blocks. Returns 2
// for missing arguments, 1 for a failure and 0 for success.
int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fwprintf(stderr, L"usage: sb_mkimage VIDEO_TS out.iso [label] [--patch]\n");
    return 2;
  }
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  DiscImageOptions o;
  o.label = argc > 3 ? argv[3] : L"Orvelantrix";
  o.publisher = o.preparer = "ORVELANTRIX";
  o.time = {2024, 5, 17, 12, 30, 45, 120};
  for (int i = 3; i < argc; ++i)
    if (wcscmp(argv[i], L"--patch") == 0) o.patch = true;
  std::wstring error;
  CVideoTsFolder folder;
  CDiscImage image;
  // Scan must fill the folder before Build takes it over by move. The first failure stops the
  // chain, so the message printed belongs to it.
  if (!folder.Scan(argv[1], error) || !image.Build(std::move(folder), o, error)) {
    fwprintf(stderr, L"sb_mkimage: %ls\n", error.c_str());
    return 1;
  }
  CFileHandle out(CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!out.Valid()) return 1;
  CDiscImageReader reader(image);
  std::vector<uint8_t> buf(1 << 20);
  for (;;) {
    size_t got = 0;
    if (!reader.Read(buf.data(), buf.size(), got, error)) {
      fwprintf(stderr, L"sb_mkimage: %ls\n", error.c_str());
      return 1;
    }
    // A successful read of zero bytes marks the end of the image; the block before it may be
    // shorter than the buffer.
    if (got == 0) break;
    DWORD w = 0;
    // A write that stores fewer bytes than asked also counts as failure.
    if (!WriteFile(out.Get(), buf.data(), DWORD(got), &w, nullptr) || w != got) return 1;
  }
  QueryPerformanceCounter(&t1);
  // The time covers scanning and building as well as writing.
  wprintf(L"sectors %u seconds %.3f\n", image.Sectors(), double(t1.QuadPart - t0.QuadPart) / f.QuadPart);
  return 0;
}
