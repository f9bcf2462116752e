/*
 * Takes veskmails from recording through sending to playback, with ada as the sender. A test
 * starts with recordFor or recordForSeveral, acts on the screen and ends with leaveAndSend;
 * received then reads what reached the other phone, and play shows it there. The whoosh sound
 * marks a send that has reached all its recipients, and an alert one that failed. The phones share
 * one World, so time that a helper lets pass also moves on uploads and playback elsewhere.
 */
#include "live/live_test.h"

namespace quimbly::live {
namespace {

class Veskmails : public Test {
protected:
    void recordFor(Phone& recipient, Handoffs::Sender sender = Handoffs::Sender::Named) {
        ada.app().handoffs.recordFor(recipient.state().me.person(), sender);
        ada.waitFor(scene::veskactive);
    }

    void recordForSeveral(const std::vector<Person>& people) {
        for (const Person& person : people) {
            ada.state().groups.tmgList.push_back(ContactEntry::of(person, Relation::Contact));
        }
        ada.app().handoffs.recordForSeveral();
        ada.waitFor(scene::veskactive);
    }

    // Needs something recorded, because leaving an empty recording raises no question to answer.
    // The 500 ms give the sending time to finish.
    void leaveAndSend() {
        ada.leaveVesk();
        ada.answer(text::tBOk);
        world.run(500ms);
    }

    /// The unplayed veskmails that real people have left.
    std::vector<RecentEntry> inbox(Phone& phone) {
        // Going away and coming back makes the phone fetch its mail, so a call changes state and
        // moves the clock by half a second. One test below calls inbox for that alone.
        phone.suspendAndResume();
        world.run(500ms);
        std::vector<RecentEntry> entries = phone.state().recent.myVeskes;
        // Drops entries whose state is not New, such as calls, and mail from the app itself.
        std::erase_if(entries, [](const RecentEntry& entry) {
            return entry.tmhandled != MailState::New || entry.person().isApp();
        });
        return entries;
    }

    std::vector<MailEvent> received(Phone& phone) {
        return phone.app().loadsave.loadVeskmail(inbox(phone).at(0).tmname);
    }

    /// Returns when the intro is over.
    void play(Phone& phone, const std::vector<MailEvent>& events) {
        // The events are stored under a local name first, because the player is started with a
        // name. It is told that ada is the sender, whoever made the events.
        phone.app().loadsave.saveVeskmail(events, "mail");
        phone.app().handoffs.play(ada.state().me.person(), "mail");
        phone.waitFor(scene::veskactive);
        // Gives the intro's picture time to appear; otherwise the wait for its absence could end
        // at once.
        world.run(1s);
        world.runUntil([&] { return !phone.sees("images/demo.png"); });
    }

    // Must stay above the phones: members are initialised in this order, and both references come
    // from the world.
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram);
};

TEST_F(Veskmails, ARecordingTravelsAndPlaysAsItWasMade) {
    recordFor(bram);
    EXPECT_TRUE(ada.sees("150") && ada.sees("Leave a Vesk!"));
    ada.chooseColour(3);
    ada.drag({40, 100}, {200, 100});
    ada.chooseTool(Tool::Text);
    ada.type("Hi, you");
    ada.pressReturn();
    leaveAndSend();
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 1);
    EXPECT_THAT(published(ada), IsEmpty());
    EXPECT_THAT(ada.link.sentTo("/push/all").at(0).body, HasSubstr("New veskmail from Ada Lindqvist"));

    play(bram, received(bram));
    world.run(3s);
    EXPECT_THAT(bram.lines(), ElementsAre(StartsAt(40, 100)));
    EXPECT_TRUE(bram.sees("Hi, you"));
}

TEST_F(Veskmails, NothingRecordedAsksNothingAndCancelSendsNothing) {
    recordFor(bram);
    ada.leaveVesk();
    EXPECT_FALSE(ada.hasAlert());

    recordFor(bram);
    ada.tap({50, 50});
    ada.leaveVesk();
    ada.answer(text::tBCancel);
    EXPECT_THAT(inbox(bram), IsEmpty());
}

TEST_F(Veskmails, TheBudgetEndsARecordingWithItsFingerLifted) {
    recordFor(bram);
    // 374 taps make 748 events, the finger going down is the 749th and its move the 750th, which
    // uses up the budget. The E that lifts the finger is added as the 751st, at the same place and
    // 10 ms later.
    for (int tap = 0; tap < 374; ++tap) ada.tap({50, 50});
    ada.fingerDown({50, 50});
    EXPECT_FALSE(ada.hasAlert());
    ada.fingerTo({60, 60});
    EXPECT_TRUE(ada.sees("0"));
    ada.answer(text::tBOk);
    ada.waitFor(scene::veskopen);
    EXPECT_FALSE(ada.hasAlert());

    const std::vector<MailEvent> events = received(bram);
    ASSERT_THAT(events, SizeIs(751));
    EXPECT_EQ(events[750], (MailEvent{events[749].mid, "60", "60", "E", "0", events[749].mtime + 10}));
}

TEST_F(Veskmails, AnUndoGivesBudgetBack) {
    recordFor(bram);
    ada.chooseColour(1);
    ada.drag({40, 100}, {200, 100}, 1);
    // The colour and the line cost 4 of the 150, and the undo returns 2 of them.
    EXPECT_TRUE(ada.sees("146"));
    ada.pressUndo();
    EXPECT_TRUE(ada.sees("148"));
}

TEST_F(Veskmails, AnAnonymousOneStaysSoWhenItIsSentFromTheNextScreen) {
    recordFor(bram, Handoffs::Sender::Anonymous);
    ada.tap({50, 50});
    // Nothing here names the sender again, so the choice made in recordFor has to last until the
    // question is answered.
    leaveAndSend();
    EXPECT_THAT(inbox(bram), ElementsAre(Field(&RecentEntry::fullname, "Secret Veskmail")));
}

TEST_F(Veskmails, AFailureIsToldAndOnlyThoseNotReachedAreAskedForAgain) {
    Phone& carmen = world.socialUser(kCarmen);
    recordForSeveral({bram.state().me.person(), carmen.state().me.person()});
    ada.tap({50, 50});
    ada.link.intercept = [](const HttpRequest& request) -> std::optional<HttpResponse> {
        // Fails the entry meant for carmen and lets the rest through, since an empty optional
        // leaves a request alone.
        if (request.url.ends_with("RecentVesk") && request.body.find("Carmen") != std::string::npos)
            return HttpResponse{500};
        return std::nullopt;
    };
    leaveAndSend();
    // bram has been reached by now, but the sound waits until nobody is left over.
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 0);
    EXPECT_EQ(ada.alert().message, ada.tr(text::tLError));
    ada.answer(text::tBOk);
    EXPECT_THAT(ada.alert().message, EndsWith("below?\n\nCarmen Ortega"));
    ada.link.intercept = nullptr;
    ada.answer(text::tBOk);
    EXPECT_THAT(inbox(bram), SizeIs(1));
    EXPECT_THAT(inbox(carmen), SizeIs(1));
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 1);

    // The next one goes to its own recipient, and not to that list.
    ada.link.sent.clear();
    recordFor(carmen);
    ada.tap({50, 50});
    leaveAndSend();
    EXPECT_THAT(ada.link.sentTo("RecentVesk"), ElementsAre(Field(&HttpRequest::body, HasSubstr("Carmen"))));
}

TEST_F(Veskmails, ARowThatTheServerRefusesIsAFailedSend) {
    // As many calls as one person may leave waiting for another.
    const Json call{{"userObjId", bram.state().me.user_id},
                    {"fromObjId", ada.state().me.user_id},
                    {"message", "Ada Lindqvist"},
                    {"tmhandled", "-"}};
    // Uses up the room that ada has with bram, so the row for the veskmail itself is refused.
    for (int n = 0; n < 100; ++n) ada.app().cloud.createObject("RecentVesk", call);
    world.run(1s);
    recordFor(bram);
    ada.tap({50, 50});
    leaveAndSend();
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 0);
    EXPECT_EQ(ada.alert().message, ada.tr(text::tLError));
    ada.answer(text::tBOk);

    // Once they have been fetched and named as filed, the same veskmail goes through.
    EXPECT_THAT(inbox(bram), IsEmpty());
    while (bram.hasAlert()) bram.answer(2);
    // Called for its effect only: bram's phone goes through another fetch, after which the hundred
    // rows no longer stand in the way.
    inbox(bram);
    ada.answer(text::tBOk);
    world.run(500ms);
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 1);
    while (bram.hasAlert()) bram.answer(2);
    EXPECT_THAT(inbox(bram), SizeIs(1));
}

TEST_F(Veskmails, OneWhoseSessionEndsOnTheWayIsNotLostAndGoesOnceTheSenderIsBack) {
    ada.link.intercept = [](const HttpRequest& request) -> std::optional<HttpResponse> {
        if (!request.url.ends_with("RecentVesk")) return std::nullopt;
        return HttpResponse{400, R"({"code":209,"error":"Invalid session token"})"};
    };
    recordFor(bram);
    ada.tap({50, 50});
    leaveAndSend();
    ada.link.intercept = nullptr;
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 0);
    EXPECT_EQ(ada.alert().message, ada.tr(text::tLError));
    ada.answer(text::tBOk);
    EXPECT_EQ(ada.alert().title, ada.tr(text::tTSessionEnded));
    ada.answer(text::tBOk);
    EXPECT_FALSE(ada.hasAlert());
    EXPECT_TRUE(ada.shows(scene::vesklogreg));

    // Somebody else on the same phone does not get it.
    for (const char* name : {kBram, kAda}) {
        // The alert after the sign-in is answered with an account's name. The phone is bram's for
        // one round and then ada's again, and the question is looked for after that.
        ada.app().signIn.logOut();
        ada.app().signIn.doFacebookLogin();
        ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
        ada.answer(name);
        world.run(2s);
    }
    ASSERT_TRUE(ada.hasAlert());
    EXPECT_EQ(ada.alert().message, "Do you want to send the veskmail?");
    ada.answer(text::tBOk);
    world.run(500ms);
    EXPECT_EQ(ada.timesHeard("sounds/whoosh.mp3"), 1);
    EXPECT_THAT(inbox(bram), SizeIs(1));
}

TEST_F(Veskmails, TheQuestionListsTenNames) {
    std::vector<Person> people;
    for (char name = 'a'; name <= 'l'; ++name) people.push_back({.id = {name}, .full = {name}});
    recordForSeveral(people);
    EXPECT_TRUE(ada.sees("images/icontmg.png"));
    ada.tap({50, 50});
    ada.leaveVesk();
    EXPECT_THAT(ada.alert().message, EndsWith("?\n\na\nb\nc\nd\ne\nf\ng\nh\ni\nj\n..."));
}

TEST_F(Veskmails, OneLeftFromAnIncomingVeskGoesToThatCaller) {
    bram.app().handoffs.requestLive(ada.state().me.person());
    world.run(500ms);
    // The caller is gone before ada accepts, so no session comes about, and after 14 s she can
    // choose to leave a veskmail instead.
    bram.restart();
    ada.answer(text::tBVesk);
    world.run(14s);
    ada.answer(text::tBVeskMail);
    world.run(2s);
    ada.tap({50, 50});
    leaveAndSend();
    EXPECT_THAT(received(bram),
                ElementsAre(Field(&MailEvent::maction, "B"), Field(&MailEvent::maction, "E")));
}

TEST_F(Veskmails, ARecipientWhoCallsMeanwhileTurnsTheRecordingIntoAVesk) {
    recordFor(bram);
    ada.tap({50, 50});
    bram.app().handoffs.requestLive(ada.state().me.person());
    world.run(2s);
    if (ada.hasAlert()) ada.answer(text::tBNoThanks);
    EXPECT_EQ(ada.timesHeard("sounds/recordend.mp3"), 1);
    EXPECT_THAT(ada.link.sentTo("deleterecent"), SizeIs(1));
    ada.fingerDown({50, 50});
    world.run(100ms);
    EXPECT_TRUE(bram.sees(kPartnerFinger));
    ada.fingerUp();
    ada.leaveVesk();
    EXPECT_FALSE(ada.hasAlert());
}

struct Pause {
    const char* what;
    std::vector<MailEvent> events;
    /// When the last event, a typed "Z", shows, and when the bar has run out.
    Millis shown, barEnds;

    // GoogleTest finds this function by its name and prints the case's label instead of its raw
    // bytes.
    friend void PrintTo(const Pause& pause, std::ostream* out) { *out << pause.what; }
};

// A typing pause of 2000 ms that starts at 500 takes 200, so Z shows at 700. The 10,000 ms of
// choosing a song take 1000, which puts OE at 1500 and Z, 100 ms behind it at normal speed, at
// 1600.
class ThePlayerHurries : public Veskmails, public WithParamInterface<Pause> {};

// Typing and choosing a song go by at a tenth of the time they took, under a bar that allows a little more.
INSTANTIATE_TEST_SUITE_P(, ThePlayerHurries,
                         Values(Pause{"Typing",
                                      {{"1", "9", "9", "B", "nil", 0},
                                       {"OL", "0", "0", "W", "0", 500},
                                       {"Z", "0", "0", "ML", "0", 2500}},
                                      700ms,
                                      740ms},
                                Pause{"ChoosingASong",
                                      {{"1", "9", "9", "B", "nil", 0},
                                       {"OT", "0", "0", "W", "0", 500},
                                       {"OE", "0", "0", "W", "0", 10'500},
                                       {"Z", "0", "0", "ML", "0", 10'600}},
                                      1600ms,
                                      1800ms}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_P(ThePlayerHurries, ThroughThePauseUnderItsBar) {
    const auto barWidth = [this] {
        for (const Seen& thing : bram.everything()) {
            if (thing.box.height() == 2 && thing.as<RectShape>()->fill == kPurple) return thing.box.width();
        }
        return 0.0;
    };
    const Pause& pause = GetParam();
    play(bram, pause.events);
    EXPECT_TRUE(bram.sees(kPartnerFinger));
    world.run(pause.shown - 10ms);
    EXPECT_FALSE(bram.sees("Z"));
    world.run(20ms);
    EXPECT_TRUE(bram.sees("Z"));
    // For typing, Z is checked at 690 and 710 ms and the bar at 720 and 770. The bar shrinks to a
    // width of 1 and does not vanish.
    world.run(pause.barEnds - pause.shown - 30ms);
    EXPECT_GT(barWidth(), 1);
    world.run(50ms);
    EXPECT_EQ(barWidth(), 1);
}

TEST_F(Veskmails, ThePlayerHurriesThroughTheTakingOfAPhoto) {
    recordFor(bram);
    ada.chooseTool(Tool::Photo);
    ada.tap("images/masks/im2.png");
    // The camera stays open for 20 s, yet 2.5 s of playback have to reach the photo, which the
    // recipient's phone then has deleted from the store.
    world.run(20s);
    ada.takePhoto();
    world.run(3s);
    leaveAndSend();
    play(bram, received(bram));
    world.run(2500ms);
    EXPECT_THAT(bram.link.sentTo("deletepic"), SizeIs(1));
}

TEST_F(Veskmails, AbsurdTimesAndFieldsDoNoHarm) {
    // An x that is no number rules out the finger, while the line must show although its time is
    // minus 2 to the power of 52.
    play(bram, {{"1", "x", "9", "B", "0", 1LL << 52},
                {"1*1*9*9", "1", "1", "DL", "0", -(1LL << 52)},
                {"0", "0", "0", "DT", "0", 1LL << 52}});
    world.run(1s);
    EXPECT_THAT(bram.lines(), SizeIs(1));
    EXPECT_FALSE(bram.sees(kPartnerFinger));
}

TEST_F(Veskmails, EachOfSeveralRecipientsGetsAStoredPhotoOfTheirOwn) {
    Phone& carmen = world.socialUser(kCarmen);
    recordForSeveral({bram.state().me.person(), carmen.state().me.person()});
    for (const bool taken : {false, true}) {
        ada.chooseTool(Tool::Photo);
        ada.tap("images/masks/im2.png");
        taken ? ada.takePhoto() : ada.cancelCamera();
    }
    world.run(3s);
    leaveAndSend();
    for (Phone* phone : {&bram, &carmen}) {
        const std::vector<MailEvent> events = received(*phone);
        EXPECT_THAT(events,
                    Contains(AllOf(Field(&MailEvent::maction, "F"), Field(&MailEvent::my, "0"))).Times(1));
        EXPECT_THAT(events, Contains(Field(&MailEvent::mid, "PE")).Times(2));
        play(*phone, events);
        world.run(2s);
        // bram's phone plays first and has its photo deleted. If the two shared one, carmen's
        // phone would be left with the default picture.
        EXPECT_FALSE(phone->sees("images/defaultpic.png"));
        EXPECT_THAT(phone->link.sentTo("deletepic"), SizeIs(1));
    }
}

TEST_F(Veskmails, APhotoUploadedAfterTheRecordingLeavesTheStoreAndTheCameraClosed) {
    ada.link.holdUp = [](const HttpRequest& request) { return request.url.ends_with(".jpg") ? 5s : 0s; };
    recordFor(bram);
    ada.chooseTool(Tool::Photo);
    ada.tap("images/masks/im2.png");
    ada.takePhoto();
    world.run(2600ms);
    // Leaves at 2.6 s, while the upload is held up for 5 s. The recording keeps the PS of the
    // opened camera but no photo to show, and the late file is deleted at the request of ada's
    // phone.
    leaveAndSend();
    world.run(5s);
    EXPECT_THAT(ada.link.sentTo("deletepic"),
                ElementsAre(Field(&HttpRequest::body, ContainsRegex("_pic[0-9]+\\.jpg"))));

    const std::vector<MailEvent> events = received(bram);
    EXPECT_THAT(events, Contains(Field(&MailEvent::mid, "PS")));
    play(bram, events);
    world.run(3s);
    EXPECT_FALSE(bram.sees("images/indcamera.png"));
    EXPECT_THAT(bram.link.sentTo("deletepic"), IsEmpty());
}

TEST_F(Veskmails, APhotoThatIsUploadedTooLateStaysOutOfTheNextRecording) {
    ada.link.holdUp = [](const HttpRequest& request) { return request.url.ends_with(".jpg") ? 5s : 0s; };
    recordFor(world.socialUser(kCarmen));
    ada.chooseTool(Tool::Photo);
    ada.tap("images/masks/im2.png");
    ada.takePhoto();
    world.run(2600ms);
    ada.leaveVesk();
    ada.answer(text::tBCancel);

    recordFor(bram);
    // The upload from the cancelled recording ends during these five seconds. The new one must
    // hold only its own tap, a B and an E.
    world.run(5s);
    ada.tap({50, 50});
    leaveAndSend();
    EXPECT_THAT(received(bram), SizeIs(2));
}

}  // namespace
}  // namespace quimbly::live
