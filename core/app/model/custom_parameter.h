// The base of the input model's parameter classes and of the project file's transfer records: the
// object's fields as JSON text, the unit system its defaults follow, Init and Assign.
// Threads: an object is used by one thread at a time (a calculation works on its own copy).
#pragma once

#include <string>

#include "catalogue/duebel_types.h"
#include "persistence/type_info.h"

namespace core {

class TAnchorPosition;

class TCustomParameter {
 public:
  TCustomParameter() = default;
  TCustomParameter(const TCustomParameter&) = delete;
  TCustomParameter& operator=(const TCustomParameter&) = delete;
  virtual ~TCustomParameter() = default;

  // Every described field of the object's actual class, nested objects included, as compact JSON
  // (type names inside object lists).
  virtual std::string GetJSON() const;
  // Loads the fields from such a text; nested objects that are null are created. Keys that are absent
  // leave their fields as they are. Throws persistence::xPersistence::EJsonPersistError when the text is
  // not one JSON object (nothing changed then), and EConvertError for a value that does not fit.
  virtual void SetJSON(const std::string& aValue);
  std::string JSON() const { return GetJSON(); }

  // The unit system the defaults Init sets follow (FollowedPosition): that of the current position of
  // the data module the object's position belongs to, so a part follows the current position, not the
  // position that owns it (usImperial when the data module has none). The parts of a position of no data
  // module (a calculation's own copy) follow that position; an object of no position answers
  // usImperial. A position itself always answers its own.
  virtual catalogue::TUnitSystem GetUnitSystem() const;
  catalogue::TUnitSystem UnitSystem() const { return GetUnitSystem(); }
  // The position the object is part of: a position itself, else its owner's; null for none.
  virtual const TAnchorPosition* OwnerPosition() const { return FOwner ? FOwner->OwnerPosition() : nullptr; }

  // Sets the defaults.
  virtual void Init() = 0;
  // Copies from a source; the base copies nothing.
  virtual void Assign(const TCustomParameter* aSource);

  DV_CLASS(TCustomParameter, void, "CustomParameter")
  static void DvDescribe(persistence::TClassBuilder<TCustomParameter>& c) { c.Omit(DV_FIELD(FOwner)); }

 protected:
  // Makes this object the holder of aPart, whose unit system then follows this object's position. Called
  // by the holder's constructor for its member parts (which it outlives); never copied or assigned.
  void AdoptPart(TCustomParameter& aPart) const { aPart.FOwner = this; }

 private:
  const TCustomParameter* FOwner = nullptr;
};

}  // namespace core
