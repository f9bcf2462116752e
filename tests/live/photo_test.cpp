/*
 * Follows photos from the camera through the upload and the partner's fetch to their removal from
 * the store and from the phones' temporary folders. Tests delay or replace answers through
 * link.holdUp and link.answer, and use forge to hand bram elements that ada's phone did not make.
 * Uploads and fetches take simulated time, so what a check sees depends on how long the preceding
 * world.run lasted.
 */
#include "live/live_test.h"

namespace quimbly::live {
namespace {

class Photo : public LiveVesk {
protected:
    void openCamera() {
        ada.chooseTool(Tool::Photo);
        ada.tap("images/masks/im4.png");
    }

    /// For every photo in flight, its picture and its mask.
    static std::vector<std::pair<std::string, std::string>> photos(Phone& phone) {
        std::vector<std::pair<std::string, std::string>> found;
        for (const Seen& thing : phone.everything()) {
            const auto* image = thing.as<ImageShape>();
            // A photo is told from other pictures by having a mask and being a square of 150
            // units.
            if (!image || !image->mask || image->size != square(150)) continue;
            found.emplace_back(thing.name, static_cast<const NamedPicture&>(*image->mask->picture).name);
        }
        return found;
    }

    const Matcher<std::pair<std::string, std::string>> taken =
        Pair(StartsWith("pic"), "images/masks/iconmask4.png");

    static std::vector<std::string> temporaryFiles(Phone& phone) {
        return phone.hardware.files.list(Folder::Temporary);
    }
};

TEST_F(Photo, ItFliesMaskedOnBothPhonesAndLeavesTheStore) {
    openCamera();
    ada.takePhoto();
    // At this moment bram already shows the photo and ada does not; hers starts within the 100 ms
    // that follow below.
    world.run(2400ms);
    EXPECT_THAT(photos(bram), ElementsAre(taken));
    ada.tap("images/disconnect.png");
    EXPECT_FALSE(ada.hasAlert());
    EXPECT_THAT(photos(ada), IsEmpty());
    world.run(100ms);
    EXPECT_THAT(photos(ada), ElementsAre(taken));
    // On the screen the photos need their files no longer.
    EXPECT_THAT(temporaryFiles(ada), IsEmpty());
    EXPECT_THAT(temporaryFiles(bram), IsEmpty());

    // The store has let go of the photo by now, so its address yields the default picture, and
    // mask 10 falls back to mask 1.
    forge(published(ada, Action::Photo).at(0).id + ",10,0,F,0");
    EXPECT_THAT(photos(bram),
                ElementsAre(taken, Pair("images/defaultpic.png", "images/masks/iconmask1.png")));
}

TEST_F(Photo, LeavingDeletesThePhotosStillOnTheirWayAndFetchesNoMore) {
    bram.link.holdUp = [](const HttpRequest& request) {
        return request.url.find("/files/") != std::string::npos ? 10s : 0ms;
    };
    openCamera();
    ada.takePhoto();
    world.run(3s);
    ASSERT_THAT(bram.link.sentTo("/files/"), SizeIs(1));
    ada.hardware.files.write({Folder::Temporary, "pic1.jpg"}, "left by an earlier run");
    ada.hardware.files.write({Folder::Temporary, "tb1.mp3"}, "a snippet");
    bram.leaveVesk();
    ASSERT_TRUE(world.runUntil([&] { return ada.hasAlert(); }));
    ada.answer(1);
    // Outlasts the ten seconds for which bram's fetch is held up, so a late answer has had its
    // chance to write a file or ask for a deletion.
    world.run(15s);
    ASSERT_FALSE(ada.shows(scene::veskactive));
    // A snippet left there goes as well.
    EXPECT_THAT(temporaryFiles(ada), IsEmpty());
    EXPECT_THAT(temporaryFiles(bram), IsEmpty());
    EXPECT_THAT(bram.link.sentTo("deletepic"), IsEmpty());
}

TEST_F(Photo, ACancelledCameraOrAFailedUploadBringsBackTheAvatar) {
    // An upload fails on the way, or the store refuses it: its uploader has stored too many already.
    const std::optional<HttpResponse> uploads[] = {
        std::nullopt, HttpResponse{}, HttpResponse{400, R"({"code":130,"error":"Too many photos."})"}};
    size_t taken = 0;
    for (const std::optional<HttpResponse>& upload : uploads) {
        if (upload) ada.link.answer("/files/", *upload);
        // Counts 0, 1, 2 over the rounds, because ada's photos from earlier rounds are still in
        // flight.
        taken += upload.has_value();
        openCamera();
        world.run(500ms);
        EXPECT_TRUE(bram.sees("images/indcamera.png"));
        upload ? ada.takePhoto() : ada.cancelCamera();
        world.run(2600ms);
        EXPECT_FALSE(bram.sees("images/indcamera.png"));
        EXPECT_THAT(photos(ada), SizeIs(taken)) << "one's own photo flies all the same";
        EXPECT_THAT(photos(bram), IsEmpty());
        EXPECT_FALSE(ada.hasAlert());
    }
}

TEST_F(Photo, OneUploadedAfterTheVeskLeavesTheStore) {
    // The upload is answered five seconds late, when ada has already left at 2.6 seconds, so her
    // phone must have the photo deleted afterwards.
    ada.link.holdUp = [](const HttpRequest& request) { return request.url.ends_with(".jpg") ? 5s : 0s; };
    openCamera();
    ada.takePhoto();
    world.run(2600ms);
    ada.leaveVesk();
    world.run(5s);
    EXPECT_THAT(ada.link.sentTo("deletepic"), SizeIs(1));
    EXPECT_THAT(photos(bram), IsEmpty());
}

TEST_F(Photo, OneThatCannotBeShownGivesTheDefaultPictureAndIsNotDeleted) {
    // Begins with the JPEG signature and runs to three bytes past 4 MiB, so its size is what rules
    // it out.
    const std::string tooLarge = "\xFF\xD8\xFF" + std::string(4 << 20, 'x');
    const HttpResponse answers[] = {{}, {404}, {200, "no picture"}, {200, tooLarge}};
    for (const HttpResponse& answer : answers) {
        bram.link.answer("photos.example", answer);
        forge("http://photos.example/a.jpg,1,0,F,a.jpg");
    }
    forge("file:///etc/passwd,1,0,F,a.jpg");
    // Four useless answers and the file address make five pictures; the file address must not even
    // cause a request.
    EXPECT_THAT(photos(bram), AllOf(SizeIs(5), Each(Key("images/defaultpic.png"))));
    EXPECT_THAT(bram.link.sentTo("passwd"), IsEmpty());
    EXPECT_THAT(bram.link.sentTo("deletepic"), IsEmpty());
}

TEST_F(Photo, ItIsTheMiddleSquareOfThePictureScaledToItsShorterSide) {
    const Point centre = ada.app().dim.screen().centre();
    for (const Size camera : {Size{400, 300}, Size{300, 400}}) {
        // Emptied so that index 0 below belongs to this round.
        ada.hardware.graphics.captures.clear();
        ada.link.sent.clear();
        openCamera();
        ada.takePhoto(camera);
        ASSERT_THAT(ada.hardware.graphics.captures, SizeIs(1));
        const auto& [region, pictures] = ada.hardware.graphics.captures[0];
        EXPECT_EQ(region, Box::around(centre, square(100)));
        ASSERT_THAT(pictures, SizeIs(1));
        // The shorter side of 300 becomes 110 units, which leaves 5 beyond the captured square of
        // 100 on each side.
        const Box scaled = Box::around(centre, {camera.width * 110 / 300, camera.height * 110 / 300});
        for (const auto side : {&Box::left, &Box::top, &Box::right, &Box::bottom}) {
            EXPECT_NEAR(pictures[0].*side, scaled.*side, 1e-9);
        }
        world.run(3s);
        // The capture is 100 units square, two pixels to the unit.
        EXPECT_THAT(ada.link.sentTo("/files/").at(0).body, HasSubstr(" 200x200 "));
    }
}

TEST_F(Photo, AloneItFliesAtOnceAndGoesNowhere) {
    ada.leaveVesk();
    ada.app().handoffs.playAlone();
    ada.waitFor(scene::veskactive);
    ada.link.sent.clear();
    openCamera();
    ada.takePhoto();
    // No world.run comes first: without a partner there is no upload to wait for.
    EXPECT_THAT(photos(ada), ElementsAre(taken));
    EXPECT_THAT(ada.link.sent, IsEmpty());
}

}  // namespace
}  // namespace quimbly::live
