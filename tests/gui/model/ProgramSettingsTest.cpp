// The configuration file's six burn options: defaults, the "1"-only truth rule, and
// files that are not read.
#include <gtest/gtest.h>

#include "ProgramSettings.h"
#include "TestEnv.h"
#include "XmlFile.h"

namespace {

// The six options as one value, so that a table row can state them all. Rows, defaults and Read
// fill it by position, so a change in the order of the fields must be made in all of them.
struct Flags {
  bool fullErase, eject, patchIfo, padding, multisession, simulation;
};

Flags Read(const CProgramSettings& s) {
  return {s.fullErase, s.ejectWhenDone, s.patchIFO, s.dvdPadding, s.multisession, s.burnSimulation};
}

bool operator==(const Flags& a, const Flags& b) {
  return a.fullErase == b.fullErase && a.eject == b.eject && a.patchIfo == b.patchIfo && a.padding == b.padding &&
         a.multisession == b.multisession && a.simulation == b.simulation;
}

const Flags kDefaults = {false, true, true, true, false, false};

// The result is what LoadConfigFile returns, and the flags are the settings expected afterwards.
// The result tells whether a configuration element was read, not whether an option changed: a file
// with only an unknown element name still gives true.
struct ConfigCase {
  const char* name;
  const char* content;  // null: no file
  bool result;
  Flags flags;
};

// An option that is absent keeps its default, while one that is present with any text but "1"
// becomes false. So "yes" and an empty element turn off two options that are on by default.
const ConfigCase kCases[] = {
    {"no file", nullptr, false, kDefaults},
    {"eject 0 alone", "<OrvelantrixConfig><EjectWhenDone>0</EjectWhenDone></OrvelantrixConfig>", true,
     {false, false, true, true, false, false}},
    {"true is not 1", "<OrvelantrixConfig><EjectWhenDone>true</EjectWhenDone></OrvelantrixConfig>", true,
     {false, false, true, true, false, false}},
    {"all six set to 1",
     "<OrvelantrixConfig><FullErase>1</FullErase><EjectWhenDone>1</EjectWhenDone><PatchIFO>1</PatchIFO>"
     "<DvdPadding>1</DvdPadding><Multisession>1</Multisession><BurnSimulation>1</BurnSimulation></OrvelantrixConfig>",
     true, {true, true, true, true, true, true}},
    {"all six set to 0",
     "<OrvelantrixConfig><FullErase>0</FullErase><EjectWhenDone>0</EjectWhenDone><PatchIFO>0</PatchIFO>"
     "<DvdPadding>0</DvdPadding><Multisession>0</Multisession><BurnSimulation>0</BurnSimulation></OrvelantrixConfig>",
     true, {false, false, false, false, false, false}},
    {"other and empty texts are false", "<OrvelantrixConfig><PatchIFO>yes</PatchIFO><DvdPadding/></OrvelantrixConfig>",
     true, {false, true, false, false, false, false}},
    {"last of two wins", "<OrvelantrixConfig><FullErase>1</FullErase><FullErase>0</FullErase></OrvelantrixConfig>",
     true, kDefaults},
    {"element names in lower case are ignored", "<OrvelantrixConfig><fullerase>1</fullerase></OrvelantrixConfig>",
     true, kDefaults},
    {"another root reads nothing", "<Config><FullErase>1</FullErase></Config>", false, kDefaults},
    {"config element below the root", "<a><OrvelantrixConfig><Multisession>1</Multisession></OrvelantrixConfig></a>",
     true, {false, true, true, true, true, false}},
    {"not well-formed", "<OrvelantrixConfig><FullErase>1</FullErase>", false, kDefaults},
    {"empty file", "", false, kDefaults},
    {"not UTF-8", "<OrvelantrixConfig><FullErase>\xff</FullErase></OrvelantrixConfig>", false, kDefaults},
    {"attributes are not read", "<OrvelantrixConfig><FullErase value=\"1\">0</FullErase></OrvelantrixConfig>", true,
     kDefaults},
};

TEST(ProgramSettings, ConfigurationFileTable) {
  std::wstring dir = orvtest::MakeScratchDir(L"config");
  for (const ConfigCase& c : kCases) {
    SCOPED_TRACE(c.name);
    std::wstring path = dir + L"Orvelantrix.config";
    // Every case uses the same path, so the file of the previous case has to go or the case
    // without a file would find it.
    DeleteFileW(path.c_str());
    // An empty string still writes a file, of no bytes; only null leaves it out.
    if (c.content) ASSERT_TRUE(orvtest::WriteWholeFile(path, c.content));
    CProgramSettings settings;
    EXPECT_TRUE(Read(settings) == kDefaults);
    EXPECT_EQ(c.result, settings.LoadConfigFile(path.c_str()));
    // After a failed load the defaults must be intact, even where a FullErase of 1 comes before
    // the point at which the text breaks off.
    EXPECT_TRUE(Read(settings) == c.flags);
  }
}

TEST(XmlFile, WritesUtf8WithoutMarkAndReadsItBack) {
  std::wstring dir = orvtest::MakeScratchDir(L"xmlfile");
  std::wstring path = dir + L"a.xml";
  ASSERT_EQ(S_OK, WriteUtf8File(path.c_str(), L"<r>\u00e9\u20ac</r>"));
  std::string bytes;
  ASSERT_TRUE(orvtest::ReadWholeFile(path, bytes));
  // The first character takes two bytes in UTF-8 and the second three. Comparing the whole content
  // also shows that no byte order mark comes first.
  EXPECT_EQ("<r>\xc3\xa9\xe2\x82\xac</r>", bytes);
  com::Initializer com;
  com::Ptr<IXMLDOMDocument> doc;
  ASSERT_EQ(S_OK, LoadXMLFile(path.c_str(), &doc));
  com::Bstr text;
  ASSERT_EQ(S_OK, doc->get_text(text.Put()));
  EXPECT_EQ(L"\u00e9\u20ac", text.Str());
  // The code is the HRESULT form of the Windows error "file not found". The pointer still holds
  // the document loaded above, and the failed call has to clear it.
  EXPECT_EQ(HRESULT(0x80070002), LoadXMLFile((dir + L"missing.xml").c_str(), &doc));
  EXPECT_FALSE(doc);
  EXPECT_EQ(E_INVALIDARG, LoadXMLFile(path.c_str(), nullptr));
}

}  // namespace
