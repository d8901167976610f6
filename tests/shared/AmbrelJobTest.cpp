/*
 * Checks the byte layout of ambrel options, option lists and whole jobs, and that they survive
 * being saved and loaded. The option tests store an option as a 4-byte id followed by its payload,
 * then build a new object from those bytes. The list and job tests go one level up: a job is an
 * element count followed by lists that each carry a size prefix, held in a plain vector or in a
 * CSMLayer block. The last two tests expect refusal, shown by an error code or a log line.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "AmbrelJobShare.h"
#include "LogTail.h"
#include "SMLayer.h"

namespace {

// The buffer is exactly GetSize bytes and the cursor is bounded by it, so a size that disagrees
// with Save shows up as a failed Save or as bytes left over.
std::vector<uint8_t> Saved(CSMSerializable& object) {
  std::vector<uint8_t> bytes(object.GetSize());
  CSMCursor cursor(bytes.data(), (uint32_t)bytes.size());
  EXPECT_TRUE(object.Save(cursor));
  EXPECT_EQ(cursor.Remaining(), 0u) << "Save writes exactly GetSize bytes";
  return bytes;
}

struct FileList : CAmbrelOptList {
  explicit FileList(const wchar_t* path) {
    kind = kKindFile;
    SetPath(path);
  }
};

}  // namespace

// The vector's order matters: index i must hold the option whose id is i + 1, and sizes[i] is its
// payload without the id. Text is counted in two-byte units with its zero, so "dvd" takes (3 + 1)
// * 2 = 8 bytes and "mpeg2video" takes (10 + 1) * 2 = 22.
TEST(AmbrelOptions, EveryKindHasItsIdSizeAndRoundTrips) {
  std::vector<std::unique_ptr<CAmbrelOptBase>> options;
  options.emplace_back(new CAmbrelOptAspect(3));
  options.emplace_back(new CAmbrelOptTarget(1));
  options.emplace_back(new CAmbrelOptPad(8, 16, 8, 16, 0x102030));
  options.emplace_back(new CAmbrelOptInterlace(1));
  options.emplace_back(new CAmbrelOptTopField(2));
  options.emplace_back(new CAmbrelOptNoAudio(1));
  options.emplace_back(new CAmbrelOptFrames(250));
  options.emplace_back(new CAmbrelOptLoopInput(1));
  options.emplace_back(new CAmbrelOptFormat(L"dvd"));
  options.emplace_back(new CAmbrelOptVideoCodec(L"mpeg2video"));
  options.emplace_back(new CAmbrelOptMap(0, 1, -1, -1));
  options.emplace_back(new CAmbrelOptQBlur(0.1f));
  options.emplace_back(new CAmbrelOptSize(720, 576));
  const uint32_t sizes[13] = {4, 4, 20, 4, 4, 4, 4, 4, 8, 22, 16, 4, 8};
  for (uint32_t i = 0; i < 13; ++i) {
    CAmbrelOptBase& o = *options[i];
    EXPECT_EQ(o.GetId(), i + 1);
    EXPECT_EQ(o.GetSize(), sizes[i]) << "id " << i + 1;
    EXPECT_EQ(CAmbrelOptBase::GetSizeWithId(o), sizes[i] + 4);
    std::vector<uint8_t> stored(CAmbrelOptBase::GetSizeWithId(o));
    CSMCursor out(stored.data(), (uint32_t)stored.size());
    ASSERT_TRUE(CAmbrelOptBase::SaveWithId(out, o));
    CSMCursor in(stored.data(), (uint32_t)stored.size());
    // The caller owns the object that comes back. Its type is chosen from the stored id alone, so
    // a wrong mapping shows in GetId or in the payload.
    std::unique_ptr<CAmbrelOptBase> back(CAmbrelOptBase::sGetFromShare(in));
    ASSERT_NE(back, nullptr) << "id " << i + 1;
    EXPECT_EQ(back->GetId(), i + 1);
    // Comparing saved bytes covers every stored field without needing an equality test for each
    // option type.
    EXPECT_EQ(Saved(*back), Saved(o)) << "id " << i + 1 << " reads back the same payload";
  }
}

TEST(AmbrelOptions, MapAndBlurReadBackExactly) {
  CAmbrelOptMap map(1, 0, 2, -1);
  CAmbrelOptQBlur blur;
  uint32_t odd = 0x3E4CCCCD;  // 0.2f, compared bit for bit
  memcpy(&blur.value, &odd, 4);
  // Each buffer is the 4-byte id plus the payload: 4 + 16 for the map and 4 + 4 for the blur.
  std::vector<uint8_t> m(20), b(8);
  CSMCursor mo(m.data(), 20), bo(b.data(), 8);
  CAmbrelOptBase::SaveWithId(mo, map);
  CAmbrelOptBase::SaveWithId(bo, blur);
  CSMCursor mi(m.data(), 20), bi(b.data(), 8);
  std::unique_ptr<CAmbrelOptBase> m2(CAmbrelOptBase::sGetFromShare(mi)), b2(CAmbrelOptBase::sGetFromShare(bi));
  auto* map2 = static_cast<CAmbrelOptMap*>(m2.get());
  EXPECT_EQ(map2->values[0], 1);
  EXPECT_EQ(map2->values[1], 0);
  EXPECT_EQ(map2->values[2], 2);
  EXPECT_EQ(map2->values[3], -1);
  uint32_t bits;
  memcpy(&bits, &static_cast<CAmbrelOptQBlur*>(b2.get())->value, 4);
  EXPECT_EQ(bits, odd);
  EXPECT_EQ(CAmbrelOptMap().values[2], -1) << "a new map has every part unused";
}

// The 40 bytes are kind and option count (8), the aspect with its id (4 + 4), the size option with
// its id (4 + 8) and the path "a.mpg" with its zero ((5 + 1) * 2). In the job each list gains a
// 4-byte size prefix, giving 44, after the 4-byte element count.
TEST(AmbrelOptions, ListSizeFollowsItsOptions) {
  FileList list(L"a.mpg");
  list.AddOption(CAmbrelOptAspect(3));
  list.AddOption(CAmbrelOptSize(720, 576));
  EXPECT_EQ(list.GetSize(), 40u);  // 8 + 8 + 12 + 12
  CAmbrelJobShare job(L"ambrel_0_0");
  job.AddOutput(list);
  job.AddInput(list);
  EXPECT_EQ(job.GetSize(), 4u + 44 + 44);
  std::vector<uint8_t> bytes = Saved(job);
  uint32_t word;
  memcpy(&word, &bytes[0], 4);
  EXPECT_EQ(word, 2u);
  memcpy(&word, &bytes[4], 4);
  EXPECT_EQ(word, 40u);
  memcpy(&word, &bytes[8], 4);
  EXPECT_EQ(word, 2u) << "kind";
  memcpy(&word, &bytes[12], 4);
  EXPECT_EQ(word, 2u) << "option count";
}

TEST(AmbrelOptions, CloneCopiesTheTextItself) {
  CAmbrelOptList list;
  list.AddOption(CAmbrelOptFormat(L"vob"));
  std::unique_ptr<CAmbrelOptList> copy(list.Clone());
  auto* a = static_cast<CAmbrelOptFormat*>(list.GetOption(0));
  auto* b = static_cast<CAmbrelOptFormat*>(copy->GetOption(0));
  EXPECT_NE(a->GetText(), b->GetText());
  // Changing the source after cloning shows that the copy does not depend on the source's text
  // buffer.
  a->SetText(nullptr);
  EXPECT_STREQ(b->GetText(), L"vob");
  EXPECT_EQ(copy->GetOption(1), nullptr);
}

// The output is added last on purpose, after two inputs. It must still be found through GetOutput,
// while the inputs keep the order in which they were added and an index past the last one gives
// null.
TEST(AmbrelJob, OutputComesFirstWhateverTheOrderOfCalls) {
  CAmbrelJobShare job(L"ambrel_1_0");
  FileList in1(L"in1"), in2(L"in2");
  CAmbrelOptList out;
  out.SetPath(L"rpipe:5");
  job.AddInput(in1);
  job.AddInput(in2);
  job.AddOutput(out);
  EXPECT_STREQ(job.GetOutput()->GetPath(), L"rpipe:5");
  EXPECT_EQ(job.GetInputCount(), 2u);
  EXPECT_STREQ(job.GetInput(0)->GetPath(), L"in1");
  EXPECT_STREQ(job.GetInput(1)->GetPath(), L"in2");
  EXPECT_EQ(job.GetInput(2), nullptr);
}

TEST(AmbrelJob, SavedThroughTheBlockAndReadBack) {
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  CAmbrelOptList out;
  out.SetPath(L"rpipe:7");
  out.AddOption(CAmbrelOptFormat(L"dvd"));
  out.AddOption(CAmbrelOptTarget(2));
  FileList in(L"C:\\clip.avi");
  in.AddOption(CAmbrelOptMap(0, 0, 0, 1));
  CAmbrelJobShare job(L"ambrel_0_1");
  job.AddOutput(out);
  job.AddInput(in);
  ASSERT_TRUE(block.WriteObject(job));
  // The reading object is given the same name as the written one, since the name is what ties it
  // to its entry in the block.
  CAmbrelJobShare read(L"ambrel_0_1");
  ASSERT_TRUE(block.ReadObject(read));
  // Nothing set a kind on the output list, so 1 is the default coming back, while the input
  // carries the 2 that FileList set.
  EXPECT_EQ(read.GetOutput()->kind, 1u);
  EXPECT_STREQ(static_cast<CAmbrelOptFormat*>(read.GetOutput()->GetOption(0))->GetText(), L"dvd");
  EXPECT_EQ(read.GetInput(0)->kind, 2u);
  EXPECT_STREQ(read.GetInput(0)->GetPath(), L"C:\\clip.avi");
  EXPECT_EQ(static_cast<CAmbrelOptMap*>(read.GetInput(0)->GetOption(0))->values[3], 1);
}

// A job needs at least an output and one input. Saving and loading both enforce this with error 13
// (ERROR_INVALID_DATA), and the last error is cleared before each call so that an older value
// cannot satisfy the check.
TEST(AmbrelJob, FewerThanTwoElementsIsRefusedWith13) {
  CSMLayer block;
  ASSERT_EQ(block.Create(), 0u);
  CAmbrelJobShare job(L"ambrel_2_0");
  job.AddOutput(CAmbrelOptList());
  SetLastError(0);
  EXPECT_FALSE(block.WriteObject(job));
  EXPECT_EQ(GetLastError(), 13u);
  uint32_t size;
  void* at;
  ASSERT_TRUE(block.FindChunk(L"ambrel_2_0", size, at)) << "the entry stays taken";
  EXPECT_EQ(*(uint32_t*)at, 0u) << "nothing written";
  // A count of 1 in little-endian order with nothing after it, so the load has only the count to
  // judge.
  uint8_t one[4] = {1, 0, 0, 0};
  CSMCursor c(one, 4);
  CAmbrelJobShare reader;
  SetLastError(0);
  EXPECT_FALSE(reader.Load(c));
  EXPECT_EQ(GetLastError(), 13u);
}

TEST(AmbrelJob, UnknownOptionIdFailsTheWholeItemAndIsLogged) {
  // 0 and 14 lie just outside the valid ids 1 to 13. 0xFFFFFFFF is logged as a signed number, so
  // the expected text contains -1.
  for (uint32_t badId : {0u, 14u, 0xFFFFFFFFu}) {
    CAmbrelOptList list;
    list.AddOption(CAmbrelOptFrames(10));
    CAmbrelJobShare job(L"ambrel_3_0");
    job.AddOutput(list);
    job.AddInput(list);
    std::vector<uint8_t> bytes = Saved(job);
    // Offset 16 skips the element count, the first element's size, and that list's kind and option
    // count.
    memcpy(&bytes[4 + 4 + 8], &badId, 4);  // the output's first option id
    CSMCursor in(bytes.data(), (uint32_t)bytes.size());
    CAmbrelJobShare read;
    // The mark is taken after saving and just before loading, so a line from an earlier pass
    // cannot count for this one.
    LogTail log;
    EXPECT_FALSE(read.Load(in)) << badId;
    EXPECT_TRUE(log.Has("CAmbrelOptBase::sGetFromShare - unknown option (" + std::to_string((int)badId) +
                        ") detected"))
        << badId;
  }
}
