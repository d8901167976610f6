/*
 * Rebuilds navigation packs from what the import recorded and puts them back into the VOB files.
 * For one source vob the links between VOBUs are computed first over the whole list; then the
 * VOBUs are walked in order, and one pack buffer is refilled and handed to the sink for each. The
 * sink of FixNavPacks overwrites the pack at its recorded file position. VOBUs must ascend by
 * start and sector and have their cells assigned, because cursors do not move back and links stop
 * at cell borders.
 */
#include "NavPack.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "BackErrors.h"
#include "PsTiming.h"
#include "ByteCursor.h"
#include "StreamName.h"
#include "DvdTime.h"
#include "VobWriter.h"

namespace {

// The first packet starts at byte 38: 4 bytes of start code, 2 of length and 1 substream byte give
// 45. The same 7 bytes after 1024 give 1031.
const size_t kPci = 45;    // PCI data after its packet header and substream byte
const size_t kDsi = 1031;  // DSI data likewise
// The first four steps, 120, 60, 30 and 10 seconds, can carry the 0x40000000 flag, so they must
// stay in front.
const int kLinkSteps = 19;
// Forward table order, farthest first, in half-seconds.
const int kStepHalfSeconds[kLinkSteps] = {240, 120, 60, 20, 15, 14, 13, 12, 11, 10,
                                          9,   8,   7,  6,  5,  4,  3,  2,  1};
const int64_t kTicksPerHalfSecond = 45000;
const int kButtonSlots = 36;
const size_t kButtonSlotSize = 18;

// Values are already in stored form, distance plus flag bits or a kLink constant.
struct Links {
  uint32_t forward[kLinkSteps];
  uint32_t backward[kLinkSteps];  // same step order as forward
  uint32_t next, prev, nextVideo, prevVideo;
};

uint32_t Distance(const VobuEntry& from, const VobuEntry& to) {
  return from.sector > to.sector ? from.sector - to.sector : to.sector - from.sector;
}

// Links of every VOBU, cell by cell, with one cursor per step and direction.
std::vector<Links> ComputeLinks(const std::vector<VobuEntry>& v) {
  std::vector<Links> out(v.size());
  size_t cellFirst = 0;
  while (cellFirst < v.size()) {
    // A cell is a run of neighbouring VOBUs with one cellId. The searches below stay between
    // cellFirst and cellLast, so no link leaves its cell.
    size_t cellLast = cellFirst;
    while (cellLast + 1 < v.size() && v[cellLast + 1].cellId == v[cellFirst].cellId) ++cellLast;
    // Video VOBUs before each index, for the "video in between" flag of the long steps.
    std::vector<int> videoBefore(cellLast - cellFirst + 2, 0);
    for (size_t i = cellFirst; i <= cellLast; ++i)
      videoBefore[i - cellFirst + 1] = videoBefore[i - cellFirst] + (v[i].hasVideo ? 1 : 0);
    auto videoBetween = [&](size_t a, size_t b) {  // strictly between a and b
      // Prefix counts reduce this to one subtraction: for places 2 and 5 in the cell, the video
      // VOBUs before 5 minus those before 3 leave 3 and 4.
      if (a > b) std::swap(a, b);
      if (b - a < 2) return false;
      return videoBefore[b - cellFirst] - videoBefore[a + 1 - cellFirst] > 0;
    };
    const int64_t cellStart = v[cellFirst].start, cellEnd = v[cellLast].end;
    size_t fwd[kLinkSteps], bwd[kLinkSteps];
    for (int s = 0; s < kLinkSteps; ++s) fwd[s] = bwd[s] = cellFirst;

    size_t nextVideo = SIZE_MAX;
    for (size_t i = cellLast + 1; i-- > cellFirst;) {  // next video, from the end
      out[i].nextVideo = nextVideo == SIZE_MAX ? kLinkNoVideo : Distance(v[i], v[nextVideo]) | kLinkVideo;
      if (v[i].hasVideo) nextVideo = i;
    }
    size_t prevVideo = SIZE_MAX;
    for (size_t i = cellFirst; i <= cellLast; ++i) {
      Links& l = out[i];
      l.prevVideo = prevVideo == SIZE_MAX ? kLinkNoVideo : Distance(v[i], v[prevVideo]) | kLinkVideo;
      if (v[i].hasVideo) prevVideo = i;
      l.next = i < cellLast ? Distance(v[i], v[i + 1]) | (v[i + 1].hasVideo ? kLinkVideo : 0) : kLinkNone;
      l.prev = i > cellFirst ? Distance(v[i], v[i - 1]) | (v[i - 1].hasVideo ? kLinkVideo : 0) : kLinkNone;

      size_t target[kLinkSteps];
      bool inside[kLinkSteps];
      // Forward: the last VOBU of the cell whose start is not later than start + step.
      for (int s = 0; s < kLinkSteps; ++s) {
        int64_t t = v[i].start + kStepHalfSeconds[s] * kTicksPerHalfSecond;
        // The cursor must not lie behind the VOBU itself. Starts ascend, so it can otherwise go on
        // from the previous VOBU's target.
        if (fwd[s] < i) fwd[s] = i;
        while (fwd[s] < cellLast && v[fwd[s] + 1].start <= t) ++fwd[s];
        // A step that reaches the cell's end gets kLinkNone. The backward test is inclusive
        // instead: landing exactly on the cell's start still counts.
        inside[s] = t < cellEnd;
        target[s] = fwd[s];
      }
      for (int s = 0; s < kLinkSteps; ++s) {
        if (!inside[s]) {
          l.forward[s] = kLinkNone;
          continue;
        }
        size_t j = target[s];
        uint32_t value = Distance(v[i], v[j]) | (v[j].hasVideo ? kLinkVideo : 0);
        // The flag needs a gap between the targets of this step and the next shorter one, plus
        // video strictly between the VOBU and its target. With a shorter target of 8, a target of
        // 9 leaves no gap and 10 does.
        if (s < 4 && inside[s + 1] && j > target[s + 1] + 1 && videoBetween(i, j)) value |= 0x40000000;
        l.forward[s] = value;
      }
      // Backward: the last VOBU whose start is not later than start - step.
      for (int s = 0; s < kLinkSteps; ++s) {
        int64_t t = v[i].start - kStepHalfSeconds[s] * kTicksPerHalfSecond;
        while (bwd[s] < i && v[bwd[s] + 1].start <= t) ++bwd[s];
        inside[s] = t >= cellStart;
        target[s] = bwd[s];
      }
      for (int s = 0; s < kLinkSteps; ++s) {
        if (!inside[s]) {
          l.backward[s] = kLinkNone;
          continue;
        }
        size_t j = target[s];
        uint32_t value = Distance(v[i], v[j]) | (v[j].hasVideo ? kLinkVideo : 0);
        if (s < 4 && inside[s + 1] && j + 1 < target[s + 1] && videoBetween(i, j)) value |= 0x40000000;
        l.backward[s] = value;
      }
    }
    cellFirst = cellLast + 1;
  }
  return out;
}

// Low 32 bits of the navigation pack's clock reference base, from the kept pack header.
uint32_t ScrBase(const VobuEntry& e) {
  // The 33-bit base is split by marker bits into groups of 3, 15 and 15, which the masks step
  // over. The cast drops the top bit.
  const uint8_t* b = e.packHead + 4;
  uint64_t base = (uint64_t)((b[0] >> 3) & 7) << 30 | (uint64_t)(b[0] & 3) << 28 |
                  (uint64_t)b[1] << 20 | (uint64_t)(b[2] >> 3) << 15 | (uint64_t)(b[2] & 3) << 13 |
                  (uint64_t)b[3] << 5 | (uint64_t)(b[4] >> 3);
  return (uint32_t)base;
}

// The VOBU index holding a sector (the last VOBU starting at or before it).
size_t VobuOfSector(const std::vector<VobuEntry>& v, uint32_t sector) {
  auto it = std::upper_bound(v.begin(), v.end(), sector,
                             [](uint32_t s, const VobuEntry& e) { return s < e.sector; });
  return it == v.begin() ? 0 : (size_t)(it - v.begin()) - 1;
}

// Fills the button part of the PCI for one VOBU (the same in every VOBU of the vob).
void WriteButtons(ByteWriter& pci, const NavVobPlan& plan, uint32_t firstStart) {
  const int g = plan.groupCount > 0 ? plan.groupCount : 1;
  const int room = kButtonSlots / g;
  int buttonCount = (int)plan.buttons.size();
  if (buttonCount > room) buttonCount = room;
  static const int kDisplayType[4] = {0, 1, 2, 4};
  // The group count goes above three nibbles of display types: two groups with modes 0 and 1 give
  // 0x2000 + 0x010 = 0x2010.
  uint32_t mode = (uint32_t)g << 12;
  for (int k = 0; k < g && k < 3; ++k)
    mode |= (uint32_t)kDisplayType[plan.groupMode[k] & 3] << (8 - 4 * k);
  // The start time is that of the vob's first VOBU in every pack, and all ones in the two end
  // fields set no end.
  pci.Seek(96).U16(1).U32(firstStart).U32(0xFFFFFFFF).U32(0xFFFFFFFF).U16(mode);
  pci.Seek(113).U8((uint32_t)buttonCount).U8((uint32_t)buttonCount);
  pci.Seek(118).Bytes(plan.vob->colourGroups, 24);

  const int n = (int)plan.buttons.size();
  auto numberOf = [&](const std::string& name) {
    // Numbers are one-based; 0 stands for an empty or unknown name and makes the caller use the
    // neighbour in order.
    if (name.empty()) return 0;
    for (int b = 0; b < n; ++b)
      if (plan.buttons[b].def && plan.buttons[b].def->name == name) return b + 1;
    return 0;
  };
  for (int k = 0; k < g; ++k) {
    int slot = kButtonSlots * k / g, used = 0;
    int substream = plan.groupSubstream[k];
    for (int b = 0; b < n && used < room; ++b) {
      const ButtonSpec* def = plan.buttons[b].def;
      if (!def || substream < 0) continue;
      const ButtonNav* data = nullptr;
      for (const ButtonNav& d : def->nav)
        if (d.substream == substream) data = &d;
      if (!data) continue;
      uint8_t s[kButtonSlotSize] = {};
      if (data->autoAction) {
        s[3] = 0x40;
      } else {
        // Lorim's rectangles end one pixel past the button; the table holds the last
        // pixel itself, which is what readers treat as still inside.
        int x0 = data->x0, y0 = data->y0, x1 = data->x1 - 1, y1 = data->y1 - 1;
        // Coordinates are 10 bits wide and straddle bytes. Colour group 1 with x0 = 100 and x1 =
        // 200 gives 0x46, 0x40, 0xC8.
        s[0] = (uint8_t)(data->colourGroup << 6 | (x0 >> 4));
        s[1] = (uint8_t)((x0 & 15) << 4 | (x1 >> 8 & 3));
        s[2] = (uint8_t)x1;
        s[3] = (uint8_t)(y0 >> 4 & 0x3F);
        s[4] = (uint8_t)((y0 & 15) << 4 | (y1 >> 8 & 3));
        s[5] = (uint8_t)y1;
      }
      int self = b + 1;
      int up = numberOf(data->up), down = numberOf(data->down);
      int left = numberOf(data->left), right = numberOf(data->right);
      // Directions without a named target run in a ring: of four buttons, 1 goes up or left to 4,
      // and 4 goes down or right to 1.
      int previous = self == 1 ? n : self - 1, next = self == n ? 1 : self + 1;
      s[6] = (uint8_t)(up ? up : previous);
      s[7] = (uint8_t)(down ? down : next);
      s[8] = (uint8_t)(left ? left : previous);
      s[9] = (uint8_t)(right ? right : next);
      memcpy(s + 10, plan.buttons[b].command, 8);
      pci.Seek(142 + (size_t)(slot + used) * kButtonSlotSize).Bytes(s, sizeof s);
      ++used;
    }
  }
}

}  // namespace

// The pack buffer is reused, so a sink has to be done with the bytes when Put returns. An empty
// vob succeeds without a call, and the first sink error ends the run.
int BuildNavPacks(const NavDomainPlan& domain, const NavVobPlan& plan, NavPackSink& sink) {
  const SourceVob& vob = *plan.vob;
  const std::vector<VobuEntry>& v = vob.vobus;
  if (v.empty()) return 0;
  std::vector<Links> links = ComputeLinks(v);
  const uint32_t firstStart = (uint32_t)v.front().start;
  const uint32_t lastEnd = (uint32_t)v.back().end;

  if (plan.groupCount > 0 && (int)plan.buttons.size() > kButtonSlots / plan.groupCount)
    ReportError(kWarnButtonsCapped, "%u, %d", (unsigned)plan.buttons.size(),
                kButtonSlots / plan.groupCount);

  std::vector<size_t> audioCursor(domain.audioSlots.size(), 0);
  std::vector<size_t> spCursor(plan.subpictureSubstreams.size(), 0);
  uint8_t pack[kPackSize];
  for (size_t i = 0; i < v.size(); ++i) {
    const VobuEntry& e = v[i];
    memset(pack, 0, sizeof pack);
    memcpy(pack, e.packHead, sizeof e.packHead);
    ByteWriter head(pack, kPackSize);
    // The lengths fill both halves exactly: 38 + 6 + 980 = 1024 and 1024 + 6 + 1018 = 2048.
    head.Seek(38).U32(0x000001BF).U16(980).U8(0);
    head.Seek(1024).U32(0x000001BF).U16(1018).U8(1);
    const uint32_t elapsed = TicksToPlaybackTime(e.start - v[e.firstVobuOfCell].start,
                                                 domain.ticksPerSecond);

    ByteWriter pci(pack + kPci, 1024 - kPci);
    pci.Seek(0).U32(e.sector);
    pci.Seek(12).U32((uint32_t)e.start).U32((uint32_t)e.end).U32(e.sequenceEnd ? (uint32_t)e.videoEnd : 0);
    pci.U32(elapsed);
    if (!plan.buttons.empty()) WriteButtons(pci, plan, firstStart);

    ByteWriter dsi(pack + kDsi, kPackSize - kDsi);
    dsi.Seek(0).U32(ScrBase(e)).U32(e.sector).U32(e.lastSector - e.sector);
    for (int r = 0; r < 3; ++r) {
      uint32_t end = 0;
      // Three values are stored whatever the count: with two reference ends the second is
      // repeated, with none they are 0.
      if (e.referenceEndCount > 0)
        end = (uint32_t)e.referenceEnds[r < e.referenceEndCount ? r : e.referenceEndCount - 1] - e.sector;
      dsi.U32(end);
    }
    dsi.U16((uint32_t)vob.vobId).U8(0).U8((uint32_t)(e.cellId & 0xFF)).U32(elapsed);
    dsi.Seek(44).U32(firstStart).U32(lastEnd);
    const Links& l = links[i];
    dsi.Seek(234).U32(l.nextVideo);
    for (int s = 0; s < kLinkSteps; ++s) dsi.U32(l.forward[s]);
    dsi.U32(l.next).U32(l.prev);
    // Backward links go out nearest first, the reverse of the forward ones. The 42 values from
    // offset 234 end at 402, where the audio entries begin.
    for (int s = kLinkSteps; s-- > 0;) dsi.U32(l.backward[s]);
    dsi.U32(l.prevVideo);

    // Audio: the packet of each stream that covers the VOBU's start.
    dsi.Seek(402);
    for (size_t a = 0; a < domain.audioSlots.size() && a < 8; ++a) {
      int slot = domain.audioSlots[a];
      // Stays for an unmatched stream or one without a packet to point at.
      uint32_t value = 0x3FFF;
      if (slot >= 0 && slot < kStreamRecordSubpicture) {
        const std::vector<PacketTime>& t = vob.streams[slot].packets;
        size_t& c = audioCursor[a];
        while (c + 1 < t.size() && t[c + 1].start <= e.start) ++c;
        const PacketTime* hit = nullptr;
        if (c < t.size() && t[c].start <= e.start) hit = &t[c];
        else if (c < t.size() && t[c].start < e.end) hit = &t[c];
        if (hit) {
          int64_t diff = (int64_t)hit->sector - (int64_t)e.sector;
          int64_t magnitude = diff < 0 ? -diff : diff;
          if (magnitude > 8191) {
            ReportError(kWarnAudioSyncRange, "%lld, %u", (long long)diff, (unsigned)i);
            value = 0;
          } else {
            // Bit 15 marks a packet before the navigation pack: 40 sectors back is stored as
            // 0x8028.
            value = (uint32_t)magnitude | (diff < 0 ? 0x8000 : 0);
          }
        }
      }
      dsi.Seek(402 + 2 * a).U16(value);
    }
    // Subpictures: the VOBU that holds the unit shown at the VOBU's start.
    for (size_t k = 0; k < plan.subpictureSubstreams.size() && k < 32; ++k) {
      int sub = plan.subpictureSubstreams[k];
      uint32_t value = 0;
      if (sub >= 0 && sub < 32 && !vob.streams[kStreamRecordSubpicture + sub].packets.empty()) {
        const std::vector<PacketTime>& t = vob.streams[kStreamRecordSubpicture + sub].packets;
        size_t& c = spCursor[k];
        while (c + 1 < t.size() && t[c + 1].start <= e.start) ++c;
        // Tried in order: the unit on screen at the VOBU's start, the stream's first unit if it
        // begins inside the VOBU, then the unit after one that has ended.
        const PacketTime* hit = nullptr;
        if (t[c].start <= e.start && t[c].end > e.start) hit = &t[c];
        else if (t[c].start > e.start && t[c].start < e.end) hit = &t[c];
        else if (c + 1 < t.size() && t[c + 1].start < e.end) hit = &t[c + 1];
        // Remains when no unit is found, or when the unit lies in this same VOBU or in another
        // cell.
        value = 0x7FFFFFFF;
        if (hit) {
          size_t h = VobuOfSector(v, hit->sector);
          if (h != i && v[h].cellId == e.cellId)
            value = Distance(e, v[h]) | (h < i ? 0x80000000 : 0);
        }
      }
      dsi.Seek(418 + 4 * k).U32(value);
    }
    if (!head.ok() || !pci.ok() || !dsi.ok()) {
      ReportError(kErrTableFull, "navigation pack, VOBU %u", (unsigned)i);
      return kErrTableFull;
    }
    if (int err = sink.Put(e, pack)) return err;
  }
  return 0;
}

namespace {

// Writes each pack at its place in its VOB file, keeping the file open between packs.
class VobPatcher : public NavPackSink {
 public:
  explicit VobPatcher(const NavDomainPlan& domain) : domain_(domain) {}
  ~VobPatcher() { Close(); }
  int Put(const VobuEntry& vobu, const uint8_t* pack) override {
    if (vobu.fileNumber != number_) {
      Close();
      name_ = VobFileName(domain_.baseName, domain_.mode, vobu.fileNumber);
      // Opened without create or truncate flags: the file must exist, and its other packs stay as
      // they are.
      fd_ = _wopen(Utf8ToWide(name_).c_str(), _O_WRONLY | _O_BINARY);
      if (fd_ < 0) {
        ReportError(kErrVobReopen, "%s, %s", name_.c_str(), strerror(errno));
        return kErrVobReopen;
      }
      number_ = vobu.fileNumber;
    }
    // fileSector counts within this file, unlike the sector stored in the pack. It is widened
    // first so the product cannot wrap.
    if (_lseeki64(fd_, (int64_t)vobu.fileSector * kPackSize, SEEK_SET) < 0 ||
        _write(fd_, pack, kPackSize) != (int)kPackSize) {
      ReportError(kErrVobWrite, "%s, %s", name_.c_str(), strerror(errno));
      return kErrVobWrite;
    }
    return 0;
  }
  int Close() {
    int err = 0;
    if (fd_ >= 0 && _close(fd_) != 0) {
      ReportError(kErrVobWrite, "%s, %s", name_.c_str(), strerror(errno));
      err = kErrVobWrite;
    }
    // After this reset a second call does nothing, so the destructor can follow an explicit Close.
    fd_ = -1;
    number_ = -1;
    return err;
  }

 private:
  const NavDomainPlan& domain_;
  std::string name_;
  int fd_ = -1;
  int number_ = -1;
};

}  // namespace

// One patcher serves the whole domain, so a file shared by neighbouring vobs stays open between
// them. Close is called explicitly because its error has to be returned; the destructor would drop
// it.
int FixNavPacks(const NavDomainPlan& domain) {
  VobPatcher patcher(domain);
  for (const NavVobPlan& plan : domain.vobs)
    if (int err = BuildNavPacks(domain, plan, patcher)) return err;
  return patcher.Close();
}
