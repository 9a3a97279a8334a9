// A project of one metric ACI 318-11 position without data module, the English texts of the built
// language library, and a change recorder: what the page tests run the pages over.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/app/model/anchor_project.h"
#include "core/app/texts/language_resources.h"
#include "gui/pages/anchor_editors.h"
#include "test_support/unit_state_guard.h"

namespace gui {

class TTestPageContext : public IInputPageContext {
 public:
  TTestPageContext() : FTexts(DOVETTA_LANGUAGE_DIR, "Language.en_US.so") {
    FProject.Init();
    core::TAnchorPosition& position = *FProject.CurrentPosition();
    position.SetDesignMethod(catalogue::TVerfahrenSelect::veACI318);
    position.SetDesignMethodACI318(core::TDesignMethodACI318Type::dmACI318_11);
    position.SetUnitSystem(catalogue::TUnitSystem::usMetric, true);
    position.Init();
    FProject.NotifyChangeManager().AddListener(
        [this](std::int32_t aItem, bool) { FQueued.push_back(aItem); });
  }
  core::TAnchorProject& Project() override { return FProject; }
  std::string Text(std::int32_t aId) const override { return FTexts.GetRes(aId); }
  std::vector<std::pair<double, double>> TemperatureRanges() override { return FRanges; }

  core::TAnchorPosition& Position() { return *FProject.CurrentPosition(); }

  test_support::UnitStateGuard FUnits;
  core::TLanguageResources FTexts;
  core::TAnchorProject FProject;
  std::vector<std::pair<double, double>> FRanges;
  std::vector<std::int32_t> FQueued;
};

inline QApplication& TestApplication() {
  static int argc = 1;
  static char name[] = "gui_pages_tests";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Renders aPage at its size hint (at least aWidth wide) into the test's build folder.
inline void SaveScreenshot(QWidget& aPage, const char* aFile, int aWidth = 360) {
  aPage.resize(std::max(aWidth, aPage.sizeHint().width()), std::max(aPage.sizeHint().height(), 200));
  aPage.show();
  QApplication::processEvents();
  QImage image(aPage.size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  aPage.render(&image);
  ASSERT_TRUE(
      image.save(QString::fromStdString((std::filesystem::path(DOVETTA_TEST_PICTURES) / aFile).string())));
}

}  // namespace gui
