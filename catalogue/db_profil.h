// A steel profile of the profile tables (type, size designation, dimensions and section values).
// Lengths in mm, areas in mm², section moduli in mm³, second moments in mm⁴, as stored.
#pragma once

#include <string>
#include <string_view>

#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"

namespace catalogue {

class TDBProfil : public TDBObject {
 public:
  TDBProfil();
  void Assign(const TDBObject& source) override;

  // The display name, given the display name of the profile's type: the type name immediately
  // followed by Name for rolled sections, Name alone for flats, squares and tubes, otherwise empty.
  std::string GetName(std::string_view profiltypName) const;

  TProfilType Typ() const { return FTyp; }
  void SetTyp(TProfilType value) { FTyp = value; }
  double Breite() const { return FBreite; }
  void SetBreite(double value) { FBreite = value; }
  double Hoehe() const { return FHoehe; }
  void SetHoehe(double value) { FHoehe = value; }
  double Dicke() const { return FDicke; }
  void SetDicke(double value) { FDicke = value; }
  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  double A() const { return FA; }
  void SetA(double value) { FA = value; }
  double Wy() const { return FWy; }
  void SetWy(double value) { FWy = value; }
  double Wz() const { return FWz; }
  void SetWz(double value) { FWz = value; }
  double Iy() const { return FIy; }
  void SetIy(double value) { FIy = value; }
  double Iz() const { return FIz; }
  void SetIz(double value) { FIz = value; }
  double ey() const { return Fey; }
  void Setey(double value) { Fey = value; }

 protected:
  TProfilType FTyp = TProfilType::ptHEB;
  double FBreite = 0.0;
  double FHoehe = 0.0;
  double FDicke = 0.0;
  std::string FName;
  double FA = 0.0;
  double FWy = 0.0;
  double FWz = 0.0;
  double FIy = 0.0;
  double FIz = 0.0;
  double Fey = 0.0;
};

}  // namespace catalogue
