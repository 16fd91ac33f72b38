/*
 * Opens the age, time, date and sex pickers on a scene and works them through touch input,
 * comparing what the drums show with what getters and callbacks report. A picker is created, added
 * to the scene, set with initOther, dragged or tapped, and closed by tapping "ok" or "cancel". A
 * callback has to be set before the closing tap, because that tap is what delivers the result.
 * Year expectations count from 2026, the lowest year the drum can select.
 */
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "core/KelTool.h"
#include "course/AgeChoice.h"
#include "course/DateChoice.h"
#include "course/SexChoice.h"
#include "course/TimeChoice.h"
#include "engine/ui/Button.h"
#include "tests/src/course/CourseFixture.h"

namespace {

using Window = std::vector<std::string>;
using engine::ui::ListView;

class PickersTest : public CourseFixture {
public:
    // Hands back its argument with the concrete type, so a test can go straight on to initOther,
    // callBack and the getters. The picker joins the scene here because the taps are aimed at
    // world positions.
    template <class T>
    T* open(T* picker) {
        EXPECT_NE(picker, nullptr);
        keep(picker);
        scene->addChild(picker);
        return picker;
    }
    // The cast gives null when the named node is not a ListView, so a drum's name must belong to
    // the list itself.
    static ListView* list(engine::Node* picker, const std::string& name) {
        return dynamic_cast<ListView*>(KelTool::getNodeByName(name, picker));
    }
    void tap(engine::Node* picker, const std::string& name) {
        touches.tap(testing_support::TouchInjector::worldCenter(KelTool::getNodeByName(name, picker)));
    }
    // Rows are 120 high, so the drum rests on a row when its content's top edge lies a multiple of
    // 120 from the origin. std::remainder measures to the nearest multiple with a sign: 359.995
    // gives -0.005 and passes, where fmod would give 119.995.
    static bool linedUp(ListView* drum) {
        const float fromStart = drum->getInnerContainerPosition().y + drum->getInnerContainerSize().height;
        return std::fabs(std::remainder(fromStart, 120.0f)) < 0.01f;
    }
};

std::string year(int offset) { return std::to_string(2026 + offset); }

}  // namespace

// Each drum opened at a value: the window's rows (the black one marked) and what "ok" returns.
TEST_F(PickersTest, DrumsOpenWithTheValueInTheMiddleRowAndClampOutOfRangeValues) {
    struct Case {
        const char* name;
        std::function<int(PickersTest&, Window&)> openAndOk;  // returns the value "ok" hands back
        // The three visible rows in order; a lone space stands for the blank row beyond the first
        // or last value.
        Window shown;
        int value;
    };
    // Builds a step that runs later, from the case loop, so v is captured by value. The rows are
    // read before "ok" is tapped, since that tap takes the picker off the scene. Starting got at
    // -1 makes a callback that never ran differ from every expected value.
    auto age = [](int v) {
        return [v](PickersTest& t, Window& shown) {
            AgeChoice* p = t.open(AgeChoice::create());
            p->initOther(v);
            shown = window(list(p, "ageList"));
            int got = -1;
            p->callBack = [&got](int a) { got = a; };
            t.tap(p, "ok");
            return got;
        };
    };
    // The flag picks both the drum to read and the callback argument to keep: time(0, 60, false)
    // reads list2 and returns the minutes.
    auto time = [](int h, int m, bool hours) {
        return [h, m, hours](PickersTest& t, Window& shown) {
            TimeChoice* p = t.open(TimeChoice::create());
            p->initOther(h, m);
            shown = window(list(p, hours ? "list1" : "list2"));
            int got = -1;
            p->callBack = [&got, hours](int a, int b) { got = hours ? a : b; };
            t.tap(p, "ok");
            return got;
        };
    };
    // which counts from 0 while the drums are named from 1, so which = 2 reads list3 and returns
    // the day.
    auto date = [](int y, int m, int d, int which) {
        return [y, m, d, which](PickersTest& t, Window& shown) {
            DateChoice* p = t.open(DateChoice::create());
            p->initOther(y, m, d);
            shown = window(list(p, "list" + std::to_string(which + 1)));
            int got = -1;
            p->callBack = [&got, which](int a, int b, int c) { got = which == 0 ? a : which == 1 ? b : c; };
            t.tap(p, "ok");
            return got;
        };
    };
    // A value outside a drum opens at the nearest end: age 150 gives 99, day 40 of April gives 30.
    // Hours and minutes stop one row earlier, so 99 opens at 98 with 99 still visible below,
    // although a drag can reach 99.
    const Case cases[] = {
        {"age 3", age(3), {" ", "*3", "4"}, 3},
        {"age 99", age(99), {"98", "*99", " "}, 99},
        {"age 150", age(150), {"98", "*99", " "}, 99},
        {"age 1", age(1), {" ", "*3", "4"}, 3},
        {"age 40", age(40), {"39", "*40", "41"}, 40},
        {"hours 99 stop at 98", time(99, 0, true), {"97", "*98", "99"}, 98},
        {"hours 0", time(0, 0, true), {" ", "*0", "1"}, 0},
        {"hours -4", time(-4, 0, true), {" ", "*0", "1"}, 0},
        {"minutes 60 stop at 59", time(0, 60, false), {"58", "*59", "60"}, 59},
        {"minutes 5", time(0, 5, false), {"4", "*5", "6"}, 5},
        {"year 2017 opens at this year", date(2017, 1, 1, 0), {" ", "*" + year(0), year(1)}, 2026},
        {"year two ahead", date(2028, 1, 1, 0), {year(1), "*" + year(2), year(3)}, 2028},
        {"year far ahead stops at Y + 7", date(2099, 1, 1, 0), {year(6), "*" + year(7), " "}, 2033},
        {"month 1", date(2017, 1, 1, 1), {" ", "*1", "2"}, 1},
        {"month 12", date(2026, 12, 1, 1), {"11", "*12", " "}, 12},
        {"month 0", date(2026, 0, 1, 1), {" ", "*1", "2"}, 1},
        {"month 13 at the nearest end", date(2026, 13, 1, 1), {"11", "*12", " "}, 12},
        {"day 1", date(2017, 1, 1, 2), {" ", "*1", "2"}, 1},
        {"day 31 of January", date(2026, 1, 31, 2), {"30", "*31", " "}, 31},
        {"day 40 of April at the nearest end", date(2026, 4, 40, 2), {"29", "*30", " "}, 30},
        {"day 0", date(2026, 4, 0, 2), {" ", "*1", "2"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window shown;
        // This call also fills shown, so it has to come before the comparison of the rows.
        EXPECT_EQ(c.openAndOk(*this, shown), c.value);
        EXPECT_EQ(shown, c.shown);
    }
}

TEST_F(PickersTest, DayCountFollowsTheMonthAndTheGregorianLeapRule) {
    // 2100 divides by 100 but not by 400 and gets 28 days, while 2000 divides by 400 and gets 29.
    // A month outside 1 to 12 counts as 30 days.
    const std::tuple<int, int, int> rules[] = {
        {2024, 2, 29}, {2100, 2, 28}, {2000, 2, 29}, {2026, 2, 28}, {2026, 4, 30},
        {2026, 12, 31}, {2026, 0, 30}, {2026, 13, 30}, {2026, 7, 31}, {2026, 9, 30},
    };
    for (const auto& [y, m, days] : rules) EXPECT_EQ(DateChoice::daysInMonth(y, m), days) << y << "-" << m;
    // Through the picker: the year the drum shows decides (2028 is a leap year, 2026 is not).
    const std::tuple<int, int, int> opened[] = {{2028, 2, 29}, {2026, 2, 28}, {2026, 6, 30}, {2026, 13, 31}};
    // Month 13 gives 31 here, not the 30 of the table above, because initOther moves it to
    // December before the days are counted.
    for (const auto& [y, m, days] : opened) {
        DateChoice* p = open(DateChoice::create());
        p->initOther(y, m, 1);
        EXPECT_EQ(p->getDayCount(), days) << y << "-" << m;
        // The two extra rows are the blanks at either end, which let the first and the last day
        // reach the middle.
        EXPECT_EQ(list(p, "list3")->getItemCount(), static_cast<size_t>(days + 2));
        p->removeFromParent();
    }
}

TEST_F(PickersTest, ALeapDayLeftBehindByTheYearDrumIsClampedOnOk) {
    DateChoice* p = open(DateChoice::create());
    p->initOther(2028, 2, 29);
    ASSERT_EQ(p->getDay(), 29);
    dragList(list(p, "list1"), 120, 20);  // slowly one row on: 2029, no fling, no line-up
    EXPECT_EQ(p->getYear(), 2029);
    EXPECT_EQ(p->getDayCount(), 29);  // the year drum does not rebuild the days
    EXPECT_EQ(p->getDay(), 29);
    // An empty optional equals no date, so the final check also fails if the callback never runs.
    std::optional<std::tuple<int, int, int>> got;
    p->callBack = [&got](int y, int m, int d) { got = std::make_tuple(y, m, d); };
    tap(p, "ok");
    // The getters still say day 29 before the tap; "ok" cuts it to 28 because February 2029 has no
    // 29th.
    EXPECT_EQ(got, std::make_tuple(2029, 2, 28));
}

TEST_F(PickersTest, AMonthLinedUpAfterAFlingRebuildsTheDaysAtDayOne) {
    struct Case {
        const char* name;
        float dy;  // a quick drag of the month drum over 5 frames
        // Zero in month or days means the value is not checked, since where a fling stops is not
        // fixed in advance.
        int month;
        int days;
    };
    const Case cases[] = {
        {"on to a later month", 240, 0, 0},
        {"a small flick back to the same month", 30, 0, 0},
        {"back to the start", -2000, 1, 31},
    };
    // One picker serves all the cases, so each drag starts from the month where the last one
    // stopped. Opening on day 15 makes the later day 1 a visible change.
    DateChoice* p = open(DateChoice::create());
    p->initOther(2026, 3, 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = p->getMonth();
        dragList(list(p, "list2"), c.dy, 5);
        ListView* month = list(p, "list2");
        EXPECT_TRUE(linedUp(month));
        if (c.month) {
            EXPECT_EQ(p->getMonth(), c.month);
        }
        // The small flick may settle on the month it started from, so equality is allowed.
        if (c.dy > 0) {
            EXPECT_GE(p->getMonth(), before);
        }
        EXPECT_EQ(window(month)[1], "*" + std::to_string(p->getMonth()));
        EXPECT_EQ(p->getDayCount(), DateChoice::daysInMonth(2026, p->getMonth()));
        if (c.days) {
            EXPECT_EQ(p->getDayCount(), c.days);
        }
        // Day 1 is expected even when the month did not change: lining up is enough to rebuild the
        // day drum.
        EXPECT_EQ(p->getDay(), 1);
        EXPECT_EQ(window(list(p, "list3")), (Window{" ", "*1", "2"}));
    }
}

TEST_F(PickersTest, AFlingComesToRestLinedUpWithTheBlackRowInTheMiddle) {
    TimeChoice* p = open(TimeChoice::create());
    p->initOther(10, 0);
    ListView* hours = list(p, "list1");
    dragList(hours, 150, 5);  // 150 in 5/64 s: flung, then lined up
    EXPECT_TRUE(linedUp(hours));
    // 150 is 1.25 rows, which alone would bring the drum from 10 to about 11. A value above 11
    // shows that the fling carried on after the finger lifted.
    EXPECT_GT(p->getHours(), 11);
    const Window shown = window(hours);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "*" + std::to_string(p->getHours()));
    EXPECT_EQ(blackRows(hours), 1);
}

TEST_F(PickersTest, DragsToEitherEndNeverSelectABlankRow) {
    struct Case {
        const char* name;
        std::function<engine::Node*(PickersTest&)> make;
        const char* list;
        std::function<int(engine::Node*)> value;
        // Both ends are inclusive, so minutes run up to 60 and years up to 2026 + 7 = 2033.
        int low, high;
    };
    const Case cases[] = {
        {"age", [](PickersTest& t) { return t.open(AgeChoice::create()); }, "ageList",
         [](engine::Node* n) { return static_cast<AgeChoice*>(n)->getValue(); }, 3, 99},
        {"hours", [](PickersTest& t) { return t.open(TimeChoice::create()); }, "list1",
         [](engine::Node* n) { return static_cast<TimeChoice*>(n)->getHours(); }, 0, 99},
        {"minutes", [](PickersTest& t) { return t.open(TimeChoice::create()); }, "list2",
         [](engine::Node* n) { return static_cast<TimeChoice*>(n)->getMinutes(); }, 0, 60},
        {"year", [](PickersTest& t) { return t.open(DateChoice::create()); }, "list1",
         [](engine::Node* n) { return static_cast<DateChoice*>(n)->getYear(); }, 2026, 2033},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* p = c.make(*this);
        ListView* drum = list(p, c.list);
        for (int moves : {3, 40}) {  // flung, and slow
            // 20000 is about 166 rows, more than the longest drum's 100 values, so the drag
            // reaches the end from any start. A positive distance leads to the high end.
            dragList(drum, 20000, moves);
            EXPECT_EQ(c.value(p), c.high);
            EXPECT_NE(window(drum)[1], " ");
            dragList(drum, -20000, moves);
            EXPECT_EQ(c.value(p), c.low);
            EXPECT_NE(window(drum)[1], " ");
            EXPECT_EQ(blackRows(drum), 1);
        }
        p->removeFromParent();
    }
}

TEST_F(PickersTest, SexPickerMarksTheChosenOptionAndOkReturnsIt) {
    struct Case {
        int opened;
        std::vector<std::string> taps;
        // The marker's x position: 400 for value 0, 800 for the other values used here. A picker
        // opened with 7 also shows 800 and hands 7 back unchanged if no option is tapped.
        float marker;
        std::optional<int> result;
    };
    const Case cases[] = {
        {0, {"ok"}, 400, 0},
        {1, {"ok"}, 800, 1},
        {0, {"women", "ok"}, 800, 1},
        {1, {"man", "ok"}, 400, 0},
        {7, {"ok"}, 800, 7},
        {0, {"women", "cancel"}, 800, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened);
        SexChoice* p = open(SexChoice::create());
        p->initOther(c.opened);
        std::optional<int> got;
        p->callBack = [&got](int v) { got = v; };
        // Leaves out the last tap, which closes the picker, so the marker and buttons can be
        // checked first. Writing i + 1 < size avoids subtracting from an unsigned size.
        for (size_t i = 0; i + 1 < c.taps.size(); ++i) tap(p, c.taps[i]);
        EXPECT_FLOAT_EQ(KelTool::getNodeByName("choice", p)->getPositionX(), c.marker);
        const bool girl = c.marker == 800;
        // The option already chosen is disabled and the other one stays enabled.
        EXPECT_EQ(dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("man", p))->isEnabled(), girl);
        EXPECT_EQ(dynamic_cast<engine::ui::Button*>(KelTool::getNodeByName("women", p))->isEnabled(), !girl);
        tap(p, c.taps.back());
        EXPECT_EQ(got, c.result);
        EXPECT_EQ(p->getParent(), nullptr);
    }
}

TEST_F(PickersTest, OkWithoutACallbackAndCancelOnlyClose) {
    AgeChoice* age = open(AgeChoice::create());
    age->initOther(30);
    // No callback was set on this picker, so "ok" has nothing to call and just closes it.
    tap(age, "ok");
    EXPECT_EQ(age->getParent(), nullptr);
    TimeChoice* time = open(TimeChoice::create());
    bool called = false;
    time->callBack = [&called](int, int) { called = true; };
    tap(time, "cancel");
    EXPECT_EQ(time->getParent(), nullptr);
    EXPECT_FALSE(called);
    EXPECT_EQ(effectsPlayed().size(), 2u);  // the key press of each
}
