// Pictures in the project-file persistence: TImageInterceptor<Graphic> writes a member of a picture
// class as {"ImageData": "<Base64 of the picture's own stream format, 76 characters per line, CR LF>"}
// and reads it back from the start of that data. A picture class offers
//   std::string SaveToBytes() const;            // its data in its own stream format
//   void LoadFromBytes(std::string_view data);  // replaces its content by that data
// and is registered once at start-up, for itself and so for every descendant:
//   TJsonPersist::Register_Global_InstanceInterceptor(ClassInfoOf<TMyGraphic>(),
//                                                     &MakeInstanceInterceptor<TImageInterceptor<TMyGraphic>>);
// Errors of the picture's own loading pass to the caller.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "persistence/xpersistence_persist.h"
#include "persistence/xpersistence_utils.h"

namespace persistence::xPersistence {

// (The picture classes of persistence/graphics.h give their data as bytes, std::vector<std::uint8_t>.)
template <class Graphic>
concept PersistableGraphic = requires(const Graphic& constGraphic, Graphic& graphic, std::string_view data) {
  requires std::convertible_to<decltype(constGraphic.SaveToBytes()), std::string> ||
      std::same_as<decltype(constGraphic.SaveToBytes()), std::vector<std::uint8_t>>;
  graphic.LoadFromBytes(data);
};

inline const std::string kImageDataMember = "ImageData";

template <PersistableGraphic Graphic>
class TImageInterceptor : public TInstanceInterceptor {
 public:
  using TInstanceInterceptor::TInstanceInterceptor;

  void AddInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TInstance aInstance,
                        const TFieldInfo*, TPersistInstanceOptions) override {
    const Graphic* graphic = GraphicOf(aInstance);
    if (graphic == nullptr) return;
    const auto bytes = graphic->SaveToBytes();
    std::istringstream data(std::string(bytes.begin(), bytes.end()));
    aParent.AddObject(aName).AddJsonValue(
        kImageDataMember, std::make_unique<TJSONString>(TPersistUtils::Stream_SaveToBase64String(&data)));
  }

  void SetInstanceValue(TJsonObjectProxy& aParent, const std::string& aName, TInstance aInstance,
                        const TFieldInfo*, TPersistInstanceOptions) override {
    Graphic* graphic = GraphicOf(aInstance);
    TJsonObjectProxy* source = aParent.GetObject(aName);
    if (graphic == nullptr || source == nullptr) return;
    const TJSONValue* text = source->GetJsonValue(kImageDataMember);
    std::ostringstream data;
    if (text != nullptr && text->IsString())
      TPersistUtils::Stream_LoadFromBase64String(static_cast<const TJSONString&>(*text).Value(), &data);
    graphic->LoadFromBytes(data.str());
  }

 private:
  static Graphic* GraphicOf(TInstance aInstance) {
    if (!aInstance) return nullptr;
    return static_cast<Graphic*>(aInstance.Class->Upcast(aInstance.Self, ClassInfoOf<Graphic>()));
  }
};

}  // namespace persistence::xPersistence
