/*
 * Shows the anchor picture of the project's current position in a CAD view, with buttons for
 * standard view and zoom and a number edit that opens on the picture itself. The constructor
 * builds only the panels, buttons and timer; the form, picture, view callbacks and edit come with
 * Init, and most methods do little or nothing before it. Mouse moves go to the picture first and
 * then to the hint, while clicks decide whether the edit opens or closes. FEditorId holds the
 * input being edited, with 0 for none, and zooming, resizing or redrawing closes the edit.
 */
#include "gui/graphic/graphic_page.h"

#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

#include "cad/cad_document.h"
#include "cad/view/cad_host_form.h"
#include "core/app/model/anchor_position.h"
#include "core/app/model/anchor_project.h"
#include "gui/logic/input_ids.h"
#include "gui/logic/input_values.h"
#include "gui/pages/anchor_editors.h"
#include "gui/pages/input_editors.h"
#include "picture/grafik.h"

namespace gui {

namespace {

constexpr int cButtonSize = 32;
constexpr std::int32_t cItemRebuildPicture = 11;
constexpr std::int32_t cTextStandardView = 20000259;
constexpr std::int32_t cTextZoomIn = 20000796;
constexpr std::int32_t cTextZoomOut = 20000797;

enum class TGlyph : unsigned char { gStandardView, gZoomIn, gZoomOut };

// The buttons' glyphs, drawn here: a box in the standard view's tilt, and a magnifier with + or -.
QIcon MakeGlyph(TGlyph aGlyph) {
  QPixmap pixmap(cButtonSize, cButtonSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 2));
  if (aGlyph == TGlyph::gStandardView) {
    // The polygon closes itself into the top face. Three edges, each 12 pixels long, drop from its
    // left, right and front corners; the back corner (16, 5) gets none because that edge is
    // hidden.
    const QPointF top[] = {{16, 5}, {27, 10}, {16, 15}, {5, 10}};
    p.drawPolygon(top, 4);
    p.drawLine(QPointF(5, 10), QPointF(5, 22));
    p.drawLine(QPointF(27, 10), QPointF(27, 22));
    p.drawLine(QPointF(16, 15), QPointF(16, 27));
    p.drawLine(QPointF(5, 22), QPointF(16, 27));
    p.drawLine(QPointF(27, 22), QPointF(16, 27));
    return QIcon(pixmap);
  }
  p.drawEllipse(QPointF(13, 13), 8, 8);
  // The wider round pen is for the handle only; the thin one is set again before the sign is drawn
  // inside the lens.
  p.setPen(QPen(QColor(60, 60, 60), 4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(19, 19), QPointF(27, 27));
  p.setPen(QPen(QColor(60, 60, 60), 2));
  p.drawLine(QPointF(9, 13), QPointF(17, 13));
  if (aGlyph == TGlyph::gZoomIn) p.drawLine(QPointF(13, 9), QPointF(13, 17));
  return QIcon(pixmap);
}

QToolButton* MakeButton(QWidget* aParent, TGlyph aGlyph) {
  auto* button = new QToolButton(aParent);
  button->setIcon(MakeGlyph(aGlyph));
  button->setIconSize(QSize(cButtonSize, cButtonSize));
  button->setFixedSize(cButtonSize, cButtonSize);
  // Pressing the button leaves the keyboard focus where it was.
  button->setFocusPolicy(Qt::NoFocus);
  button->setAutoRaise(true);
  return button;
}

}  // namespace

// What the in-place editor's binder needs of the program: the page's project and texts.
class TfrmGraphic::TEditorContext : public IInputPageContext {
 public:
  explicit TEditorContext(TfrmGraphic& aPage) : FPage(aPage) {}
  core::TAnchorProject& Project() override { return FPage.FProject; }
  // Without a text lookup every id gives an empty string.
  std::string Text(std::int32_t aId) const override {
    return FPage.FTexts ? FPage.FTexts(aId) : std::string();
  }
  // No temperature is edited in the picture.
  std::vector<std::pair<double, double>> TemperatureRanges() override { return {}; }

 private:
  TfrmGraphic& FPage;
};

// FEditors receives a reference to *FEditorContext, so the class must declare the context before
// the editors: members are initialised in declaration order, whatever the order written here.
TfrmGraphic::TfrmGraphic(core::TAnchorProject& aProject, TTextLookup aTexts, QWidget* aParent)
    : QWidget(aParent),
      FProject(aProject),
      FTexts(std::move(aTexts)),
      FEditorContext(std::make_unique<TEditorContext>(*this)),
      FEditors(new TAnchorEditors(*FEditorContext, this)) {
  setObjectName("frmGraphic");
  FPnlGrafik = new QWidget(this);
  FPnlGrafik->setObjectName("pnlGrafik");
  FPnlGrafikControls = new QWidget(this);
  FPnlGrafikControls->setObjectName("pnlGrafikControls");
  FPnlGrafikControls->setFixedHeight(cButtonSize);
  for (QWidget* panel : {FPnlGrafik, FPnlGrafikControls}) {
    // A child widget does not fill its own background by default, so the white palette shows only
    // with this switched on.
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FPnlGrafik, 1);
  layout->addWidget(FPnlGrafikControls);
  auto* buttons = new QHBoxLayout(FPnlGrafikControls);
  buttons->setContentsMargins(0, 0, 11, 11);
  FBtnStandardView = MakeButton(FPnlGrafikControls, TGlyph::gStandardView);
  FBtnZoomIn = MakeButton(FPnlGrafikControls, TGlyph::gZoomIn);
  FBtnZoomOut = MakeButton(FPnlGrafikControls, TGlyph::gZoomOut);
  buttons->addWidget(FBtnStandardView);
  buttons->addStretch(1);
  buttons->addWidget(FBtnZoomIn);
  buttons->addWidget(FBtnZoomOut);
  auto* host = new QVBoxLayout(FPnlGrafik);
  host->setContentsMargins(0, 0, 0, 0);
  FTimerZoom.setInterval(20);
  connect(&FTimerZoom, &QTimer::timeout, this, [this] { ZoomTimer(); });
  connect(FBtnStandardView, &QToolButton::clicked, this, [this] { ResetView(); });
  // Zooming lasts as long as the button is held. The direction, 0 for in and 1 for out, is set
  // before the timer starts because ZoomTimer reads it; the first step comes one 20 ms interval
  // after the press.
  const auto hold = [this](QToolButton* aButton, int aDirection) {
    connect(aButton, &QToolButton::pressed, this, [this, aDirection] {
      FZoomDirection = aDirection;
      FTimerZoom.start();
    });
    connect(aButton, &QToolButton::released, this, [this] { FTimerZoom.stop(); });
  };
  hold(FBtnZoomIn, 0);
  hold(FBtnZoomOut, 1);
}

TfrmGraphic::~TfrmGraphic() {
  FTimerZoom.stop();
  // The picture observes the form's document: it goes first, and the view forgets the page.
  if (FGraphic) {
    // The form is a child widget, deleted by the base class only after this body, so these
    // callbacks would otherwise still hold a page that is gone.
    cad::TCAD_View* view = FGraphic->Doc().CurrentView();
    view->OnMouseWheel = nullptr;
    view->OnResize = nullptr;
  }
  FGraphic.reset();
}

// Works once; later calls return at the guard. The picture gets its project and the shear ability
// stored so far before the first Aktualisize draws it.
void TfrmGraphic::Init() {
  if (FGraphic) return;
  FCadForm = new cad::TCADMainForm(FPnlGrafik);
  FPnlGrafik->layout()->addWidget(FCadForm);
  FCadForm->ChangeToTrelvik(false, 0);
  cad::TCAD_Document* doc = FCadForm->Document();
  FGraphic = std::make_unique<picture::TGrafik>(*doc, FTexts);
  FGraphic->SetProject(&FProject);
  FGraphic->SetShearLoadAbility(FShear);
  FGraphic->OnClick = [this](const picture::TGrafikClick&) { OnClick(); };
  // The picture hears the mouse first; the page then shows what it found.
  auto pictureMove = doc->OnMouseMoving;
  doc->OnMouseMoving = [this, pictureMove](void* aSender, cad::TCADShiftState aShift, int aX, int aY) {
    if (pictureMove) pictureMove(aSender, aShift, aX, aY);
    OnHover();
  };
  cad::TCAD_View* view = doc->CurrentView();
  view->OnMouseWheel = [this](void*, cad::TCADShiftState, int aDelta, int, int, bool& aHandled) {
    MouseWheel(aDelta, aHandled);
  };
  view->OnResize = [this](void*) { ZoomAll(); };
  // As a child of the view's widget, the edit is positioned in that widget's coordinates, which
  // ShowEditor relies on.
  FEdit = new TNumberEdit(view->Widget());
  FEdit->setObjectName("edtGrafik");
  FEdit->setFixedSize(54, 21);
  FEdit->hide();
  FEdit->installEventFilter(this);
  Aktualisize();
  LoadResStrings();
}

void TfrmGraphic::SetShearLoadAbility(const core::IShearLoadAbility* aShear) {
  FShear = aShear;
  if (FGraphic) FGraphic->SetShearLoadAbility(aShear);
}

// Redraws for item 11 and for ids above 1000: 1001 redraws, 1000 does not.
void TfrmGraphic::NotifyChange(std::int32_t aLastChangedItem) {
  if (aLastChangedItem == cItemRebuildPicture || aLastChangedItem > 1000) Aktualisize();
}

void TfrmGraphic::LoadResStrings() {
  if (!FTexts) return;
  FBtnStandardView->setToolTip(QString::fromStdString(FTexts(cTextStandardView)));
  FBtnZoomIn->setToolTip(QString::fromStdString(FTexts(cTextZoomIn)));
  FBtnZoomOut->setToolTip(QString::fromStdString(FTexts(cTextZoomOut)));
}

// A delta of 120 gives the factor 1.08 and -120 gives 0.92, so one step in and one out end at
// 0.9936 of the start, not exactly 1.
void TfrmGraphic::MouseWheel(int aWheelDelta, bool& aHandled) {
  Zoom(aWheelDelta / 1500.0 + 1);
  aHandled = true;
}

void TfrmGraphic::Aktualisize() {
  core::TAnchorPosition* position = FProject.CurrentPosition();
  if (!FGraphic || position == nullptr) return;
  FGraphic->Aktualisize(*position);
  HideEditor();
}

// The edit sits at a fixed pixel position and would no longer match the drawing after a zoom, so
// it closes first.
void TfrmGraphic::Zoom(double aFactor) {
  HideEditor();
  if (!FGraphic) return;
  FGraphic->Doc().CurrentView()->Zoom(aFactor);
  FGraphic->Doc().InvalidateView();
}

void TfrmGraphic::ZoomAll() {
  HideEditor();
  if (!FGraphic) return;
  FGraphic->Doc().CurrentView()->Zoom_Alles();
  FGraphic->Doc().InvalidateView();
}

void TfrmGraphic::ResetView() {
  if (!FGraphic) return;
  HideEditor();
  FGraphic->ResetView(true);
  FGraphic->Doc().InvalidateView();
}

// Needs the picture to exist; it is called from the mouse handler that Init installs.
void TfrmGraphic::OnHover() {
  QWidget* viewer = FGraphic->Doc().CurrentView()->Widget();
  if (FGraphic->HintVisible()) {
    const QString hint = QString::fromStdString(FGraphic->HoverHint());
    viewer->setToolTip(hint);
    if (!hint.isEmpty()) QToolTip::showText(QCursor::pos(), hint, viewer);
  } else {
    viewer->setToolTip(QString());
    QToolTip::hideText();
  }
}

void TfrmGraphic::OnClick() {
  const picture::TGrafikClick& click = FGraphic->LastClick();
  if (click.Kind == picture::TGrafikClick::TKind::ckEditor)
    ShowEditor(click.InputId);
  else
    HideEditor();
}

QLineEdit* TfrmGraphic::Editor() const {
  return FEdit;
}

// Opens the edit only for a known currency input that has a number in the current position;
// otherwise any open edit is closed.
void TfrmGraphic::ShowEditor(std::int32_t aInputId) {
  core::TAnchorPosition* position = FProject.CurrentPosition();
  const TInputItem* item = FindInputItem(aInputId);
  if (position == nullptr || item == nullptr || item->FKind != TInputKind::ikCurrencyEdit ||
      !ModelNumber(*position, aInputId))
    return HideEditor();
  FEditorId = aInputId;
  FEditors->BindNumber(FEdit, aInputId);
  // Hooked once, since every further connect would add another call per signal.
  if (!FEditorHooked) {
    // After the binder's own handler, which it hooked at the first binding: written, then closed.
    connect(FEdit, &TNumberEdit::Left, this, [this] {
      if (FEditorId != 0) HideEditor();
    });
    FEditorHooked = true;
  }
  // At least the width the Part's editor has, and wide enough for the value with its unit.
  FEdit->setFixedWidth(std::max(54, FEdit->fontMetrics().horizontalAdvance(FEdit->text()) + 14));
  cad::TCAD_View* view = FGraphic->Doc().CurrentView();
  const foundation::TPoint at = view->ViewerToWidget(FGraphic->AktMousePoint());
  FEdit->move(at.X - FEdit->width() / 2, at.Y - FEdit->height() / 2);
  FEdit->show();
  FEdit->raise();
  FEdit->setFocus();
  FEdit->selectAll();
}

void TfrmGraphic::HideEditor() {
  if (FEdit == nullptr) return;
  // Cleared before hiding, so a Left signal raised by the loss of focus finds 0 and does not close
  // a second time.
  FEditorId = 0;
  FEdit->hide();
  if (FGraphic) FGraphic->Doc().Fang().SelectedConstr.Clear();
}

// Emitting Left runs the binder's handler and then the page's own, which already closes the edit;
// the last call merely repeats that.
void TfrmGraphic::CommitEditor() {
  if (FEditorId == 0) return;
  FEdit->Commit();
  emit FEdit->Left();
  HideEditor();
}

void TfrmGraphic::CancelEditor() {
  if (FEditorId == 0) return;
  // What the edit shows is read once more when the focus leaves it: the opening value writes nothing.
  FEdit->SetValueSilently(FEdit->Value());
  HideEditor();
}

// Returning true keeps Return, Enter and Escape from reaching the edit as well; other keys pass
// through.
bool TfrmGraphic::eventFilter(QObject* aObject, QEvent* aEvent) {
  if (aObject != FEdit || aEvent->type() != QEvent::KeyPress) return QWidget::eventFilter(aObject, aEvent);
  const int key = static_cast<QKeyEvent*>(aEvent)->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    CommitEditor();
    return true;
  }
  if (key == Qt::Key_Escape) {
    CancelEditor();
    return true;
  }
  return QWidget::eventFilter(aObject, aEvent);
}

bool TfrmGraphic::IsOverButton(const QToolButton* aButton) const {
  const QPoint local = aButton->mapFromGlobal(QCursor::pos());
  return local.x() >= 0 && local.x() <= aButton->width() && local.y() >= 0 && local.y() <= aButton->height();
}

// The timer keeps running when the pointer slides off the held button, but zooming pauses until it
// returns. Ten ticks inwards, 200 ms, enlarge by about 1.63.
void TfrmGraphic::ZoomTimer() {
  if (FZoomDirection == 0 && IsOverButton(FBtnZoomIn))
    Zoom(1.05);
  else if (FZoomDirection == 1 && IsOverButton(FBtnZoomOut))
    Zoom(0.95);
}

}  // namespace gui
