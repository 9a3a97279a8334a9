// The light of the CAD engine (TLight_, kind 26): a light source of the 3D drawing. It draws
// nothing itself; it hangs one light into the scene of its document's view when it is made, keeps
// that light equal to its own properties at each NotifyChangeL and takes it out of the scene when
// it goes. The scene holds lights by value (TGLQMVBaseRootClass::Lights): the light finds its own
// entry as the one equal to what it last put there, and equal lights draw alike.
// P1 in world coordinates (drawing units), SpotCutOff in degrees, colours Windows colours
// 0x00BBGGRR. A hidden light, or one that does not shine, is switched off. The entity list owns
// the light; the view is reached through the document each time. Interface thread only; nothing
// here throws.
#pragma once

#include <cstdint>
#include <string>

#include "cad/cad_entity.h"
#include "cad/cad_entity_list.h"
#include "cad/scene_colors.h"

namespace cad {

// The GL colour (opaque) of a Windows colour 0x00BBGGRR.
TGLColor4f LightColorOf(TColor aColor);

class TLight_ : public TCAD_Entity {
 public:
  // Direction is not used. Without a document view the light only keeps its values.
  TLight_(std::uint8_t LW, double LTS, bool Visi, const foundation::TPoint3D& Direction,
          const foundation::TPoint3D& P1_, bool aShining, float aLinearAttenuation,
          float aQuadraticAttenuation, float aSpotCutOff, float aSpotExponent, float aConstAttenuation,
          TColor aSpecular, TColor aDiffuse, TColor aAmbient, TLightStyle aLightStyle,
          const foundation::TPoint3D& aSpotDirection, std::int16_t ColIndex_, std::int32_t LayerID_,
          std::int32_t LinetypeID_, TCAD_EntityList* ParentEntityList_, std::uint8_t EntityKind_,
          const std::string& Entityhandle_);
  // Takes the light out of the view's scene.
  ~TLight_() override;

  void BuildList(TRenderContextInfo&, TParentDrawStates) override {}
  void RebuildExtents() override {}
  // Copies the fields of another light; the scene's light follows at the next NotifyChangeL.
  void Assign(const TGLQMVSceneObject& Source) override;
  void ClosestVertex(const foundation::TPoint&, const TFangContextInfo&, TFangResult&) override {}
  bool IsInsideRect3D(TFangContextInfo&, foundation::TPoint&, foundation::TPoint&) override { return false; }
  bool Is_Point_Inside_Object3D(const foundation::TPoint&, TFangContextInfo&) override { return false; }
  bool IsTouchRect3D(TFangContextInfo&, foundation::TPoint&, foundation::TPoint&) override { return false; }
  // A change notification only: the light stays where it is.
  void Move_(foundation::TPoint3D& Relativ_dPoint) override { TCAD_Entity::Move_(Relativ_dPoint); }
  int SortOrder() const override { return 13; }

  // Pushes the properties into the scene's light.
  void NotifyChangeL(void* Sender);
  // What the light hands to the scene (its last NotifyChangeL).
  const TSceneLight& LightSource() const { return FLightSource; }

  TColor Ambient() const { return FAmbient; }
  void SetAmbient(TColor aValue);
  TColor Diffuse() const { return FDiffuse; }
  void SetDiffuse(TColor aValue);
  TColor Specular() const { return FSpecular; }
  void SetSpecular(TColor aValue);
  float ConstAttenuation() const { return FConstAttenuation; }
  void SetConstAttenuation(float aValue);
  float LinearAttenuation() const { return FLinearAttenuation; }
  void SetLinearAttenuation(float aValue);
  float QuadraticAttenuation() const { return FQuadraticAttenuation; }
  void SetQuadraticAttenuation(float aValue);
  float SpotCutOff() const { return FSpotCutOff; }
  void SetSpotCutOff(float aValue);
  float SpotExponent() const { return FSpotExponent; }
  void SetSpotExponent(float aValue);
  TLightStyle LightStyle() const { return FLightStyle; }
  void SetLightStyle(TLightStyle aValue);
  bool Shining() const { return FShining; }
  void SetShining(bool aValue);
  const foundation::TPoint3D& SpotDirection() const { return FSpotDirection; }
  void SetSpotDirection(const foundation::TPoint3D& aValue);
  // Stored and notified as any geometry; the scene takes it at the next NotifyChangeL.
  foundation::TPoint3D P1() const override { return FP1; }
  void SetP1(const foundation::TPoint3D& aValue);

 private:
  template <class Value>
  void SetLightField(Value& aField, const Value& aValue) {
    if (aField == aValue) return;
    aField = aValue;
    NotifyChangeL(this);
    NotifyEntityDataChange(this);
  }
  // The scene's lights of the document's view, nullptr without one.
  std::vector<TSceneLight>* SceneLights() const;

  bool FShining;
  float FLinearAttenuation;
  float FQuadraticAttenuation;
  float FSpotCutOff;
  float FSpotExponent;
  float FConstAttenuation;
  TColor FSpecular;
  TColor FDiffuse;
  TColor FAmbient;
  TLightStyle FLightStyle;
  foundation::TPoint3D FSpotDirection;
  TSceneLight FLightSource;
  bool FInScene = false;
  foundation::TPoint3D FP1;
};

// The factory's maker of kind 26 (through AddLight only).
std::unique_ptr<TCAD_Entity> MakeLightEntity(TCAD_EntityList& aList, std::uint8_t aKind,
                                             const TEntityBuildArgs& aArgs);

}  // namespace cad
