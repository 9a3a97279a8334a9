// update-pack: packs a file into the packed update format, unpacks one, or shows its header.
//   update-pack pack [--level 0|1|6|9] <file> <packed>
//   update-pack unpack <packed> <file>
//   update-pack info <packed>
//   update-pack tree --release N [--expires YYYY-MM-DD] [--key K] [--main NAME] [--special TOKEN]
//                    [--url URL] <folder> <server>
//     packs every file of <folder> into <server>/<NAME>/…, writes the setup script <server>/<K>.zml
//     and its release manifest <server>/<K>.manifest: release N (above every earlier release of K),
//     valid until the given day's start (UTC; default 90 days from now)
// Exit status 0 on success, 1 when the operation failed (its result is printed), 2 on wrong use.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "update/release_manifest.h"
#include "update/server_tree.h"
#include "update/setup_script.h"
#include "update/zlib_handler.h"

namespace {

// Returns the status for wrong use, so a caller can print the help and leave with one "return
// Usage()".
int Usage() {
  std::cerr << "usage: update-pack pack [--level 0|1|6|9] <file> <packed>\n"
               "       update-pack unpack <packed> <file>\n"
               "       update-pack info <packed>\n"
               "       update-pack tree --release N [--expires YYYY-MM-DD] [--key K] [--main NAME]\n"
               "                        [--special TOKEN] [--url URL] <folder> <server>\n";
  return 2;
}

// Takes only the four exact texts: "06" or "5" gives false, and aLevel then keeps the value the
// caller put in it.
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

// Turns a packer result into the exit status: zrOK ends silently with 0, anything else prints its
// text on stderr and gives 1.
int Finish(update::TZlibResult aResult) {
  if (aResult == update::TZlibResult::zrOK) return 0;
  std::cerr << "update-pack: " << update::ZlibResultText(aResult) << '\n';
  return 1;
}

// The arguments come by value because the option pair is erased from them, which leaves the two
// paths at indexes 0 and 1.
int Pack(std::vector<std::string> aArgs) {
  update::TZlibHandler handler;
  update::TZlibCompressionLevel level = update::TZlibCompressionLevel::zlDefault;
  // The option counts only in first place and with exactly four arguments. "--level 9 a" has
  // three, skips this block and ends in the usage text at the size check below.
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
  // Room for "0x", eight digits and the terminating zero: 2 + 8 + 1 = 11.
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", aValue);
  return text;
}

// Shows the header fields without unpacking. Whatever makes the header unreadable is reported as
// the one result zrCheckInputFailed.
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

int Tree(std::vector<std::string> aArgs) {
  update::TServerTreeOptions options;
  // Set before the options are read, so that --expires can replace it. The value is in seconds
  // since the epoch: now plus 90 * 86400 = 7776000.
  options.FExpires = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch() + std::chrono::days(90))
                         .count();
  // More than two arguments must remain, so aArgs[1] exists and the last two are always left as
  // the folders, even if a name starts with "--". Each pass removes an option with its value:
  // "--release 5 in out" shrinks from four to two.
  while (aArgs.size() > 2 && aArgs[0].starts_with("--")) {
    if (aArgs[0] == "--release") {
      const auto [end, error] =
          std::from_chars(aArgs[1].data(), aArgs[1].data() + aArgs[1].size(), options.FRelease);
      // The number must fill the whole text: for "12a" the parse stops at the "a" and the call is
      // refused. Zero is refused because the check after the loop takes it as no release given.
      if (error != std::errc() || end != aArgs[1].data() + aArgs[1].size() || options.FRelease == 0)
        return Usage();
      aArgs.erase(aArgs.begin(), aArgs.begin() + 2);
      continue;
    }
    if (aArgs[0] == "--expires") {
      // "2030-01-31" becomes "2030-01-31T00:00:00Z", so the named day itself is no longer covered.
      const auto expires = update::ParseUtcTime(aArgs[1] + "T00:00:00Z");
      if (!expires) return Usage();
      options.FExpires = *expires;
      aArgs.erase(aArgs.begin(), aArgs.begin() + 2);
      continue;
    }
    // The remaining options are plain texts that differ only in the field they fill; a repeated
    // one overwrites the earlier value.
    std::string* const target = aArgs[0] == "--key"       ? &options.FProgramKey
                                : aArgs[0] == "--main"    ? &options.FMainName
                                : aArgs[0] == "--special" ? &options.FSpecialDir
                                : aArgs[0] == "--url"     ? &options.FMainURL
                                                          : nullptr;
    if (target == nullptr) return Usage();
    *target = aArgs[1];
    aArgs.erase(aArgs.begin(), aArgs.begin() + 2);
  }
  // Makes --release mandatory in effect: a release still at 0 ends here, before anything is built.
  if (aArgs.size() != 2 || options.FRelease == 0) return Usage();
  // Failure arrives here as an exception, not as a TZlibResult, so Finish cannot be used; the
  // status is 1 all the same.
  try {
    update::BuildServerTree(aArgs[0], aArgs[1], options);
  } catch (const std::exception& e) {
    std::cerr << "update-pack: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  // Needs the argc check above: with argc 2 the range is empty, with less it would run backwards.
  const std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "pack") return Pack(args);
  if (command == "unpack") return Unpack(args);
  if (command == "info") return Info(args);
  if (command == "tree") return Tree(args);
  return Usage();
}
