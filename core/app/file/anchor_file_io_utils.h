// Writes a project to its file and reads it back, through the transfer records of the current file
// version. The file is a signature and a zlib stream of compact JSON, or plain compact JSON: a file saved
// over keeps the form it has, a new one is plain under a ".json" name (both forms are read); it
// is outside input: it is read through the persistence's safe loading (size and inflate cap, depth cap,
// "@Type" only for the record classes), and a file that does not load leaves the project as it was.
// Interface thread only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/app/model/common_types.h"

namespace persistence::xPersistence {
class TJSONObject;
}  // namespace persistence::xPersistence

namespace core {

class TAnchorPosition;
class TAnchorProject;

class TAnchorFileIOUtils {
 public:
  // Keeps the project (not owned) for one save or load.
  explicit TAnchorFileIOUtils(TAnchorProject& aProject);

  // Writes the positions and the project information (not the report options), creating the folder when
  // missing and replacing an existing file by way of a temporary one; the form follows the name and the
  // file replaced (see above). Throws
  // persistence::xPersistence::EFileCreateError when the file cannot be written (the old one stays), and
  // EAnchorProjectError, without waiting, when the name is that of anything but a regular file (a named
  // pipe, a folder), which is left as it is.
  void SaveToFile(const std::filesystem::path& aFileName) const;
  // Reads a file and, on lpSuccess, replaces the project's positions (building new ones, so nothing is
  // touched until the whole file has been read) and project information; the current position becomes
  // the file's, or the first when the file's place lies outside its list. lpError_InvalidFile for a
  // missing or unreadable file, no JSON object, a foreign GUID or software type, a list item of a foreign
  // class and a file without position; lpError_TooNew for a newer version. Value errors the persistence
  // raises (a malformed GUID text) pass to the caller; the project then stays as it was too.
  TLoadProjectStatus LoadFromFile(const std::filesystem::path& aFileName);
  // The same from a project file's plain JSON text (what PositionToJSON gives), with the same checks.
  TLoadProjectStatus LoadFromJSON(const std::string& aText);
  // The plain compact JSON text of a project file holding aPosition alone (as its current position)
  // and empty project information: how a position travels to a process or library of its own.
  static std::string PositionToJSON(const TAnchorPosition& aPosition);
  // Why the last load did not succeed, in English; empty after a success. Besides the cases above, a
  // file is refused (lpError_InvalidFile) when a value that is there cannot be read (a load as text, an
  // unknown unit or enumeration name, a number beyond the doubles, a Boolean as text) or when a key
  // that decides the design is missing; the message names each such key path and the text found.
  // lpError_TooOld for a file of version 0 (or without "FVersion"), which holds no position.
  const std::string& LastError() const { return FLastError; }
  // What the last successful load passed over without refusing the file, in English, one sentence
  // each: the keys of the file that this version does not know.
  const std::vector<std::string>& Warnings() const { return FWarnings; }

  // The old names of the concrete strength classes ("bfktC20_25" …), read as the current ones. Runs
  // once, however often it is called; the constructor calls it.
  static void RegisterEnumerationAliases();

 private:
  TLoadProjectStatus LoadFromObject(const persistence::xPersistence::TJSONObject& aObject);

  TAnchorProject& FProject;
  std::string FLastError;
  std::vector<std::string> FWarnings;
};

}  // namespace core
