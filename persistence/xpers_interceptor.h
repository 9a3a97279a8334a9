// Interceptors of the calculation-document persistence: objects that take over writing and loading of
// one type from the generic walk. Record interceptors turn a record value into one node (TGUID is
// registered at start-up); instance interceptors write and load an object under its member name (the
// extension point for pictures and other self-describing objects); the two list interceptors give the
// generic lists their "@Items" shape. An interceptor "class" is a factory; each use makes a new one.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "persistence/type_info.h"
#include "persistence/xpers_types.h"
#include "persistence/xpers_value.h"

namespace persistence::xPers {

class TPersist;
class TPersistValue;
class TPersistValue_Object;
class TPersistValue_Array;

class TCustomInterceptor {
 public:
  explicit TCustomInterceptor(TPersist& aParentPersist) : fPersist(aParentPersist) {}
  virtual ~TCustomInterceptor() = default;

 protected:
  TPersist& fPersist;
};

class TRecordInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  // The node for a record value (null: nothing is written).
  virtual TPersistValuePtr FromRecord(const void* aRecord, const TTypeInfo& aType,
                                      const TAttributes* aMemberAttributes) = 0;
  // Sets the record from the node (the node may be null); true when the conversion counts as done.
  virtual bool ToRecord(const TPersistValue* aSource, const TTypeInfo& aType, void* aRecord,
                        const TAttributes* aMemberAttributes) = 0;
};

class TInstanceInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  // Writes the instance into aParent under aName (into aParent itself for an empty name).
  virtual void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                      TInstance aInstance, const TAttributes* aMemberAttributes,
                                      TPersistInstanceOptions aInstanceOptions) = 0;
  virtual void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName,
                                   TInstance aInstance, const TAttributes* aMemberAttributes,
                                   TPersistInstanceOptions aInstanceOptions) = 0;
};

// Writes and loads an object held through an interface (a member std::shared_ptr<I> marked Persist),
// found by the interface's run-time type; the reference itself is never replaced.
class TInterfaceInterceptor : public TCustomInterceptor {
 public:
  using TCustomInterceptor::TCustomInterceptor;
  virtual void Persist_InterfaceValues(TPersistValue_Object* aParent, const std::string& aName,
                                       const TInterface& aInterface, const TAttributes* aMemberAttributes,
                                       TPersistInstanceOptions aInstanceOptions) = 0;
  virtual void Load_InterfaceValues(TPersistValue_Object* aParent, const std::string& aName,
                                    const TInterface& aInterface, const TAttributes* aMemberAttributes,
                                    TPersistInstanceOptions aInstanceOptions) = 0;
};

using TRecordInterceptorClass = std::unique_ptr<TRecordInterceptor> (*)(TPersist&);
using TInstanceInterceptorClass = std::unique_ptr<TInstanceInterceptor> (*)(TPersist&);
using TInterfaceInterceptorClass = std::unique_ptr<TInterfaceInterceptor> (*)(TPersist&);

// The factory of an interceptor class: InterceptorClass<TGuidInterceptor>.
template <class Interceptor>
auto InterceptorClass() {
  if constexpr (std::is_base_of_v<TRecordInterceptor, Interceptor>)
    return TRecordInterceptorClass{
        [](TPersist& p) -> std::unique_ptr<TRecordInterceptor> { return std::make_unique<Interceptor>(p); }};
  else if constexpr (std::is_base_of_v<TInterfaceInterceptor, Interceptor>)
    return TInterfaceInterceptorClass{[](TPersist& p) -> std::unique_ptr<TInterfaceInterceptor> {
      return std::make_unique<Interceptor>(p);
    }};
  else
    return TInstanceInterceptorClass{[](TPersist& p) -> std::unique_ptr<TInstanceInterceptor> {
      return std::make_unique<Interceptor>(p);
    }};
}

// Names an interceptor for a member or a class.
class PersistInterceptorAttribute : public TAttribute {
 public:
  explicit PersistInterceptorAttribute(TRecordInterceptorClass aClass) : fRecordInterceptorClass(aClass) {}
  explicit PersistInterceptorAttribute(TInstanceInterceptorClass aClass)
      : fInstanceInterceptorClass(aClass) {}
  explicit PersistInterceptorAttribute(TInterfaceInterceptorClass aClass)
      : fInterfaceInterceptorClass(aClass) {}
  TRecordInterceptorClass RecordInterceptorClass() const { return fRecordInterceptorClass; }
  TInstanceInterceptorClass InstanceInterceptorClass() const { return fInstanceInterceptorClass; }
  TInterfaceInterceptorClass InterfaceInterceptorClass() const { return fInterfaceInterceptorClass; }

 private:
  TRecordInterceptorClass fRecordInterceptorClass = nullptr;
  TInstanceInterceptorClass fInstanceInterceptorClass = nullptr;
  TInterfaceInterceptorClass fInterfaceInterceptorClass = nullptr;
};

// TGUID as "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}". Reading an empty text, or a node that is not a
// text, gives the all-zero GUID; a malformed text raises EConvertError.
class TGuidInterceptor : public TRecordInterceptor {
 public:
  using TRecordInterceptor::TRecordInterceptor;
  TPersistValuePtr FromRecord(const void* aRecord, const TTypeInfo& aType,
                              const TAttributes* aMemberAttributes) override;
  bool ToRecord(const TPersistValue* aSource, const TTypeInfo& aType, void* aRecord,
                const TAttributes* aMemberAttributes) override;
};

// Pictures: a member holding a graphic is written as {"ImageData": <binary of the graphic's own stream
// format>}, and loaded from that binary; a member whose JSON lacks it is left as it is. A graphic
// class offers
//   std::vector<std::uint8_t> SaveToBytes() const;        // its data in its own stream format
//   void LoadFromBytes(const std::vector<std::uint8_t>&);  // replaces its content by that data
// and is registered once at start-up, which covers its descendants too:
//   TPersist::Register_Global_InstanceInterceptor(&ClassInfoOf<TMyGraphic>(),
//                                                 InterceptorClass<TImageInterceptor<TMyGraphic>>());
// A picture as the root object writes nothing. Errors of the graphic's own loading pass to the caller.
template <class Graphic>
concept PersistableGraphic = requires(const Graphic& constGraphic, Graphic& graphic,
                                      const std::vector<std::uint8_t>& data) {
  { constGraphic.SaveToBytes() } -> std::convertible_to<std::vector<std::uint8_t>>;
  graphic.LoadFromBytes(data);
};

template <PersistableGraphic Graphic>
class TImageInterceptor : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TInstance aInstance,
                              const TAttributes*, TPersistInstanceOptions) override {
    const Graphic* graphic = GraphicOf(aInstance);
    if (!aParent || !graphic || aName.empty()) return;
    aParent->Add_Object(aName)->Add_Binary("ImageData", graphic->SaveToBytes());
  }
  void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TInstance aInstance,
                           const TAttributes*, TPersistInstanceOptions) override {
    Graphic* graphic = GraphicOf(aInstance);
    if (!aParent || !graphic) return;
    const TPersistValue_Object* node = aName.empty() ? aParent : aParent->Get_Object(aName);
    const TPersistValue_Binary* data = node ? node->Get_Binary("ImageData") : nullptr;
    if (data) graphic->LoadFromBytes(data->Value());
  }

 private:
  static Graphic* GraphicOf(TInstance aInstance) {
    if (!aInstance) return nullptr;
    return static_cast<Graphic*>(aInstance.Class->Upcast(aInstance.Self, ClassInfoOf<Graphic>()));
  }
};

// Lists (TList<…>, TObjectList<…> and their descendants, or members marked PersistList /
// PersistObjectList): an object whose "@Items" holds the items, followed by the list class's own
// members marked Persist; compact lists are bare arrays.
class TCustomListInterceptor_Auto : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;
  void Persist_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TInstance aInstance,
                              const TAttributes* aMemberAttributes,
                              TPersistInstanceOptions aInstanceOptions) override;
  void Load_InstanceValues(TPersistValue_Object* aParent, const std::string& aName, TInstance aInstance,
                           const TAttributes* aMemberAttributes,
                           TPersistInstanceOptions aInstanceOptions) override;
  void AssignOptions(const PersistList* aAttribute);

 protected:
  // True for the interceptor of object lists (asked once per list, where a cast would cost a type walk).
  virtual bool HoldsObjects() const = 0;
  // aList: the list object seen as the class that carries the list access.
  virtual void Persist_Items(TPersistValue_Object* aNode, void* aList, const TListAccess& aAccess,
                             TPersistInstanceOptions aOptions) = 0;
  virtual void Persist_ItemsToArray(TPersistValue_Array* aArray, void* aList, const TListAccess& aAccess,
                                    TPersistInstanceOptions aOptions) = 0;
  virtual void Persist_ItemsToMembers(TPersistValue_Object* aNode, void* aList, const TListAccess& aAccess,
                                      TPersistInstanceOptions aOptions) = 0;
  // The values items are loaded from: the elements of an array in place (reading a list copies no
  // vector of pointers), or values gathered from an object's members.
  class TItemValues {
   public:
    explicit TItemValues(const TPersistValue_Array& aArray) : fArray(&aArray) {}
    explicit TItemValues(const std::vector<TPersistValue*>& aValues) : fValues(&aValues) {}
    std::size_t size() const { return fArray ? fArray->Count() : fValues->size(); }
    TPersistValue* operator[](std::size_t aIndex) const {
      return fArray ? fArray->Get_Value(aIndex) : (*fValues)[aIndex];
    }

   private:
    const TPersistValue_Array* fArray = nullptr;
    const std::vector<TPersistValue*>* fValues = nullptr;
  };
  // Loads from the node's "@Items" (typed) or from its members' values in natural order (untyped).
  void Load_Items(TPersistValue_Object* aNode, bool aUntyped, TInstance aList,
                  TPersistInstanceOptions aOptions);
  void Load_ItemsFromArray(TPersistValue_Array* aArray, TInstance aList, TPersistInstanceOptions aOptions);
  virtual void Load_Values(const TItemValues& aValues, void* aList, const TListAccess& aAccess,
                           TPersistInstanceOptions aOptions) = 0;

  bool fClearBeforeLoad = false;
  bool fCompact = false;
};

class TListInterceptor_Auto : public TCustomListInterceptor_Auto {
 public:
  using TCustomListInterceptor_Auto::TCustomListInterceptor_Auto;
  // True when the object was handled as a plain list.
  static bool HandleList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName,
                                 TInstance aInstance, const TAttributes* aMemberAttributes,
                                 TPersistInstanceOptions aInstanceOptions);
  static bool HandleList_Load(TPersistValue_Object* aPersistObject, const std::string& aName,
                              TInstance aInstance, const TAttributes* aMemberAttributes,
                              TPersistInstanceOptions aInstanceOptions);

 protected:
  bool HoldsObjects() const override { return false; }
  void Persist_Items(TPersistValue_Object* aNode, void* aList, const TListAccess& aAccess,
                     TPersistInstanceOptions aOptions) override;
  void Persist_ItemsToArray(TPersistValue_Array* aArray, void* aList, const TListAccess& aAccess,
                            TPersistInstanceOptions aOptions) override;
  void Persist_ItemsToMembers(TPersistValue_Object* aNode, void* aList, const TListAccess& aAccess,
                              TPersistInstanceOptions aOptions) override;
  void Load_Values(const TItemValues& aValues, void* aList, const TListAccess& aAccess,
                   TPersistInstanceOptions aOptions) override;
};

class TObjectListInterceptor_Auto : public TCustomListInterceptor_Auto {
 public:
  using TCustomListInterceptor_Auto::TCustomListInterceptor_Auto;
  static bool HandleObjectList_Persist(TPersistValue_Object* aPersistObject, const std::string& aName,
                                       TInstance aInstance, const TAttributes* aMemberAttributes,
                                       TPersistInstanceOptions aInstanceOptions);
  static bool HandleObjectList_Load(TPersistValue_Object* aPersistObject, const std::string& aName,
                                    TInstance aInstance, const TAttributes* aMemberAttributes,
                                    TPersistInstanceOptions aInstanceOptions);

 protected:
  bool HoldsObjects() const override { return true; }
  void Persist_Items(TPersistValue_Object* aNode, void* aList, const TListAccess& aAccess,
                     TPersistInstanceOptions aOptions) override;
  void Persist_ItemsToArray(TPersistValue_Array* aArray, void* aList, const TListAccess& aAccess,
                            TPersistInstanceOptions aOptions) override;
  void Persist_ItemsToMembers(TPersistValue_Object* aNode, void* aList, const TListAccess& aAccess,
                              TPersistInstanceOptions aOptions) override;
  void Load_Values(const TItemValues& aValues, void* aList, const TListAccess& aAccess,
                   TPersistInstanceOptions aOptions) override;

 private:
  void PersistItem(TPersistValue_Object* aItemNode, TInstance aItem, TPersistInstanceOptions aOptions);
};

}  // namespace persistence::xPers
