// The ACI 318 data of one anchor diameter in one unit system. Every number of a record is in that
// record's unit system (the sample writes each anchor twice, see data/README.md):
//   imperial record: lengths in in, forces in lbf, stresses in psi, torques in ft-lbf;
//   metric record:   lengths in mm, forces in kN, stresses in N/mm², torques in N·m.
// The comments below name each value's quantity; its unit is the record's. Some minimum values
// are stored as formula texts over "hef" (embedment depth) and "d0" (drill bit diameter, d_bit),
// written with "," as decimal mark and ";" between function arguments; the Get_ operations
// evaluate them, yielding NaN for an empty formula or one that names anything else; a formula that
// is not well formed raises the parser's foundation::EParserError.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "catalogue/catalogue_property.h"
#include "catalogue/db_object.h"
#include "catalogue/duebel_types.h"

namespace catalogue {

class TTemperaturbereichACI318List;

class TCustomAnchorData_ACI318 : public TDBObject {
 public:
  TCustomAnchorData_ACI318() = default;

  // Copies every field; Kerndurchmesser becomes the source's effective core diameter.
  void Assign(const TDBObject& aSource) override;

  // The stored core diameter, or d when none is stored (zero); a length.
  double Kerndurchmesser() const;
  void SetKerndurchmesser(double aValue) { fKerndurchmesser = aValue; }

  // h_min with hef = h_ef and d0 = d_bit. These take and give lengths.
  double Get_h_min(double h_ef) const;
  // Corner (larger edge distance, smaller spacing) of the minimum edge distance and spacing diagram.
  double Get_c_min(double h_ef) const;
  double Get_s_min(double h_ef) const;
  // The other corner (smaller edge distance, larger spacing).
  double Get_c_min2(double h_ef) const;
  double Get_s_min2(double h_ef) const;
  // k_cp with hef = h_ef only (a length); k_cp itself is dimensionless.
  double Get_k_cp(double h_ef) const;

  CATALOGUE_PROPERTY(std::string, fDiameterName, DiameterName);
  CATALOGUE_PROPERTY(double, fd, d, 0.0);          // nominal diameter, length
  CATALOGUE_PROPERTY(double, fd_bit, d_bit, 0.0);  // drill bit diameter, length
  CATALOGUE_PROPERTY(std::string, fc_min, c_min, "0");
  CATALOGUE_PROPERTY(std::string, fs_min, s_min, "0");
  CATALOGUE_PROPERTY(std::string, fc_min2, c_min2);
  CATALOGUE_PROPERTY(std::string, fs_min2, s_min2);
  CATALOGUE_PROPERTY(std::string, fh_min, h_min, "0");
  CATALOGUE_PROPERTY(double, fdfVorsteck, dfVorsteck, 0.0);      // fixture hole, pre-set, length
  CATALOGUE_PROPERTY(double, fdfDurchsteck, dfDurchsteck, 0.0);  // fixture hole, through-set, length
  CATALOGUE_PROPERTY(double, fN_sa, N_sa, 0.0);                  // steel strength in tension, force
  // Breakout effectiveness factors (uncracked, cracked). Their numbers hold for one system's
  // formula only: 24 and 17 with in, lbf and psi; 10 and 7 with mm, N and N/mm² (note: N, where
  // the metric record's forces are kN).
  CATALOGUE_PROPERTY(double, fk_uncr, k_uncr, 0.0);
  CATALOGUE_PROPERTY(double, fk_cr, k_cr, 0.0);
  CATALOGUE_PROPERTY(double, fV_sa, V_sa, 0.0);  // steel strength in shear, force
  CATALOGUE_PROPERTY(std::string, fk_cp, k_cp, "0");
  // Range of concrete compressive strengths the data holds for, and the steel's yield and tensile
  // strengths: stresses.
  CATALOGUE_PROPERTY(double, ff_c_min, f_c_min, 0.0);
  CATALOGUE_PROPERTY(double, ff_c_max, f_c_max, 0.0);
  CATALOGUE_PROPERTY(double, ffy, fy, 0.0);
  CATALOGUE_PROPERTY(double, ffut, fut, 0.0);

 protected:
  double fKerndurchmesser = 0.0;

 private:
  // The first formula, or the larger/smaller of both when the second is not empty.
  double LargerOf(const std::string& first, const std::string& second, double h_ef) const;
  double SmallerOf(const std::string& first, const std::string& second, double h_ef) const;
};

class TAnchorData_ACI318_Mechanical : public TCustomAnchorData_ACI318 {
 public:
  TAnchorData_ACI318_Mechanical();
  void Assign(const TDBObject& aSource) override;

  // The concrete factor text (dimensionless) of one concrete strength (2500 to 8500 psi).
  const std::string& ConcreteFactor(TACI_ConcreteCompressiveStrength aStrength) const;
  void SetConcreteFactor(TACI_ConcreteCompressiveStrength aStrength, const std::string& aValue);
#define CATALOGUE_CONCRETE_FACTOR(Psi)                                     \
  const std::string& ConcreteFactor_##Psi() const {                        \
    return ConcreteFactor(TACI_ConcreteCompressiveStrength::ccs##Psi);     \
  }                                                                        \
  void SetConcreteFactor_##Psi(const std::string& aValue) {                \
    SetConcreteFactor(TACI_ConcreteCompressiveStrength::ccs##Psi, aValue); \
  }
  CATALOGUE_CONCRETE_FACTOR(2500)
  CATALOGUE_CONCRETE_FACTOR(3000)
  CATALOGUE_CONCRETE_FACTOR(3500)
  CATALOGUE_CONCRETE_FACTOR(4000)
  CATALOGUE_CONCRETE_FACTOR(4500)
  CATALOGUE_CONCRETE_FACTOR(5000)
  CATALOGUE_CONCRETE_FACTOR(5500)
  CATALOGUE_CONCRETE_FACTOR(6000)
  CATALOGUE_CONCRETE_FACTOR(6500)
  CATALOGUE_CONCRETE_FACTOR(7000)
  CATALOGUE_CONCRETE_FACTOR(7500)
  CATALOGUE_CONCRETE_FACTOR(8000)
  CATALOGUE_CONCRETE_FACTOR(8500)
#undef CATALOGUE_CONCRETE_FACTOR

  CATALOGUE_PROPERTY(double, fh_0, h_0, 0.0);              // drill hole depth, length
  CATALOGUE_PROPERTY(double, fT_inst, T_inst, 0.0);        // installation torque
  CATALOGUE_PROPERTY(double, fh_ef, h_ef, 0.0);            // effective embedment, length
  CATALOGUE_PROPERTY(double, fh_ef_inst, h_ef_inst, 0.0);  // embedment as installed, length
  CATALOGUE_PROPERTY(double, fh_nom, h_nom, 0.0);          // nominal embedment, length
  CATALOGUE_PROPERTY(double, fc_cr, c_cr, 0.0);            // critical edge distance, length
  // Pullout strengths (uncracked, cracked, seismic) and the seismic shear strength: forces.
  CATALOGUE_PROPERTY(double, fN_p_uncr, N_p_uncr, 0.0);
  CATALOGUE_PROPERTY(double, fN_p_cr, N_p_cr, 0.0);
  CATALOGUE_PROPERTY(double, fN_eq, N_eq, 0.0);
  CATALOGUE_PROPERTY(double, fV_eq, V_eq, 0.0);

 protected:
  std::array<std::string, 13> fConcreteFactor;
};

class TAnchorData_ACI318_Adhesive : public TCustomAnchorData_ACI318 {
 public:
  TAnchorData_ACI318_Adhesive();
  ~TAnchorData_ACI318_Adhesive() override;

  // Copies h_ef_min and h_ef_max and refills the range list with the source's ranges (the same
  // range objects).
  void Assign(const TDBObject& aSource) override;

  // Bond strengths per temperature range, in this record's units (temperaturbereich.h: °F and psi
  // for the imperial record, °C and N/mm² for the metric one); the list belongs to the record, the
  // ranges to the load that made them.
  TTemperaturbereichACI318List& Temperaturbereiche() const { return *fTemperatureRanges; }

  // Range of embedment depths of the bonded anchor: lengths.
  CATALOGUE_PROPERTY(double, fh_ef_min, h_ef_min, 0.0);
  CATALOGUE_PROPERTY(double, fh_ef_max, h_ef_max, 0.0);

 protected:
  std::unique_ptr<TTemperaturbereichACI318List> fTemperatureRanges;
};

}  // namespace catalogue
