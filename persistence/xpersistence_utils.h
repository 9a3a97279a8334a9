// TPersistUtils: the face of the project-file persistence. Class operations only (no instance): the
// container (text, stream, file) and the Base64 form of streams.
// Streams are observed, never owned; a null stream is allowed where stated. Loading reports bad input
// by its result; EJsonContainerTooLarge (a compression bomb) is the one error reading can raise.
// Saving throws EFileCreateError for a file that cannot be created, written or put in place.
#pragma once

#include <filesystem>
#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "persistence/xpersistence_container.h"
#include "persistence/xpersistence_errors.h"
#include "persistence/xpersistence_json.h"
#include "persistence/xpersistence_options.h"

namespace persistence::xPersistence {

class TPersistUtils {
public:
  TPersistUtils() = delete;

  // The compact text for psoCompact, the indented text for psoPrettyPrint, an empty text otherwise.
  static std::string _JsonObjectToString(const TJSONObject* aJsonObject, TPersistSaveOutput aTextOptions);
  // Writes the container at the stream's position; nothing for a null object or stream. A stream that
  // fails while written raises EJsonPersistError.
  static void Json_SaveToStream(const TJSONObject* aSourceJsonObject, std::ostream* aStream,
                                TPersistSaveOptions aSaveOptions);
  // Writes the container to a file (see SaveBytesToFileReplacing); nothing for a null object.
  static void Json_SaveToFile(const TJSONObject* aSourceJsonObject, const std::filesystem::path& aFile,
                              TPersistSaveOptions aSaveOptions);

  // True when the stream holds at least five bytes and the four at its position are the signature.
  // With aResetPosition the position is 0 afterwards; without it, behind the four bytes read.
  static bool _IsCompressed(std::istream* aStream, bool aResetPosition);
  // A missing file is not compressed.
  static bool _IsCompressed(const std::filesystem::path& aFile);
  // The container's text (inflated when compressed, else the plain bytes); empty when unreadable.
  static std::string _LoadJsonString(std::istream* aStream);
  static std::string _LoadJsonString(const std::filesystem::path& aFile);
  // The parsed object, or null when the text is not exactly one JSON object.
  static std::unique_ptr<TJSONObject> _TryParseJsonObject(const std::string& aString);

  // The whole stream (from its start) in Base64, lines of 76 characters separated by CR LF; an empty
  // text for a null stream. The read position ends at the end of the stream.
  static std::string Stream_SaveToBase64String(std::istream* aSourceStream);
  // Decodes the text, passing over everything outside the Base64 alphabet, and writes the bytes at the
  // target's position; false for a null target.
  static bool Stream_LoadFromBase64String(const std::string& aSourceBase64String, std::ostream* aTargetStream);
};

}  // namespace persistence::xPersistence
