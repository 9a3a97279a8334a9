/*
 * Copies profile data between objects and builds the display name from the type name the caller
 * supplies and the stored designation.
 */
#include "catalogue/db_profil.h"

namespace catalogue {

TDBProfil::TDBProfil() {
  // A new profile starts with ID 0 instead of the -1 of TDBObject.
  FID = 0;
}

void TDBProfil::Assign(const TDBObject& source) {
  TDBObject::Assign(source);
  // For a source of another class the cast gives null and only the ID is taken over.
  if (const auto* profil = dynamic_cast<const TDBProfil*>(&source)) {
    FTyp = profil->FTyp;
    FBreite = profil->FBreite;
    FHoehe = profil->FHoehe;
    FDicke = profil->FDicke;
    FName = profil->FName;
    FA = profil->FA;
    FWy = profil->FWy;
    FWz = profil->FWz;
    FIy = profil->FIy;
    FIz = profil->FIz;
    Fey = profil->Fey;
  }
}

std::string TDBProfil::GetName(std::string_view profiltypName) const {
  switch (FTyp) {
    case TProfilType::ptI:
    case TProfilType::ptHEA:
    case TProfilType::ptHEB:
    case TProfilType::ptHEM:
    case TProfilType::ptIPE:
    case TProfilType::ptIPEo:
    case TProfilType::ptIPEv:
    case TProfilType::ptHD:
    case TProfilType::ptUPE:
    case TProfilType::ptU:
    case TProfilType::ptL:
    case TProfilType::ptZ:
    case TProfilType::ptUC:
      // No separator is added: "HEB" and "200" give "HEB200".
      return std::string(profiltypName) + FName;
    case TProfilType::ptFl:
    case TProfilType::ptVierkant:
    case TProfilType::ptRohr:
    case TProfilType::ptRechteckHohl:
    case TProfilType::ptQuadratHohl:
      return FName;
    default:
      // Types not listed above get an empty name, even when FName is set.
      return std::string();
  }
}

}  // namespace catalogue
