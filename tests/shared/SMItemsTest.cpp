/*
 * Pins down the byte layout of the items that processes exchange through a shared block, and the
 * rules for the text cells inside them. The block tests write an object with WriteObject, most of
 * them look its item up by name to compare raw offsets, and then read it into a second object.
 * Writing or reading also binds the object to the item: from then on its live words are read and
 * written in the block itself, so two bound objects see each other's changes. Moving or widening a
 * field breaks these tests, because a reading process relies on the same bytes.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "BuilderShare.h"
#include "LorimShare.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "TesselShare.h"

namespace {

// Copies with memcpy because a field need not be aligned for its type: the 64-bit total of a
// progress record starts at offset 4.
template <class T>
T At(const void* item, uint32_t offset) {
  T v;
  memcpy(&v, static_cast<const uint8_t*>(item) + offset, sizeof(T));
  return v;
}

// Takes units up to the first zero unit, so the cell at this offset must already hold its
// terminator.
std::wstring CellAt(const void* item, uint32_t offset) {
  return std::wstring(reinterpret_cast<const wchar_t*>(static_cast<const uint8_t*>(item) + offset));
}

// gtest builds a new fixture for each test, so item names can be reused from test to test. A fatal
// failure in SetUp skips the test body, which therefore may rely on an open block.
struct Block : ::testing::Test {
  void SetUp() override { ASSERT_EQ(block.Create(), 0u); }
  // Uses EXPECT because gtest's fatal ASSERT macros cannot be used in a function that returns a
  // value.
  void* Item(const wchar_t* name, uint32_t* size = nullptr) {
    uint32_t s = 0;
    void* at = nullptr;
    EXPECT_TRUE(block.FindChunk(name, s, at)) << "no item";
    if (size) *size = s;
    return at;
  }
  CSMLayer block;
};

}  // namespace

TEST(StringCell, NoneIsWrittenAsTheEmptyTextAndReadBackAsEmpty) {
  // The 0xAA fill proves that the two zero bytes were really written and were not there before.
  uint8_t bytes[4] = {0xAA, 0xAA, 0xAA, 0xAA};
  CSMCursor out(bytes, 4);
  ASSERT_TRUE(CSMObject::WriteString(nullptr, out));
  EXPECT_EQ(out.Remaining(), 2u);
  EXPECT_EQ(bytes[0] | bytes[1], 0);
  CSMCursor in(bytes, 4);
  SMText text = CSMObject::ReadString(in);
  ASSERT_NE(text, nullptr) << "empty, not none";
  EXPECT_STREQ(text.get(), L"");
  EXPECT_EQ(in.Remaining(), 2u);
}

TEST(StringCell, TooLittleRoomFailsWith8AndMovesNothing) {
  // A text needs length * 2 + 2 bytes: "ab" takes 6, so 5 fails and 6 is an exact fit. None and
  // the empty text both take 2.
  struct Case {
    uint32_t room;
    const wchar_t* text;
    bool fits;
  } cases[] = {{5, L"ab", false}, {6, L"ab", true}, {1, nullptr, false}, {2, nullptr, true}, {0, L"", false}};
  for (const Case& c : cases) {
    uint8_t bytes[8] = {};
    CSMCursor cursor(bytes, c.room);
    // Cleared so that an 8 left by an earlier round cannot pass for this one's error.
    SetLastError(0);
    EXPECT_EQ(CSMObject::WriteString(c.text, cursor), c.fits) << c.room;
    if (!c.fits) {
      EXPECT_EQ(GetLastError(), 8u);
      EXPECT_EQ(cursor.Remaining(), c.room);
      EXPECT_EQ(cursor.Here(), bytes);
    }
  }
}

TEST(StringCell, ReadStopsAtTheEndOfTheRemainingBytes) {
  const wchar_t text[] = L"abc";  // 8 bytes with the zero unit
  // With 7 bytes the zero unit is cut in half and with 6 it is missing. The read must then fail
  // and leave the cursor where it was, rather than look past the given bytes.
  struct Case {
    uint32_t remaining;
    bool read;
  } cases[] = {{8, true}, {7, false}, {6, false}, {1, false}, {0, false}};
  for (const Case& c : cases) {
    CSMCursor cursor((uint8_t*)text, c.remaining);
    SMText s = CSMObject::ReadString(cursor);
    EXPECT_EQ(s != nullptr, c.read) << c.remaining;
    if (!c.read) {
      EXPECT_EQ(cursor.Remaining(), c.remaining);
    }
  }
}

TEST_F(Block, ProgressRecordLayout) {
  CProgressShare p(L"op3", 2);
  p.SetCaption(L"Title 1");
  p.SetTotal(5000);
  p.SetPosition(12);
  p.SetPausable(true);
  // "Title 1" is seven units plus the zero unit, 16 bytes at offsets 32 to 47, so the empty second
  // caption has its two bytes at 48.
  EXPECT_EQ(p.GetSize(), 50u);  // 32 + 16 + 2
  ASSERT_TRUE(block.WriteObject(p));
  uint32_t size = 0;
  void* item = Item(L"op3", &size);
  EXPECT_EQ(size, 50u);
  EXPECT_EQ(At<uint32_t>(item, 0), 2u);
  EXPECT_EQ(At<uint64_t>(item, 4), 5000u);
  EXPECT_EQ(At<uint64_t>(item, 12), 12u);
  EXPECT_EQ(At<uint32_t>(item, 20), 1u);
  EXPECT_EQ(At<uint32_t>(item, 24), 0u);
  EXPECT_EQ(At<uint32_t>(item, 28), 0u);
  EXPECT_EQ(CellAt(item, 32), L"Title 1");
  EXPECT_EQ(At<uint16_t>(item, 48), 0u);  // second caption: none, written empty
}

TEST_F(Block, ProgressLiveWordsReachTheBlockOnlyWhenBound) {
  CProgressShare producer(L"op0", 1);
  producer.SetPosition(40);
  producer.SetPaused(true);
  producer.SetFps(30);
  EXPECT_EQ(producer.GetPosition(), 0) << "unbound getters give 0";
  EXPECT_FALSE(producer.IsPaused());
  EXPECT_EQ(producer.GetFps(), 0u);
  ASSERT_TRUE(block.WriteObject(producer));
  EXPECT_EQ(producer.GetPosition(), 40) << "Save writes the local value";

  CProgressShare consumer(L"OP0");
  ASSERT_TRUE(block.ReadObject(consumer));
  // The read has bound consumer to the same words although its name differs in case, so 41 plus
  // the 9 added here is the 50 it sees.
  producer.SetPosition(41);
  producer.AddPosition(9);
  producer.SetTotal(100);
  EXPECT_EQ(consumer.GetPosition(), 50);
  EXPECT_EQ(consumer.GetTotal(), 100);
  consumer.SetPaused(true);
  consumer.SetFps(25);
  EXPECT_TRUE(producer.IsPaused());
  EXPECT_EQ(producer.GetFps(), 25u);
  // Looks at the stored word itself, so the two getters cannot merely agree through local copies.
  EXPECT_EQ(At<uint32_t>(Item(L"op0"), 24), 1u);
}

TEST_F(Block, ProgressPausableIsAnyNonzeroWord) {
  CProgressShare p(L"op1", 1);
  ASSERT_TRUE(block.WriteObject(p));
  // Offset 20 holds the pausable word. A reader that compared it with 1 would take this 7 for
  // false.
  uint32_t seven = 7;
  memcpy(static_cast<uint8_t*>(Item(L"op1")) + 20, &seven, 4);
  CProgressShare q(L"op1");
  ASSERT_TRUE(block.ReadObject(q));
  EXPECT_TRUE(q.IsPausable());
  ASSERT_NE(q.GetCaption(), nullptr);
  EXPECT_STREQ(q.GetCaption(), L"");
}

TEST_F(Block, LorimItemIsFourNumbersInOrder) {
  CLorimShare l;
  l.SetName(L"lorim_1_2");
  l.streamNumber = 2;
  l.ccFd = 5;
  l.inputFd = 7;
  l.outputFd = -9;
  ASSERT_TRUE(block.WriteObject(l));
  uint32_t size = 0;
  void* item = Item(L"lorim_1_2", &size);
  EXPECT_EQ(size, 16u);
  EXPECT_EQ(At<int32_t>(item, 0), 2);
  EXPECT_EQ(At<int32_t>(item, 4), 5);
  EXPECT_EQ(At<int32_t>(item, 8), 7);
  EXPECT_EQ(At<int32_t>(item, 12), -9);
  CLorimShare r;
  r.SetName(L"lorim_1_2");
  ASSERT_TRUE(block.ReadObject(r));
  EXPECT_EQ(r.outputFd, -9);
}

TEST_F(Block, TesselItemIsTheScriptCell) {
  CTesselShare t;
  t.SetName(L"tessel_0");
  t.SetScript(L"<dvd></dvd>");
  // The script is 11 units plus the zero unit, so 24 bytes leave no room for any other field.
  EXPECT_EQ(t.GetSize(), 24u);
  ASSERT_TRUE(block.WriteObject(t));
  EXPECT_EQ(CellAt(Item(L"tessel_0"), 0), L"<dvd></dvd>");
  CTesselShare r;
  r.SetName(L"tessel_0");
  ASSERT_TRUE(block.ReadObject(r));
  EXPECT_STREQ(r.GetScript(), L"<dvd></dvd>");
}

TEST(BuilderRecord, UnboundRecordHasNoLiveWords) {
  CBuilderShare r(L"builder.xml");
  EXPECT_EQ(r.GetCurrentOp(), -1);
  EXPECT_FALSE(r.IsStopRequested());
  // Without a bound item both setters have no effect. That differs from the progress position,
  // which is kept locally and stored by the write.
  r.SetCurrentOp(3);
  r.RequestStop();
  EXPECT_EQ(r.GetCurrentOp(), -1);
  EXPECT_FALSE(r.IsStopRequested());
  EXPECT_EQ(r.GetEvent(), nullptr);
}

TEST_F(Block, BuildRecordWithoutTextsTakes184BytesAndReadsBackEmpty) {
  CBuilderShare w(L"builder.xml");
  // 4 for the current operation, 120 for the event name, 2 for the empty folder, 4 for the stop
  // word, 36 for nine flag words and 9 * 2 for the remaining empty texts.
  EXPECT_EQ(w.GetSize(), 184u);
  ASSERT_TRUE(block.WriteObject(w));
  EXPECT_EQ(w.GetCurrentOp(), -1);
  EXPECT_EQ(At<int32_t>(Item(L"builder.xml"), 0), -1);
  CBuilderShare r;
  r.SetName(L"builder.xml");
  ASSERT_TRUE(block.ReadObject(r));
  const wchar_t* texts[] = {r.GetOutputFolder(),    r.GetBurnDrive(),     r.GetTitlesetMenuCaption(),
                            r.GetVideoManagerCaption(), r.GetTitleCaption(), r.GetBurnCaption(),
                            r.GetEraseCaption(),    r.GetVolumeLabel(),   r.GetWholeProgressName(),
                            r.GetDVDDescription()};
  for (const wchar_t* t : texts) {
    // Texts that were never set come back as empty strings, so after a read a null check does not
    // tell whether one was given.
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, L"");
  }
  EXPECT_FALSE(r.HasBurnTarget());
  // The constructor's values survive the trip.
  EXPECT_EQ(r.writeSpeed, 1u);
  EXPECT_TRUE(r.ejectAfterBurn && r.patchIfo && r.dvdPadding && r.hasMenus);
  EXPECT_FALSE(r.eraseFirst || r.fullErase || r.multisession || r.testWrite);
}

TEST_F(Block, BuildRecordLayout) {
  CBuilderShare w(L"builder.xml");
  w.SetOutputFolder(L"D:\\dv\\");  // six characters
  w.SetBurnDrive(L"E:");
  w.SetTitlesetMenuCaption(L"Menu %s");
  w.SetVideoManagerCaption(L"Main menu");
  w.SetTitleCaption(L"Title %s");
  w.SetBurnCaption(L"Burn %s");
  w.SetEraseCaption(L"Erase %s");
  w.SetVolumeLabel(L"HOLIDAY");
  w.SetWholeProgressName(L"wholeProg");
  w.SetDVDDescription(L"<dvd/>");
  w.eraseFirst = true;
  w.writeSpeed = 4;
  w.testWrite = true;
  w.hasMenus = false;
  ASSERT_TRUE(block.WriteObject(w));
  uint32_t size = 0;
  const void* item = Item(L"builder.xml", &size);
  EXPECT_EQ(size, w.GetSize());
  // The event name has a fixed field of 120 bytes from offset 4, although 36 units and the zero
  // unit use just 74. That is why the folder text starts at 124.
  EXPECT_EQ(CellAt(item, 4), std::wstring(w.GetEventName()));
  EXPECT_EQ(wcslen(w.GetEventName()), 36u);
  EXPECT_NE(w.GetEvent(), nullptr);
  EXPECT_EQ(CellAt(item, 124), L"D:\\dv\\");
  // The stop word has no constant offset: it follows the folder text, whose six units and zero
  // unit take 14 bytes.
  const uint32_t stop = 124 + 14;
  EXPECT_EQ(stop, 138u);
  EXPECT_EQ(At<uint32_t>(item, stop), 0u);
  // Nine 4-byte words at offsets 142 to 177. The second is the write speed; the others are yes/no
  // values, mixing the changes made above with the constructor's defaults.
  const uint32_t flags[9] = {1, 4, 0, 1, 1, 1, 0, 1, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(At<uint32_t>(item, stop + 4 + 4 * i), flags[i]) << "flag " << i;
  // 138 + 4 + 36 = 178. The cells follow without padding: "E:" takes 6 bytes, so the next starts
  // at 184, and the last must end exactly at the item's size.
  uint32_t cell = stop + 40;
  for (const wchar_t* t : {L"E:", L"Menu %s", L"Main menu", L"Title %s", L"Burn %s", L"Erase %s", L"HOLIDAY",
                           L"wholeProg", L"<dvd/>"}) {
    EXPECT_EQ(CellAt(item, cell), t);
    cell += (uint32_t)(wcslen(t) * 2 + 2);
  }
  EXPECT_EQ(cell, size);

  CBuilderShare r;
  r.SetName(L"builder.xml");
  ASSERT_TRUE(block.ReadObject(r));
  EXPECT_TRUE(r.HasBurnTarget());
  EXPECT_EQ(r.GetBurnDrive()[0], L'E');
  EXPECT_EQ(r.writeSpeed, 4u);
  EXPECT_TRUE(r.testWrite);
  EXPECT_FALSE(r.hasMenus);
  EXPECT_STREQ(r.GetDVDDescription(), L"<dvd/>");

  // Live words and the event: the reader's SetCurrentOp wakes a waiter on the
  // writer's handle, and the stop word travels the other way.
  ASSERT_NE(r.GetEvent(), nullptr);
  r.SetCurrentOp(3);
  EXPECT_EQ(WaitForSingleObject(w.GetEvent(), 1000), WAIT_OBJECT_0);
  EXPECT_EQ(w.GetCurrentOp(), 3);
  EXPECT_EQ(WaitForSingleObject(w.GetEvent(), 0), (DWORD)WAIT_TIMEOUT) << "auto-reset";
  w.RequestStop();
  EXPECT_TRUE(r.IsStopRequested());
  EXPECT_EQ(At<uint32_t>(item, stop), 1u);

  // Freeing the strings also unbinds the record, so its getters fall back to the values of one
  // that was never bound.
  r.FreeStrings();
  EXPECT_EQ(r.GetCurrentOp(), -1);
  EXPECT_EQ(r.GetOutputFolder(), nullptr);
  EXPECT_EQ(r.GetEvent(), nullptr);
}
