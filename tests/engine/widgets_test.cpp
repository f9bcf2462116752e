/*
 * Checks the list and the scrolling row with a simulated finger and wheel. The list draws rows on
 * demand through onRender, and the fixture keeps the latest handle for each row, so drawnRows()
 * can tell which are still on the stage. Taps, swipes and limits arrive as log entries, and run()
 * gives glides and springs the time to settle.
 */
#include "engine/engine_test.h"
#include "engine/widgets/list_view.h"
#include "engine/widgets/scroll_row.h"

namespace quimbly {
namespace {

/// Rows of 50 units in a box from 100 to 400.
class List : public EngineTest {
protected:
    List() {
        list_.onRender = [this](size_t row, const Group& view) { views_[row] = view; };
        list_.onRowEvent = [this](const RowEvent& event) {
            constexpr const char* kKinds[] = {"tap ", "left ", "right "};
            log_.push_back(kKinds[static_cast<int>(event.kind)] +
                           (event.row ? std::to_string(*event.row) : "none"));
        };
        list_.onScroll = [this](const ScrollEvent& event) {
            if (event.kind == ScrollEvent::Kind::TopLimit) log_.push_back("top");
            if (event.kind == ScrollEvent::Kind::BottomLimit) log_.push_back("bottom");
        };
    }

    void fill(int rows) {
        for (int row = 0; row < rows; ++row) list_.insertRow(50);
        run(20ms);
    }

    std::vector<size_t> drawnRows() const {
        std::vector<size_t> rows;
        for (const auto& [row, view] : views_) {
            // A handle turns false once its view is removed, so rows that scrolled away stay in
            // the map but are not counted.
            if (view) rows.push_back(row);
        }
        return rows;
    }

    std::map<size_t, Group> views_;
    // Declared after the map that its callbacks write to, so it is destroyed first.
    ListView list_{engine_, root_, {.box = {0, 100, 320, 400}}};
};

TEST_F(List, OnlyTheRowsInViewExist) {
    fill(10000);
    EXPECT_LE(views_.size(), 7u);
    // Row 100 starts at 5000, 25 units above the top edge, and the box of 300 reaches into row
    // 106. The tap at 130 lands at 5025 + 30 = 5055, in row 101.
    engine_.stage.input().wheel({100, 200}, {0, -5025});
    run(20ms);
    EXPECT_THAT(drawnRows(), ElementsAre(100, 101, 102, 103, 104, 105, 106));
    tap({100, 130});
    EXPECT_THAT(happened(), ElementsAre("tap 101"));
}

TEST_F(List, TapsAndSwipesNameTheRowOnWhichTheyBegan) {
    fill(3);
    tap({100, 160});
    // Begins 145 units into the list, in row 2, and ends below it. The next drag begins under the
    // last row and names none; the one of 30 units is too long for a tap and too short for a
    // swipe.
    drag({200, 245}, {100, 260});
    drag({100, 350}, {200, 350});
    drag({100, 110}, {130, 110});
    tap({100, 90});
    EXPECT_THAT(happened(), ElementsAre("tap 1", "left 2", "right none"));
}

TEST_F(List, AFlickGlidesOnUntilAFingerStopsItWithoutChoosing) {
    fill(1000);
    drag({100, 390}, {100, 190});
    run(500ms);
    tap({100, 200});
    run(20ms);
    const auto stoppedAt = drawnRows();
    // The finger alone moved the list by 200 units, or 4 rows; the rest is the glide.
    EXPECT_GT(stoppedAt.front(), 8u);
    run(2s);
    EXPECT_EQ(drawnRows(), stoppedAt);
    EXPECT_THAT(happened(), IsEmpty());
}

TEST_F(List, EachLimitIsReportedOnceAndTheContentSpringsBack) {
    // Makes 600 units in a box of 300, so the list can scroll by 300 and row 11 ends at the lower
    // edge.
    fill(12);
    drag({100, 150}, {100, 300});
    run(2s);
    tap({100, 101});
    drag({100, 390}, {100, 190});
    run(3s);
    tap({100, 399});
    EXPECT_THAT(happened(), ElementsAre("top", "tap 0", "bottom", "tap 11"));
}

TEST_F(List, ARowThatIsReplacedUnderTheFingerIsNotChosen) {
    fill(5);
    // Presses row 4, which lies from 300 to 350 and is gone before the finger lifts.
    press(Phase::Began, {100, 310});
    list_.deleteAllRows();
    fill(1);
    run(1s);
    press(Phase::Ended, {100, 310});
    EXPECT_THAT(happened(), IsEmpty());
    EXPECT_THAT(drawnRows(), ElementsAre(0));
}

using Row = EngineTest;

TEST_F(Row, ADragScrollsWithinTheContentAndATapChoosesInIt) {
    std::optional<ScrollRow> row(std::in_place, engine_, root_, Box{20, 100, 320, 150}, 500);
    std::vector<Point> chosen;
    row->onScrollBegan = note("began");
    row->onScrollEnded = note("ended");
    row->onChoose = [&](Point place) {
        // Destroys the row inside its own callback, which goes on to use its captures; the row
        // therefore has to keep a running callback alive until it returns.
        row.reset();
        chosen.push_back(place);
    };
    drag({300, 120}, {30, 120});
    run(3s);
    // The content of 500 in a width of 300 leaves 200 to scroll, less than the finger's 270.
    EXPECT_EQ(row->offset(), 200);
    EXPECT_THAT(happened(), ElementsAre("began", "ended"));

    row->scrollTo(50, 200ms);
    run(1s);
    tap({120, 130});
    run(1s);
    // 120 - 20 + 50 = 150 across and 130 - 100 = 30 down: the place is measured in the content.
    EXPECT_THAT(chosen, ElementsAre(Point{150, 30}));
    EXPECT_THAT(happened(), IsEmpty());
}

}  // namespace
}  // namespace quimbly
