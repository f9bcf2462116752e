/*
 * Checks the tool bar and the sliding strip of tools on two simulated phones, ada and bram, that
 * share a live session. A test acts on ada's phone, lets the world's clock run, and then looks at
 * picture names and positions or at the elements that ada published. world.run gives animations
 * and messages the time they need, so its place before a check matters.
 */
#include <fmt/core.h>

#include "live/live_test.h"

namespace quimbly::live {
namespace {

class ToolMenus : public LiveVesk {
protected:
    std::vector<std::string> indicators() {
        std::vector<std::string> codes;
        for (const Element& element : published(ada, Action::Indicator)) codes.push_back(element.id);
        return codes;
    }
};

TEST_F(ToolMenus, ThePartnerSeesWhichToolIsOpenUntilItCloses) {
    const std::pair<Tool, const char*> cases[] = {{Tool::Icons, "icon"},
                                                  {Tool::Text, "letter"},
                                                  {Tool::Draw, "draw"},
                                                  {Tool::Symbols, "icon"},
                                                  {Tool::Piano, "note"}};
    // Names whatever is centred exactly on the partner's spot. A match of the full list therefore
    // shows that the indicator has replaced the avatar and does not merely cover it.
    const auto partnersPlace = [this] {
        std::vector<std::string> names;
        for (const Seen& thing : bram.everything()) {
            if (thing.box.centre() == Point{200, 543} && !thing.name.empty()) names.push_back(thing.name);
        }
        return names;
    };
    const std::vector<std::string> avatar = partnersPlace();
    ASSERT_THAT(avatar, SizeIs(1));
    for (const auto& [tool, picture] : cases) {
        ada.chooseTool(tool);
        world.run(300ms);
        EXPECT_THAT(partnersPlace(), ElementsAre(std::string("images/ind") + picture + ".png"));
    }
    ada.tap("images/disconnect.png");
    world.run(450ms);
    EXPECT_FALSE(ada.hasAlert() || ada.sees("images/mclose.png"));
    EXPECT_EQ(partnersPlace(), avatar);

    ada.chooseTool(Tool::Photo);
    ada.chooseTool(Tool::Games);
    // The five tools give OI, OL, OD, OI and ON, and the closing gives OE. Photo and Games must
    // add nothing at this point, or the list would be longer than six.
    EXPECT_THAT(indicators(), ElementsAre("OI", "OL", "OD", "OI", "ON", "OE"));
}

TEST_F(ToolMenus, ADragScrollsTheStripAndAHastyTapOnTheBarClosesNothing) {
    EXPECT_TRUE(ada.sees("images/mg1.png") && ada.sees("images/mg5.png") && !ada.sees("images/mg6.png"));
    const Point draw = ada.find("images/mg4.png").box.centre();
    // Six units in one step must count as a scroll: had the strip taken it for a tap on the draw
    // tool, an indicator would have gone out.
    ada.drag(draw, draw - Point{6, 0}, 1);
    EXPECT_THAT(indicators(), IsEmpty());

    world.run(1s);
    ada.tap("images/mg4.png");
    // No world.run separates this tap on the bar from the one that opens the menu, so it comes too
    // early and must not close it.
    ada.tap({40, 543});
    world.run(200ms);
    EXPECT_TRUE(ada.sees("images/draw/1.png"));
    EXPECT_EQ(ada.find("images/mg4.png").box.centre().x, 160);
}

TEST_F(ToolMenus, TheStripLeavesNoHalfOfItselfBlank) {
    const auto xOf = [this](int tool) {
        return ada.find(fmt::format("images/mg{}.png", tool)).box.centre().x;
    };
    const auto atRest = [&] {
        // The cells are 64 units wide, so tool 1 rests at 32 and tool 5 at 288, which fills a row
        // of 320.
        for (const int tool : {1, 2, 3, 4, 5}) EXPECT_EQ(xOf(tool), 64 * tool - 32) << tool;
        EXPECT_FALSE(ada.sees("images/mg6.png"));
    };
    atRest();
    // Each comes to the middle, as far as the row's ends allow.
    const std::pair<Tool, double> chosen[] = {
        {Tool::Icons, 32}, {Tool::Text, 96}, {Tool::Music, 160}, {Tool::Symbols, 160}, {Tool::Piano, 160}};
    for (const auto& [tool, x] : chosen) {
        ada.chooseTool(tool);
        world.run(200ms);
        EXPECT_EQ(xOf(static_cast<int>(tool)), x) << static_cast<int>(tool);
    }
    ada.tap({40, 543});
    world.run(300ms);
    atRest();

    // Flung as far as it goes either way, it ends with the last tool in the middle or at rest.
    const double y = ada.app().dim.mY - Dim::submH / 2;
    const Point left{40, y}, right{280, y};
    for (int flings = 0; flings < 3; ++flings) ada.drag(right, left, 4);
    world.run(3s);
    EXPECT_EQ(xOf(8), 160);
    for (int flings = 0; flings < 3; ++flings) ada.drag(left, right, 4);
    world.run(3s);
    atRest();
}

TEST_F(ToolMenus, OneThatIsOpenedRightAfterAnotherClosedStays) {
    ada.chooseColour(1);
    ada.tap("images/mg4.png");
    world.run(200ms);
    EXPECT_TRUE(ada.sees("images/draw/1.png"));
    EXPECT_FALSE(ada.sees("images/iconeraser.png"));
}

}  // namespace
}  // namespace quimbly::live
