#include "cad/view/cad_interface_timer.h"

#include <QTimer>

namespace cad {

namespace {

class TCADQtTimer final : public ICADTimer {
 public:
  TCADQtTimer() {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (OnTimer) OnTimer();
    });
  }
  // Switching on a running timer starts its interval again.
  void SetEnabled(bool aValue) override { aValue ? FTimer.start() : FTimer.stop(); }
  bool Enabled() const override { return FTimer.isActive(); }
  void SetInterval(int aMilliseconds) override { FTimer.setInterval(aMilliseconds); }
  int Interval() const override { return FTimer.interval(); }

 private:
  QTimer FTimer;
};

}  // namespace

std::unique_ptr<ICADTimer> MakeInterfaceTimer() {
  return std::make_unique<TCADQtTimer>();
}

}  // namespace cad
