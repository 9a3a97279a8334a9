#include "cad/cad_entity_light.h"

#include <algorithm>

#include "cad/cad_document.h"
#include "cad/cad_view.h"

namespace cad {

using foundation::TPoint3D;

namespace {

bool SameColor(const TGLColor4f& A, const TGLColor4f& B) {
  return A == B;
}

bool SameSceneLight(const TSceneLight& A, const TSceneLight& B) {
  return std::equal(std::begin(A.Position), std::end(A.Position), std::begin(B.Position)) &&
         SameColor(A.Ambient, B.Ambient) && SameColor(A.Diffuse, B.Diffuse) &&
         SameColor(A.Specular, B.Specular) && A.ConstantAttenuation == B.ConstantAttenuation &&
         A.LinearAttenuation == B.LinearAttenuation && A.QuadraticAttenuation == B.QuadraticAttenuation &&
         A.SpotCutOff == B.SpotCutOff &&
         std::equal(std::begin(A.SpotDirection), std::end(A.SpotDirection), std::begin(B.SpotDirection)) &&
         A.SpotExponent == B.SpotExponent && A.Shining == B.Shining;
}

}  // namespace

TGLColor4f LightColorOf(TColor aColor) {
  const auto channel = [aColor](int aShift) {
    return static_cast<float>((aColor >> aShift) & 0xFF) / 255.0f;
  };
  return {channel(0), channel(8), channel(16), 1.0f};
}

TLight_::TLight_(std::uint8_t LW, double LTS, bool Visi, const TPoint3D& /*Direction*/, const TPoint3D& P1_,
                 bool aShining, float aLinearAttenuation, float aQuadraticAttenuation, float aSpotCutOff,
                 float aSpotExponent, float aConstAttenuation, TColor aSpecular, TColor aDiffuse,
                 TColor aAmbient, TLightStyle aLightStyle, const TPoint3D& aSpotDirection,
                 std::int16_t ColIndex_, std::int32_t LayerID_, std::int32_t LinetypeID_,
                 TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
                 const std::string& Entityhandle_)
    : TCAD_Entity(LW, LTS, Visi, {0, 0, 1}, ColIndex_, LayerID_, LinetypeID_, 0.0, ParentEntityList_,
                  EntityKind_, Entityhandle_),
      FShining(aShining),
      FLinearAttenuation(aLinearAttenuation),
      FQuadraticAttenuation(aQuadraticAttenuation),
      FSpotCutOff(aSpotCutOff),
      FSpotExponent(aSpotExponent),
      FConstAttenuation(aConstAttenuation),
      FSpecular(aSpecular),
      FDiffuse(aDiffuse),
      FAmbient(aAmbient),
      FLightStyle(aLightStyle),
      FSpotDirection(aSpotDirection),
      FP1(P1_) {
  if (std::vector<TSceneLight>* lights = SceneLights()) {
    lights->push_back(FLightSource);
    FInScene = true;
  }
  NotifyChangeL(this);
}

TLight_::~TLight_() {
  std::vector<TSceneLight>* lights = FInScene ? SceneLights() : nullptr;
  if (lights == nullptr) return;
  const auto own = std::find_if(lights->begin(), lights->end(), [this](const TSceneLight& aLight) {
    return SameSceneLight(aLight, FLightSource);
  });
  if (own != lights->end()) lights->erase(own);
}

std::vector<TSceneLight>* TLight_::SceneLights() const {
  TCAD_Document* document = CADDocument();
  TCAD_View* view = document != nullptr ? document->CurrentView() : nullptr;
  return view != nullptr ? &view->RootGLObject().Lights : nullptr;
}

void TLight_::NotifyChangeL(void* /*Sender*/) {
  TSceneLight light = FLightSource;
  light.Shining = FShining && Visibility();
  // A parallel light shines along its spot direction; GL takes the direction towards the light.
  if (FLightStyle == TLightStyle::lsParallel) {
    light.Position[0] = -FSpotDirection.x;
    light.Position[1] = -FSpotDirection.y;
    light.Position[2] = -FSpotDirection.z;
    light.Position[3] = 0.0;
  } else {
    light.Position[0] = static_cast<float>(FP1.x);
    light.Position[1] = static_cast<float>(FP1.y);
    light.Position[2] = static_cast<float>(FP1.z);
    light.Position[3] = 1.0;
  }
  light.LinearAttenuation = FLinearAttenuation;
  light.QuadraticAttenuation = FQuadraticAttenuation;
  light.SpotCutOff = FLightStyle == TLightStyle::lsSpot ? FSpotCutOff : 180.0;
  light.SpotExponent = FSpotExponent;
  light.ConstantAttenuation = FConstAttenuation;
  light.Specular = LightColorOf(FSpecular);
  light.Diffuse = LightColorOf(FDiffuse);
  light.Ambient = LightColorOf(FAmbient);
  light.SpotDirection[0] = static_cast<float>(FSpotDirection.x);
  light.SpotDirection[1] = static_cast<float>(FSpotDirection.y);
  light.SpotDirection[2] = static_cast<float>(FSpotDirection.z);
  if (std::vector<TSceneLight>* lights = FInScene ? SceneLights() : nullptr) {
    const auto own = std::find_if(lights->begin(), lights->end(), [this](const TSceneLight& aLight) {
      return SameSceneLight(aLight, FLightSource);
    });
    if (own != lights->end()) *own = light;
  }
  FLightSource = light;
}

void TLight_::Assign(const TGLQMVSceneObject& Source) {
  const auto* light = dynamic_cast<const TLight_*>(&Source);
  if (light == nullptr) {
    TCAD_Entity::Assign(Source);
    return;
  }
  TCAD_Entity::Assign(Source);
  FShining = light->FShining;
  FLinearAttenuation = light->FLinearAttenuation;
  FQuadraticAttenuation = light->FQuadraticAttenuation;
  FSpotCutOff = light->FSpotCutOff;
  FSpotExponent = light->FSpotExponent;
  FConstAttenuation = light->FConstAttenuation;
  FSpecular = light->FSpecular;
  FDiffuse = light->FDiffuse;
  FAmbient = light->FAmbient;
  FLightStyle = light->FLightStyle;
  FSpotDirection = light->FSpotDirection;
  FP1 = light->FP1;
}

void TLight_::SetAmbient(TColor aValue) {
  SetLightField(FAmbient, aValue);
}
void TLight_::SetDiffuse(TColor aValue) {
  SetLightField(FDiffuse, aValue);
}
void TLight_::SetSpecular(TColor aValue) {
  SetLightField(FSpecular, aValue);
}
void TLight_::SetConstAttenuation(float aValue) {
  SetLightField(FConstAttenuation, aValue);
}
void TLight_::SetLinearAttenuation(float aValue) {
  SetLightField(FLinearAttenuation, aValue);
}
void TLight_::SetQuadraticAttenuation(float aValue) {
  SetLightField(FQuadraticAttenuation, aValue);
}
void TLight_::SetSpotCutOff(float aValue) {
  SetLightField(FSpotCutOff, aValue);
}
void TLight_::SetSpotExponent(float aValue) {
  SetLightField(FSpotExponent, aValue);
}
void TLight_::SetLightStyle(TLightStyle aValue) {
  SetLightField(FLightStyle, aValue);
}
void TLight_::SetShining(bool aValue) {
  SetLightField(FShining, aValue);
}

void TLight_::SetSpotDirection(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(FSpotDirection, aValue, 1e-10)) return;
  FSpotDirection = aValue;
  NotifyChangeL(this);
  NotifyEntityDataChange(this);
}

void TLight_::SetP1(const TPoint3D& aValue) {
  if (foundation::SamePoint3D(FP1, aValue, 1e-10)) return;
  FP1 = aValue;
  NotifyChange(this);
  NotifyEntityDataChange(this);
}

std::unique_ptr<TCAD_Entity> MakeLightEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                             const TEntityBuildArgs& a) {
  return std::make_unique<TLight_>(a.LineWidth, a.LineTypeScale, a.Visible, TPoint3D{0, 0, 1}, a.P1,
                                   a.Shining, a.LinearAttenuation, a.QuadraticAttenuation, a.SpotCutOff,
                                   a.SpotExponent, a.ConstAttenuation, a.Specular, a.Diffuse, a.Ambient,
                                   a.LightStyle, a.SpotDirection, a.ColIndex, a.LayerID, a.LinetypeID, &aList,
                                   aKind, a.Entityhandle);
}

}  // namespace cad
