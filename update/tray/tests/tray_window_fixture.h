// What the tray's window tests share: a tray client over a fake service in a temporary root, and a
// reply handed to the tray as if the service had sent it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "update/tray/tests/tray_fixture.h"
#include "update/tray/ui/fenwa_update_tray.h"

namespace tray_test {

class TTrayWindowTest : public ::testing::Test {
 protected:
  TTrayWindowTest() { TrayApp(); }
  // The tray client of aUser, speaking to FService; it asks no system proxy.
  std::unique_ptr<update::TFenwaUpdateTray> MakeTray(const update::TPeerCredentials& aUser) {
    update::TTrayOptions options;
    options.FInterop = FRoot.Options(aUser);
    options.FSystemProxy = [] { return update::TSystemProxyConfig{}; };
    return std::make_unique<update::TFenwaUpdateTray>(options, Text, FStatus);
  }
  void Reply(update::TFenwaUpdateTray& aTray, update::TUpdateReply aCode, std::string aData) {
    update::TIPCMessage message;
    message.MessageType = Code(aCode);
    message.Data = std::move(aData);
    aTray.Controller().Interop().HandleMessage(message);
  }

  TTrayRoot FRoot;
  TFakeService FService{FRoot.Endpoint()};
  update::TSocketOnlyServiceStatus FStatus;
};

}  // namespace tray_test
