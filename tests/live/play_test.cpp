/*
 * Exercises what flies, sounds and falls during a live session, often by forging raw element lists
 * to bram's phone and looking at what it then shows or plays. A forged element has five fields
 * split by commas: an id, two values, the action's code and a last value. Several tests set an
 * accepted input beside one just past a limit, or run the clock to either side of a deadline.
 */
#include "live/live_test.h"

namespace quimbly::live {
namespace {

// The recursion ends at 0 only, so times must not be negative.
std::string repeated(const std::string& text, int times) {
    return times == 0 ? "" : text + repeated(text, times - 1);
}

class Play : public LiveVesk {
protected:
    static std::vector<Seen> pictures(Phone& phone, std::string_view prefix) {
        std::vector<Seen> seen = phone.everything();
        std::erase_if(seen, [&](const Seen& thing) { return !thing.name.starts_with(prefix); });
        return seen;
    }

    void sendIcon(int number) {
        ada.chooseTool(Tool::Icons);
        ada.tap(ada.state().palettes.icons.at(number - 1).centre);
    }
};

TEST_F(Play, AnIconFliesOnBothPhonesWithinThePlayAreaUntilItHasFaded) {
    sendIcon(2);
    sendIcon(16);
    world.run(100ms);
    for (Phone* phone : {&ada, &bram}) {
        EXPECT_TRUE(phone->sees("images/icons/is2.png") && phone->sees("images/icons/16.png"));
    }

    // The two values after the id steer the flight. Those of 1e300 must be tamed on arrival, for
    // icon 8 is still in the play area two seconds later.
    forge("nil,0,0,I,6,nil,2,-1,I,7,nil,1e300,-1e300,I,8");
    world.run(500ms);
    EXPECT_THAT(bram.find("images/icons/6.png").box.centre(), FieldsAre(DoubleNear(191, 2), 239));
    world.run(1500ms);
    EXPECT_THAT(bram.find("images/icons/7.png").box.centre(),
                FieldsAre(DoubleNear(238, 3), DoubleNear(118, 2)));
    EXPECT_TRUE(bram.app().dim.playArea().contains(bram.find("images/icons/8.png").box.centre()));
    world.run(8100ms);
    EXPECT_THAT(pictures(bram, "images/icons/"), IsEmpty());
}

TEST_F(Play, AtTwoHundredItemsOnlyTextStillFlies) {
    // The first 200 of the 205 icons reach the limit. The note after them is not even heard, while
    // the text Q still gets through.
    forge(repeated("nil,1,1,I,6,", 205) + "0,1,1,N,3,1,1,1,AI,1,Q,0,0,ML,0");
    EXPECT_THAT(pictures(bram, "images/icons/"), SizeIs(200));
    EXPECT_TRUE(bram.sees("Q"));
    EXPECT_EQ(bram.timesHeard("sounds/3.mp3"), 0);

    bram.chooseTool(Tool::Icons);
    bram.tap("images/icons/9.png");
    world.run(100ms);
    // The limit binds bram's own icons too: what he cannot show he does not publish.
    EXPECT_THAT(published(bram, Action::Icon), IsEmpty());
    world.run(10s);
    forge("nil,1,1,I,6");
    EXPECT_THAT(pictures(bram, "images/icons/"), SizeIs(1));
}

TEST_F(Play, AFloodIsCutShortAndThePartnerIsHeardAgainAfterIt) {
    // Each repeat adds two points, so one line has 1 + 2 * 90 = 181.
    const std::string longLine = "0*0" + repeated("*0*500*0*0", 90);
    for (const std::string& element :
         {std::string(50, 'z') + ",0,0,ML,0,", longLine + ",1,4,DL,0,", std::string("0,1,1,L,3,"),
          std::string(",2,0,SF,0,"), std::string("http://flood.test/a,1,0,F,0,"),
          std::string("a,http://flood.test/b,-,TB,0,"), std::string("1,9,9,B,0,1,9,9,M,0,")}) {
        // Twenty messages of thirty repeats give 600 of each element, and 1200 for the last
        // string, which holds a B and an M.
        for (int message = 0; message < 20; ++message) forge(repeated(element, 30));
    }
    world.run(1s);
    EXPECT_LT(bram.everything().size(), 3000);
    EXPECT_LE(bram.lines().size(), 3);
    EXPECT_LE(bram.link.sentTo("flood.test").size(), 20);

    world.run(5s);
    forge("Q,0,0,ML,0,7*7*9*9,1,1,DL,0");
    EXPECT_TRUE(bram.sees("Q"));
    EXPECT_THAT(bram.lines().back(), StartsAt(7, 7));
}

TEST_F(Play, NumbersOutOfRangeShowAndPlayNothing) {
    const size_t seen = bram.everything().size(), heard = bram.hardware.audio.played.size();
    // Besides numbers past either end, the list has symbols whose id is 0 or 2, where an accepted
    // one has 1, and a text with an empty id.
    forge(
        "0,1,1,I,0,0,1,1,I,17,0,1,1,I,21,0,1,1,I,1e30,0,1,1,N,0,0,1,1,N,13,0,1,1,L,-1,0,1,1,L,31,"
        "0,1,1,AI,1,2,1,1,AI,1,1,1,1,AI,0,1,1,1,AI,10,,0,0,ML,0");
    EXPECT_THAT(bram.everything(), SizeIs(seen));
    EXPECT_THAT(bram.hardware.audio.played, SizeIs(heard));

    forge("0,1,1,I,20,0,1,1,L,3,0,1,1,L,30");
    EXPECT_TRUE(bram.sees("images/iconletters/203.png") && bram.sees("C&"));
}

TEST_F(Play, NotesAreHeardOnBothPhonesAndThePianoStaysOpen) {
    ada.chooseTool(Tool::Piano);
    for (const Point key : {Point{80, 186}, Point{120, 138}, Point{280, 306}}) ada.tap(key);
    world.run(100ms);
    for (Phone* phone : {&ada, &bram}) {
        EXPECT_THAT(phone->hardware.audio.played,
                    IsSupersetOf({"sounds/1.mp3", "sounds/2.mp3", "sounds/12.mp3"}));
    }
    // bram shows one such picture for each of the three notes; ada has four more while her piano
    // is open.
    EXPECT_THAT(ada.all("images/icons/w.png"), SizeIs(7));
    EXPECT_THAT(bram.all("images/icons/w.png"), SizeIs(3));
}

TEST_F(Play, ASymbolTurnsAsItFlies) {
    ada.chooseTool(Tool::Symbols);
    ada.tap("images/asm/valo4.png");
    world.run(100ms);
    EXPECT_THAT(pictures(ada, "images/asm/"), SizeIs(1));
    EXPECT_TRUE(bram.sees("images/asm/valo4.png"));
    forge("1,2,0,AI,9");
    world.run(1s);
    EXPECT_NEAR(bram.find("images/asm/valo9.png").node->rotation, 12, 0.5);
}

TEST_F(Play, TextFliesCharacterByCharacterAndFillsBothBars) {
    ada.chooseTool(Tool::Text);
    ada.type("é,🙂");
    ada.pressReturn();
    EXPECT_FALSE(ada.sees(",") || ada.hardware.keyboard.focus());
    world.run(300ms);
    for (Phone* phone : {&ada, &bram}) {
        // The text is split by character and not by byte: é, the comma and the emoji take 2, 1 and
        // 4 bytes, yet give three flights, 10 degrees apart, and three sounds.
        EXPECT_EQ(phone->find("é").node->rotation, -80);
        EXPECT_EQ(phone->find(",").node->rotation, -70);
        EXPECT_EQ(phone->find("🙂").node->rotation, -60);
        EXPECT_EQ(phone->timesHeard("sounds/typewriter.mp3"), 3);
    }
    EXPECT_EQ(ada.find("é,🙂").box.centre().x, 80);
    EXPECT_EQ(bram.find("é,🙂").box.centre().x, 240);

    ada.chooseTool(Tool::Icons);
    EXPECT_FALSE(ada.sees("é,🙂") || bram.sees("é,🙂"));
}

TEST_F(Play, TextIsLimitedToFiftyBytesAndTheVeilSendsNone) {
    const std::string full = repeated("0123456789", 4) + "abcdefghi";
    ada.chooseTool(Tool::Text);
    ada.type(full);
    // The text has 49 bytes and é needs two, which would make 51. The whole character is refused
    // and not cut in half.
    ada.type("é");
    EXPECT_EQ(ada.hardware.keyboard.focus()->text, full);
    ada.tap({160, 400});
    world.run(100ms);
    EXPECT_FALSE(ada.hardware.keyboard.focus());
    EXPECT_THAT(published(ada, Action::Text), IsEmpty());

    forge(full + "é and more,0,0,ML,0");
    world.run(6s);
    // Of the 49 bytes that are kept, the last 25 must be in view, which is the part from index 24
    // on.
    EXPECT_TRUE(bram.sees(full.substr(49 - 25)));
}

TEST_F(Play, AShakeDropsTheThemeOfTheLastIconOnBothPhones) {
    sendIcon(7);
    ada.shake();
    world.run(1s);
    // One second into a fall of six, so this shake is not published.
    ada.shake();
    world.run(50ms);
    for (Phone* phone : {&ada, &bram}) EXPECT_THAT(pictures(*phone, "images/snow/3t"), SizeIs(10));
    EXPECT_THAT(published(ada, Action::Shake), SizeIs(1));
    world.run(5s);
    ada.shake();
    EXPECT_THAT(published(ada, Action::Shake), SizeIs(2));

    // Themes 9 and 0 both fall back to theme 1.
    for (const std::string theme : {"9", "0"}) {
        world.run(7s);
        forge("," + theme + ",0,SF,0");
        world.run(200ms);
        EXPECT_THAT(pictures(bram, "images/snow/1t"), SizeIs(3));
    }
}

TEST_F(Play, TheLastIconOrSymbolChoosesTheThemeAndTheThemeHowLongItFalls) {
    struct Choice {
        int icon;  // 0 for the first of the symbols
        int theme;
        Millis fall;
    };
    for (const auto& [icon, theme, fall] :
         {Choice{1, 1, 6000ms}, Choice{2, 2, 6500ms}, Choice{7, 3, 6000ms}, Choice{8, 4, 6500ms},
          Choice{10, 5, 6500ms}, Choice{0, 3, 6000ms}}) {
        if (icon == 0) {
            ada.chooseTool(Tool::Symbols);
            ada.tap(ada.state().palettes.asmicons.at(0).at(0).centre);
        } else {
            sendIcon(icon);
        }
        world.run(1s);
        const size_t shakes = published(ada, Action::Shake).size();
        ada.shake();
        world.run(300ms);
        const auto fallen = pictures(ada, "images/snow/");
        EXPECT_THAT(fallen, Not(IsEmpty())) << icon;
        EXPECT_THAT(fallen,
                    Each(Field(&Seen::name, StartsWith("images/snow/" + std::to_string(theme) + "t"))))
            << icon;

        // A shake while the fall lasts starts nothing.
        world.run(fall - 300ms - 20ms);
        // For a fall of 6000 ms this shake comes at 5980 and the next one at 6020, 20 ms to either
        // side of the end.
        ada.shake();
        EXPECT_THAT(published(ada, Action::Shake), SizeIs(shakes + 1)) << icon;
        world.run(40ms);
        ada.shake();
        EXPECT_THAT(published(ada, Action::Shake), SizeIs(shakes + 2)) << icon;
        world.run(7s);
    }
}

TEST_F(Play, AFallThatJoinedAnotherEndsWithItAndLeavesTheNextAlone) {
    forge(",1,0,SF,0");
    world.run(3s);
    forge(",1,0,SF,0");
    world.run(3100ms);
    EXPECT_THAT(pictures(bram, "images/snow/"), IsEmpty());
    // The second fall would by itself have lasted until 9 s. The new one starts at 6.1 s and must
    // not be ended when that mark goes by.
    bram.shake();
    world.run(3s);  // Past the end of the fall that joined the first.
    EXPECT_THAT(pictures(bram, "images/snow/1t"), Not(IsEmpty()));
}

TEST_F(Play, FingersThatMeetTrembleAndSpark) {
    const auto sparks = [this] {
        return std::ranges::count_if(bram.everything(),
                                     [](const Seen& thing) { return thing.box.width() == 6; });
    };
    ada.fingerDown({100, 100});
    world.run(100ms);
    // With ada's finger at 100, 100 a touch 41 units away misses and one 39 units away meets it,
    // so the reach lies between.
    bram.tap({141, 100});
    EXPECT_EQ(bram.hardware.system.vibrations, 0);
    bram.tap({139, 100});
    EXPECT_EQ(bram.hardware.system.vibrations, 1);
    EXPECT_EQ(sparks(), 2);
    world.run(2s);
    EXPECT_EQ(sparks(), 0);

    // Each contact makes two sparks, until fifty are in the air; none comes down this soon.
    bram.drag({110, 85}, {110, 115}, 30);
    // ada's finger is still down, and the path stays within 19 units of it. At two sparks a
    // contact, 30 steps would make 60 without the limit.
    EXPECT_EQ(sparks(), 50);
}

TEST_F(Play, APartnersFingerThatIsGoneMeetsNothing) {
    const struct {
        const char* fingers;
        Millis later;
    } cases[] = {
        {"7,100,100,B,0", 3100ms},               // Faded out where it rests.
        {"8,100,100,B,0,8,100,100,C,0", 100ms},  // Cancelled, as when the camera opens.
    };
    for (const auto& [fingers, later] : cases) {
        forge(fingers);
        world.run(later);
        // Cleared so that a touch in one case does not count in the next.
        bram.hardware.system.vibrations = 0;
        bram.drag({60, 100}, {140, 100}, 8);
        EXPECT_EQ(bram.hardware.system.vibrations, 0) << fingers;
    }
}

}  // namespace
}  // namespace quimbly::live
