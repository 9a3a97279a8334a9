// Unit-system records of the database (one per TEinheitenType) and their list. Objects belong to
// the master-data load; the list only refers to them.
#pragma once

#include <memory>
#include <string>

#include "catalogue/db_base_types.h"
#include "catalogue/db_object.h"
#include "catalogue/extended_list.h"

namespace catalogue {

class TEinheit : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  TEinheitenType Value() const { return FValue; }
  void SetValue(TEinheitenType value) { FValue = value; }

 protected:
  std::string FName;
  TEinheitenType FValue = TEinheitenType::et1;
};

class IEinheitList : public virtual IExtendedList<TEinheit> {
 public:
  // First record whose Value equals the argument; nullptr when none.
  virtual TEinheit* GetByTyp(TEinheitenType value) const = 0;
};

class TEinheitList : public TExtendedList<TEinheit>, public virtual IEinheitList {
 public:
  using TExtendedList<TEinheit>::TExtendedList;
  TEinheit* GetByTyp(TEinheitenType value) const override;
};

}  // namespace catalogue
