// Benchmark helper: imports one clip into a media library the way the video step adds a
// file (analysis plus thumbnail) and prints the time it took inside the process.
#include <windows.h>

#include <cstdio>

#include "MediaStorage.h"
#include "VideoAsset.h"

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: media_bench <clip>\n");
    return 2;
  }
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  QueryPerformanceCounter(&t0);
  CMediaStorage storage;
  CMediaAsset* asset = nullptr;
  const int result = storage.AddVideoAsset(argv[1], &asset);
  QueryPerformanceCounter(&t1);
  if (result != 0 || !asset) {
    std::fprintf(stderr, "import failed\n");
    return 1;
  }
  const CVideoAsset* video = static_cast<const CVideoAsset*>(asset);
  std::printf("import_seconds=%.4f size=%dx%d thumbnail_frame=%d\n",
              (double)(t1.QuadPart - t0.QuadPart) / freq.QuadPart, video->GetWidth(), video->GetHeight(),
              video->GetThumbnailPosition().frame);
  return 0;
}
