// The graphic page of the main window: the anchor picture of the current position in the CAD
// engine's OpenGL view, with hover hints, a click that switches a concrete edge or opens an in-place
// number editor bound to the clicked value's input id, a standard-view button, zoom buttons held to
// zoom and the mouse wheel. The in-place editor is a number edit of the input pages bound by their
// binder: the same display unit, decimals, limits, refusals and messages, and the same write-back
// (nothing is written or queued when the value did not change).
//
// Plugging it in: the page is a plain QWidget with the page protocol's calls (Init, NotifyChange,
// LoadResStrings, UpdateVisibilities, MouseWheel); the window wraps it in its page base (or calls
// these itself) and places it in its picture column. It observes the project (which must outlive
// the page) and reads its texts through the lookup it is given. Interface thread only.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLineEdit;
class QToolButton;

namespace cad {
class TCADMainForm;
}  // namespace cad
namespace core {
class IShearLoadAbility;
class TAnchorProject;
}  // namespace core

namespace picture {
class TGrafik;
}  // namespace picture

namespace gui {

class TAnchorEditors;
class TNumberEdit;

class TfrmGraphic : public QWidget {
  Q_OBJECT
 public:
  using TTextLookup = std::function<std::string(std::int32_t aTextId)>;

  TfrmGraphic(core::TAnchorProject& aProject, TTextLookup aTexts, QWidget* aParent = nullptr);
  ~TfrmGraphic() override;

  // Creates the picture and draws the current position.
  void Init();
  // Item 11 (rebuild picture) and every input id (above 1000) rebuild the picture.
  void NotifyChange(std::int32_t aLastChangedItem);
  void LoadResStrings();
  void UpdateVisibilities() {}
  // Zooms by aWheelDelta / 1500 + 1 (a notch of 120: 1.08) and sets aHandled.
  void MouseWheel(int aWheelDelta, bool& aHandled);

  // The shear rules of the loads page (observed, may be null: every shear shown).
  void SetShearLoadAbility(const core::IShearLoadAbility* aShear);

  // Rebuilds the picture from the project's current position.
  void Aktualisize();
  void Zoom(double aFactor);
  void ZoomAll();
  void ResetView();

  picture::TGrafik* Graphic() const { return FGraphic.get(); }
  cad::TCADMainForm* CadForm() const { return FCadForm; }
  QLineEdit* Editor() const;
  // The input id the editor is open for, 0 when hidden.
  std::int32_t EditorInputId() const { return FEditorId; }
  QToolButton* ZoomInButton() const { return FBtnZoomIn; }
  QToolButton* ZoomOutButton() const { return FBtnZoomOut; }
  QToolButton* StandardViewButton() const { return FBtnStandardView; }

 private:
  void OnHover();
  void OnClick();
  void ShowEditor(std::int32_t aInputId);
  void HideEditor();
  // Enter: the edit is left as focus-out leaves it (its binder writes a changed value), then closed.
  void CommitEditor();
  // Escape: the value the editor opened with is shown again and the editor closed, writing nothing.
  void CancelEditor();
  void ZoomTimer();
  bool IsOverButton(const QToolButton* aButton) const;
  bool eventFilter(QObject* aObject, QEvent* aEvent) override;

  core::TAnchorProject& FProject;
  TTextLookup FTexts;
  const core::IShearLoadAbility* FShear = nullptr;
  QWidget* FPnlGrafik;
  QWidget* FPnlGrafikControls;
  QToolButton* FBtnStandardView;
  QToolButton* FBtnZoomIn;
  QToolButton* FBtnZoomOut;
  QTimer FTimerZoom;
  int FZoomDirection = 0;  // 0 in, 1 out
  cad::TCADMainForm* FCadForm = nullptr;
  std::unique_ptr<picture::TGrafik> FGraphic;
  class TEditorContext;
  std::unique_ptr<TEditorContext> FEditorContext;
  TAnchorEditors* FEditors = nullptr;  // a child of the page
  TNumberEdit* FEdit = nullptr;
  bool FEditorHooked = false;
  std::int32_t FEditorId = 0;
};

}  // namespace gui
