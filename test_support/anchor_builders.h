// Small in-memory anchor catalogues for tests: one owner keeps every family, group, anchor and
// record it makes alive for the lifetime of the builder (as the mappers do for a loaded catalogue).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/artikel.h"
#include "catalogue/base_material.h"
#include "catalogue/duebel.h"
#include "catalogue/duebel_aci318.h"
#include "catalogue/duebel_tr029.h"
#include "catalogue/produktpalette.h"

namespace test_support {

class TAnchorCatalogue {
 public:
  template <class Object, class... Args>
  Object* Make(Args&&... args) {
    auto object = std::make_unique<Object>(std::forward<Args>(args)...);
    Object* raw = object.get();
    FObjects.push_back(std::move(object));
    return raw;
  }

  catalogue::TFamilie* Familie(const std::string& name, bool isVerbund) {
    auto* familie = Make<catalogue::TFamilie>();
    familie->SetName(name);
    familie->SetIsVerbund(isVerbund);
    return familie;
  }

  catalogue::TGruppe* Gruppe(const std::string& name, catalogue::TFamilie* familie, std::int32_t id = -1) {
    auto* gruppe = Make<catalogue::TGruppe>();
    gruppe->SetID(id);
    gruppe->SetName(name);
    gruppe->SetFamilie(familie);
    return gruppe;
  }

  // An ACI 318 anchor of the given kind with two fresh records (metric current), in the group.
  template <class Anchor>
  Anchor* Aci(const std::string& bezeichnung, catalogue::TGruppe* gruppe, std::int32_t id = -1) {
    auto* duebel = Make<Anchor>();
    duebel->SetID(id);
    duebel->SetBezeichnung(bezeichnung);
    duebel->CreateAnchorData();
    duebel->SetUnitSystem(catalogue::TUnitSystem::usMetric);
    duebel->SetGruppe(gruppe);
    return duebel;
  }

  catalogue::TDuebel_TR029* TR029(const std::string& bezeichnung, catalogue::TGruppe* gruppe,
                                  std::int32_t id = -1) {
    auto* duebel = Make<catalogue::TDuebel_TR029>();
    duebel->SetID(id);
    duebel->SetBezeichnung(bezeichnung);
    duebel->SetGruppe(gruppe);
    return duebel;
  }

  catalogue::TProduktpalette* Palette(const std::string& name, std::int32_t id = -1) {
    auto* palette = Make<catalogue::TProduktpalette>();
    palette->SetID(id);
    palette->SetName(name);
    return palette;
  }

  // A concrete or masonry base material of the given material type and format.
  catalogue::TDBBaseMaterial* BaseMaterial(catalogue::TMemberMaterialType materialType,
                                           catalogue::TVerankerungsgrundFormatType format,
                                           std::int32_t id = -1) {
    auto* material = Make<catalogue::TDBBaseMaterial>();
    material->SetID(id);
    material->SetMaterialType(materialType);
    material->SetVerankerungsgrundFormat(format);
    return material;
  }

 private:
  std::vector<std::unique_ptr<catalogue::TDBObject>> FObjects;
};

}  // namespace test_support
