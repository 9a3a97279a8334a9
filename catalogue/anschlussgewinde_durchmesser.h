// A connection-thread diameter of an anchor article (designation text such as "M12").
#pragma once

#include <string>

#include "catalogue/db_object.h"

namespace catalogue {

class TAnschlussgewindeDurchmesser : public TDBObject {
 public:
  void Assign(const TDBObject& source) override;

  const std::string& Durchmesser() const { return FDurchmesser; }
  void SetDurchmesser(std::string value) { FDurchmesser = std::move(value); }

 protected:
  std::string FDurchmesser;
};

}  // namespace catalogue
