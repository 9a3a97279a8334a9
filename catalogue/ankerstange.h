// Threaded rods (or reinforcing bars) of bonded anchors and their diameters. Groups, pictures,
// articles, accessories and ranges are observed, never owned. Diameters in mm, cross-sections in
// mm², resistances as stored (N, N·m).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/bild.h"
#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"
#include "catalogue/product_lists.h"

namespace catalogue {

class TGruppe;

class TAnkerstange : public TDBObject {
 public:
  TAnkerstange();
  ~TAnkerstange() override;
  // Copies name, group, material and strength class, and appends the source's pictures,
  // diameters and ranges to its own lists without emptying them first.
  void Assign(const TDBObject& source) override;

  const std::string& Name() const { return FName; }
  void SetName(std::string value) { FName = std::move(value); }
  TGruppe* Gruppe() const { return FGruppe; }
  void SetGruppe(TGruppe* value) { FGruppe = value; }
  TMaterialType Material() const { return FMaterial; }
  void SetMaterial(TMaterialType value) { FMaterial = value; }
  TFestigkeitsklasseType Festigkeitsklasse() const { return FFestigkeitsklasse; }
  void SetFestigkeitsklasse(TFestigkeitsklasseType value) { FFestigkeitsklasse = value; }
  const std::shared_ptr<IBildList>& Bilder() const { return FBilder; }
  const std::shared_ptr<IAnkerstangeDurchmesserList>& Durchmesser() const { return FDurchmesser; }
  const std::shared_ptr<IProduktpaletteList>& Produktpaletten() const { return FProduktpaletten; }

 protected:
  std::string FName;
  TGruppe* FGruppe = nullptr;
  TMaterialType FMaterial = TMaterialType::matOther;
  TFestigkeitsklasseType FFestigkeitsklasse = TFestigkeitsklasseType::fktNone;
  std::shared_ptr<IBildList> FBilder;
  std::shared_ptr<IAnkerstangeDurchmesserList> FDurchmesser;
  std::shared_ptr<IProduktpaletteList> FProduktpaletten;
};

class TAnkerstangeDurchmesser : public TDBObject {
 public:
  TAnkerstangeDurchmesser();
  ~TAnkerstangeDurchmesser() override;
  // Copies the own fields; the article and accessory lists get the source's items.
  void Assign(const TDBObject& source) override;

  std::int32_t AnkerstangeID() const { return FAnkerstangeID; }
  void SetAnkerstangeID(std::int32_t value) { FAnkerstangeID = value; }
  // Designation, for example "M12".
  const std::string& Durchmesser() const { return FDurchmesser; }
  void SetDurchmesser(std::string value) { FDurchmesser = std::move(value); }
  // The designation as a number (TDuebelUtils::DiameterToFloat); 0 when it names none.
  double DurchmesserAsFloat() const;
  double Kerndurchmesser() const { return FKerndurchmesser; }
  void SetKerndurchmesser(double value) { FKerndurchmesser = value; }
  double Spannungsquerschnitt() const { return FSpannungsquerschnitt; }
  void SetSpannungsquerschnitt(double value) { FSpannungsquerschnitt = value; }
  double NRks() const { return FNRks; }
  void SetNRks(double value) { FNRks = value; }
  double VRks() const { return FVRks; }
  void SetVRks(double value) { FVRks = value; }
  double MRks() const { return FMRks; }
  void SetMRks(double value) { FMRks = value; }
  double dnom() const { return Fdnom; }
  void Setdnom(double value) { Fdnom = value; }
  const std::shared_ptr<IDuebelArtikelList>& DuebelArtikel() const { return FDuebelArtikel; }
  const std::shared_ptr<IZubehoerArtikelList>& Zubehoerartikel() const { return FZubehoerartikel; }
  // Append when given; remove when present.
  void AddZubehoerArtikel(TZubehoerArtikel* artikel);
  void RemoveZubehoerArtikel(const TZubehoerArtikel* artikel);

 protected:
  std::int32_t FAnkerstangeID = 0;
  std::string FDurchmesser;
  double FKerndurchmesser = 0.0;
  double FSpannungsquerschnitt = 0.0;
  double FNRks = 0.0;
  double FVRks = 0.0;
  double FMRks = 0.0;
  double Fdnom = 0.0;
  std::shared_ptr<IDuebelArtikelList> FDuebelArtikel;
  std::shared_ptr<IZubehoerArtikelList> FZubehoerartikel;
};

}  // namespace catalogue
