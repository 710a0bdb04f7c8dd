/*
 * Tests the skin panel's slide-in and slide-out timers by ticking them by hand and reading the
 * panel's left edge. The panel is open at left 172 and closed at 1036, and it moves 16 per tick.
 * SetUp registers OnSearchBoxFocus to record the first argument of each focus event, gives the
 * search box the kit's focus and then clears the record. After that, m_searchBoxFocus holds only
 * the focus changes made during a test.
 */
#include "catalogue/hero_page_controls.h"
#include "catalogue/skin_panel.h"
#include "platform/ui/controls.h"
#include "platform/ui/kit.h"
#include "support/hero_page_stage.h"
#include "support/main_window_controls.h"

#include <gtest/gtest.h>

namespace {

using catalogue::SlideInTimer;
using catalogue::SlideOutTimer;
using platform::Text;

const Text Main = "MainWindow";

class SkinPanelTest : public testing::Test {
  protected:
    void SetUp() override {
        // The search box holds the kit's focus; its focus events show where the focus goes.
        platform::RegisterRoutine("OnSearchBoxFocus", [this](const platform::EventArgs& args) {
            // A 0 here is recorded when the hero list takes the focus away from the box.
            m_searchBoxFocus.push_back(args[0]);
        });
        platform::exui_zujianzhijiaodian_kuozhanjiekou(platform::UnitWindowHandle(Main, catalogue::SearchBox),
                                                       true);
        m_searchBoxFocus.clear();
    }

    static int Period(const Text& timer) { return test::Value(timer); }
    static void Tick(const Text& timer) { platform::TickTimer(Main, timer); }
    // Ticks the timer as its period makes it tick until it stops; the number of ticks.
    static int TickUntilStopped(const Text& timer) {
        int ticks = 0;
        // The cap of 1000 ticks keeps a timer that never stops from hanging the test.
        while (Period(timer) != 0 && ticks < 1000) {
            Tick(timer);
            ++ticks;
        }
        return ticks;
    }

    test::HeroPageStage m_stage;
    std::vector<int> m_searchBoxFocus;
};

TEST_F(SkinPanelTest, ASlideInStopsOpenAfterItsTicks) {
    // Each tick moves the panel 16 inward. From 1100 the distance to 172 is 928, or 58 ticks; from
    // 1036 it is 864, or 54 ticks; from 204 it is 32, or 2 ticks.
    for (auto [from, ticks] : {std::pair{1100, 58}, {1036, 54}, {204, 2}}) {
        SCOPED_TRACE(from);
        catalogue::SetSkinPanelLeft(from);
        catalogue::StartSkinPanelSlideIn();
        EXPECT_EQ(Period(SlideInTimer), 1);
        EXPECT_EQ(TickUntilStopped(SlideInTimer), ticks);
        EXPECT_EQ(catalogue::SkinPanelLeft(), 172);
    }
}

TEST_F(SkinPanelTest, ASlideOutStepsTo1036AndItsNextTickStopsAndFocusesTheHeroList) {
    catalogue::SetSkinPanelLeft(172);
    // Event 4 with a point on 图片框EX1 starts the slide-out.
    platform::RaiseEvent(Main, "图片框EX1", 4, {10, 10});
    EXPECT_EQ(Period(SlideOutTimer), 1);
    // 54 ticks of 16 cover the 864 from 172 to 1036. The timer is still running afterwards, and
    // only the next tick stops it.
    for (int tick = 1; tick <= 54; ++tick)
        Tick(SlideOutTimer);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 1036);
    EXPECT_EQ(Period(SlideOutTimer), 1);
    EXPECT_TRUE(m_searchBoxFocus.empty());

    Tick(SlideOutTimer); // the 55th
    EXPECT_EQ(Period(SlideOutTimer), 0);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 1036);
    EXPECT_EQ(m_searchBoxFocus, std::vector<int>{0}); // the hero list took the focus
}

TEST_F(SkinPanelTest, TheHandleReversesASlideIn) {
    catalogue::SetSkinPanelLeft(1100);
    catalogue::StartSkinPanelSlideIn();
    for (int tick = 1; tick <= 10; ++tick)
        Tick(SlideInTimer);
    ASSERT_EQ(catalogue::SkinPanelLeft(), 940);

    catalogue::OnSkinPanelHandleClicked();
    // 940 less one step of 16 gives 924.
    Tick(SlideInTimer); // a slide-in tick before the first slide-out tick still moves in
    EXPECT_EQ(catalogue::SkinPanelLeft(), 924);
    Tick(SlideOutTimer); // only stops the slide-in
    EXPECT_EQ(Period(SlideInTimer), 0);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 924);
    // From 924, seven ticks of 16 cover the 112 to 1036, and an eighth tick stops the timer.
    EXPECT_EQ(TickUntilStopped(SlideOutTimer), 8);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 1036);
}

TEST_F(SkinPanelTest, AHeroPickDuringASlideOutDoesNotReverseIt) {
    catalogue::SetSkinPanelLeft(172);
    catalogue::OnSkinPanelHandleClicked();
    for (int tick = 1; tick <= 5; ++tick)
        Tick(SlideOutTimer);
    // 172 plus five steps of 16 gives 252.
    ASSERT_EQ(catalogue::SkinPanelLeft(), 252);

    catalogue::StartSkinPanelSlideIn();
    Tick(SlideOutTimer);
    EXPECT_EQ(Period(SlideInTimer), 0);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 252);
    // From 252, 49 ticks cover the 784 to 1036, and the fiftieth stops the timer.
    EXPECT_EQ(TickUntilStopped(SlideOutTimer), 50);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 1036);
}

TEST_F(SkinPanelTest, ASlideOutOfAPanelFurtherInThanItsBoundStopsWithoutAMove) {
    // 156 lies left of the open bound 172.
    catalogue::SetSkinPanelLeft(156);
    catalogue::OnSkinPanelHandleClicked();
    Tick(SlideOutTimer);
    EXPECT_EQ(Period(SlideOutTimer), 0);
    EXPECT_EQ(catalogue::SkinPanelLeft(), 156);
    EXPECT_TRUE(m_searchBoxFocus.empty());
}

} // namespace
