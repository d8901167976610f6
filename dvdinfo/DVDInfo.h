// The DVD description: the self-contained account of one disc that Orvelantrix hands
// to Builder as XML text. Plain data: general settings, an optional splash, the menus
// and the clips, each list in the order it was filled, which is the order written and
// read back. The model checks no reference between its records.
#pragma once

#include <stdint.h>

#include <deque>
#include <memory>
#include <string>

#include "DVDClipInfo.h"
#include "DVDGeneralInfo.h"
#include "DVDMenuInfo.h"
#include "DVDSplash.h"

class CDVDInfo {
public:
  CDVDInfo() = default;
  virtual ~CDVDInfo() = default;
  CDVDInfo(const CDVDInfo&) = delete;
  CDVDInfo& operator=(const CDVDInfo&) = delete;

  // Empties the menus and the clips; the general settings and the splash stay.
  void Reset();
  // The splash record; made (empty) first when there is none and create is set.
  CDVDSplash* GetSplash(bool create);

  // The document as text (UTF-16, the DOM's own serialisation). False, with a log
  // line, when a DOM call fails; text is then left as it was.
  bool SaveToXML(std::wstring& text) const;
  // Reads a document written by SaveToXML, leniently: unknown elements are skipped,
  // only the key attributes are required. False, with a log line, when the text is no
  // document, has no "dvd" element, misses a key attribute or a DOM call fails; what
  // was read until then stays.
  bool LoadFromXML(const wchar_t* text);

  // The first record with that id; null when there is none (and always for menu -1).
  CDVDMenuInfo* FindMenu(int32_t mid);
  const CDVDMenuInfo* FindMenu(int32_t mid) const;
  CDVDClipInfo* FindClip(int32_t cid);
  const CDVDClipInfo* FindClip(int32_t cid) const;

  CDVDGeneralInfo general;
  std::unique_ptr<CDVDSplash> splash;
  // Deques, so that appending never moves the records the jobs point at.
  std::deque<CDVDMenuInfo> menus;
  std::deque<CDVDClipInfo> clips;
};
