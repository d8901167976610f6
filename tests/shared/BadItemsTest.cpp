// Items come from another process: a reader must refuse a damaged or cut-off item
// without reading one byte outside it. The items are placed right before an
// inaccessible page, so any read past their end crashes the test.
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AmbrelJobShare.h"
#include "BuilderShare.h"
#include "GuardedBytes.h"
#include "LorimShare.h"
#include "ProgressShare.h"
#include "TesselShare.h"

namespace {

std::vector<uint8_t> Saved(CSMSerializable& object) {
  std::vector<uint8_t> bytes(object.GetSize());
  CSMCursor cursor(bytes.data(), (uint32_t)bytes.size());
  EXPECT_TRUE(object.Save(cursor));
  return bytes;
}

// Only the first count bytes are copied, and they end at the inaccessible page, so a shorter count
// gives a cut-off item whose missing tail cannot be read unnoticed.
bool LoadGuarded(CSMSerializable& reader, const std::vector<uint8_t>& bytes, uint32_t count) {
  GuardedBytes guarded(bytes.data(), count);
  CSMCursor cursor(guarded.data(), count);
  return reader.Load(cursor);
}

// Both members are factories: make gives fresh bytes that a test may damage, and reader gives a
// new object so that nothing left by one load reaches the next.
struct ItemKind {
  const char* name;
  std::function<std::vector<uint8_t>()> make;
  std::function<std::unique_ptr<CSMSerializable>()> reader;
};

// The order is part of the contract, because tests below pick kinds by index: 0 progress, 2
// tessel, 3 build record, 4 ambrel job. Add new kinds at the end.
std::vector<ItemKind> Kinds() {
  return {
      {"progress",
       [] {
         CProgressShare p(L"op0", 1);
         p.SetCaption(L"Title 1");
         return Saved(p);
       },
       [] { return std::unique_ptr<CSMSerializable>(new CProgressShare(L"op0")); }},
      {"lorim",
       [] {
         CLorimShare l;
         l.ccFd = 4;
         return Saved(l);
       },
       [] { return std::unique_ptr<CSMSerializable>(new CLorimShare()); }},
      {"tessel",
       [] {
         CTesselShare t;
         t.SetScript(L"<dvd><vmgm/></dvd>");
         return Saved(t);
       },
       [] { return std::unique_ptr<CSMSerializable>(new CTesselShare()); }},
      {"build record",
       [] {
         CBuilderShare b(L"builder.xml");
         b.SetOutputFolder(L"C:\\out\\");
         b.SetWholeProgressName(L"wholeProg");
         b.SetDVDDescription(L"<dvd/>");
         return Saved(b);
       },
       [] { return std::unique_ptr<CSMSerializable>(new CBuilderShare(L"builder.xml")); }},
      {"ambrel job",
       [] {
         CAmbrelOptList out, in;
         out.SetPath(L"rpipe:3");
         out.AddOption(CAmbrelOptFormat(L"dvd"));
         out.AddOption(CAmbrelOptPad(1, 2, 3, 4, 5));
         in.kind = 2;
         in.SetPath(L"a.avi");
         in.AddOption(CAmbrelOptQBlur(0.5f));
         CAmbrelJobShare job(L"ambrel_0_0");
         job.AddOutput(out);
         job.AddInput(in);
         return Saved(job);
       },
       [] { return std::unique_ptr<CSMSerializable>(new CAmbrelJobShare(L"ambrel_0_0")); }},
  };
}

uint32_t U32(uint32_t v) { return v; }

// There is no bounds check: offset + 4 must lie within the vector. Copying with memcpy also allows
// offsets that are not aligned.
void Poke(std::vector<uint8_t>& bytes, size_t offset, uint32_t value) { memcpy(&bytes[offset], &value, 4); }

}  // namespace

TEST(BadItems, EveryCutOffItemIsRefused) {
  for (const ItemKind& kind : Kinds()) {
    std::vector<uint8_t> bytes = kind.make();
    // The whole item must load first; otherwise a reader that refuses everything would pass the
    // loop below.
    ASSERT_TRUE(LoadGuarded(*kind.reader(), bytes, (uint32_t)bytes.size())) << kind.name << " whole";
    for (uint32_t n = 0; n < bytes.size(); ++n)
      EXPECT_FALSE(LoadGuarded(*kind.reader(), bytes, n)) << kind.name << " cut to " << n << " bytes";
  }
}

// Writing 'x' at size - 2 changes the low byte of the last two-byte unit, turning the final zero
// into a letter. The item keeps its length, so only the missing terminator can cause the refusal.
TEST(BadItems, StringsWithoutTheirZeroUnitAreRefused) {
  struct Case {
    const char* what;
    size_t kind;                 // index into Kinds()
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"tessel script runs to the item's end", 2,
       [](std::vector<uint8_t>& b) { b[b.size() - 2] = 'x'; }},
      {"progress second caption unterminated", 0, [](std::vector<uint8_t>& b) { b[b.size() - 2] = 'x'; }},
      {"event name fills its whole field", 3,
       [](std::vector<uint8_t>& b) {
         // Fills bytes 4 to 123, which is 60 two-byte units, leaving no zero unit among them.
         for (size_t i = 4; i < 124; i += 2) b[i] = 'e', b[i + 1] = 0;
       }},
      {"DVD description unterminated", 3, [](std::vector<uint8_t>& b) { b[b.size() - 2] = 'x'; }},
  };
  std::vector<ItemKind> kinds = Kinds();
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = kinds[c.kind].make();
    c.damage(bytes);
    EXPECT_FALSE(LoadGuarded(*kinds[c.kind].reader(), bytes, (uint32_t)bytes.size())) << c.what;
  }
}

// Each case overwrites one 32-bit field of a good job. The last case writes back the count of 2
// that is already there, showing that the method itself does not spoil the item.
TEST(BadItems, ForgedCountsAndSizesInAJobItemAreRefused) {
  std::vector<uint8_t> good = Kinds()[4].make();
  uint32_t firstSize;
  // The output element's size follows the element count. Here it is 8 + 12 + 24 + 16 = 60: header,
  // format option, pad option and path. The case that is one byte short therefore stores 59, which
  // splits the path's closing zero unit.
  memcpy(&firstSize, &good[4], 4);
  const size_t optCount = 4 + 4 + 4;  // the output's option count
  struct Case {
    const char* what;
    size_t offset;
    uint32_t value;
    bool loads;
  } cases[] = {
      {"element count beyond the item", 0, 1000000, false},
      {"element count wraps", 0, 0xFFFFFFFFu, false},
      {"element size beyond the item", 4, 0xFFFFFFF0u, false},
      {"element size one byte short", 4, U32(firstSize - 1), false},
      {"option count beyond the element", optCount, 100000, false},
      {"option count 3 where two are stored", optCount, 3, false},
      {"unchanged", 0, 2, true},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = good;
    Poke(bytes, c.offset, c.value);
    CAmbrelJobShare reader;
    EXPECT_EQ(LoadGuarded(reader, bytes, (uint32_t)bytes.size()), c.loads) << c.what;
  }
}

// A count that is negative as a signed number reads no options, and the path follows.
TEST(BadItems, NegativeOptionCountReadsNoOptions) {
  // Kind 2, a count of -1, then "p" and its zero unit at offset 8. The path ends exactly at the
  // guarded edge, so trying to read even one option would misplace it.
  std::vector<uint8_t> bytes = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'p', 0, 0, 0};
  CAmbrelOptList list;
  ASSERT_TRUE(LoadGuarded(list, bytes, (uint32_t)bytes.size()));
  EXPECT_EQ(list.GetOptionCount(), 0u);
  EXPECT_STREQ(list.GetPath(), L"p");
}
