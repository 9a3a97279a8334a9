// JSON back ends of the calculation-document persistence: the entries that write an object as JSON text
// through the printers (xpers_printer.h), and the two readers that parse JSON text into a value tree and
// load an object from it. TPersist_Json reports invalid
// text by returning false; TPersist_Json_Jdo raises EJsonParserError for it. Both return false for
// valid JSON that is not an object. Stream and file forms use the container: plain UTF-8 text, or the
// signature DC 7F 41 02 followed by a zlib stream of it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/xpers.h"
#include "persistence/xpers_printer.h"

namespace persistence::xPers {

// The two ways the readers turn JSON text into a value tree (the root of any kind), side by side so
// that one can be checked against the other: the direct way takes ordinary documents only and gives
// null for any text it leaves to the general way; the general way takes any text and gives null for
// invalid text. aStrict selects the number rules of TPersist_Json_Jdo.
TPersistValuePtr ReadJsonTree_Ordinary(std::string_view aText, TPersist& aPersist, bool aStrict);
TPersistValuePtr ReadJsonTree_General(std::string_view aText, TPersist& aPersist, bool aStrict);

class _TPersist_Json_Abstract : public TPersist_Abstract {
 public:
  // The object as JSON text (a new engine per call).
  static std::string Object_SaveToJsonString(TInstance aSourceObject,
                                             TPersistInstanceOptions aInstanceOptions,
                                             TPersistSaveOptions aSaveOptions);
  template <class C>
  static std::string Object_SaveToJsonString(const C& aSourceObject,
                                             std::uint32_t aInstanceOptions = cCalculationDocumentOptions,
                                             std::uint16_t aSaveOptions = 0x0001) {
    return Object_SaveToJsonString(InstanceOf(aSourceObject),
                                   TPersistInstanceOptions::FromWord(aInstanceOptions),
                                   TPersistSaveOptions::FromWord(aSaveOptions));
  }
  // Empty for no node or a Text option that is none of the two.
  static std::string PersistObject_SaveToJsonString(const TPersistValue* aSourcePersistObject,
                                                    TPersistSaveOptions aSaveOptions);
  // The container bytes of the printed tree (nothing for a Compression option that is none of the two).
  static void PersistObject_SaveToStream(const TPersistValue* aSourcePersistObject, std::ostream* aStream,
                                         TPersistSaveOptions aSaveOptions);
  static void Object_SaveToStream(TInstance aSourceObject, std::ostream* aStream,
                                  TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions);
  // Saved through foundation::AtomicSaveFile: missing folders are created, a temporary file beside the
  // target is synced and renamed over it, the replaced file's permissions and symbolic links are kept,
  // and a read-only target is refused. Errors raise EPersistError (code ecFileCreate) and leave the
  // previous file as it was.
  static void Object_SaveToFile(TInstance aSourceObject, const std::filesystem::path& aFile,
                                TPersistInstanceOptions aInstanceOptions, TPersistSaveOptions aSaveOptions);
  static void PersistObject_SaveToFile(const TPersistValue* aSourcePersistObject,
                                       const std::filesystem::path& aFile, TPersistSaveOptions aSaveOptions);
  // Writes the text as it is (the same atomic save); reads a whole file (empty when it does not exist).
  static void SaveStringToFile(const std::filesystem::path& aFile, std::string_view aString);
  static std::string LoadStringFromFile(const std::filesystem::path& aFile);
  // True when four bytes remain and they are the signature; with aResetPosition the position is restored.
  static bool IsCompressed(std::istream* aStream, bool aResetPosition);
  static bool IsCompressed(const std::filesystem::path& aFile);
  static std::string EscapeString(std::string_view aString);
};

// Shared reading code; Strict selects the failure mode of invalid text and the number rules.
template <bool Strict>
class TPersist_JsonReader : public _TPersist_Json_Abstract {
 public:
  // Parses the text and fills the object. False when the text is not a JSON object (Strict: invalid
  // text raises EJsonParserError).
  static bool Object_LoadFromJsonString(std::string_view aSourceJson, TInstance aTargetObject,
                                        TPersistInstanceOptions aInstanceOptions);
  template <class C>
  static bool Object_LoadFromJsonString(std::string_view aSourceJson, C& aTargetObject,
                                        std::uint32_t aInstanceOptions = cCalculationDocumentOptions) {
    return Object_LoadFromJsonString(aSourceJson, InstanceOf(aTargetObject),
                                     TPersistInstanceOptions::FromWord(aInstanceOptions));
  }
  // The same as a checked load (TPersist::SetCheckedLoad): content that cannot be read as it stands
  // raises EDocumentContentError naming its key path; the paths of absent members go to aAbsent.
  // With aFiniteNumbers every number must be finite (TPersist::SetCheckedLoad).
  static bool Object_LoadFromJsonStringChecked(std::string_view aSourceJson, TInstance aTargetObject,
                                               TPersistInstanceOptions aInstanceOptions,
                                               std::vector<std::string>* aAbsent,
                                               bool aFiniteNumbers = false);
  template <class C>
  static bool Object_LoadFromJsonStringChecked(std::string_view aSourceJson, C& aTargetObject,
                                               std::vector<std::string>* aAbsent = nullptr,
                                               bool aFiniteNumbers = false) {
    return Object_LoadFromJsonStringChecked(aSourceJson, InstanceOf(aTargetObject),
                                            TPersistInstanceOptions::FromWord(cCalculationDocumentOptions),
                                            aAbsent, aFiniteNumbers);
  }
  // A new root node of the engine holding the parsed object; false without engine or object.
  static bool PersistObject_LoadFromJsonString(std::string_view aSourceJson, TPersist* aPersist,
                                               TPersistValue_Object*& aTargetPersistObject);
  static bool PersistObject_LoadFromStream(std::istream* aStream, TPersist* aPersist,
                                           TPersistValue_Object*& aTargetPersistObject);
  static bool Object_LoadFromStream(std::istream* aStream, TInstance aTargetObject,
                                    TPersistInstanceOptions aInstanceOptions);
  // False for a missing file.
  static bool PersistObject_LoadFromFile(const std::filesystem::path& aFile, TPersist* aPersist,
                                         TPersistValue_Object*& aTargetPersistObject);
  static bool Object_LoadFromFile(const std::filesystem::path& aFile, TInstance aTargetObject,
                                  TPersistInstanceOptions aInstanceOptions);
  // The text of a container stream: inflated when it carries the signature (falling back to the plain
  // bytes when that gives no JSON object), decoded as UTF-8; empty for invalid UTF-8.
  static std::string Json_TextFromStream(std::istream* aStream);
};

// Reader of the calculation anchor: invalid text gives false.
using TPersist_Json = TPersist_JsonReader<false>;
// Reader of the calculation parameters and the anchor result: invalid text raises EJsonParserError;
// integers beyond the signed 64-bit range are left out of the tree.
using TPersist_Json_Jdo = TPersist_JsonReader<true>;

extern template class TPersist_JsonReader<false>;
extern template class TPersist_JsonReader<true>;

}  // namespace persistence::xPers
