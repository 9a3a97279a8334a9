#include "gui/pages/loads_page.h"

#include <QHBoxLayout>

#include "gui/logic/change_items.h"
#include "gui/logic/input_ids.h"

namespace gui {

namespace {

constexpr std::int32_t cTextNegativeIsCompression = 20000246;

// The symbol of each load by design method: ACI 318's factored loads or the European design loads.
struct TSymbol {
  const char* Name;
  const char* Aci;
  const char* Other;
};
constexpr TSymbol cSymbols[] = {{"Nu", "{N}_{u}", "{N}_{d}"},    {"Vuy", "{V}_{uy}", "{V}_{yd}"},
                                {"Vuz", "{V}_{uz}", "{V}_{zd}"}, {"Mux", "{M}_{ux}", "{M}_{xd}"},
                                {"Muy", "{M}_{uy}", "{M}_{yd}"}, {"Muz", "{M}_{uz}", "{M}_{zd}"}};

}  // namespace

TfrmLoads::TfrmLoads(IInputPageContext& aContext, QWidget* aParent) : TInputPage(aContext, aParent) {
  QGroupBox* load = AddGroup(20000043);
  FRows["tensionHeadline"] = AddLabel(load, 20000135);
  AddLoadRow(load, "Nu", iiNu);
  AddLabel(load, 20000136);
  AddLoadRow(load, "Vuy", iiVuy);
  AddLoadRow(load, "Vuz", iiVuz);
  FRows["momentsHeadline"] = AddLabel(load, 20000143);
  AddLoadRow(load, "Mux", iiMux);
  AddLoadRow(load, "Muy", iiMuy);
  AddLoadRow(load, "Muz", iiMuz);
  FRows["tensionConditions"] = AddLabel(load, 20000623);
  FRows["sustained"] = AddCheck(load, 20000622, iiSustainedTension);
  FRows["shearConditions"] = AddLabel(load, 20000209);
  FRows["groutPads"] = AddCheck(load, 20000230, iiBuiltUpGroutPads);
  QGroupBox* combination = AddGroup(20000659);
  FRows["combination"] = combination;
  AddRow(combination, 0, new QComboBox(this), iiLoadFactor);
  QGroupBox* seismic = AddGroup(20000620);
  FRows["categoryCDEF"] = AddCheck(seismic, 20000245, iiSeismicCategoryCDEF);
  FRows["seismicEU"] = AddCheck(seismic, 20000620, iiIsSeismicEU);
  FRows["category"] = AddRow(seismic, 20000653, new QComboBox(this), iiSeismicCategory);
  FRows["lessThan20"] = AddCheck(seismic, 20000658, iiLoadLessThan20Percent);
  FRows["designOptions"] = AddRow(seismic, 20000612, new QComboBox(this), iiSeismicDesignOptions);
  FRows["condition"] = AddRow(seismic, 20000657, new QComboBox(this), iiSeismicCondition);
  FRows["limitTension"] = AddRow(seismic, 20000614, new TNumberEdit(this), iiDisplacementLimitTension);
  FRows["limitShear"] = AddRow(seismic, 20000615, new TNumberEdit(this), iiDisplacementLimitShear);
  Finish();
}

QWidget* TfrmLoads::AddLoadRow(QGroupBox* aGroup, const std::string& aName, std::int32_t aId) {
  QWidget* row = AddRow(aGroup, 0, new TNumberEdit(this), aId);
  auto* symbol = NewFormulaLabel(row, QString());
  static_cast<QHBoxLayout*>(row->layout())->insertWidget(0, symbol);
  FSymbols[aName] = symbol;
  FRows[aName] = row;
  return row;
}

QString TfrmLoads::Symbol(const std::string& aName) const {
  return FSymbols.at(aName)->Formel();
}

void TfrmLoads::Init() {
  TInputPage::Init();
  InitEditors();
}

void TfrmLoads::InitEditors() {
  for (std::int32_t id :
       {iiNu, iiVuy, iiVuz, iiMux, iiMuy, iiMuz, iiDisplacementLimitTension, iiDisplacementLimitShear})
    FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(id)), id);
  for (std::int32_t id : {iiSustainedTension, iiBuiltUpGroutPads, iiSeismicCategoryCDEF, iiIsSeismicEU,
                          iiLoadLessThan20Percent})
    FEditors.BindCheck(qobject_cast<QCheckBox*>(Control(id)), id);
  for (std::int32_t id : {iiLoadFactor, iiSeismicCategory, iiSeismicDesignOptions, iiSeismicCondition})
    FEditors.BindCombo(qobject_cast<QComboBox*>(Control(id)), id);
}

void TfrmLoads::NotifyChange(std::int32_t aLastChangedItem) {
  if (aLastChangedItem == ciReloadEditors) {
    InitEditors();
  } else if (aLastChangedItem >= iiNu && aLastChangedItem <= iiMuz) {
    FEditors.BindNumber(qobject_cast<TNumberEdit*>(Control(aLastChangedItem)), aLastChangedItem);
  } else if (aLastChangedItem == iiSeismicCategory) {
    FEditors.BindCombo(qobject_cast<QComboBox*>(Control(iiSeismicDesignOptions)), iiSeismicDesignOptions);
  }
}

void TfrmLoads::LoadResStrings() {
  TInputPage::LoadResStrings();
  const bool aci = Position().DesignMethod() == catalogue::TVerfahrenSelect::veACI318;
  for (const TSymbol& s : cSymbols) FSymbols[s.Name]->SetFormel(QString::fromUtf8(aci ? s.Aci : s.Other));
  FSymbols["Nu"]->setToolTip(Text(cTextNegativeIsCompression));
  FRows["tensionHeadline"]->setToolTip(Text(cTextNegativeIsCompression));
  Control(iiSustainedTension)->setToolTip(Text(20000622) + "\n\n" + Text(20000645));
}

void TfrmLoads::UpdateVisibilities() {
  const TLoadsVisibility v = LoadsVisibility(Position());
  FRows["Vuy"]->setVisible(v.FVuy);
  FRows["Vuz"]->setVisible(v.FVuz);
  FRows["Mux"]->setVisible(v.FMux);
  FRows["Muy"]->setVisible(v.FMuy);
  FRows["Muz"]->setVisible(v.FMuy);
  FRows["momentsHeadline"]->setVisible(v.FMomentsHeadline);
  for (const char* name : {"tensionConditions", "sustained", "shearConditions", "groutPads"})
    FRows[name]->setVisible(v.FAciLoadConditions);
  FRows["combination"]->setVisible(v.FLoadCombination);
  FRows["categoryCDEF"]->setVisible(v.FSeismicCategoryCDEF);
  FRows["seismicEU"]->setVisible(v.FIsSeismicEU);
  FRows["category"]->setVisible(v.FSeismicCategory);
  FRows["lessThan20"]->setVisible(v.FSeismicCategory);
  FRows["designOptions"]->setVisible(v.FSeismicDesignOptions);
  FRows["condition"]->setVisible(v.FSeismicCondition);
  FRows["limitTension"]->setVisible(v.FDisplacementLimits);
  FRows["limitShear"]->setVisible(v.FDisplacementLimits);
}

}  // namespace gui
