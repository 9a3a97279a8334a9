// update-pack: packs a file into the packed update format, unpacks one, or shows its header.
//   update-pack pack [--level 0|1|6|9] <file> <packed>
//   update-pack unpack <packed> <file>
//   update-pack info <packed>
// Exit status 0 on success, 1 when the operation failed (its result is printed), 2 on wrong use.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "update/zlib_handler.h"

namespace {

int Usage() {
  std::cerr << "usage: update-pack pack [--level 0|1|6|9] <file> <packed>\n"
               "       update-pack unpack <packed> <file>\n"
               "       update-pack info <packed>\n";
  return 2;
}

bool ParseLevel(const std::string& aText, update::TZlibCompressionLevel& aLevel) {
  using update::TZlibCompressionLevel;
  if (aText == "0")
    aLevel = TZlibCompressionLevel::zlNone;
  else if (aText == "1")
    aLevel = TZlibCompressionLevel::zlFastest;
  else if (aText == "6")
    aLevel = TZlibCompressionLevel::zlDefault;
  else if (aText == "9")
    aLevel = TZlibCompressionLevel::zlMax;
  else
    return false;
  return true;
}

int Finish(update::TZlibResult aResult) {
  if (aResult == update::TZlibResult::zrOK) return 0;
  std::cerr << "update-pack: " << update::ZlibResultText(aResult) << '\n';
  return 1;
}

int Pack(std::vector<std::string> aArgs) {
  update::TZlibHandler handler;
  update::TZlibCompressionLevel level = update::TZlibCompressionLevel::zlDefault;
  if (aArgs.size() == 4 && aArgs[0] == "--level") {
    if (!ParseLevel(aArgs[1], level)) return Usage();
    aArgs.erase(aArgs.begin(), aArgs.begin() + 2);
  }
  if (aArgs.size() != 2) return Usage();
  handler.SetCompressionLevel(level);
  handler.SetInput(aArgs[0]);
  handler.SetOutput(aArgs[1]);
  return Finish(handler.Compress());
}

int Unpack(const std::vector<std::string>& aArgs) {
  if (aArgs.size() != 2) return Usage();
  update::TZlibHandler handler;
  handler.SetInput(aArgs[0]);
  handler.SetOutput(aArgs[1]);
  std::filesystem::path written;
  return Finish(handler.UnCompress(written));
}

std::string Hex(std::uint32_t aValue) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", aValue);
  return text;
}

int Info(const std::vector<std::string>& aArgs) {
  if (aArgs.size() != 1) return Usage();
  update::TZlibHandler handler;
  handler.SetInput(aArgs[0]);
  if (!handler.ReadInputFileInfo()) return Finish(update::TZlibResult::zrCheckInputFailed);
  const update::TZPackedFileInfo& info = handler.FileInfo();
  std::cout << "ID: " << info.ID << "\nVersion: " << info.Version << "\nFileName: " << info.FileName
            << "\nSize: " << info.Size << "\nDate: " << Hex(static_cast<std::uint32_t>(info.Date))
            << "\nAttr: " << info.Attr << "\nExAttr: " << info.ExAttr << "\nCRC: " << Hex(info.CRC)
            << "\nPackedSize: " << info.PackedSize << "\nPackedCRC: " << Hex(info.PackedCRC)
            << "\nFileVersion: " << info.MajorNumber << '.' << info.MinorNumber << '.' << info.ReleaseNumber
            << '.' << info.BuildNumber << '\n';
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "pack") return Pack(args);
  if (command == "unpack") return Unpack(args);
  if (command == "info") return Info(args);
  return Usage();
}
