// sb_bench VIDEO_TS WORKDIR [rounds]: how fast the disc image of a folder is made
// and written, against a plain copy of the same folder, in one run. Each round
// copies the folder file by file and writes its image; the best time of each wins.
// Prints both and the ratio of image speed to copy speed.
#include "DiscImage.h"
#include "DiscImageReader.h"
#include "FileHandle.h"

#include <windows.h>

#include <stdio.h>

#include <string>
#include <vector>

namespace {

double Now() {
  LARGE_INTEGER f, t;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t);
  return double(t.QuadPart) / double(f.QuadPart);
}

std::vector<std::wstring> Files(const std::wstring& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(fd.cFileName);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

bool Copy(const std::wstring& from, const std::wstring& to) {
  CreateDirectoryW(to.c_str(), nullptr);
  for (const std::wstring& n : Files(from))
    if (!CopyFileW((from + L"\\" + n).c_str(), (to + L"\\" + n).c_str(), FALSE)) return false;
  return true;
}

bool Image(const std::wstring& folder, const std::wstring& out, uint64_t& bytes) {
  DiscImageOptions o;
  o.label = L"Bench";
  o.publisher = o.preparer = "ORVELANTRIX";
  o.time = {2024, 5, 17, 12, 0, 0, 0};
  o.patch = true;
  std::wstring error;
  CVideoTsFolder scanned;
  CDiscImage image;
  if (!scanned.Scan(folder, error) || !image.Build(std::move(scanned), o, error)) {
    fwprintf(stderr, L"sb_bench: %ls\n", error.c_str());
    return false;
  }
  CFileHandle h(CreateFileW(out.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!h.Valid()) return false;
  CDiscImageReader reader(image);
  std::vector<uint8_t> buf(4 << 20);
  for (;;) {
    size_t got = 0;
    if (!reader.Read(buf.data(), buf.size(), got, error)) return false;
    if (!got) break;
    DWORD w = 0;
    if (!WriteFile(h.Get(), buf.data(), DWORD(got), &w, nullptr) || w != got) return false;
  }
  bytes = image.SizeInBytes();
  return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fwprintf(stderr, L"usage: sb_bench VIDEO_TS WORKDIR [rounds]\n");
    return 2;
  }
  std::wstring folder = argv[1], work = argv[2];
  int rounds = argc > 3 ? _wtoi(argv[3]) : 3;
  double bestCopy = 1e30, bestImage = 1e30;
  uint64_t bytes = 0;
  // Warm the cache for both contenders alike.
  Copy(folder, work + L"\\warm");
  for (int r = 0; r < rounds; ++r) {
    double t0 = Now();
    if (!Copy(folder, work + L"\\copy")) return 1;
    double t1 = Now();
    if (!Image(folder, work + L"\\image.iso", bytes)) return 1;
    double t2 = Now();
    bestCopy = std::min(bestCopy, t1 - t0);
    bestImage = std::min(bestImage, t2 - t1);
    wprintf(L"round %d: copy %.3f s, image %.3f s\n", r + 1, t1 - t0, t2 - t1);
  }
  double mb = double(bytes) / 1e6;
  wprintf(L"image %.1f MB: copy %.3f s (%.0f MB/s), image %.3f s (%.0f MB/s)\n", mb, bestCopy, mb / bestCopy,
          bestImage, mb / bestImage);
  wprintf(L"ratio (image speed / copy speed): %.2f\n", bestCopy / bestImage);
  return 0;
}
