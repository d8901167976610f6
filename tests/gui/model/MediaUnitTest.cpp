// Pieces of the media library that need no clip: the varied-picture test and the asset
// elements of the project file.
#include <gtest/gtest.h>

#include <vector>

#include "AVSeek.h"
#include "ComUtil.h"
#include "MediaStorage.h"
#include "MsXmlGuids.h"

namespace {

struct VariedCase {
  const char* what;
  int width, height, stride;
  uint8_t base;
  int x, y, channel;  // one pixel's channel set to `other`; x < 0: none
  uint8_t other;
  bool varied;
};

TEST(IsRgbVaried, Table) {
  const VariedCase cases[] = {
      {"uniform", 8, 4, 24, 40, -1, 0, 0, 0, false},
      {"span of 181 in red", 8, 4, 24, 0, 3, 2, 0, 181, true},
      {"span of 180 in blue", 8, 4, 24, 0, 3, 2, 2, 180, false},
      {"span of 200 in green, last pixel", 8, 4, 24, 255, 7, 3, 1, 55, true},
      {"no rows", 8, 0, 24, 0, -1, 0, 0, 0, false},
      // Row padding is not picture: a bright byte there changes nothing.
      {"bright padding", 8, 4, 28, 0, 8, 1, 0, 255, false},
  };
  for (const VariedCase& c : cases) {
    std::vector<uint8_t> rgb((size_t)c.stride * (c.height ? c.height : 1), c.base);
    if (c.what == std::string("bright padding"))
      for (int y = 0; y < c.height; ++y) rgb[(size_t)y * c.stride + 24] = 255;
    else if (c.x >= 0)
      rgb[(size_t)c.y * c.stride + c.x * 3 + c.channel] = c.other;
    EXPECT_EQ(CAVSeek::IsRgbVaried(rgb.data(), c.width, c.height, c.stride), c.varied) << c.what;
  }
}

TEST(AVSeekClosed, StartsEmpty) {
  CAVSeek seek;
  EXPECT_FALSE(seek.IsOpen());
  EXPECT_EQ(seek.GetVideoStreamIndex(), -1);
  EXPECT_EQ(seek.GetAudioStreamIndex(), -1);
  EXPECT_EQ(seek.GetVideoCodecName(), L"-");
  EXPECT_EQ(seek.GetAudioCodecName(), L"-");
  EXPECT_FALSE(seek.GetDuration().HasTime());
  EXPECT_FALSE(seek.GetFrameDib());
  EXPECT_FALSE(seek.IsPictureVaried());
  EXPECT_FALSE(seek.Seek(MediaPosition(0, 0)));
  EXPECT_FALSE(seek.DecodeNextPicture());
}

class AssetXml : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(com_.Ok());
    ASSERT_HRESULT_SUCCEEDED(CoCreateInstance(msxml::kClsidDomDocument, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IXMLDOMDocument, doc_.PutVoid()));
  }
  com::Ptr<IXMLDOMElement> Load(const wchar_t* xml) {
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_HRESULT_SUCCEEDED(doc_->loadXML(com::Bstr(xml).Get(), &ok));
    EXPECT_EQ(ok, VARIANT_TRUE);
    com::Ptr<IXMLDOMElement> root;
    EXPECT_HRESULT_SUCCEEDED(doc_->get_documentElement(root.Put()));
    return root;
  }
  com::Initializer com_;
  com::Ptr<IXMLDOMDocument> doc_;
};

// A missing "aid" or "type" ends the reading of the whole project.
TEST_F(AssetXml, MissingAttributeThrows) {
  for (const wchar_t* xml : {L"<assets><AssetInfo type=\"video\"><Path>a.avi</Path></AssetInfo></assets>",
                             L"<assets><AssetInfo aid=\"3\"><Path>a.avi</Path></AssetInfo></assets>"}) {
    CMediaStorage storage;
    com::Ptr<IXMLDOMElement> root = Load(xml);
    try {
      storage.LoadFromXML(root.Get());
      ADD_FAILURE() << "no error for " << testing::PrintToString(std::wstring(xml));
    } catch (const com::Error& e) {
      EXPECT_EQ(e.Code(), E_POINTER);
    }
  }
}

// Other elements, audio assets, unknown types and files that are gone give no asset and
// no error; no id is used up.
TEST_F(AssetXml, NothingToAdd) {
  CMediaStorage storage;
  const int32_t next = CMediaStorage::GetNextAssetId();
  com::Ptr<IXMLDOMElement> root = Load(
      L"<assets><Other aid=\"90\" type=\"video\"/>"
      L"<AssetInfo aid=\"91\" type=\"audio\"><Path>C:\\a.wav</Path></AssetInfo>"
      L"<AssetInfo aid=\"92\" type=\"font\"><Path>C:\\a.ttf</Path></AssetInfo>"
      L"<AssetInfo aid=\"93\" type=\"video\"><Path>C:\\no such folder\\a.avi</Path><DAR>16:9</DAR></AssetInfo>"
      L"<AssetInfo aid=\"94\" type=\"image\"><Path>C:\\no such folder\\a.jpg</Path></AssetInfo>"
      L"</assets>");
  storage.LoadFromXML(root.Get());
  EXPECT_TRUE(storage.GetAssets().empty());
  EXPECT_EQ(CMediaStorage::GetNextAssetId(), next);
  EXPECT_EQ(storage.Lookup(-1), nullptr);
  // The files that are gone are kept by path for the program to name; the next load
  // or a new project forgets them.
  EXPECT_EQ(storage.GetUnopenedPaths(),
            (std::vector<std::wstring>{L"C:\\no such folder\\a.avi", L"C:\\no such folder\\a.jpg"}));
  storage.LoadFromXML(Load(L"<assets/>").Get());
  EXPECT_TRUE(storage.GetUnopenedPaths().empty());
}

TEST_F(AssetXml, EmptyStorageWritesNothing) {
  CMediaStorage storage;
  com::Ptr<IXMLDOMElement> root = Load(L"<assets/>");
  storage.SaveToXML(root.Get());
  com::Bstr xml;
  ASSERT_HRESULT_SUCCEEDED(root->get_xml(xml.Put()));
  EXPECT_EQ(xml.Str(), L"<assets/>");
}

}  // namespace
