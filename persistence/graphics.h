// Pictures held by persisted objects, as both JSON frameworks know them: a graphic keeps its data in its
// own stream format (an encoded image, taken and given back byte for byte), a picture holds one graphic
// or none, an image control's data is its picture. Both frameworks register their picture interceptor
// for the three classes at start-up, so a member of any of them, or of a descendant, is written as
// {"ImageData": …} and read back from it. Not thread-safe; the objects belong to their owner.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/type_info.h"

namespace persistence {

class TGraphic {
 public:
  virtual ~TGraphic() = default;
  // The graphic's data in its own stream format.
  virtual std::vector<std::uint8_t> SaveToBytes() const { return FData; }
  // Replaces the graphic's content by that data.
  virtual void LoadFromBytes(const std::vector<std::uint8_t>& aData) { FData = aData; }
  void LoadFromBytes(std::string_view aData) {
    LoadFromBytes(std::vector<std::uint8_t>(aData.begin(), aData.end()));
  }
  bool Empty() const { return FData.empty(); }

  DV_CLASS(TGraphic, void, "Graphics")
  static void DvDescribe(TClassBuilder<TGraphic>& c) { c.Omit(DV_FIELD(FData)); }

 protected:
  std::vector<std::uint8_t> FData;
};

// The graphic a picture makes when data is loaded into it while it holds none.
class TBitmap : public TGraphic {
 public:
  DV_CLASS(TBitmap, TGraphic, "Graphics")
};

class TPicture {
 public:
  virtual ~TPicture() = default;
  const TGraphic* Graphic() const { return FGraphic.get(); }
  void SetGraphic(std::unique_ptr<TGraphic> aGraphic) { FGraphic = std::move(aGraphic); }
  // The data of the graphic held; nothing when it holds none.
  std::vector<std::uint8_t> SaveToBytes() const {
    return FGraphic ? FGraphic->SaveToBytes() : std::vector<std::uint8_t>();
  }
  // Into the graphic held, or into a new bitmap when it holds none.
  void LoadFromBytes(const std::vector<std::uint8_t>& aData) {
    if (!FGraphic) FGraphic = std::make_unique<TBitmap>();
    FGraphic->LoadFromBytes(aData);
  }
  void LoadFromBytes(std::string_view aData) {
    LoadFromBytes(std::vector<std::uint8_t>(aData.begin(), aData.end()));
  }

  DV_CLASS(TPicture, void, "Graphics")
  static void DvDescribe(TClassBuilder<TPicture>& c) { c.Omit(DV_FIELD(FGraphic)); }

 private:
  std::unique_ptr<TGraphic> FGraphic;
};

class TImage {
 public:
  virtual ~TImage() = default;
  TPicture& Picture() { return FPicture; }
  const TPicture& Picture() const { return FPicture; }
  std::vector<std::uint8_t> SaveToBytes() const { return FPicture.SaveToBytes(); }
  void LoadFromBytes(const std::vector<std::uint8_t>& aData) { FPicture.LoadFromBytes(aData); }
  void LoadFromBytes(std::string_view aData) { FPicture.LoadFromBytes(aData); }

  DV_CLASS(TImage, void, "Controls")
  static void DvDescribe(TClassBuilder<TImage>& c) { c.Omit(DV_FIELD(FPicture)); }

 private:
  TPicture FPicture;
};

}  // namespace persistence
