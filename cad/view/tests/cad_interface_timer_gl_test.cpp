// The snap tool's timer on the interface thread's event loop, alone and in the document a host form
// shows (run under xvfb-run).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "cad/gl/tests/gl_test_app.h"
#include "cad/tests/cad_tools_fake.h"
#include "cad/view/cad_host_form.h"
#include "cad/view/cad_interface_timer.h"

namespace cad::tools_test {
namespace {

struct InterfaceTimer : cad::test::TQtAppTest {};

TEST_F(InterfaceTimer, SnapsOnceTheMouseHasRestedTheInterval) {
  TToolTreeDocument document;
  TUniversalCADList floors{nullptr, &document};
  floors.Initialize_Standard(cTypFloor);
  static_cast<TPointEntityList&>(*floors.SearchObjectByID(-102, false)->Entities()).Add({10, 10, 0});
  TToolHost host;
  host.FFloors = &floors;
  host.FOSMode = cOsEndPoint;
  TCAD_Fang fang(host, MakeInterfaceTimer());
  EXPECT_EQ(fang.FangTimer().Interval(), 200);
  fang.DrawStart();
  QElapsedTimer clock;
  clock.start();
  fang.FangMouseMove(241, 111);  // one pixel off the point's (240, 110)
  while (!fang.PunktGefangen() && clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_TRUE(fang.PunktGefangen());
  EXPECT_GE(clock.elapsed(), 150);           // not before the mouse rested (coarse timers may be 5 % early)
  EXPECT_FALSE(fang.FangTimer().Enabled());  // one search per rest
}

TEST_F(InterfaceTimer, TheHostFormsDocumentSnapsOnTheEventLoop) {
  TCADMainForm form;
  form.resize(300, 200);
  form.ChangeToTrelvik(false, 0);
  ASSERT_NE(form.Document(), nullptr);
  ICADTimer& timer = form.Document()->Fang().FangTimer();
  EXPECT_EQ(dynamic_cast<TCADManualTimer*>(&timer), nullptr);
  EXPECT_EQ(timer.Interval(), 200);
  EXPECT_FALSE(timer.Enabled());
  // Switched on, it fires by itself: the snap search stops it again.
  timer.SetEnabled(true);
  QElapsedTimer clock;
  clock.start();
  while (timer.Enabled() && clock.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_FALSE(timer.Enabled());
  EXPECT_GE(clock.elapsed(), 150);
}

}  // namespace
}  // namespace cad::tools_test
