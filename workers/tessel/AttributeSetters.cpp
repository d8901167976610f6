/*
 * Turns attribute keywords into numeric codes and back, and merges codes into a domain or stream
 * under a first-value-wins rule. The keyword tables drive both directions and also supply the
 * attribute names for warnings. The public setters check the kind, drop unset values and hand the
 * rest to Merge or MergeLanguage, which keep the current value beside the last one reported.
 * AuthorChecks.cpp uses the same setters for detected audio, so declared values have to be set
 * first to win.
 */
#include "AttributeSetters.h"

#include <string.h>

#include "TesselErrors.h"

namespace {

// A keyword's code is its place in its list counted from 1, with 0 for unset: "ntsc" is 1 and
// "pal" is 2. Reordering a list changes the codes, which other code compares as plain numbers.
const char* const kMpeg[] = {"mpeg1", "mpeg2"};
const char* const kTv[] = {"ntsc", "pal"};
const char* const kAspect[] = {"4:3", "16:9"};
const char* const kWidescreen[] = {"noletterbox", "nopanscan", "crop"};
const char* const kResolution[] = {"720xfull", "704xfull", "352xfull", "352xhalf"};
const char* const kFrameRate[] = {"24000/1001", "24", "25", "30000/1001", "30", "50", "60000/1001", "60"};
const char* const kCaption[] = {"field1", "field2"};
const char* const kFormat[] = {"ac3", "mp2", "pcm", "dts"};
const char* const kQuant[] = {"16bps", "20bps", "24bps", "drc"};
const char* const kSurround[] = {"surround"};
const char* const kChannels[] = {"1ch", "2ch", "3ch", "4ch", "5ch", "6ch", "7ch", "8ch"};
const char* const kSampleRate[] = {"48khz", "96khz"};
const char* const kModes[] = {"normal", "widescreen", "letterbox", "panscan"};

struct Keywords {
  const char* const* names;
  int count;
  const char* what;  // attribute name in warning 1
};
#define KEYWORDS(a, what) {a, (int)(sizeof(a) / sizeof(a[0])), what}

// Indexed directly by attribute kind, so the rows must stay in the order of the kind constants.
const Keywords kVideoWords[kVideoAttrCount] = {
    KEYWORDS(kMpeg, "mpeg format"),        KEYWORDS(kTv, "tv format"),
    KEYWORDS(kAspect, "aspect ratio"),     KEYWORDS(kWidescreen, "widescreen conversion"),
    KEYWORDS(kResolution, "resolution"),   KEYWORDS(kFrameRate, "frame rate"),
    KEYWORDS(kCaption, "caption"),
};
const Keywords kAudioWords[] = {
    KEYWORDS(kFormat, "audio format"),       KEYWORDS(kQuant, "audio quantization"),
    KEYWORDS(kSurround, "surround"),         KEYWORDS(kChannels, "number of channels"),
    KEYWORDS(kSampleRate, "sampling rate"),
};

int Lookup(const Keywords& k, const std::string& text) {
  for (int i = 0; i < k.count; ++i)
    if (_stricmp(k.names[i], text.c_str()) == 0) return i + 1;
  return 0;
}

// Unset (0) and out-of-range values give "?", so a message always has a text to print.
const char* Name(const Keywords& k, int value) { return value >= 1 && value <= k.count ? k.names[value - 1] : "?"; }

// The texts of warning 2, one per frame-rate code.
const char* const kFrameRateText[] = {
    "24000.0/1001.0 (NTSC 3:2 pulldown converted FILM)",
    "24.0 (NATIVE FILM)",
    "25.0 (PAL/SECAM VIDEO / converted FILM)",
    "30000.0/1001.0 (NTSC VIDEO)",
    "30.0",
    "50.0 (PAL FIELD RATE)",
    "60000.0/1001.0 (NTSC FIELD RATE)",
    "60.0",
};

// Keeps the first value; a different one is reported once per new value.
int Merge(int& current, int& lastReported, int value, const char* what, const char* oldName, const char* newName) {
  if (current == 0) {
    current = value;
    return 0;
  }
  if (current == value) return 0;
  // Only the latest rejected value is remembered. With 1 kept, the values 2, 2, 3 return 1 three
  // times but warn twice, and a further 2 would warn again.
  if (lastReported != value) {
    ReportError(1, "%s.%s.%s", what, oldName, newName);
    lastReported = value;
  }
  return 1;
}

// Merge for the two-letter codes: a stream keeps its first language.
int MergeLanguage(int& kind, char current[2], char lastReported[2], const char lang[2], const char* what) {
  // Kind 2 marks a stream whose language is set; with another kind the stored letters do not count
  // and are overwritten.
  if (kind != 2) {
    kind = 2;
    current[0] = lang[0];
    current[1] = lang[1];
    return 0;
  }
  if (current[0] == lang[0] && current[1] == lang[1]) return 0;
  if (lastReported[0] != lang[0] || lastReported[1] != lang[1]) {
    // The stored codes have no terminating zero, so terminated copies are made for the %s texts.
    const char oldName[3] = {current[0], current[1], 0}, newName[3] = {lang[0], lang[1], 0};
    ReportError(1, "%s.%s.%s", what, oldName, newName);
    lastReported[0] = lang[0];
    lastReported[1] = lang[1];
  }
  return 1;
}

// Gives the same field of either the current or the last-reported attributes, so one Merge call
// serves the five kinds. Kinds outside the enum would land on sampleRate, hence the range check in
// SetAudioAttribute.
int& AudioField(AudioAttributes& a, int kind) {
  switch (kind) {
    case kAudioFormat: return a.format;
    case kAudioQuant: return a.quant;
    case kAudioSurround: return a.surround;
    case kAudioChannels: return a.channels;
    default: return a.sampleRate;
  }
}

}  // namespace

int VideoKeyword(int kind, const std::string& text) {
  return kind >= 0 && kind < kVideoAttrCount ? Lookup(kVideoWords[kind], text) : 0;
}
int AudioKeyword(int kind, const std::string& text) {
  return kind >= kAudioFormat && kind <= kAudioSampleRate ? Lookup(kAudioWords[kind], text) : 0;
}
// Modes count from 0, unlike the other codes: "normal" gives 0, and the lookup's 0 for an unknown
// text becomes -1.
int DisplayModeKeyword(const std::string& text) { return Lookup(KEYWORDS(kModes, ""), text) - 1; }

const char* VideoValueName(int kind, int value) {
  return kind >= 0 && kind < kVideoAttrCount ? Name(kVideoWords[kind], value) : "?";
}
const char* AudioValueName(int kind, int value) {
  return kind >= kAudioFormat && kind <= kAudioSampleRate ? Name(kAudioWords[kind], value) : "?";
}

int SetVideoAttribute(DomainAttributes& domain, int kind, int value) {
  if (kind < 0 || kind >= kVideoAttrCount || value == 0) return 0;
  // The caption codes 1 and 2 are separate bits, so both fields together make 3 and a second value
  // is no conflict.
  if (kind == kVideoCaption) {
    domain.video[kind] |= value;
    return 0;
  }
  // Must be read before Merge, which fills an unset slot.
  bool wasUnset = domain.video[kind] == 0;
  int result = Merge(domain.video[kind], domain.videoLastReported[kind], value, kVideoWords[kind].what,
                     VideoValueName(kind, domain.video[kind]), VideoValueName(kind, value));
  if (kind == kVideoFrameRate && wasUnset && !domain.frameRateWarned) {
    // Set by the first rate even when that rate needs no warning, so warning 2 concerns the first
    // rate only.
    domain.frameRateWarned = true;
    if (value != 3 && value != 4 && value >= 1 && value <= 8) ReportError(2, "%s", kFrameRateText[value - 1]);
  }
  return result;
}

int SetAudioAttribute(AudioStream& stream, int kind, int value) {
  if (kind < kAudioFormat || kind > kAudioSampleRate || value == 0) return 0;
  int& field = AudioField(stream.attr, kind);
  return Merge(field, AudioField(stream.lastReported, kind), value, kAudioWords[kind].what, AudioValueName(kind, field),
               AudioValueName(kind, value));
}

int SetAudioLanguage(AudioStream& stream, const char lang[2]) {
  return MergeLanguage(stream.attr.langKind, stream.attr.lang, stream.lastReported.lang, lang, "audio language");
}

int SetSubpictureLanguage(SubpictureStream& stream, const char lang[2]) {
  return MergeLanguage(stream.langKind, stream.lang, stream.lastReportedLang, lang, "subpicture language");
}

int SetStreamMode(uint8_t modes[kDisplayModes], int mode, int id) {
  if (mode < 0 || mode >= kDisplayModes) return 1;
  // The 0x80 bit marks the slot as taken: substream 0 is stored as 0x80 and stays distinct from an
  // empty slot, and 31 becomes 0x9F.
  uint8_t value = (uint8_t)(0x80 + id);
  if (modes[mode] == 0) {
    modes[mode] = value;
    return 0;
  }
  return modes[mode] == value ? 0 : 1;
}

int FrameRateTicks(int code) {
  if (code == 0) code = 4;
  // Codes 1, 4 and 7 are the rates over 1001. Thirty frames at 30000/1001 last 1.001 seconds,
  // which is 90090 ticks of a 90 kHz clock.
  return code == 1 || code == 4 || code == 7 ? 90090 : 90000;
}

int FrameRateFps(int code) {
  static const int fps[] = {24, 24, 25, 30, 30, 50, 60, 60};
  if (code == 0) code = 4;
  // Fractional rates are rounded up, so code 7 gives 60; a code outside 1 to 8 counts as 30.
  return code >= 1 && code <= 8 ? fps[code - 1] : 30;
}
