// The Qt side of a view: the panel with the viewer (a QOpenGLWidget that draws the view's frame and
// hands it the mouse), the nine buttons and the two scroll bars, placed as the view's model says,
// and the screen through which the headless view shows its state on them.
#include <QApplication>
#include <QCursor>
#include <QIcon>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QToolButton>
#include <QWidget>
#include <memory>

#include "cad/cad_document.h"
#include "cad/cad_view.h"
#include "cad/scene_frame.h"
#include "cad/view/cad_view_glyphs.h"
#include "cad/view/scene_widget.h"

namespace cad {

namespace {

TCADShiftState ShiftOf(const QMouseEvent& aEvent) {
  const Qt::KeyboardModifiers m = aEvent.modifiers();
  const Qt::MouseButtons b = aEvent.buttons();
  return {(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0, (m & Qt::AltModifier) != 0,
          (b & Qt::LeftButton) != 0,    (b & Qt::RightButton) != 0,     (b & Qt::MiddleButton) != 0};
}

TCADMouseButton ButtonOf(const QMouseEvent& aEvent) {
  switch (aEvent.button()) {
    case Qt::RightButton:
      return TCADMouseButton::mbRight;
    case Qt::MiddleButton:
      return TCADMouseButton::mbMiddle;
    default:
      return TCADMouseButton::mbLeft;
  }
}

// The viewer: draws the view's frame on the view's background and hands every mouse event to it.
class TCADViewViewer final : public TSceneGLWidget {
 public:
  TCADViewViewer(TCAD_View& aView, QWidget* aParent) : TSceneGLWidget(aView, aParent), FCADView(aView) {
    aView.OnInvalidate = [&aView] { aView.Invalidate(); };
  }
  foundation::TPoint ViewerPoint(const QMouseEvent& aEvent) const {
    return FCADView.WidgetToViewer(aEvent.position().x(), aEvent.position().y());
  }
  ~TCADViewViewer() override {
    if (context() != nullptr) QObject::disconnect(context(), nullptr, this, nullptr);
    ReleaseContext();
  }

  // What the document made in this context goes before the context (and its renderer) does.
  void ReleaseContext() {
    if (Renderer() == nullptr || context() == nullptr || !FCADView.OnReleaseContext) return;
    makeCurrent();
    FCADView.OnReleaseContext(*Renderer());
    doneCurrent();
  }

 protected:
  void initializeGL() override {
    ReleaseContext();  // a context made again replaces the renderer of the old one
    TSceneGLWidget::initializeGL();
    QObject::connect(
        context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseContext(); },
        Qt::DirectConnection);
  }
  void paintGL() override {
    // The window may have moved to a screen of another pixel ratio since the last layout.
    if (devicePixelRatioF() != FCADView.DevicePixelRatio()) {
      FCADView.SetDevicePixelRatio(devicePixelRatioF());
      FCADView.Resize(FCADView.PanelWidth(), FCADView.PanelHeight());
    }
    SetDeviceViewerSize();
    TRenderContextInfo rci{Renderer(), FCADView.ViewerWidth(), FCADView.ViewerHeight()};
    PaintReported([&] { RenderFrame(FCADView, rci, nullptr, FCADView.ClientAreaColor()); });
  }
  // Qt reports the mouse in widget pixels; the view measures in device pixels.
  void mousePressEvent(QMouseEvent* aEvent) override {
    const foundation::TPoint p = ViewerPoint(*aEvent);
    FCADView.Mouse_Down(ButtonOf(*aEvent), ShiftOf(*aEvent), p.X, p.Y);
  }
  void mouseReleaseEvent(QMouseEvent* aEvent) override {
    const foundation::TPoint p = ViewerPoint(*aEvent);
    FCADView.Mouse_Up(ButtonOf(*aEvent), ShiftOf(*aEvent), p.X, p.Y);
  }
  void mouseMoveEvent(QMouseEvent* aEvent) override {
    const foundation::TPoint p = ViewerPoint(*aEvent);
    FCADView.Mouse_Move(ShiftOf(*aEvent), p.X, p.Y);
  }
  void mouseDoubleClickEvent(QMouseEvent*) override { FCADView.Dbl_Click(); }
  void wheelEvent(QWheelEvent* aEvent) override {
    const foundation::TPoint p = FCADView.WidgetToViewer(aEvent->position().x(), aEvent->position().y());
    const Qt::KeyboardModifiers m = aEvent->modifiers();
    const Qt::MouseButtons b = aEvent->buttons();
    const TCADShiftState shift{(m & Qt::ShiftModifier) != 0, (m & Qt::ControlModifier) != 0,
                               (m & Qt::AltModifier) != 0,   (b & Qt::LeftButton) != 0,
                               (b & Qt::RightButton) != 0,   (b & Qt::MiddleButton) != 0};
    FCADView.Mouse_Wheel(shift, aEvent->angleDelta().y(), p.X, p.Y);
    aEvent->accept();
  }

 private:
  TCAD_View& FCADView;
};

Qt::CursorShape QtCursor(TCADCursor aCursor) {
  switch (aCursor) {
    case TCADCursor::crSizeAll:
      return Qt::SizeAllCursor;
    case TCADCursor::crHandPoint:
      return Qt::PointingHandCursor;
    case TCADCursor::crSizeNS:
      return Qt::SizeVerCursor;
    case TCADCursor::crSizeWE:
      return Qt::SizeHorCursor;
    default:
      return Qt::ArrowCursor;
  }
}

TScrollCode ScrollCodeOf(int aAction) {
  switch (aAction) {
    case QAbstractSlider::SliderSingleStepAdd:
      return TScrollCode::scLineDown;
    case QAbstractSlider::SliderSingleStepSub:
      return TScrollCode::scLineUp;
    case QAbstractSlider::SliderPageStepAdd:
      return TScrollCode::scPageDown;
    case QAbstractSlider::SliderPageStepSub:
      return TScrollCode::scPageUp;
    case QAbstractSlider::SliderToMinimum:
      return TScrollCode::scTop;
    case QAbstractSlider::SliderToMaximum:
      return TScrollCode::scBottom;
    default:
      return TScrollCode::scTrack;
  }
}

// The panel: the viewer, the nine buttons and the two bars, placed as the view's model says.
class TCADViewPanel final : public QWidget {
 public:
  TCADViewPanel(TCAD_View& aView, QWidget* aParent) : QWidget(aParent), FView(aView) {
    FViewer = new TCADViewViewer(aView, this);
    for (int i = 0; i < cCADViewButtonCount; ++i) {
      const TCADViewButtonInfo& info = CADViewButtonInfo(static_cast<TCADViewButton>(i));
      auto* b = new QToolButton(this);
      b->setAutoRaise(true);
      b->setCheckable(info.GroupIndex != 0);
      b->setToolTip(QString::fromStdString(GetShortHint(info.Hint)));
      b->setStatusTip(QString::fromStdString(GetLongHint(info.Hint)));
      if (const char* const* glyph = CADViewGlyph(info.Glyph)) {
        b->setIcon(QIcon(QPixmap(glyph)));
        b->setIconSize(QSize(14, 14));
      }
      b->setFocusPolicy(Qt::NoFocus);
      QObject::connect(b, &QToolButton::clicked, this,
                       [this, i] { FView.ClickButton(static_cast<TCADViewButton>(i)); });
      FButtons[static_cast<std::size_t>(i)] = b;
    }
    FRechts = MakeBar(Qt::Vertical, aView.ScrollRechts());
    FUnten = MakeBar(Qt::Horizontal, aView.ScrollUnten());
  }

  // Copies the view's model into the widgets.
  void Sync() {
    const int w = width();
    const int h = height();
    const int s = TCAD_View::cScrollBarSize;
    const bool right = FView.RightPanelVisible();
    const bool bottom = FView.BottomPanelVisible();
    FViewer->setGeometry(0, 0, right ? w - s : w, bottom ? h - s : h);
    FViewer->setCursor(QtCursor(FView.ViewerCursor()));
    for (std::size_t i = 0; i < FButtons.size(); ++i) {
      const TCADViewButtonState& state = FView.Button(static_cast<TCADViewButton>(i));
      FButtons[i]->setGeometry(state.Left, h - s, TCAD_View::cButtonWidth, s);
      FButtons[i]->setVisible(bottom && state.Visible);
      FButtons[i]->setChecked(state.Down);
    }
    SyncBar(*FRechts, FView.ScrollRechts(), right);
    FRechts->setGeometry(w - s, 0, s, bottom ? h - s : h);
    SyncBar(*FUnten, FView.ScrollUnten(), bottom && FView.ScrollUnten().Visible);
    FUnten->setGeometry(FView.HorzScrollBarLeft(), h - s, std::max(FView.HorzScrollBarWidth(), 0), s);
  }
  TCADViewViewer& Viewer() { return *FViewer; }
  TCAD_View& View() { return FView; }

 protected:
  void resizeEvent(QResizeEvent* aEvent) override {
    QWidget::resizeEvent(aEvent);
    FView.SetDevicePixelRatio(devicePixelRatioF());
    FView.Resize(aEvent->size().width(), aEvent->size().height());
  }

 private:
  QScrollBar* MakeBar(Qt::Orientation aOrientation, TScrollBarModel& aModel) {
    auto* bar = new QScrollBar(aOrientation, this);
    bar->setRange(0, 1000);
    bar->setPageStep(917);
    bar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, &aModel](int aAction) {
      int pos = bar->sliderPosition();
      FView.ScrollBars_Scroll(aModel, ScrollCodeOf(aAction), pos);
    });
    QObject::connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, &aModel] {
      int pos = bar->sliderPosition();
      FView.ScrollBars_Scroll(aModel, TScrollCode::scEndScroll, pos);
    });
    return bar;
  }
  static void SyncBar(QScrollBar& aBar, const TScrollBarModel& aModel, bool aVisible) {
    if (!aBar.isSliderDown()) aBar.setValue(aModel.Position);
    aBar.setVisible(aVisible);
  }

  TCAD_View& FView;
  TCADViewViewer* FViewer = nullptr;
  std::array<QToolButton*, cCADViewButtonCount> FButtons{};
  QScrollBar* FRechts = nullptr;
  QScrollBar* FUnten = nullptr;
};

// Keeps the panel as large as its parent, which may be laid out or resized long after the panel
// was made (a host form not yet shown is 100 x 30). Lives as the panel's child.
class TParentSizeFollower final : public QObject {
 public:
  TParentSizeFollower(QWidget& aPanel, QWidget& aParent) : QObject(&aPanel), FPanel(aPanel) {
    aParent.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Resize && aWatched == FPanel.parentWidget())
      FPanel.resize(static_cast<QResizeEvent*>(aEvent)->size());
    return false;
  }

 private:
  QWidget& FPanel;
};

// The panel as the view's screen. The panel's parent may free it first: then the view drops this
// screen (the panel announces that from its own destructor, before its guards are cleared);
// otherwise the screen frees the panel when the view goes.
class TCADViewScreen final : public ICADViewScreen {
 public:
  TCADViewScreen(TCAD_View& aView, QWidget* aParent) : FPanel(new TCADViewPanel(aView, aParent)) {
    QObject::connect(FPanel.data(), &QObject::destroyed, [this, &aView] {
      FPanelGoing = true;
      aView.DetachScreen();
    });
  }
  ~TCADViewScreen() override {
    if (TCADViewPanel* panel = Panel()) {
      QObject::disconnect(panel, &QObject::destroyed, nullptr, nullptr);
      delete panel;
    }
  }
  TCADViewScreen(const TCADViewScreen&) = delete;
  TCADViewScreen& operator=(const TCADViewScreen&) = delete;

  void Sync() override {
    if (TCADViewPanel* panel = Panel()) {
      panel->Sync();
      panel->Viewer().update();
    }
  }
  void ReleaseContext() override {
    if (TCADViewPanel* panel = Panel()) panel->Viewer().ReleaseContext();
  }
  QWidget* Widget() const override { return Panel(); }
  void Beep() override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
  }
  bool AnyMouseButtonDown() const override {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    return (QApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) != 0;
  }
  std::optional<foundation::TPoint> CursorPos() const override {
    TCADViewPanel* panel = Panel();
    if (panel == nullptr) return std::nullopt;
    const QPointF p = panel->mapFromGlobal(QCursor::pos());
    return panel->View().WidgetToViewer(p.x(), p.y());
  }

 private:
  TCADViewPanel* Panel() const { return FPanelGoing ? nullptr : FPanel.data(); }

  QPointer<TCADViewPanel> FPanel;
  bool FPanelGoing = false;
};

}  // namespace

QWidget* TCAD_View::CreateWidget(QWidget* aParent) {
  if (FScreen) return FScreen->Widget();
  auto screen = std::make_unique<TCADViewScreen>(*this, aParent);
  QWidget* panel = screen->Widget();
  AttachScreen(std::move(screen));
  SetDevicePixelRatio(panel->devicePixelRatioF());
  if (aParent != nullptr) {
    new TParentSizeFollower(*panel, *aParent);
    panel->resize(aParent->size());
  }
  Resize(panel->width(), panel->height());
  return panel;
}

void TCAD_Document::Initialize(QWidget* aParent) {
  Initialize(aParent != nullptr ? aParent->width() : 0, aParent != nullptr ? aParent->height() : 0);
  FCADView->CreateWidget(aParent);
}

}  // namespace cad
