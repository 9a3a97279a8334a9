#include "catalogue/anschlussgewinde_durchmesser.h"

namespace catalogue {

void TAnschlussgewindeDurchmesser::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  if (const auto* durchmesser = dynamic_cast<const TAnschlussgewindeDurchmesser*>(&source))
    FDurchmesser = durchmesser->FDurchmesser;
}

}  // namespace catalogue
