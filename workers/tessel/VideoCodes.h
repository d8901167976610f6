// The values of the video attributes "mpeg format", "tv format" and "aspect ratio" as
// Tessel keeps them: their keywords' positions in the script's lists, from 1.
#pragma once

enum MpegFormatCode { kMpegFormat1 = 1, kMpegFormat2 = 2 };
enum TvSystemCode { kTvSystemNtsc = 1, kTvSystemPal = 2 };
enum AspectCode { kAspectCode4x3 = 1, kAspectCode16x9 = 2 };
