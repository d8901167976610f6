// Setters of declared and detected stream attributes. A new or equal value returns 0;
// another value keeps the first one, reports warning 1 (what.old.new, once per new value)
// and returns 1. Language codes follow the same rule ("audio language", "subpicture
// language"): a stream of two menu units declared with two languages keeps the first.
#pragma once

#include <string>

#include "AuthorModel.h"

// `value` is the attribute's code (see VideoAttr); kVideoCaption flags are or-ed in.
// The first frame rate other than 25 and 30000/1001 reports warning 2.
int SetVideoAttribute(DomainAttributes& domain, int kind, int value);

enum AudioAttr { kAudioFormat, kAudioQuant, kAudioSurround, kAudioChannels, kAudioSampleRate };
int SetAudioAttribute(AudioStream& stream, int kind, int value);
int SetAudioLanguage(AudioStream& stream, const char lang[2]);

int SetSubpictureLanguage(SubpictureStream& stream, const char lang[2]);

// Records substream `id` (0..31) for a display mode of subpicture stream `stream`;
// returns 1 when that stream and mode already carry another id (the caller's error).
int SetStreamMode(uint8_t modes[kDisplayModes], int mode, int id);

// Keyword lookups (without regard to case); 0 when the text is not in the list.
int VideoKeyword(int kind, const std::string& text);
int AudioKeyword(int kind, const std::string& text);
int DisplayModeKeyword(const std::string& text);  // 0..3, -1 when unknown

// Names of values for messages ("ntsc", "16:9", "720xfull", "30000/1001", ...).
const char* VideoValueName(int kind, int value);
const char* AudioValueName(int kind, int value);

// Frame rate code to ticks per rounded second (90090 or 90000) and to frames per second.
int FrameRateTicks(int code);
int FrameRateFps(int code);
