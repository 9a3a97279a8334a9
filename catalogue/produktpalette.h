// A product range: the selection of products sold in a group of countries. Its country list only
// refers to the countries, which belong to the master-data load.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/db_object.h"
#include "catalogue/land.h"

namespace catalogue {

class TProduktpalette : public TDBObject {
 public:
  TProduktpalette();
  // Copies name, resource id and the standard flag; Laender gets the source's countries.
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  std::int32_t ResID() const { return FResID; }
  void SetResID(std::int32_t value) { FResID = value; }
  const std::shared_ptr<ILandList>& Laender() const { return FLaender; }
  bool IsStandard() const { return FIsStandard; }
  void SetIsStandard(bool value) { FIsStandard = value; }

 protected:
  std::string FName;
  std::int32_t FResID = 0;
  std::shared_ptr<ILandList> FLaender;
  bool FIsStandard = false;
};

}  // namespace catalogue
