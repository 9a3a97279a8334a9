// The check every persisted class gets: a field left out of a description, or one that does not come
// back, is otherwise silently lost. ExpectEveryFieldRoundTrips<C>() fills every described field of a new
// C (and of every object, record and list it holds) with a value a new object does not have, writes it
// through the calculation-document framework and through the project-file framework, reads each text
// into another new C and expects every field the framework writes to hold the same value as in the
// first (doubles bit for bit) and the same text back; and it expects the descriptions to cover every
// member those objects store (persistence::FindUndescribedStorage). One line per class:
//   TEST(TCalcParameterMaterial, PersistsEveryField) {
//     test_support::ExpectEveryFieldRoundTrips<TCalcParameterMaterial>();
//   }
// The values are exact in binary and in 15 digits, so a difference is the description's, never the
// number text's. Owned objects a new C leaves null stay null for the documents, which do not create
// them when they read, and are created for the project file, which does.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpersistence_attributes.h"
#include "persistence/xpersistence_utils.h"
#include "test_support/described_fields.h"

namespace test_support {

namespace round_trip_detail {

using namespace persistence;

// Compares two objects field by field through their descriptions, over the members one framework
// writes: not those it is told not to persist, and of a list the items (and for the documents the list's
// fields marked Persist). Each difference is named by its path ("FPlate.FThickness", "FItems[1].FX").
class TComparer {
 public:
  explicit TComparer(bool aProjectFile) : FProjectFile(aProjectFile) {}
  std::vector<std::string> Differences;

  void Object(TInstance a, TInstance b, const TAttributes* aMember, const std::string& aPath) {
    if (!a && !b) return;
    if (!a || !b || a.Class != b.Class) return Differ(aPath, "is not the same object");
    const bool list = IsList(a, aMember);
    if (list) Items(a, b, aPath);
    void* selfA = a.Self;
    void* selfB = b.Self;
    for (const TClassInfo* c = a.Class; c && selfA && selfB; c = c->Parent()) {
      for (const TFieldInfo& field : c->DeclaredFields())
        if (Written(field, list))
          Value(*field.Type, field.AddressIn(selfA), field.AddressIn(selfB), &field.Attributes,
                Join(aPath, field.Name));
      selfA = c->ToParent(selfA);
      selfB = c->ToParent(selfB);
    }
  }

  void Value(const TTypeInfo& aType, void* a, void* b, const TAttributes* aMember, const std::string& aPath) {
    switch (aType.Kind()) {
      case TTypeKind::tkInteger:
      case TTypeKind::tkInt64:
        if (static_cast<const TIntegerTypeInfo&>(aType).Get(a) !=
            static_cast<const TIntegerTypeInfo&>(aType).Get(b))
          Differ(aPath, "differs");
        break;
      case TTypeKind::tkFloat: {
        const auto& type = static_cast<const TFloatTypeInfo&>(aType);
        if (std::bit_cast<std::uint64_t>(type.Get(a)) != std::bit_cast<std::uint64_t>(type.Get(b)))
          Differ(aPath, "differs");
        break;
      }
      case TTypeKind::tkBoolean:
        if (*static_cast<bool*>(a) != *static_cast<bool*>(b)) Differ(aPath, "differs");
        break;
      case TTypeKind::tkEnumeration:
        if (static_cast<const TEnumInfo&>(aType).Get(a) != static_cast<const TEnumInfo&>(aType).Get(b))
          Differ(aPath, "differs");
        break;
      case TTypeKind::tkSet:
        if (static_cast<const TSetInfo&>(aType).Get(a) != static_cast<const TSetInfo&>(aType).Get(b))
          Differ(aPath, "differs");
        break;
      case TTypeKind::tkString:
        if (*static_cast<std::string*>(a) != *static_cast<std::string*>(b)) Differ(aPath, "differs");
        break;
      case TTypeKind::tkChar:
        if (*static_cast<char*>(a) != *static_cast<char*>(b)) Differ(aPath, "differs");
        break;
      case TTypeKind::tkRecord:
        Record(static_cast<const TRecordInfo&>(aType), a, b, aPath);
        break;
      case TTypeKind::tkArray:
      case TTypeKind::tkDynArray: {
        const auto& array = static_cast<const TArrayInfo&>(aType);
        if (array.Count(a) != array.Count(b)) return Differ(aPath, "has another number of elements");
        for (std::size_t i = 0; i < array.Count(a); ++i)
          Value(array.ElementType(), array.ElementAddress(a, i), array.ElementAddress(b, i), nullptr,
                aPath + "[" + std::to_string(i) + "]");
        break;
      }
      case TTypeKind::tkObject: {
        const auto& holder = static_cast<const TObjectHolderInfo&>(aType);
        Object(holder.Get(a), holder.Get(b), aMember, aPath);
        break;
      }
      case TTypeKind::tkClass:
      case TTypeKind::tkInterface:
        break;
    }
  }

 private:
  static std::string Join(const std::string& aPath, const std::string& aName) {
    return aPath.empty() ? aName : aPath + "." + aName;
  }
  void Differ(const std::string& aPath, const char* aWhat) {
    Differences.push_back((aPath.empty() ? std::string("the object") : aPath) + " " + aWhat);
  }

  void Record(const TRecordInfo& aType, void* a, void* b, const std::string& aPath) {
    if (&aType == &TypeInfoOf<TGUID>()) {
      if (*static_cast<TGUID*>(a) != *static_cast<TGUID*>(b)) Differ(aPath, "differs");
      return;
    }
    for (const TFieldInfo& field : aType.Fields())
      if (Written(field, false))
        Value(*field.Type, field.AddressIn(a), field.AddressIn(b), &field.Attributes,
              Join(aPath, field.Name));
  }

  void Items(TInstance a, TInstance b, const std::string& aPath) {
    const TClassInfo* listClass = nullptr;
    const TListAccess* access = a.Class->FindListAccess(&listClass);
    if (!access) return;
    void* listA = a.Class->Upcast(a.Self, *listClass);
    void* listB = b.Class->Upcast(b.Self, *listClass);
    if (access->Count(listA) != access->Count(listB)) return Differ(aPath, "has another number of items");
    for (std::size_t i = 0; i < access->Count(listA); ++i) {
      const std::string path = aPath + "[" + std::to_string(i) + "]";
      if (access->OwnsObjects)
        Object(access->Item(listA, i), access->Item(listB, i), nullptr, path);
      else
        Value(*access->ItemType(), access->ItemAddress(listA, i), access->ItemAddress(listB, i), nullptr,
              path);
    }
  }

  // Whether the framework writes the object as a list: the documents take every generic list as one, the
  // project file only a list marked so on the member or the class.
  bool IsList(TInstance aObject, const TAttributes* aMember) const {
    if (!FProjectFile)
      return xPers::TPersist::IsList(aObject) || xPers::TPersist::IsObjectList(aObject) ||
             (aMember && (FindAttribute<xPers::PersistList>(*aMember) ||
                          FindAttribute<xPers::PersistObjectList>(*aMember)));
    auto marked = [](const TAttributes& attributes) {
      return FindAttribute<xPersistence::PersistList>(attributes) ||
             FindAttribute<xPersistence::PersistObjectList>(attributes);
    };
    if (aMember && marked(*aMember)) return true;
    for (const TClassInfo* c = aObject.Class; c; c = c->Parent())
      if (marked(c->Attributes())) return true;
    return false;
  }

  // A list's own fields: the documents write those marked Persist, the project file none.
  bool Written(const TFieldInfo& aField, bool aOfList) const {
    if (FProjectFile) return !aOfList && !FindAttribute<xPersistence::DoNotPersist>(aField.Attributes);
    if (FindAttribute<xPers::DoNotPersist>(aField.Attributes)) return false;
    return !aOfList || FindAttribute<xPers::Persist>(aField.Attributes);
  }

  bool FProjectFile;
};

// A new object of a described class, destroyed with the owner.
class TNewObject {
 public:
  explicit TNewObject(const TClassInfo& aClass) : FInstance(aClass.Create()) {}
  ~TNewObject() {
    if (FInstance) FInstance.Class->Destroy(FInstance);
  }
  TNewObject(const TNewObject&) = delete;
  TNewObject& operator=(const TNewObject&) = delete;
  TInstance Instance() const { return FInstance; }

 private:
  TInstance FInstance;
};

struct TFramework {
  const char* Name;
  bool IsProjectFile;  // the project file also creates the owned objects it reads
  std::string (*Save)(TInstance);
  bool (*Load)(const std::string&, TInstance);
};

inline std::string SaveDocument(TInstance aObject) {
  return xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(
      aObject, xPers::TPersistInstanceOptions::FromWord(xPers::cCalculationDocumentOptions),
      xPers::TPersistSaveOptions::FromWord(0x0001));
}
inline bool LoadDocument(const std::string& aText, TInstance aObject) {
  return xPers::TPersist_Json_Jdo::Object_LoadFromJsonString(
      aText, aObject, xPers::TPersistInstanceOptions::FromWord(xPers::cCalculationDocumentOptions));
}
inline std::string SaveProject(TInstance aObject) {
  return xPersistence::TPersistUtils::Object_ToJson(
      aObject, xPersistence::TPersistInstanceOptions::FromWord(xPersistence::kProjectFileSaveOptionsWord),
      xPersistence::TPersistSaveOptions{xPersistence::TPersistSaveCompressed::pscUncompressed,
                                        xPersistence::TPersistSaveOutput::psoCompact});
}
inline bool LoadProject(const std::string& aText, TInstance aObject) {
  return xPersistence::TPersistUtils::Object_LoadFromJson(
      aText, aObject,
      xPersistence::TPersistInstanceOptions::FromWord(xPersistence::kProjectFileLoadOptionsWord));
}

}  // namespace round_trip_detail

template <class C>
void ExpectEveryFieldRoundTrips() {
  namespace d = round_trip_detail;
  const persistence::TClassInfo& info = persistence::ClassInfoOf<C>();
  ASSERT_TRUE(info.CanCreate()) << info.QualifiedName() << " has no parameterless constructor or factory";
  const d::TFramework frameworks[] = {{"calculation document", false, &d::SaveDocument, &d::LoadDocument},
                                      {"project file", true, &d::SaveProject, &d::LoadProject}};
  for (const d::TFramework& framework : frameworks) {
    SCOPED_TRACE(info.QualifiedName() + " through the " + framework.Name);
    const d::TNewObject source(info);
    FillDescribedFields(source.Instance(), framework.IsProjectFile);
    EXPECT_EQ(FindUndescribedMembers(source.Instance()), std::vector<std::string>());
    const std::string text = framework.Save(source.Instance());
    const d::TNewObject loaded(info);
    ASSERT_TRUE(framework.Load(text, loaded.Instance())) << text;
    d::TComparer comparer(framework.IsProjectFile);
    comparer.Object(source.Instance(), loaded.Instance(), nullptr, std::string());
    EXPECT_EQ(comparer.Differences, std::vector<std::string>()) << text;
    EXPECT_EQ(framework.Save(loaded.Instance()), text);
  }
}

}  // namespace test_support
