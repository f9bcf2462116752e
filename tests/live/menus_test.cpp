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
    EXPECT_THAT(indicators(), ElementsAre("OI", "OL", "OD", "OI", "ON", "OE"));
}

TEST_F(ToolMenus, ADragScrollsTheStripAndAHastyTapOnTheBarClosesNothing) {
    EXPECT_TRUE(ada.sees("images/mg1.png") && ada.sees("images/mg5.png") && !ada.sees("images/mg6.png"));
    const Point draw = ada.find("images/mg4.png").box.centre();
    ada.drag(draw, draw - Point{6, 0}, 1);
    EXPECT_THAT(indicators(), IsEmpty());

    world.run(1s);
    ada.tap("images/mg4.png");
    ada.tap({40, 543});
    world.run(200ms);
    EXPECT_TRUE(ada.sees("images/draw/1.png"));
    EXPECT_EQ(ada.find("images/mg4.png").box.centre().x, 160);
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
