#include "update/setup_script.h"

#include <gtest/gtest.h>

#include "test_support/temp_dir.h"
#include "update/setup_script_xml.h"

namespace {

using update::ESetupScriptError;
using update::TMainStructInfoCollection;
using update::TMainStructInfoItem;
using update::TStructInfoItem;

// A script of one main entry [FenwaDir] "bin" with one file and one action.
void FillSample(TMainStructInfoCollection& aScript) {
  aScript.MainURL = "http://server/x";
  auto& main = static_cast<TMainStructInfoItem&>(aScript.Add());
  main.Name = "bin";
  main.SpecialDir = "[FenwaDir]";
  TStructInfoItem& file = main.Dir()->Items.Add();
  file.Name = "tool & co.dll";
  file.URL = "http://server/x/bin/tool.zz";
  file.FileInfo()->PName = "tool.zz";
  file.FileInfo()->Size = 1234;
  file.FileInfo()->CompareMode = update::TFileCompareMode::fcmVersion;
  file.FileInfo()->MajorNumber = 2;
  file.FileInfo()->OSDep->WinNT = true;
  file.FileInfo()->OSDep->WinNTBuildVersion = 0x80000000u;
  file.ExecModule()->Items.push_back({3, "RegCOMServer", "p", {"%PROGRAMS%", "Grüße €"}, "", ""});
}

TEST(EscapeScriptText, WritesEverythingOutsideTheSafeSetAsReferences) {
  EXPECT_EQ(update::EscapeScriptText("a-Z_0 ,./:;=[\\]!"), "a-Z_0 ,./:;=[\\]!");
  EXPECT_EQ(update::EscapeScriptText("A&B"), "A&#x26;B");
  EXPECT_EQ(update::EscapeScriptText("%PROGRAMS%"), "&#x25;PROGRAMS&#x25;");
  EXPECT_EQ(update::EscapeScriptText("\t<ü>"), "&#x09;&#x3C;&#xFC;&#x3E;");
  EXPECT_EQ(update::EscapeScriptText("€"), "&#x20AC;");  // U+20AC needs four digits
}

TEST(SetupScriptXml, WritesTheDocumentAndReadsItBack) {
  TMainStructInfoCollection script;
  FillSample(script);
  const std::string text = update::SaveScriptToText(script);
  EXPECT_TRUE(text.starts_with("<?xml version=\"1.0\"?>\r\n<STRUCT>\r\n")) << text;
  EXPECT_NE(text.find("<HoldLocalRegKey>-2147483647</HoldLocalRegKey>"), std::string::npos);  // 0x80000001
  EXPECT_NE(text.find("<Name>tool &#x26; co.dll</Name>"), std::string::npos) << text;
  EXPECT_NE(text.find("<Param0>&#x25;PROGRAMS&#x25;</Param0>"), std::string::npos);
  EXPECT_NE(text.find("<CRC>2147483647</CRC>"), std::string::npos);
  EXPECT_NE(text.find("<WinNTBuildVersion>-2147483648</WinNTBuildVersion>"), std::string::npos);
  EXPECT_NE(text.find("<CompareMode>fcmVersion</CompareMode>"), std::string::npos);
  EXPECT_LT(text.find("<Attr>"), text.find("<DeleteMe>"));  // properties in name order
  EXPECT_LT(text.find("<ExecModule>"), text.find("<FileInfo>"));
  EXPECT_LT(text.find("<Params"), text.find("<PCRC>"));
  EXPECT_TRUE(
      std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }));

  TMainStructInfoCollection read;
  ASSERT_TRUE(update::LoadScriptFromText(read, text));
  ASSERT_EQ(read.Count(), 1u);
  const auto& main = static_cast<const TMainStructInfoItem&>(read.GetItem(0));
  EXPECT_EQ(main.SpecialDir, "[FenwaDir]");
  EXPECT_TRUE(main.IsDirectory());
  EXPECT_EQ(read.MainURL, "http://server/x");
  const TStructInfoItem& file = main.Dir()->Items.GetItem(0);
  EXPECT_EQ(file.Name, "tool & co.dll");
  EXPECT_EQ(file.FileInfo()->Size, 1234);
  EXPECT_EQ(file.FileInfo()->CompareMode, update::TFileCompareMode::fcmVersion);
  EXPECT_EQ(file.FileInfo()->OSDep->WinNTBuildVersion, 0x80000000u);
  EXPECT_EQ(file.ExecModule()->Items.at(0).Param[1], "Grüße €");
  EXPECT_EQ(file.ExecModule()->Items.at(0).Order, 3);
  EXPECT_EQ(update::SaveScriptToText(read), text);
}

std::string Script(const std::string& aEntries, const std::string& aTop = "") {
  return "<?xml version=\"1.0\"?><STRUCT>" + aTop + aEntries + "</STRUCT>";
}

std::string MainEntry(const std::string& aInner) {
  return "<STRUCTUREITEM><Name>bin</Name><SpecialDir>[fenwadir]</SpecialDir><Dir><Items>" + aInner +
         "</Items></Dir></STRUCTUREITEM>";
}

TEST(SetupScriptXml, MatchesPropertiesIgnoringCaseButItemTagsExactly) {
  TMainStructInfoCollection script;
  ASSERT_TRUE(update::LoadScriptFromText(
      script, Script(MainEntry("<STRUCTITEM><fileinfo><size>5</size></fileinfo><Unknown>x</Unknown>"
                               "<NAME>a.dll</NAME></STRUCTITEM>") +
                         "<structureitem><Name>ignored</Name></structureitem>",
                     "<mainurl>u</mainurl>")));
  ASSERT_EQ(script.Count(), 1u);
  EXPECT_EQ(script.MainURL, "u");
  const TStructInfoItem& file = script.GetItem(0).Dir()->Items.GetItem(0);
  EXPECT_EQ(file.Name, "a.dll");
  EXPECT_EQ(file.FileInfo()->Size, 5);
  EXPECT_EQ(file.FileInfo()->PSize, -1);  // absent: the value at creation
}

TEST(SetupScriptXml, RefusesWhatDoesNotConvert) {
  const std::string entry = "<STRUCTITEM><Name>a.dll</Name><FileInfo><Size>";
  const std::string cases[] = {
      Script(MainEntry(entry + "</Size></FileInfo></STRUCTITEM>")),     // empty integer
      Script(MainEntry(entry + "12x</Size></FileInfo></STRUCTITEM>")),  // not a number
      Script(MainEntry(entry + "1</Size><Optional>Maybe</Optional></FileInfo></STRUCTITEM>")),
      "<STRUCT><unclosed>",
  };
  for (const std::string& text : cases) {
    TMainStructInfoCollection script;
    EXPECT_THROW(update::LoadScriptFromText(script, text), ESetupScriptError) << text;
  }
  TMainStructInfoCollection script;
  ASSERT_TRUE(update::LoadScriptFromText(
      script, Script(MainEntry("<STRUCTITEM><Name>a.dll</Name><URL></URL><FileInfo><Size>1</Size></FileInfo>"
                               "</STRUCTITEM>"))));
  EXPECT_EQ(script.GetItem(0).Dir()->Items.GetItem(0).URL, "");
  EXPECT_FALSE(update::LoadScriptFromText(script, ""));
}

TEST(SetupScriptXml, ChecksEveryNameBeforeAnyPathIsBuilt) {
  // Also bytes that are no UTF-8 (a Latin-1 "é"), which would read back as another name.
  // A NUL, raw or as a reference, would cut the name short to another, harmless-looking one.
  const std::string unsafe[] = {"..",
                                ".",
                                "a/b",
                                "a\\b",
                                "",
                                "x&#x0A;y",
                                "caf\xE9.dll",
                                std::string(256, 'n'),
                                "evil.so&#0;.txt",
                                "evil.so&#x00;.txt",
                                std::string("evil.so\0.txt", 12)};
  for (const std::string& name : unsafe) {
    TMainStructInfoCollection script;
    EXPECT_THROW(
        update::LoadScriptFromText(script, Script(MainEntry("<STRUCTITEM><Name>" + name +
                                                            "</Name><FileInfo><Size>1</Size></FileInfo>"
                                                            "</STRUCTITEM>"))),
        ESetupScriptError)
        << name;
  }
  TMainStructInfoCollection script;
  EXPECT_THROW(
      update::LoadScriptFromText(
          script,
          Script("<STRUCTUREITEM><Name>bin</Name><SpecialDir>/etc</SpecialDir><DeleteMe>True</DeleteMe>"
                 "</STRUCTUREITEM>")),
      ESetupScriptError);
  EXPECT_THROW(
      update::LoadScriptFromText(
          script, Script(MainEntry("<STRUCTITEM><Name>a</Name><FileInfo><PName>../x</PName></FileInfo>"
                                   "</STRUCTITEM>"))),
      ESetupScriptError);
}

TEST(SetupScriptXml, RefusesFoldersNestedTooDeeply) {
  std::string inner = "<STRUCTITEM><Name>f</Name><FileInfo><Size>1</Size></FileInfo></STRUCTITEM>";
  for (int level = 0; level < 40; ++level)
    inner = "<STRUCTITEM><Name>d</Name><Attr>16</Attr><Dir><Items>" + inner + "</Items></Dir></STRUCTITEM>";
  TMainStructInfoCollection script;
  EXPECT_THROW(update::LoadScriptFromText(script, Script(MainEntry(inner))), ESetupScriptError);
}

TEST(SetupScriptXml, LeavesTheScriptAloneForAMissingFile) {
  test_support::TempDir dir;
  TMainStructInfoCollection script;
  FillSample(script);
  EXPECT_FALSE(update::LoadScriptFromFile(script, dir.File("none.xml")));
  EXPECT_EQ(script.Count(), 1u);
  ASSERT_TRUE(update::SaveScriptToFile(script, dir.File("Merovan.xml")));
  TMainStructInfoCollection read;
  EXPECT_TRUE(update::LoadScriptFromFile(read, dir.File("Merovan.xml")));
  EXPECT_EQ(read.GetItem(0).Dir()->Items.GetItem(0).Name, "tool & co.dll");
}

TEST(TStructInfoCollection, CleansRedundantPartsAndEmptyEntries) {
  TMainStructInfoCollection script;
  ASSERT_TRUE(update::LoadScriptFromText(
      script, Script(MainEntry(
                  "<STRUCTITEM><Name>empty</Name><Attr>16</Attr><Dir><Items/></Dir></STRUCTITEM>"
                  "<STRUCTITEM><Name>obsolete</Name><Attr>16</Attr><DeleteMe>True</DeleteMe></STRUCTITEM>"
                  "<STRUCTITEM><Name>plain.dll</Name><FileInfo><Size>1</Size></FileInfo></STRUCTITEM>"
                  "<STRUCTITEM><Name>nt.dll</Name><FileInfo><OSDep><WinNT>True</WinNT></OSDep></FileInfo>"
                  "</STRUCTITEM>"))));
  const auto& items = script.GetItem(0).Dir()->Items;
  ASSERT_EQ(items.Count(), 3u);  // the empty folder is gone, the obsolete one stays
  EXPECT_EQ(items.GetItem(0).Name, "obsolete");
  EXPECT_EQ(items.GetItem(0).Dir(), nullptr);
  EXPECT_EQ(items.GetItem(0).FileInfo(), nullptr);
  EXPECT_EQ(items.GetItem(1).FileInfo()->OSDep, nullptr);  // neither flag: dropped
  EXPECT_NE(items.GetItem(2).FileInfo()->OSDep, nullptr);
  EXPECT_EQ(items.GetItem(1).Inst(), nullptr);
  EXPECT_EQ(items.GetItem(1).ExecModule(), nullptr);
  EXPECT_EQ(script.CountOfAllObjects(), 2);
}

TEST(TStructInfoCollection, SortsFoldersFirstThenByNameAndFindsEntries) {
  update::TStructInfoCollection items;
  for (const auto& [name, folder] :
       {std::pair{"b.dll", false}, {"Zeta", true}, {"A.dll", false}, {"alpha", true}}) {
    TStructInfoItem& entry = items.Add();
    entry.Name = name;
    if (folder) entry.Attr = update::FolderAttribute;
  }
  items.Sort(false);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < items.Count(); ++i) names.push_back(items.GetItem(i).Name);
  EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Zeta", "A.dll", "b.dll"}));
  // A file key: folders are smaller, files compare by name.
  auto fileKey = [](std::string aName) {
    return [aName](const TStructInfoItem& aEntry) {
      return aEntry.IsDirectory() ? -1 : aEntry.Name.compare(aName);
    };
  };
  EXPECT_EQ(items.Find(fileKey("b.dll")), (std::pair<std::size_t, bool>{3, true}));
  EXPECT_EQ(items.Find(fileKey("B.dll")), (std::pair<std::size_t, bool>{3, false}));
}

TEST(ScriptActions, ReplacePlaceholdersIgnoringCaseInTheParametersOnly) {
  update::TExecModuleItem action{1, "%URL%", "%URL%", {"before%url%after", "plain", "%Url%%URL%"}, "", ""};
  update::ReplacePlaceholder(action, "%URL%", "http://s/x");
  EXPECT_EQ(action.Param[0], "beforehttp://s/xafter");
  EXPECT_EQ(action.Param[1], "plain");
  EXPECT_EQ(action.Param[2], "http://s/xhttp://s/x");
  EXPECT_EQ(action.Name, "%URL%");
  EXPECT_EQ(action.Path, "%URL%");
}

TEST(TKvDeleteMeList, StoresAPathOncePerType) {
  update::TKvDeleteMeList list;
  update::TKvDeleteMeItem& first = list.NewItem("/opt/x/Tool.dll", update::TKvDeleteMeItemType::dmFile);
  EXPECT_EQ(&list.NewItem("/opt/x/tool.DLL", update::TKvDeleteMeItemType::dmFile), &first);
  list.NewItem("/opt/x/tool.dll", update::TKvDeleteMeItemType::dmSelfRegFile);
  EXPECT_EQ(list.Items().size(), 2u);
  update::TKvProgramCollection programs;
  programs.Add().Name = "Merovan";
  EXPECT_TRUE(programs.Contains("merovan"));
  EXPECT_FALSE(programs.Contains("Other"));
}

}  // namespace
