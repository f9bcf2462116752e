/*
 * Checks the wire format, the thinning of finger moves and the delivery of messages between
 * phones. The Protocol tests need no phones: wire writes elements into a message's JSON and read
 * parses a list made by hand, so the two directions can be tried apart or against each other. The
 * Channel tests run a live session over a link with delays and failures, and judge it by the lines
 * that reach bram.
 */
#include "live/live_test.h"
#include "live/protocol/move_throttle.h"
#include "live/protocol/points.h"

namespace quimbly::live {
namespace {

Json wire(const std::vector<Element>& elements) {
    OutgoingMessage message;
    for (const Element& element : elements) EXPECT_TRUE(message.append(element));
    return parseJson(writeJson(message.toJson(7)));
}

std::vector<Element> read(const Json& nrleds, const std::string& ledsarray) {
    return IncomingMessage::parse(
               {{"msgtype", "L"}, {"nrleds", nrleds}, {"ledsarray", ledsarray}, {"msgnr", 1}})
        .value()
        .elements;
}

TEST(Protocol, AMessageHasExactlyItsFourKeys) {
    // Negative zero goes out as 0, and a third with 14 decimals.
    EXPECT_EQ(wire({Element::at(Action::FingerMove, {160, 87.5}, "3"),
                    Element::at(Action::Icon, {-0.0, 1 / 3.0}, "nil", 9)}),
              parseJson(R"({"msgtype": "L", "nrleds": 2, "msgnr": 7,
                            "ledsarray": "{3,160,87.5,M,0,nil,0,0.33333333333333,I,9}"})"));
}

TEST(Protocol, EveryActionSurvivesTheRoundTrip) {
    std::vector<Element> elements{{.id = "", .action = Action::Trash},
                                  {.id = "a, \"é\", 🙂", .action = Action::Text}};
    // The action codes must run from 0 to Snippet without a gap, or the cast makes one that does
    // not exist.
    for (int action = 0; action <= static_cast<int>(Action::Snippet); ++action) {
        elements.push_back({"1", "-2.5", "3", static_cast<Action>(action), "4"});
    }
    EXPECT_EQ(IncomingMessage::parse(wire(elements))->elements, elements);

    const std::vector<Point> line{{0, 0.25}, {-3, 567.75}, {320, 1}};
    EXPECT_EQ(pointsString(line), "0*0.25*-3*567.75*320*1");
    EXPECT_EQ(dStrToTable(pointsString(line)), line);
}

TEST(Protocol, CommasAndBracesNeverShiftTheList) {
    const Json message = wire({{.id = "{a,b}", .action = Action::Text},
                               {"1", "http://x/a,b", "http://x/c,d", Action::Snippet, "e"},
                               {.action = Action::Undo}});
    // A comma in a text goes out as the low quote ‚ and comes back as a comma; in an address it
    // becomes %2C. Braces are written as they are but are missing from the text that is read.
    EXPECT_EQ(message["ledsarray"], "{{a‚b},0,0,ML,0,1,http://x/a%2Cb,http://x/c%2Cd,TB,e,0,0,0,DE,0}");
    EXPECT_THAT(IncomingMessage::parse(message)->elements, ElementsAre(Field(&Element::id, "a,b"), _, _));
}

TEST(Protocol, ABadElementIsIgnoredAndTheRestIsNot) {
    const Element undo{.action = Action::Undo};
    for (const std::string bad :
         {"1,2,3,ZZ,0", "1,2,3,,0", "1,x,3,B,0", "1,2,nan,M,0", "1,inf,3,B,0", "0,1e999,0,I,1", "0,1,1,N,",
          "set,1,1,AI,1", "0,1,1,P,fast", ",snow,0,SF,0"}) {
        // A bad element still uses up its five fields, which keeps the undo after it in step.
        EXPECT_THAT(read(2, "{" + bad + ",0,0,0,DE,0}"), ElementsAre(undo)) << bad;
    }
    // A huge count reads no further than the fields go, and the four left over at the end make no
    // element.
    EXPECT_THAT(read(1'000'000'000'000, "{0,0,0,DE,0,0,0,0,DE}"), ElementsAre(undo));
    // The count also caps the list: the complete second element is left out.
    EXPECT_THAT(read(1, "{0,0,0,DE,0,0,0,0,DT,0}"), ElementsAre(undo));
    for (const Json& count : {Json(-1), Json("1"), Json()})
        EXPECT_THAT(read(count, "{0,0,0,DE,0}"), IsEmpty());
    EXPECT_THAT(read(1, ""), IsEmpty());
    EXPECT_FALSE(IncomingMessage::parse("hello"));
}

TEST(Protocol, AFullMessageStaysWithinTheServicesLimitWhenEscaped) {
    OutgoingMessage message;
    while (message.append({.id = std::string(50, '\x01'), .action = Action::Text})) {
    }
    EXPECT_THAT(writeJson(message.toJson(INT64_MAX)), SizeIs(AllOf(Le(kMaxMessageBytes), Ge(30'000))));
}

TEST(Protocol, OfTenMovesTheFirstFifthAndNinthGoOut) {
    MoveThrottle throttle;
    std::vector<int> sent;
    for (int move = 1; move <= 11; ++move) {
        // After the ninth move the thirteenth would be next; the reset lets the eleventh through
        // at once.
        if (move == 11) throttle.reset();
        if (throttle.lets(Action::FingerMove, 1)) sent.push_back(move);
    }
    EXPECT_THAT(sent, ElementsAre(1, 5, 9, 11));
    EXPECT_TRUE(throttle.lets(Action::FingerUp, 1));
}

using Channel = LiveVesk;

TEST_F(Channel, OldAndRepeatedMessagesAreDropped) {
    const auto line = [this](int msgnr, const char* type = "L") {
        publish({{"msgtype", type},
                 {"nrleds", 1},
                 {"msgnr", msgnr},
                 {"ledsarray", "{" + std::to_string(msgnr) + "*0*5*5,1,1,DL,0}"}});
    };
    for (const int msgnr : {90, 90, 70, 91}) line(msgnr);
    line(95, "Q");
    // Dropped because 95 came before it: a message of type Q shows no line but still raises the
    // highest number seen.
    line(94);
    EXPECT_THAT(bram.lines(), ElementsAre(StartsAt(90, 0), StartsAt(91, 0)));
}

TEST_F(Channel, ASlowLinkLosesNothingAndBuildsUpNoLag) {
    ada.chooseColour(1);
    ada.link.latency = 75ms;
    ada.link.jitter = 50ms;
    for (double y = 1; y <= 100; ++y) ada.drag({10, y}, {200, y});
    world.run(450ms);
    ASSERT_THAT(bram.lines(), SizeIs(100));
    EXPECT_THAT(bram.lines().back(), StartsAt(10, 100));
}

TEST(ChannelMishaps, AMessageThatFailsOnTheWayGoesAgainAndShowsOnce) {
    enum class Mishap { LostBeforeTheService, AnsweredTooLate, Refused };
    for (const Mishap mishap : {Mishap::LostBeforeTheService, Mishap::AnsweredTooLate, Mishap::Refused}) {
        SCOPED_TRACE(static_cast<int>(mishap));
        World world;
        const auto [ada, bram] = world.liveVesk();
        ada.chooseColour(1);
        ada.link.latency = 75ms;
        ada.link.jitter = 50ms;
        // The flag is shared, so copies of this lambda agree on which request was first. Only a
        // request that carries a line sets it, since && checks the body before the exchange.
        const auto firstLine = [met = std::make_shared<bool>()](const HttpRequest& request) {
            return request.body.find(",DL,") != std::string::npos && !std::exchange(*met, true);
        };
        if (mishap == Mishap::AnsweredTooLate) {
            // Past the time-out, so that the phone gives up on a message that the service has.
            ada.link.holdUp = [=](const HttpRequest& request) { return firstLine(request) ? 11s : 0s; };
        } else {
            const HttpResponse response =
                mishap == Mishap::Refused ? HttpResponse{400, R"([0,"Invalid JSON"])"} : HttpResponse{};
            ada.link.intercept = [=](const HttpRequest& request) {
                return firstLine(request) ? std::optional(response) : std::nullopt;
            };
        }

        ada.drag({10, 10}, {200, 10});
        ada.drag({10, 20}, {200, 20});
        world.run(13s);
        std::vector<double> arrived;
        for (const LineShape& line : bram.lines()) arrived.push_back(line.points.front().y);
        const auto tries = std::ranges::count_if(
            ada.link.sentTo("/publish/"),
            [](const HttpRequest& request) { return request.body.find("10*10*") != std::string::npos; });
        if (mishap == Mishap::Refused) {
            EXPECT_THAT(arrived, ElementsAre(20));
            EXPECT_EQ(tries, 1);
        } else {
            // In the case of the late answer both copies reach the service, so the repeat has to
            // be dropped before it shows a second line.
            EXPECT_THAT(arrived, ElementsAre(10, 20));
            EXPECT_EQ(tries, 2);
        }
    }
}

TEST_F(Channel, WhatDoesNotFitInOneMessageIsSplit) {
    ada.chooseColour(1);
    // Far more points in one batch than a hand could draw.
    Input& input = ada.app().engine.stage.input();
    for (int line = 0; line < 6; ++line) {
        input.press(Press::Phase::Began, {10, 10});
        for (int move = 0; move < 1000; ++move) {
            // The x switches between 100.25 and 101.25, so that no point equals the one before. At
            // about 14 characters a point, six lines come to some 84,000.
            input.press(Press::Phase::Moved, {100.25 + move % 2, 100.25});
            input.deliverPendingMove();
        }
        input.press(Press::Phase::Ended, {10, 10});
    }
    world.run(200ms);
    EXPECT_THAT(bram.lines(), SizeIs(6));
}

}  // namespace
}  // namespace quimbly::live
