// A property over a proof field whose name differs from the property's (FKappa read as kappa, FPsi_Seismic
// as Phi_Seismic): a getter named as the property and a setter Set<name>, as the other proofs have them.
#pragma once

#define CALC_ACI318_PROPERTY(Type, Name, Field) \
  Type Name() const {                           \
    return Field;                               \
  }                                             \
  void Set##Name(Type aValue) {                 \
    Field = aValue;                             \
  }
