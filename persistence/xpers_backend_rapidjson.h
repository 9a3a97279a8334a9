// Bridge between the calculation-document persistence and RapidJSON's parsed object model: objects and
// value trees to and from a rapidjson::Document, and the parsed object's text, stream and file forms.
// Kept apart from xpers_backend_json.h so that only the callers of this bridge see RapidJSON.
#pragma once

#include <rapidjson/fwd.h>

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

#include "persistence/xpers_backend_json.h"

namespace persistence::xPers {

// Reads like TPersist_Json: text that is not a JSON object (invalid text included) gives false.
// Parsing and printing go through the value tree, so a parsed object holds exactly what the tree
// would (a later duplicate member wins, "data:;base64," texts are Binary data written back as the same
// kind of text, numbers are integers when integral within 64 bits, else doubles), and a printed
// parsed object is byte for byte the text of the same tree.
class TPersist_Json_RapidJson : public TPersist_Json {
 public:
  // Fills the object from a parsed object (a new engine per call). False when the value is no object
  // or nests deeper than the parser allows.
  static bool Object_LoadFromJsonObject(const rapidjson::Value& aSourceJsonObject, TInstance aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions);
  template <class C>
  static bool Object_LoadFromJsonObject(const rapidjson::Value& aSourceJsonObject, C& aTargetObject,
                                        std::uint32_t aInstanceOptions = cCalculationDocumentOptions) {
    return Object_LoadFromJsonObject(aSourceJsonObject, InstanceOf(aTargetObject),
                                     TPersistInstanceOptions::FromWord(aInstanceOptions));
  }
  // Replaces the document's content by the object written as a tree (members in key order, sorted when
  // a node's meta holds "SortObjectKeys").
  static void Object_SaveToJsonObject(TInstance aSourceObject, rapidjson::Document& aTargetJsonObject,
                                      TPersistInstanceOptions aInstanceOptions);
  template <class C>
  static void Object_SaveToJsonObject(const C& aSourceObject, rapidjson::Document& aTargetJsonObject,
                                      std::uint32_t aInstanceOptions = cCalculationDocumentOptions) {
    Object_SaveToJsonObject(InstanceOf(aSourceObject), aTargetJsonObject,
                            TPersistInstanceOptions::FromWord(aInstanceOptions));
  }

  // Parse a text, a container stream (signature and zlib data, or plain UTF-8) or a container file into
  // the document. True when an object resulted; otherwise the document is left null. False for no
  // stream and for a missing file.
  static bool Json_LoadFromString(std::string_view aSourceJson, rapidjson::Document& aTargetJsonObject);
  static bool Json_LoadFromStream(std::istream* aStream, rapidjson::Document& aTargetJsonObject);
  static bool Json_LoadFromFile(const std::filesystem::path& aFile, rapidjson::Document& aTargetJsonObject);

  // Print a parsed object with the printers of the value tree. A value that is no object counts as no
  // object: an empty text, nothing written to the stream, an empty file. The save options act as in
  // PersistObject_SaveToJsonString and PersistObject_SaveToStream; the file is replaced through a
  // temporary file beside it. Stream and file errors raise EPersistError.
  static std::string Json_SaveToString(const rapidjson::Value& aSourceJsonObject,
                                       TPersistSaveOptions aSaveOptions);
  static void Json_SaveToStream(const rapidjson::Value& aSourceJsonObject, std::ostream* aStream,
                                TPersistSaveOptions aSaveOptions);
  static void Json_SaveToFile(const rapidjson::Value& aSourceJsonObject, const std::filesystem::path& aFile,
                              TPersistSaveOptions aSaveOptions);
};

}  // namespace persistence::xPers
