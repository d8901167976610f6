/*
 * Tests the shared block itself: a directory of 1000 entries, a gap of 16 bytes and then the item
 * data. An entry holds a name, a size and an offset, and a name whose first unit is zero marks it
 * as unused. Adding an item fills the next free entry and writes the following item's offset into
 * the entry after it, so the tests follow the directory to check placement. They also cover full
 * blocks, refused names, damaged entries, two threads adding at once, and creating, attaching to
 * and closing a mapping. Many compare exact error codes, which callers can act on.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LogTail.h"
#include "ProgressShare.h"
#include "SMLayer.h"

namespace {

// Offsets are compared instead of addresses because they are what the directory stores; the view's
// address is only meaningful to the object that mapped it.
uint32_t Offset(const CSMLayer& block, const void* item) {
  return (uint32_t)(static_cast<const uint8_t*>(item) - block.GetView());
}

// Reads the directory's raw bytes, past the class's own lookup, so a fault there cannot hide a
// wrong entry.
uint32_t EntryWord(const CSMLayer& block, uint32_t entry, uint32_t field) {
  uint32_t v;
  memcpy(&v, block.GetView() + entry * CSMLayer::kEntrySize + field, 4);
  return v;
}
// Byte positions inside an entry. The name fills the 1024 bytes before them.
const uint32_t kSize = 1024, kOffset = 1028;

// Overwrites one word of an entry in place, to imitate a directory damaged by another process.
void PutEntryWord(CSMLayer& block, uint32_t entry, uint32_t field, uint32_t value) {
  memcpy(block.GetView() + entry * CSMLayer::kEntrySize + field, &value, 4);
}

struct NewBlock : ::testing::Test {
  void SetUp() override { ASSERT_EQ(block.Create(), 0u); }
  CSMLayer block;
};

}  // namespace

TEST_F(NewBlock, ItemsFollowEachOtherIn16ByteSteps) {
  // An item takes its size rounded down to a multiple of 16, plus 16, so even size 0 moves on and
  // a multiple of 16 gets a further 16. The first item takes 112, which puts the second at 1032016
  // + 112 = 1032128.
  struct Case {
    uint32_t size;
    uint32_t expectedOffset;
  } cases[] = {
      {100, 1032016},  // first item of a new block
      {0, 1032128},    // 100 bytes take 112
      {16, 1032144},   // size 0 takes 16
      {17, 1032176},   // 16 takes 32
      {32, 1032208},   // 17 takes 32
      {1, 1032256},    // 32 takes 48
  };
  uint32_t entry = 0;
  for (const Case& c : cases) {
    std::wstring name = L"item" + std::to_wstring(entry);
    void* item = block.AllocChunk(name.c_str(), c.size);
    ASSERT_NE(item, nullptr) << c.size;
    EXPECT_EQ(Offset(block, item), c.expectedOffset) << "size " << c.size;
    EXPECT_EQ(EntryWord(block, entry, kOffset), c.expectedOffset);
    EXPECT_EQ(EntryWord(block, entry, kSize), c.size) << "the size is stored as asked";
    ++entry;
  }
  // The free count falls by the steps taken, not by the sizes asked for: 100, 0, 16, 17, 32 and 1
  // bytes cost 256 together.
  EXPECT_EQ(block.GetFreeCount(), 9453760u - (112 + 16 + 32 + 32 + 48 + 16));
}

TEST_F(NewBlock, NewBlockIsZeroButForTheFirstOffset) {
  EXPECT_EQ(EntryWord(block, 0, kOffset), 1032016u);
  // Walks the directory and the gap behind it word by word. Entry 0 starts at byte 0, so kOffset
  // is also the position of the one word that may be set.
  for (uint32_t i = 0; i < CSMLayer::kDataStart; i += 4)
    if (i != kOffset) {
      ASSERT_EQ(*(const uint32_t*)(block.GetView() + i), 0u) << i;
    }
  wchar_t name[CSMLayer::kNameUnits];
  EXPECT_EQ(wcslen(block.GetName(name)), 36u);  // a GUID without braces
  EXPECT_EQ(name[8], L'-');
}

TEST_F(NewBlock, NameTakenInOtherCaseFailsWith80AndChangesNothing) {
  ASSERT_NE(block.AllocChunk(L"op1", 40), nullptr);
  uint32_t free = block.GetFreeCount();
  LogTail log;
  // Clears the error so that an older 80 cannot satisfy the check below.
  SetLastError(0);
  EXPECT_EQ(block.AllocChunk(L"OP1", 8), nullptr);
  EXPECT_EQ(GetLastError(), 80u);
  EXPECT_TRUE(log.Has("CSMLayer::AllocChunk - error - chunk 'OP1' already exists"));
  EXPECT_EQ(block.GetFreeCount(), free);
  EXPECT_EQ(*(const uint16_t*)(block.GetView() + CSMLayer::kEntrySize), 0u) << "entry 1 stays unused";
  // The 40 bytes of op1 take 48. This offset was written when op1 was added, and the refused call
  // must leave it alone.
  EXPECT_EQ(EntryWord(block, 1, kOffset), 1032016u + 48);
}

// Size 0 still takes 16 bytes, so the directory runs out long before the data area does. That
// separates error 1142, no entry left, from error 8, no room left.
TEST_F(NewBlock, ThousandItemsFitAndTheNextFailsWith1142) {
  for (int i = 0; i < 1000; ++i)
    ASSERT_NE(block.AllocChunk((L"n" + std::to_wstring(i)).c_str(), 0), nullptr) << i;
  EXPECT_EQ(EntryWord(block, 999, kOffset), 1032016u + 999 * 16);
  // The 1000th item writes no next offset: the 16 bytes behind the directory stay zero.
  for (uint32_t i = CSMLayer::kDirectorySize; i < CSMLayer::kDataStart; ++i) ASSERT_EQ(block.GetView()[i], 0);
  uint32_t free = block.GetFreeCount();
  LogTail log;
  EXPECT_EQ(block.AllocChunk(L"n1000", 0), nullptr);
  EXPECT_EQ(GetLastError(), 1142u);
  EXPECT_TRUE(log.Has("CSMLayer::AllocChunk - error - cannot add chunk 'n1000' - no more space"));
  EXPECT_EQ(block.GetFreeCount(), free);
}

TEST_F(NewBlock, FindChunkIgnoresCaseAndGivesTheStoredSize) {
  void* item = block.AllocChunk(L"wholeProg", 50);
  uint32_t size = 0;
  void* found = nullptr;
  ASSERT_TRUE(block.FindChunk(L"WHOLEPROG", size, found));
  EXPECT_EQ(found, item);
  EXPECT_EQ(size, 50u);
  SetLastError(0);
  EXPECT_FALSE(block.FindChunk(L"wholeProg2", size, found));
  EXPECT_EQ(GetLastError(), 2u);
}

// The free count of one object knows only its own items; the block's end holds for all.
TEST_F(NewBlock, NoItemPassesTheEndOfTheBlock) {
  // Sizes are chosen at the edge. 9453728 takes 9453744 bytes and ends at 10485760. 9453744 takes
  // 9453760, just what the free count offers, but would end 16 bytes later. After 9000000, which
  // takes 9000016, there are 453728 bytes left, exactly the step of 453712. Rounding 0xFFFFFFF8 in
  // 32 bits would give 0 and seem to fit.
  struct Case {
    const char* what;
    uint32_t otherAdds;  // bytes another object added first (0: none)
    uint32_t size;
    bool fits;
  } cases[] = {
      {"last byte of the block", 0, 9453728, true},
      {"16 bytes past the end, though the free count has room", 0, 9453744, false},
      {"after another object's item", 9000000, 1000000, false},
      {"after another object's item, what is left", 9000000, 453712, true},
      {"size near 4 GiB must not wrap", 0, 0xFFFFFFF8u, false},
  };
  for (const Case& c : cases) {
    CSMLayer mine;
    ASSERT_EQ(mine.Create(), 0u);
    wchar_t name[CSMLayer::kNameUnits];
    CSMLayer other;
    ASSERT_TRUE(other.Attach(mine.GetName(name)));
    if (c.otherAdds) {
      ASSERT_NE(other.AllocChunk(L"big", c.otherAdds), nullptr) << c.what;
    }
    // Taken after the other object's addition, so a refusal is measured against this object's own
    // count.
    uint32_t free = mine.GetFreeCount();
    SetLastError(0);
    void* item = mine.AllocChunk(L"mine", c.size);
    EXPECT_EQ(item != nullptr, c.fits) << c.what;
    if (item) {
      // Added in 64 bits so that the check cannot itself wrap.
      EXPECT_LE((uint64_t)Offset(mine, item) + c.size, (uint64_t)CSMLayer::kBlockSize) << c.what;
    } else {
      EXPECT_EQ(GetLastError(), 8u) << c.what;
      EXPECT_EQ(mine.GetFreeCount(), free) << c.what;
      // The other object's item, if there is one, holds entry 0. The first entry after it must
      // still have an empty name.
      uint32_t entry = c.otherAdds ? 1 : 0;
      EXPECT_EQ(*(const uint16_t*)(mine.GetView() + entry * CSMLayer::kEntrySize), 0u) << c.what;
    }
    other.Close();
    mine.Close();
  }
}

TEST_F(NewBlock, RefusesItemNamesThatCannotBeStored) {
  // The name field holds 512 units including the zero unit, so 511 is the longest name that can be
  // stored and 512 is refused, not cut short.
  std::wstring longest(511, L'x'), tooLong(512, L'y');
  const wchar_t* bad[] = {nullptr, L"", tooLong.c_str()};
  for (const wchar_t* name : bad) {
    SetLastError(0);
    EXPECT_EQ(block.AllocChunk(name, 4), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_NAME);
  }
  EXPECT_NE(block.AllocChunk(longest.c_str(), 4), nullptr);
  uint32_t size;
  void* at;
  EXPECT_TRUE(block.FindChunk(longest.c_str(), size, at));
}

TEST_F(NewBlock, WriteObjectOfATakenNameLeavesTheStoredItem) {
  CProgressShare first(L"op0", 2);
  first.SetTotal(77);
  ASSERT_TRUE(block.WriteObject(first));
  // Differs in case, mode and total, so any partial write over the first item would show in the
  // reader.
  CProgressShare second(L"Op0", 1);
  second.SetTotal(99);
  EXPECT_FALSE(block.WriteObject(second));
  EXPECT_EQ(GetLastError(), 80u);
  CProgressShare reader(L"op0");
  ASSERT_TRUE(block.ReadObject(reader));
  EXPECT_EQ(reader.GetMode(), 2u);
  EXPECT_EQ(reader.GetTotal(), 77);
}

TEST_F(NewBlock, ReadObjectWithoutNameFindsNothing) {
  // The block holds an item on purpose: a reader without a name must not be given the first entry.
  ASSERT_NE(block.AllocChunk(L"x", 32), nullptr);
  CProgressShare unnamed;
  SetLastError(0);
  EXPECT_FALSE(block.ReadObject(unnamed));
  EXPECT_EQ(GetLastError(), 2u);
}

// Builder's whole-progress thread and its main thread add items at the same time.
TEST_F(NewBlock, AdditionsFromTwoThreadsAreSerialised) {
  // Two times 450 stays below the 1000 entries, and the tags a and b keep the names apart, so no
  // addition has a reason to fail.
  const int kPerThread = 450;
  auto adder = [this](wchar_t tag) {
    for (int i = 0; i < kPerThread; ++i) block.AllocChunk((tag + std::to_wstring(i)).c_str(), 24);
  };
  std::thread a(adder, L'a'), b(adder, L'b');
  a.join();
  b.join();
  std::set<uint32_t> offsets;
  for (uint32_t i = 0; i < 2 * kPerThread; ++i) {
    ASSERT_NE(*(const uint16_t*)(block.GetView() + i * CSMLayer::kEntrySize), 0u) << i;
    offsets.insert(EntryWord(block, i, kOffset));
    // Which thread gets which entry is open, but 24 bytes take 32, so entry i must lie at 1032016
    // + 32 * i. A lost or doubled update breaks that row.
    ASSERT_EQ(EntryWord(block, i, kOffset), 1032016u + 32 * i) << i;
  }
  EXPECT_EQ(offsets.size(), 2u * kPerThread);
  EXPECT_EQ(block.GetFreeCount(), 9453760u - 2 * kPerThread * 32);
  for (int i = 0; i < kPerThread; ++i) {
    uint32_t size;
    void* at;
    ASSERT_TRUE(block.FindChunk((L"a" + std::to_wstring(i)).c_str(), size, at));
    ASSERT_TRUE(block.FindChunk((L"b" + std::to_wstring(i)).c_str(), size, at));
  }
}

// A directory written by another process is not trusted.
TEST_F(NewBlock, ForgedDirectoryEntriesAreRefused) {
  ASSERT_NE(block.AllocChunk(L"good", 16), nullptr);
  ASSERT_NE(block.AllocChunk(L"far", 16), nullptr);
  PutEntryWord(block, 1, kOffset, CSMLayer::kBlockSize - 8);  // 16 bytes from there pass the end
  uint32_t size = 0;
  void* at = nullptr;
  LogTail log;
  EXPECT_FALSE(block.FindChunk(L"far", size, at));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_DATA);
  EXPECT_TRUE(log.Has("CSMLayer::FindChunk - error - chunk 'far' lies outside the block"));

  // Offset 64 lies within the block but before the data area, so checking the end alone would let
  // it through.
  PutEntryWord(block, 1, kOffset, 64);  // inside the directory
  EXPECT_FALSE(block.FindChunk(L"far", size, at));

  // A name that fills its whole field without a zero unit matches nothing and stays used.
  for (uint32_t i = 0; i < CSMLayer::kNameBytes; i += 2) *(uint16_t*)(block.GetView() + i) = L'g';
  EXPECT_FALSE(block.FindChunk(L"good", size, at));
  // Entries 0 and 1 still count as used, so this item goes into entry 2 and its offset for the
  // next one into entry 3, which is damaged below.
  EXPECT_NE(block.AllocChunk(L"good", 16), nullptr) << "the forged name is no match";

  // The next free entry's offset points back into the directory: no item may go there.
  PutEntryWord(block, 3, kOffset, 1000);
  EXPECT_EQ(block.AllocChunk(L"back", 16), nullptr);
  EXPECT_EQ(GetLastError(), 8u);
}

TEST(SMLayer, AttachToAnUnknownNameFailsWith2AndStaysClosed) {
  CSMLayer block;
  LogTail log;
  SetLastError(0);
  EXPECT_FALSE(block.Attach(L"2F1A0C7E-0000-4000-8000-000000000000"));
  EXPECT_EQ(GetLastError(), 2u);
  EXPECT_FALSE(block.IsOpen());
  EXPECT_EQ(block.GetMappingHandle(), nullptr);
  // The log line shows err: 0 while the caller gets 2, so the two values have to be kept apart.
  EXPECT_TRUE(log.Has("CSMLayer::OpenMemory - failed to find file mapping, err: 0"));
  // The failed attach must not have left a mapping behind that a later attach would find.
  EXPECT_FALSE(block.Attach(L"2F1A0C7E-0000-4000-8000-000000000000"));
}

TEST(SMLayer, AttachSeesTheCreatorsItems) {
  CSMLayer creator, reader;
  ASSERT_EQ(creator.Create(), 0u);
  void* item = creator.AllocChunk(L"builder.xml", 4);
  memcpy(item, "abcd", 4);
  wchar_t name[CSMLayer::kNameUnits];
  ASSERT_TRUE(reader.Attach(creator.GetName(name)));
  wchar_t readerName[CSMLayer::kNameUnits];
  EXPECT_STREQ(reader.GetName(readerName), name);
  uint32_t size;
  void* at;
  ASSERT_TRUE(reader.FindChunk(L"builder.xml", size, at));
  // Compares contents, not addresses, because the item was found through the reader's own view.
  EXPECT_EQ(memcmp(at, "abcd", 4), 0);
}

// Another build's block must not be wiped by a create that meets its name.
TEST(SMLayer, CreateRefusesAnExistingMapping) {
  CSMLayer first;
  ASSERT_EQ(first.Create(), 0u);
  ASSERT_NE(first.AllocChunk(L"builder.xml", 100), nullptr);
  wchar_t name[CSMLayer::kNameUnits];
  first.GetName(name);
  CSMLayer second;
  LogTail log;
  EXPECT_EQ(second.CreateNamed(name), (uint32_t)ERROR_ALREADY_EXISTS);
  EXPECT_FALSE(second.IsOpen());
  EXPECT_TRUE(log.Has("CSMLayer::OpenMemory - file mapping '" + std::string(name, name + wcslen(name)) +
                      "' already exists"));
  uint32_t size;
  void* at;
  EXPECT_TRUE(first.FindChunk(L"builder.xml", size, at)) << "the first block's directory is intact";
  // 100 bytes take 112. A second create that cleared the directory would have reset this word as
  // well.
  EXPECT_EQ(EntryWord(first, 1, kOffset), 1032016u + 112);
}

TEST(SMLayer, MappingUsesDefaultUserSecurityAndAnInheritableHandle) {
  SECURITY_ATTRIBUTES* sa = CSMLayer::GetSecurityAttributes();
  ASSERT_NE(sa, nullptr);
  EXPECT_EQ(sa, CSMLayer::GetSecurityAttributes()) << "one record per process";
  EXPECT_EQ(sa->nLength, sizeof(SECURITY_ATTRIBUTES));
  EXPECT_TRUE(sa->bInheritHandle);
  EXPECT_EQ(sa->lpSecurityDescriptor, nullptr) << "default descriptor of the user, no NULL DACL";

  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  DWORD flags = 0;
  ASSERT_TRUE(GetHandleInformation(block.GetMappingHandle(), &flags));
  EXPECT_TRUE(flags & HANDLE_FLAG_INHERIT);
}

TEST(SMLayer, CloseTwiceAndGenerateMemIdGivesFreshNames) {
  CSMLayer block;
  // Closing a block that was never opened must be harmless, as must the second close further down.
  block.Close();
  ASSERT_EQ(block.Create(), 0u);
  block.Close();
  block.Close();
  EXPECT_FALSE(block.IsOpen());
  wchar_t a[CSMLayer::kNameUnits], b[CSMLayer::kNameUnits];
  // Works without an open block: the name is made first and a mapping can be created under it
  // later.
  block.GenerateMemID();
  block.GetName(a);
  block.GenerateMemID();
  block.GetName(b);
  EXPECT_EQ(wcslen(a), 36u);
  EXPECT_STRNE(a, b);
}
