// Pictures through both frameworks (their interceptors are registered at start-up), and the renamed
// enumeration values, aliases and meta entries of the calculation documents.
#include <gtest/gtest.h>

#include <memory>

#include "persistence/enum_set.h"
#include "persistence/graphics.h"
#include "persistence/type_info.h"
#include "persistence/xpers_backend_json.h"
#include "persistence/xpersistence_utils.h"

namespace xpers_pictures_and_maps_test {

namespace xPers = persistence::xPers;
namespace xp = persistence::xPersistence;
using persistence::TBitmap;
using persistence::TGraphic;
using persistence::TImage;
using persistence::TPicture;

// Holds a picture in three ways (an owned graphic, a picture and an image around a picture) with a
// plain number behind them. The fields are described in the order in which the tests expect the
// JSON members, and FAfter shows that loading carries on correctly after the picture members.
class TDrawing {
 public:
  virtual ~TDrawing() = default;
  std::unique_ptr<TGraphic> FGraphic;
  TPicture FPicture;
  TImage FImage;
  std::int32_t FAfter = 0;
  DV_CLASS(TDrawing, void, "PictureTypes")
  static void DvDescribe(persistence::TClassBuilder<TDrawing>& c) {
    c.Field(DV_FIELD(FGraphic));
    c.Field(DV_FIELD(FPicture));
    c.Field(DV_FIELD(FImage));
    c.Field(DV_FIELD(FAfter));
  }
};

// One byte per character and no terminator, so "Man" gives the three bytes 4D 61 6E.
std::vector<std::uint8_t> Bytes(std::string_view aText) {
  return std::vector<std::uint8_t>(aText.begin(), aText.end());
}

// "Man" is Base64 "TWFu" and "Two" is "VHdv" (the three bytes taken as four groups of six bits).
void FillSample(TDrawing& drawing) {
  // FGraphic starts as a null pointer, so it needs an object before bytes can be loaded into it;
  // FPicture and FImage are members by value and are loaded directly.
  drawing.FGraphic = std::make_unique<TBitmap>();
  drawing.FGraphic->LoadFromBytes(Bytes("Man"));
  drawing.FPicture.LoadFromBytes(Bytes("Two"));
  drawing.FImage.Picture().LoadFromBytes(Bytes("Man"));
  drawing.FAfter = 1;
}

// The caller takes aGraphicBefore ahead of the load. It is only compared, not followed, so a load
// that put a new object in its place fails the check without reading the old one.
void ExpectSampleLoaded(const TDrawing& aLoaded, const TGraphic* aGraphicBefore) {
  EXPECT_EQ(aLoaded.FGraphic.get(), aGraphicBefore);  // loaded in place
  EXPECT_EQ(aLoaded.FGraphic->SaveToBytes(), Bytes("Man"));
  // A picture holding no graphic loads into a new bitmap.
  ASSERT_NE(aLoaded.FPicture.Graphic(), nullptr);
  // The cast yields null for a graphic of another class. The null check before it leaves this
  // helper at once, but not the test that called it.
  EXPECT_NE(dynamic_cast<const TBitmap*>(aLoaded.FPicture.Graphic()), nullptr);
  EXPECT_EQ(aLoaded.FPicture.SaveToBytes(), Bytes("Two"));
  EXPECT_EQ(aLoaded.FImage.SaveToBytes(), Bytes("Man"));
  EXPECT_EQ(aLoaded.FAfter, 1);
}

TEST(Pictures, RoundTripThroughTheCalculationDocuments) {
  TDrawing source;
  FillSample(source);
  const std::string text =
      xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(source, xPers::cCalculationDocumentOptions);
  // These documents put "data:;base64," in front of the Base64 text; the project file, in the next
  // test, writes the Base64 alone.
  EXPECT_EQ(text,
            R"({"FGraphic":{"ImageData":"data:;base64,TWFu"},"FPicture":{"ImageData":"data:;base64,VHdv"},)"
            R"("FImage":{"ImageData":"data:;base64,TWFu"},"FAfter":1})");
  TDrawing loaded;
  // The target gets a plain TGraphic, not a TBitmap, so there is an object to be loaded in place.
  // FPicture is left empty on purpose, because ExpectSampleLoaded checks that a bitmap is made for
  // it.
  loaded.FGraphic = std::make_unique<TGraphic>();
  const TGraphic* before = loaded.FGraphic.get();
  ASSERT_TRUE(xPers::TPersist_Json::Object_LoadFromJsonString(text, loaded));
  ExpectSampleLoaded(loaded, before);
}

TEST(Pictures, RoundTripThroughTheProjectFile) {
  const auto save = xp::TPersistInstanceOptions::FromWord(xp::kProjectFileSaveOptionsWord);
  const auto load = xp::TPersistInstanceOptions::FromWord(xp::kProjectFileLoadOptionsWord);
  // Uncompressed and compact, so that the result can be compared with a literal character by
  // character.
  const xp::TPersistSaveOptions compact{xp::TPersistSaveCompressed::pscUncompressed,
                                        xp::TPersistSaveOutput::psoCompact};
  TDrawing source;
  FillSample(source);
  const std::string text = xp::TPersistUtils::Object_ToJson(persistence::InstanceOf(source), save, compact);
  EXPECT_EQ(
      text,
      R"({"FGraphic":{"ImageData":"TWFu"},"FPicture":{"ImageData":"VHdv"},"FImage":{"ImageData":"TWFu"},)"
      R"("FAfter":1})");
  TDrawing loaded;
  loaded.FGraphic = std::make_unique<TGraphic>();
  const TGraphic* before = loaded.FGraphic.get();
  ASSERT_TRUE(xp::TPersistUtils::Object_LoadFromJson(text, persistence::InstanceOf(loaded), load));
  ExpectSampleLoaded(loaded, before);
}

// ---- renamed enumeration values and aliases ----

DV_ENUM(TShade, "MapTypes", shLight, shDark, shNone)
using TShades = persistence::TEnumSet<TShade>;

// Has the enumeration both as a single value and as a set, because renamings and aliases must take
// effect in both forms.
class TPainted {
 public:
  virtual ~TPainted() = default;
  TShade FShade = TShade::shLight;
  TShades FShades;
  DV_CLASS(TPainted, void, "MapTypes")
  static void DvDescribe(persistence::TClassBuilder<TPainted>& c) {
    c.Field(DV_FIELD(FShade));
    c.Field(DV_FIELD(FShades));
  }
};

// A template through its auto parameter: it takes objects of different described classes and fixes
// the options, so the expected texts differ only by the objects and the registered maps.
std::string Save(const auto& object) {
  return xPers::_TPersist_Json_Abstract::Object_SaveToJsonString(object, xPers::cCalculationDocumentOptions);
}

TEST(TPersistEnumerationMaps, WriteAndReadAliasesAndReadOldNamesAndNumbers) {
  const persistence::TEnumInfo& shade = persistence::EnumInfoOf<TShade>();
  TPainted painted;
  painted.FShade = TShade::shDark;
  painted.FShades.Include(TShade::shLight);
  painted.FShades.Include(TShade::shDark);
  // The starting point without any maps: declared names, and a set as one bracketed text in
  // declaration order.
  EXPECT_EQ(Save(painted), R"({"FShade":"shDark","FShades":"[shLight,shDark]"})");

  // The values count from 0: shLight 0, shDark 1, shNone 2. So shDark is written as "Dark!", the
  // old name "shGrey" reads as shNone and the old number 7 as shLight. The maps are shared by the
  // whole process, not held by an engine.
  xPers::TPersist::Register_Global_EnumerationAlias(shade, 1, "Dark!");
  xPers::TPersist::Register_Global_EnumerationMapping(shade, "shGrey", 2);
  // The explicit type makes this the registration of an old number instead of an old name.
  xPers::TPersist::Register_Global_EnumerationMapping(shade, std::int64_t{7}, 0);
  const std::string aliased = Save(painted);
  TPainted byAlias, byOldName, byOldNumber;
  // The results are only stored here and asserted after the maps are emptied: a failing ASSERT
  // returns from the test at once and would leave the global entries to the tests that follow.
  const bool okAlias = xPers::TPersist_Json::Object_LoadFromJsonString(aliased, byAlias);
  // The name is registered as "shGrey" and given here as "SHGREY", so old names are matched
  // without regard to case.
  const bool okName = xPers::TPersist_Json::Object_LoadFromJsonString(
      R"({"FShade":"SHGREY","FShades":"[shGrey]"})", byOldName);
  const bool okNumber = xPers::TPersist_Json::Object_LoadFromJsonString(R"({"FShade":7})", byOldNumber);
  xPers::TPersist::Unregister_Global_EnumerationAlias(shade, 1);
  xPers::TPersist::Unregister_Global_EnumerationMappings();

  EXPECT_EQ(aliased, R"({"FShade":"Dark!","FShades":"[shLight,Dark!]"})");
  ASSERT_TRUE(okAlias && okName && okNumber);
  EXPECT_EQ(byAlias.FShade, TShade::shDark);
  EXPECT_TRUE(byAlias.FShades.Contains(TShade::shDark) && byAlias.FShades.Contains(TShade::shLight));
  EXPECT_EQ(byOldName.FShade, TShade::shNone);
  EXPECT_TRUE(byOldName.FShades.Contains(TShade::shNone));
  EXPECT_EQ(byOldNumber.FShade, TShade::shLight);
  // With the maps empty again, the number 7 is no value of the enumeration: the member keeps its value.
  TPainted unmapped;
  // Starts from shDark and not from the default shLight, so that a load which wrote 0 for the
  // unknown number would show.
  unmapped.FShade = TShade::shDark;
  ASSERT_TRUE(xPers::TPersist_Json::Object_LoadFromJsonString(R"({"FShade":7})", unmapped));
  EXPECT_EQ(unmapped.FShade, TShade::shDark);
}

TEST(TPersistEnumerationMaps, PreferTheEnginesOwnEntriesAndIgnoreRenamingsToTheSameName) {
  const persistence::TEnumInfo& shade = persistence::EnumInfoOf<TShade>();
  xPers::TPersist persist;
  EXPECT_TRUE(persist.EnumerationMapsEmpty());
  persist.Register_EnumerationMapping(shade, "SHDARK", 1);  // the current name itself: nothing
  persist.Register_EnumerationAlias(shade, 5, "Nowhere");   // no such value: nothing
  EXPECT_TRUE(persist.EnumerationMapsEmpty());
  // Value 2 gets an alias both in this engine and globally; the look-ups below must answer with
  // the engine's "Off".
  persist.Register_EnumerationAlias(shade, 2, "Off");
  xPers::TPersist::Register_Global_EnumerationAlias(shade, 2, "None at all");
  std::string alias, name;
  EXPECT_TRUE(persist.TryGetAlias(shade, 2, alias));
  // The way back: "off" matches the alias in any case and yields the declared name "shNone".
  EXPECT_TRUE(persist.TryGetName(shade, "off", -1, name));
  // The engine's entries end with persist, but the global alias would stay for later tests.
  xPers::TPersist::Unregister_Global_EnumerationAlias(shade, 2);
  EXPECT_EQ(alias, "Off");
  EXPECT_EQ(name, "shNone");
}

// ---- meta entries ----

class TSortedByMeta {
 public:
  virtual ~TSortedByMeta() = default;
  // Described as FZ, then FA, against the alphabet; unsorted output would be {"FZ":1,"FA":2}, so
  // the expected text can only come from sorting.
  std::int32_t FZ = 1;
  std::int32_t FA = 2;
  DV_CLASS(TSortedByMeta, void, "MapTypes")
  static void DvDescribe(persistence::TClassBuilder<TSortedByMeta>& c) {
    c.ClassAttributes(xPers::PersistMeta("SortObjectKeys", "true"));
    c.Field(DV_FIELD(FZ));
    c.Field(DV_FIELD(FA));
  }
};

// Asks for no sorting itself. Its members stand as FRoot, FNested, which sorting would swap, so
// the expected text also shows that the meta of the inner class does not reach the outer object.
class TWithSorted {
 public:
  virtual ~TWithSorted() = default;
  TSortedByMeta FRoot;
  TSortedByMeta FNested;
  DV_CLASS(TWithSorted, void, "MapTypes")
  static void DvDescribe(persistence::TClassBuilder<TWithSorted>& c) {
    // A member's own meta entry under another key neither replaces the sorting asked for by the
    // class nor appears in the text.
    c.Field(DV_FIELD(FRoot), xPers::PersistMeta("Unused", "1"));
    c.Field(DV_FIELD(FNested));
  }
};

TEST(TPersistMeta, IsCopiedFromTheClassAttributesToTheNodesItsObjectsAreWrittenTo) {
  // The printers sort an object's members when its meta asks for it.
  EXPECT_EQ(Save(TSortedByMeta()), R"({"FA":2,"FZ":1})");
  EXPECT_EQ(Save(TWithSorted()), R"({"FRoot":{"FA":2,"FZ":1},"FNested":{"FA":2,"FZ":1}})");
  xPers::TPersist persist;
  xPers::TPersistValue_Object* node = persist.CreateRootObject();
  const persistence::TAttributes member{std::make_shared<xPers::PersistMeta>("Key", "Value")};
  // Calls the copying step directly with a hand-made attribute list, so the entry can be read back
  // from the node without printing. The node belongs to persist and is not freed here.
  xPers::TPersist::TUtils::AddMetaInfoFromAttributes(&member, node);
  std::string value;
  EXPECT_TRUE(node->Meta_TryGetValue("Key", value));
  EXPECT_EQ(value, "Value");
}

}  // namespace xpers_pictures_and_maps_test
