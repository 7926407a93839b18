// The demo's window says it is the demo's, in its caption and on its display, in the window's
// language; any other window says nothing of the kind.
#include <gtest/gtest.h>

#include "TepoDemo.h"
#include "TepoLanguage.h"
#include "TestWindow.h"
#include "WindowControls.h"

TEST(DemoMarkTest, TheDemosWindowSaysSoInItsCaptionAndOnItsDisplay) {
  const struct {
    TTepoLanguage language;
    const char* title;
    const char* mark;
  } cases[] = {
      {TEPO_LANG_PL, "Tepo Sauna 1.0 – pokaz na symulatorze", "POKAZ: symulowana sauna"},
      {TEPO_LANG_EN, "Tepo Sauna 1.0 – demo on the simulator", "DEMO: simulated sauna"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    TTepoTranslations translations;
    ASSERT_TRUE(translations.Install(c.language));
    TestWindowEnvironment environment;
    TMainWindow window(nullptr, environment.Make());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Tepo Sauna 1.0"));
    EXPECT_EQ(Controls(window).LabDemo->text(), QString());

    TTepoDemo::MarkWindow(window);
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(Controls(window).LabDemo->text(), QString::fromUtf8(c.mark));
    EXPECT_TRUE(Controls(window).LabDemo->isVisibleTo(&window));
  }
}
