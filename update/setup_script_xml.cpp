#include "update/setup_script_xml.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "foundation/atomic_save.h"

namespace update {

namespace {

// ---- writing ----

bool IsSafeCharacter(char32_t aChar) {
  return (aChar >= '0' && aChar <= '9') || (aChar >= 'A' && aChar <= 'Z') || (aChar >= 'a' && aChar <= 'z') ||
         std::u32string_view(U" !,-./:;=[\\]_").find(aChar) != std::u32string_view::npos;
}

// One code point from UTF-8; a byte that starts no valid sequence stands for itself.
char32_t NextCodePoint(std::string_view aText, std::size_t& aPos) {
  const auto lead = static_cast<unsigned char>(aText[aPos]);
  const std::size_t extra = lead >= 0xF0 && lead <= 0xF4   ? 3
                            : lead >= 0xE0 && lead <= 0xEF ? 2
                            : lead >= 0xC2 && lead <= 0xDF ? 1
                                                           : 0;
  if (extra == 0 || aPos + extra >= aText.size())
    return static_cast<char32_t>(static_cast<unsigned char>(aText[aPos++]));
  char32_t value = lead & (0x3F >> extra);
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<unsigned char>(aText[aPos + i]);
    if ((next & 0xC0) != 0x80) return static_cast<char32_t>(static_cast<unsigned char>(aText[aPos++]));
    value = (value << 6) | (next & 0x3F);
  }
  aPos += extra + 1;
  return value;
}

void AddText(pugi::xml_node aParent, const char* aName, std::string_view aValue) {
  pugi::xml_node element = aParent.append_child(aName);
  if (!aValue.empty()) element.text().set(EscapeScriptText(aValue).c_str());
}

void AddInt(pugi::xml_node aParent, const char* aName, std::int64_t aValue) {
  AddText(aParent, aName, std::to_string(aValue));
}

void AddBool(pugi::xml_node aParent, const char* aName, bool aValue) {
  AddText(aParent, aName, aValue ? "True" : "False");
}

constexpr std::string_view CompareModes[] = {"fcmDefault", "fcmNone", "fcmCheckSum",
                                             "fcmVersion", "fcmDate", "fcmAttrib"};

void WriteOSDep(const TOSDep& aDep, pugi::xml_node aElement) {
  AddBool(aElement, "Win9x", aDep.Win9x);
  AddInt(aElement, "Win9xBuildVersion", static_cast<std::int32_t>(aDep.Win9xBuildVersion));
  AddInt(aElement, "Win9xCompareMode", aDep.Win9xCompareMode);
  AddInt(aElement, "Win9xMajorVersion", static_cast<std::int32_t>(aDep.Win9xMajorVersion));
  AddInt(aElement, "Win9xMinorVersion", static_cast<std::int32_t>(aDep.Win9xMinorVersion));
  AddBool(aElement, "WinNT", aDep.WinNT);
  AddInt(aElement, "WinNTBuildVersion", static_cast<std::int32_t>(aDep.WinNTBuildVersion));
  AddInt(aElement, "WinNTCompareMode", aDep.WinNTCompareMode);
  AddInt(aElement, "WinNTMajorVersion", static_cast<std::int32_t>(aDep.WinNTMajorVersion));
  AddInt(aElement, "WinNTMinorVersion", static_cast<std::int32_t>(aDep.WinNTMinorVersion));
}

void WriteFile(const TFile& aFile, pugi::xml_node aElement) {
  AddInt(aElement, "BuildNumber", aFile.BuildNumber);
  AddText(aElement, "CompareMode", CompareModes[static_cast<std::size_t>(aFile.CompareMode)]);
  AddInt(aElement, "CRC", aFile.CRC);
  AddInt(aElement, "ExcludeAttr", aFile.ExcludeAttr);
  AddBool(aElement, "HoldLocal", aFile.HoldLocal);
  AddBool(aElement, "IsModule", aFile.IsModule);
  AddInt(aElement, "MajorNumber", aFile.MajorNumber);
  AddInt(aElement, "MinorNumber", aFile.MinorNumber);
  AddBool(aElement, "Optional", aFile.Optional);
  pugi::xml_node osDep = aElement.append_child("OSDep");
  if (aFile.OSDep) WriteOSDep(*aFile.OSDep, osDep);
  AddText(aElement, "Params", aFile.Params);
  AddInt(aElement, "PCRC", aFile.PCRC);
  AddText(aElement, "PName", aFile.PName);
  AddInt(aElement, "PSize", aFile.PSize);
  AddInt(aElement, "ReleaseNumber", aFile.ReleaseNumber);
  if (!aFile.SHA256.empty()) AddText(aElement, "SHA256", aFile.SHA256);
  AddInt(aElement, "Size", aFile.Size);
  AddInt(aElement, "Time", aFile.Time);
}

void WriteAction(const TExecModuleItem& aAction, pugi::xml_node aElement) {
  AddText(aElement, "Name", aAction.Name);
  AddInt(aElement, "Order", aAction.Order);
  for (std::size_t i = 0; i < aAction.Param.size(); ++i)
    AddText(aElement, ("Param" + std::to_string(i)).c_str(), aAction.Param[i]);
  AddText(aElement, "Path", aAction.Path);
}

void WriteEntries(const TStructInfoCollection& aItems, pugi::xml_node aElement);

void WriteEntry(const TStructInfoItem& aEntry, pugi::xml_node aElement) {
  AddInt(aElement, "Attr", aEntry.Attr);
  AddBool(aElement, "DeleteMe", aEntry.DeleteMe);
  pugi::xml_node dir = aElement.append_child("Dir");
  if (aEntry.Dir() != nullptr) WriteEntries(aEntry.Dir()->Items, dir.append_child("Items"));
  pugi::xml_node exec = aElement.append_child("ExecModule");
  if (aEntry.ExecModule() != nullptr) {
    pugi::xml_node items = exec.append_child("Items");
    for (const TExecModuleItem& action : aEntry.ExecModule()->Items)
      WriteAction(action, items.append_child("EXECMODULE"));
  }
  pugi::xml_node file = aElement.append_child("FileInfo");
  if (aEntry.FileInfo() != nullptr) WriteFile(*aEntry.FileInfo(), file);
  pugi::xml_node inst = aElement.append_child("Inst");
  if (aEntry.Inst() != nullptr) {
    AddText(inst, "SourceFile", aEntry.Inst()->SourceFile);
    AddText(inst, "TargetPath", aEntry.Inst()->TargetPath);
  }
  AddText(aElement, "Name", aEntry.Name);
  if (aEntry.IsMain())
    AddText(aElement, "SpecialDir", static_cast<const TMainStructInfoItem&>(aEntry).SpecialDir);
  AddText(aElement, "URL", aEntry.URL);
}

void WriteEntries(const TStructInfoCollection& aItems, pugi::xml_node aElement) {
  for (std::size_t i = 0; i < aItems.Count(); ++i) {
    const TStructInfoItem& entry = aItems.GetItem(i);
    WriteEntry(entry, aElement.append_child(std::string(entry.TagName()).c_str()));
  }
}

// ---- reading ----

std::string Lower(std::string_view aText) {
  std::string text(aText);
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::vector<pugi::xml_node> Elements(pugi::xml_node aParent) {
  std::vector<pugi::xml_node> elements;
  for (pugi::xml_node child : aParent.children())
    if (child.type() == pugi::node_element) elements.push_back(child);
  return elements;
}

// The text of an element that holds only text (or nothing); nullopt when it holds elements.
// A NUL byte, or a character reference to code point 0 ("&#0;", "&#x00;").
bool HoldsNul(std::string_view aXml) {
  if (aXml.find('\0') != std::string_view::npos) return true;
  for (std::size_t at = aXml.find("&#"); at != std::string_view::npos; at = aXml.find("&#", at + 2)) {
    std::size_t digits = at + 2;
    const bool hex = digits < aXml.size() && (aXml[digits] == 'x' || aXml[digits] == 'X');
    if (hex) ++digits;
    std::size_t end = digits;
    while (end < aXml.size() && aXml[end] == '0') ++end;
    if (end > digits && end < aXml.size() && aXml[end] == ';') return true;
  }
  return false;
}

std::optional<std::string> ElementText(pugi::xml_node aElement) {
  std::string text;
  for (pugi::xml_node child : aElement.children()) {
    if (child.type() != pugi::node_pcdata && child.type() != pugi::node_cdata) return std::nullopt;
    text += child.value();
  }
  return text;
}

std::int32_t ToInt(const std::string& aText) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(aText.data(), aText.data() + aText.size(), value);
  if (error != std::errc() || end != aText.data() + aText.size() || aText.empty() || value < INT32_MIN ||
      value > UINT32_MAX)
    throw ESetupScriptError("'" + aText + "' is not a valid integer value");
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

bool ToBool(const std::string& aText) {
  if (Lower(aText) == "true") return true;
  if (Lower(aText) == "false") return false;
  throw ESetupScriptError("'" + aText + "' is not a valid Boolean value");
}

TFileCompareMode ToCompareMode(const std::string& aText) {
  for (std::size_t i = 0; i < std::size(CompareModes); ++i)
    if (Lower(CompareModes[i]) == Lower(aText)) return static_cast<TFileCompareMode>(i);
  throw ESetupScriptError("'" + aText + "' is not a valid compare mode");
}

template <typename Object>
using TSetters = std::map<std::string, std::function<void(Object&, const std::string&)>>;

// Sets the property an element names from its text; unknown elements and elements holding
// elements are skipped.
template <typename Object>
void ReadProperties(Object& aObject, pugi::xml_node aElement, const TSetters<Object>& aSetters) {
  for (pugi::xml_node child : Elements(aElement)) {
    const auto setter = aSetters.find(Lower(child.name()));
    const auto text = ElementText(child);
    if (setter != aSetters.end() && text) setter->second(aObject, *text);
  }
}

const TSetters<TOSDep>& OSDepSetters() {
  static const TSetters<TOSDep> setters{
      {"win9x", [](TOSDep& o, const std::string& t) { o.Win9x = ToBool(t); }},
      {"win9xcomparemode", [](TOSDep& o, const std::string& t) { o.Win9xCompareMode = ToInt(t); }},
      {"win9xmajorversion",
       [](TOSDep& o, const std::string& t) { o.Win9xMajorVersion = static_cast<std::uint32_t>(ToInt(t)); }},
      {"win9xminorversion",
       [](TOSDep& o, const std::string& t) { o.Win9xMinorVersion = static_cast<std::uint32_t>(ToInt(t)); }},
      {"win9xbuildversion",
       [](TOSDep& o, const std::string& t) { o.Win9xBuildVersion = static_cast<std::uint32_t>(ToInt(t)); }},
      {"winnt", [](TOSDep& o, const std::string& t) { o.WinNT = ToBool(t); }},
      {"winntcomparemode", [](TOSDep& o, const std::string& t) { o.WinNTCompareMode = ToInt(t); }},
      {"winntmajorversion",
       [](TOSDep& o, const std::string& t) { o.WinNTMajorVersion = static_cast<std::uint32_t>(ToInt(t)); }},
      {"winntminorversion",
       [](TOSDep& o, const std::string& t) { o.WinNTMinorVersion = static_cast<std::uint32_t>(ToInt(t)); }},
      {"winntbuildversion",
       [](TOSDep& o, const std::string& t) { o.WinNTBuildVersion = static_cast<std::uint32_t>(ToInt(t)); }},
  };
  return setters;
}

const TSetters<TFile>& FileSetters() {
  static const TSetters<TFile> setters{
      {"pname", [](TFile& o, const std::string& t) { o.PName = t; }},
      {"excludeattr", [](TFile& o, const std::string& t) { o.ExcludeAttr = ToInt(t); }},
      {"size", [](TFile& o, const std::string& t) { o.Size = ToInt(t); }},
      {"psize", [](TFile& o, const std::string& t) { o.PSize = ToInt(t); }},
      {"time", [](TFile& o, const std::string& t) { o.Time = ToInt(t); }},
      {"majornumber", [](TFile& o, const std::string& t) { o.MajorNumber = ToInt(t); }},
      {"minornumber", [](TFile& o, const std::string& t) { o.MinorNumber = ToInt(t); }},
      {"releasenumber", [](TFile& o, const std::string& t) { o.ReleaseNumber = ToInt(t); }},
      {"buildnumber", [](TFile& o, const std::string& t) { o.BuildNumber = ToInt(t); }},
      {"crc", [](TFile& o, const std::string& t) { o.CRC = ToInt(t); }},
      {"pcrc", [](TFile& o, const std::string& t) { o.PCRC = ToInt(t); }},
      {"params", [](TFile& o, const std::string& t) { o.Params = t; }},
      {"optional", [](TFile& o, const std::string& t) { o.Optional = ToBool(t); }},
      {"comparemode", [](TFile& o, const std::string& t) { o.CompareMode = ToCompareMode(t); }},
      {"ismodule", [](TFile& o, const std::string& t) { o.IsModule = ToBool(t); }},
      {"holdlocal", [](TFile& o, const std::string& t) { o.HoldLocal = ToBool(t); }},
      {"sha256", [](TFile& o, const std::string& t) { o.SHA256 = t; }},
  };
  return setters;
}

const TSetters<TExecModuleItem>& ActionSetters() {
  static const TSetters<TExecModuleItem> setters = [] {
    TSetters<TExecModuleItem> table{
        {"order", [](TExecModuleItem& o, const std::string& t) { o.Order = ToInt(t); }},
        {"name", [](TExecModuleItem& o, const std::string& t) { o.Name = t; }},
        {"path", [](TExecModuleItem& o, const std::string& t) { o.Path = t; }},
    };
    for (std::size_t i = 0; i < 10; ++i)
      table["param" + std::to_string(i)] = [i](TExecModuleItem& o, const std::string& t) { o.Param[i] = t; };
    return table;
  }();
  return setters;
}

const TSetters<TStructInfoItem>& EntrySetters() {
  static const TSetters<TStructInfoItem> setters{
      {"name", [](TStructInfoItem& o, const std::string& t) { o.Name = t; }},
      {"attr", [](TStructInfoItem& o, const std::string& t) { o.Attr = ToInt(t); }},
      {"url", [](TStructInfoItem& o, const std::string& t) { o.URL = t; }},
      {"deleteme", [](TStructInfoItem& o, const std::string& t) { o.DeleteMe = ToBool(t); }},
      {"specialdir",
       [](TStructInfoItem& o, const std::string& t) {
         if (o.IsMain()) static_cast<TMainStructInfoItem&>(o).SpecialDir = t;
       }},
  };
  return setters;
}

const TSetters<TMainStructInfoCollection>& ScriptSetters() {
  static const TSetters<TMainStructInfoCollection> setters{
      {"mainurl", [](TMainStructInfoCollection& o, const std::string& t) { o.MainURL = t; }},
      {"holdlocalregkey",
       [](TMainStructInfoCollection& o, const std::string& t) { o.HoldLocalRegKey = ToInt(t); }},
      {"holdlocalregpath",
       [](TMainStructInfoCollection& o, const std::string& t) { o.HoldLocalRegPath = t; }},
      {"holdlocalregreadvalue",
       [](TMainStructInfoCollection& o, const std::string& t) { o.HoldLocalRegReadValue = t; }},
      {"holdlocalregwritevalue",
       [](TMainStructInfoCollection& o, const std::string& t) { o.HoldLocalRegWriteValue = t; }},
  };
  return setters;
}

void ReadEntries(TStructInfoCollection& aItems, pugi::xml_node aElement, std::string_view aItemTag,
                 int aDepth);

void ReadFilePart(TFile& aFile, pugi::xml_node aElement) {
  ReadProperties(aFile, aElement, FileSetters());
  for (pugi::xml_node child : Elements(aElement))
    if (Lower(child.name()) == "osdep" && aFile.OSDep) ReadProperties(*aFile.OSDep, child, OSDepSetters());
}

void ReadActions(TExecModule& aModule, pugi::xml_node aElement) {
  for (pugi::xml_node items : Elements(aElement)) {
    if (Lower(items.name()) != "items") continue;
    aModule.Items.clear();
    for (pugi::xml_node action : Elements(items))
      if (std::string_view(action.name()) == "EXECMODULE")
        ReadProperties(aModule.Items.emplace_back(), action, ActionSetters());
  }
}

void ReadEntry(TStructInfoItem& aEntry, pugi::xml_node aElement, int aDepth) {
  ReadProperties(aEntry, aElement, EntrySetters());
  for (pugi::xml_node child : Elements(aElement)) {
    const std::string name = Lower(child.name());
    if (name == "fileinfo" && aEntry.FileInfo() != nullptr) ReadFilePart(*aEntry.FileInfo(), child);
    if (name == "inst" && aEntry.Inst() != nullptr)
      ReadProperties(
          *aEntry.Inst(), child,
          TSetters<TInst>{{"sourcefile", [](TInst& o, const std::string& t) { o.SourceFile = t; }},
                          {"targetpath", [](TInst& o, const std::string& t) { o.TargetPath = t; }}});
    if (name == "execmodule" && aEntry.ExecModule() != nullptr) ReadActions(*aEntry.ExecModule(), child);
    if (name == "dir" && aEntry.Dir() != nullptr)
      for (pugi::xml_node items : Elements(child))
        if (Lower(items.name()) == "items") ReadEntries(aEntry.Dir()->Items, items, "STRUCTITEM", aDepth + 1);
  }
}

void ReadEntries(TStructInfoCollection& aItems, pugi::xml_node aElement, std::string_view aItemTag,
                 int aDepth) {
  if (aDepth > MaxScriptDepth) throw ESetupScriptError("Setup script nested too deeply");
  aItems.Clear();
  for (pugi::xml_node child : Elements(aElement))
    if (std::string_view(child.name()) == aItemTag) ReadEntry(aItems.Add(), child, aDepth);
}

}  // namespace

std::string EscapeScriptText(std::string_view aText) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string escaped;
  for (std::size_t pos = 0; pos < aText.size();) {
    const char32_t c = NextCodePoint(aText, pos);
    if (IsSafeCharacter(c)) {
      escaped += static_cast<char>(c);
      continue;
    }
    std::string hex;
    for (char32_t v = c; v != 0 || hex.size() < 2; v >>= 4) hex.insert(hex.begin(), digits[v & 0xF]);
    escaped += "&#x" + hex + ";";
  }
  return escaped;
}

bool LoadScriptFromText(TMainStructInfoCollection& aScript, std::string_view aXml) {
  if (aXml.size() > MaxScriptSize) throw ESetupScriptError("Setup script too large");
  // The parser hands texts out as C strings: a NUL would silently cut a name short.
  if (HoldsNul(aXml)) throw ESetupScriptError("Setup script holds a NUL character");
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(aXml.data(), aXml.size(), pugi::parse_default);
  if (parsed.status == pugi::status_no_document_element) return false;
  if (!parsed)
    throw ESetupScriptError(std::string("Setup script is no XML document: ") + parsed.description());
  const pugi::xml_node root = document.document_element();
  if (!root) return false;
  ReadEntries(aScript, root, "STRUCTUREITEM", 0);
  ReadProperties(aScript, root, ScriptSetters());
  aScript.CleanRedundantObjects();
  CheckScriptNames(aScript);
  return true;
}

bool LoadScriptFromFile(TMainStructInfoCollection& aScript, const std::filesystem::path& aFile) {
  std::ifstream in(aFile, std::ios::binary);
  if (!in) return false;
  std::string text(MaxScriptSize + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return LoadScriptFromText(aScript, text);
}

std::string SaveScriptToText(TMainStructInfoCollection& aScript) {
  aScript.CleanRedundantObjects();
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  pugi::xml_node root = document.append_child("STRUCT");
  AddText(root, "HoldLocalRegKey", std::to_string(aScript.HoldLocalRegKey));
  AddText(root, "HoldLocalRegPath", aScript.HoldLocalRegPath);
  AddText(root, "HoldLocalRegReadValue", aScript.HoldLocalRegReadValue);
  AddText(root, "HoldLocalRegWriteValue", aScript.HoldLocalRegWriteValue);
  AddText(root, "MainURL", aScript.MainURL);
  WriteEntries(aScript, root);
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  // Our escapes went through the XML writer as "&amp;#x..;": they become character references.
  std::string result;
  std::istringstream lines(text.str());
  for (std::string line; std::getline(lines, line);) {
    for (auto at = line.find("&amp;"); at != std::string::npos; at = line.find("&amp;", at + 1))
      line.replace(at, 5, "&");
    result += line + "\r\n";
  }
  return result;
}

bool SaveScriptToFile(TMainStructInfoCollection& aScript, const std::filesystem::path& aFile) {
  try {
    foundation::AtomicSaveFile(aFile, SaveScriptToText(aScript), {.FNewFileMode = 0644});
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace update
