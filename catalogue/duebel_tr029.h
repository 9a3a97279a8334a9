// Bonded European anchors approved to TR029 with their temperature ranges, and their seismic
// record. The anchors and their seismic and fire records belong to the load that made them
// (load_generation.h); the range lists belong to the objects that hold them, the ranges in them to
// the load. Lengths in mm, temperatures in °C (temperaturbereich.h), seismic shear resistances in
// kN; the α and γ2 factors and k are dimensionless. Nothing here throws.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "catalogue/duebel_beton_ec.h"

namespace catalogue {

class TTemperaturbereichTR029List;
class TTemperaturbereichTR029SeismicList;

class TSeismicTR029 : public TSeismicBetonEC {
 public:
  TSeismicTR029();
  ~TSeismicTR029() override;
  // Copies the flags and values; each range list becomes a copy of the source's list.
  void Assign(const TDBObject& aSource) override;

  TTemperaturbereichTR029SeismicList& TemperaturbereicheC1() const { return *FTemperaturbereicheC1; }
  TTemperaturbereichTR029SeismicList& TemperaturbereicheC2() const { return *FTemperaturbereicheC2; }

  bool UseAlphaFactors = false;
  double AlphaNsSeis_C1 = 0, AlphaNsSeis_C2 = 0;
  double AlphaNpSeis_C1 = 0, AlphaNpSeis_C2 = 0;
  double AlphaVsSeis_C1 = 0, AlphaVsSeis_C2 = 0;
  double VRks0Seis_C1 = 0, VRks0Seis_C2 = 0;

 private:
  std::unique_ptr<TTemperaturbereichTR029SeismicList> FTemperaturbereicheC1;
  std::unique_ptr<TTemperaturbereichTR029SeismicList> FTemperaturbereicheC2;
};

class TDuebel_TR029 : public TCustomDuebelBetonEC {
 public:
  TDuebel_TR029();
  ~TDuebel_TR029() override;

  void Assign(const TDBObject& aSource) override;

  TVerfahrenSelect Verfahren() const override { return TVerfahrenSelect::veTR029; }
  std::string GetVerfahrenAsString() const override { return "TR 029"; }
  // With seismic data: its C1/C2 suitability; false without.
  bool GetIsGeeignetFuerSeismicKategorie(TErdbebenLeistungskategorieType aErdbebentyp) const override;
  TBohrverfahrenTypeSet GetSeismicBohrverfahren() const override;
  // The lowest range covering that short-term temperature; nullptr when none does.
  TCustomTemperaturbereich* GetTemperaturbereich(double aKurzzeit) const override;
  // btGerissen in cracked concrete, otherwise btUngerissen.
  TBetonType Betontype() const;

  TTemperaturbereichTR029List& Temperaturbereiche() const { return *FTemperaturbereiche; }

  CATALOGUE_PROPERTY(TSeismicTR029*, FSeismic, Seismic, nullptr);
  CATALOGUE_PROPERTY(TBrandbeanspruchungEC*, FBrandbeanspruchung, Brandbeanspruchung, nullptr);
  // Formula texts; ccrsp and mind hide the numbers of the same names of the base class.
  CATALOGUE_PROPERTY(std::string, Fccrsp, ccrsp);
  CATALOGUE_PROPERTY(std::string, Fccrsp_h2, ccrsp_h2);
  CATALOGUE_PROPERTY(std::string, Fccrsp_h1, ccrsp_h1);
  CATALOGUE_PROPERTY(std::string, Fscrsp_h, scrsp_h);
  CATALOGUE_PROPERTY(double, FGamma2_N_Trocken, Gamma2_N_Trocken, 0.0);
  CATALOGUE_PROPERTY(double, FGamma2_N_Wassergefuellt, Gamma2_N_Wassergefuellt, 0.0);
  CATALOGUE_PROPERTY(double, FGamma2_V, Gamma2_V, 0.0);
  CATALOGUE_PROPERTY(std::int32_t, Fhefmax, hefmax, 0);
  CATALOGUE_PROPERTY(double, Fsmin_hefmax, smin_hefmax, 0.0);
  CATALOGUE_PROPERTY(double, Fcmin_hefmax, cmin_hefmax, 0.0);
  CATALOGUE_PROPERTY(std::string, Fmind, mind);
  CATALOGUE_PROPERTY(double, FFlankendurchmesser, Flankendurchmesser, 0.0);
  CATALOGUE_PROPERTY(double, FK, k, 0.0);

 protected:
  std::unique_ptr<TTemperaturbereichTR029List> FTemperaturbereiche;
};

}  // namespace catalogue
