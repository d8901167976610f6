// Helpers of the project model tests: a fresh project per test, hand-made assets with
// pictures, and a page content reader that leaves the button and background elements
// alone.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DibBitmap.h"
#include "ImageAsset.h"
#include "MediaAsset.h"
#include "VideoAsset.h"
#include "MenuCollection.h"
#include "ProjectProperties.h"

namespace modeltest {

// A picture of one colour (COLORREF), 24 bits.
std::unique_ptr<CDibBitmap> SolidPicture(int width, int height, COLORREF color);

// A video asset stored in the project's media under the id, with a solid thumbnail.
CVideoAsset* AddVideo(CProjectProperties& project, int32_t id, const std::wstring& path, int64_t durationTime,
                      bool audio = true, COLORREF color = 0x336699);
CImageAsset* AddImage(CProjectProperties& project, int32_t id, std::unique_ptr<CDibBitmap> picture);

class NoPageContent : public IMenuPageContentXml {
 public:
  void SaveButtonLayout(const CMenuButtonList&, IXMLDOMDocument*, IXMLDOMElement*) override {}
  void SaveBackground(const CMenuBackground&, IXMLDOMDocument*, IXMLDOMElement*) override {}
  void LoadButtonLayout(CMenuButtonList&, IXMLDOMNode*) override {}
  void LoadBackground(CMenuBackground&, IXMLDOMNode*) override {}
};

// Each test gets its own project, the program's current one while it lives, with the
// default style reset to plain colours.
class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest();
  CProjectProperties project;
};

}  // namespace modeltest
