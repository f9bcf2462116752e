/*
 * Exercises the two ways a photo is stored: photos for veskmails through the cloud's files call,
 * and profile photos, which are uploaded first and then given their name by a rename. The tests
 * store as one of two users, fetch by the returned name, and move the clock through runtime_ to
 * see what is dropped and when. Others cover the bounds per user, who may rename what, and reads
 * that overlap a deletion or a replacement.
 */
#include "backend_fixture.h"

namespace quimbly::server {
namespace {

using namespace std::string_literals;

class Photos : public BackendFixture {
protected:
    Answer fileServer(const Account& caller, const std::string& path, const std::string& body) {
        return send("POST", path, body,
                    {{"x-api-key", setting("mcApiKey")}, {"x-parse-session-token", caller.token}});
    }

    // The path names Ann's file whoever uploads. The returned name is what rename() takes as its
    // source and, after a slash, what a GET finds.
    std::string upload(const Account& caller, const std::string& bytes) {
        return fileServer(caller, "/upload/" + ann_.id + ".jpg", bytes).json()["result"]["file"];
    }

    int rename(const Account& caller, const std::string& from, const std::string& to) {
        return fileServer(caller, "/functions/rename", Json{{"filepath", from}, {"newpath", to}}.dump())
            .status;
    }

    /// The stored name of the upload, empty when it was refused.
    std::string uploadVeskPhoto(const Account& caller, const std::string& bytes = "\xFF\xD8\0photo"s) {
        const Answer answer = send("POST", "/parse/1/files/pic1.jpg", bytes, cloudHeaders(caller));
        return answer.status == 201 ? textOf(answer.json(), "name") : "";
    }

    int fetched(const std::string& storedName) { return get("/parse/1/files/" + storedName).status; }

    /// A veskmail from one to the other that shows the photos.
    void sendVeskmail(const Account& from, const Account& to, const std::vector<std::string>& photos) {
        Json events = Json::array();
        for (const std::string& name : photos) {
            events.push_back(
                {{"mid", "url"}, {"mx", "1"}, {"my", "0"}, {"maction", "F"}, {"mlastmove", name}});
        }
        const Json row = {{"userObjId", to.id}, {"fromObjId", from.id},
                          {"message", "mail"},  {"tmhandled", "N"},
                          {"time", 1},          {"veskmail", events}};
        // A failed assertion leaves this helper but not the test that called it, which goes on.
        ASSERT_EQ(cloud("POST", "/classes/RecentVesk", row, from).status, 201);
    }

    // The s suffix keeps all 8 bytes; a plain literal turned into a string would end at the zero
    // byte, after 2.
    const std::string jpeg_ = "\xFF\xD8\0photo"s;
    const Account ann_ = signUp("ann"), bob_ = signUp("bob");
};

TEST_F(Photos, AVeskPhotoIsThereUntilItsReceiverDeletesIt) {
    EXPECT_EQ(send("POST", "/parse/1/files/pic1.jpg", jpeg_, cloudHeaders()).error(), "400/209");
    EXPECT_EQ(send("POST", "/parse/1/files/..%2Fpic", jpeg_, cloudHeaders(ann_)).error(), "400/122");

    const Json stored = send("POST", "/parse/1/files/pic1.jpg", jpeg_, cloudHeaders(ann_)).json();
    // The 32 hex digits in front keep apart photos that are uploaded under the same name, as
    // uploadVeskPhoto() does each time.
    EXPECT_THAT(stored["name"].get<std::string>(), MatchesRegex("[0-9a-f]{32}_pic1.jpg"));
    EXPECT_EQ(get(stored["url"]).body, jpeg_);
    run(bob_, "deletepic", {{"filename", stored["name"]}});
    EXPECT_EQ(get(stored["url"]).status, 404);
}

TEST_F(Photos, APhotoThatNoWaitingRowNamesGoesAfterAnHour) {
    const std::string live = uploadVeskPhoto(ann_);
    const std::string mailed = uploadVeskPhoto(ann_);
    sendVeskmail(ann_, bob_, {mailed});
    // The two steps end at 59 and 61 minutes, either side of the hour.
    runtime_.advance(59min);
    EXPECT_EQ(fetched(live), 200);
    runtime_.advance(2min);
    EXPECT_EQ(fetched(live), 404);
    EXPECT_EQ(fetched(mailed), 200) << "its veskmail still waits";

    runtime_.advance(std::chrono::days(30));
    EXPECT_EQ(fetched(mailed), 200) << "its veskmail still waits";
    fetchRows(bob_);
    runtime_.advance(std::chrono::days(30));
    EXPECT_EQ(fetched(mailed), 200) << "its veskmail was handed out, but not yet filed";
    // This second fetch files the row that the first one handed out and starts the last week: 6
    // days leave the photo there, another day and a second do not.
    fetchRows(bob_);
    runtime_.advance(std::chrono::days(6));
    EXPECT_EQ(fetched(mailed), 200) << "the veskmail may not have been played yet";
    runtime_.advance(std::chrono::days(1) + 1s);
    EXPECT_EQ(fetched(mailed), 404);
}

TEST_F(Photos, OnlyTheRowsOfItsOwnerKeepAPhoto) {
    const std::string anns = uploadVeskPhoto(ann_), bobs = uploadVeskPhoto(bob_);
    // Bob's veskmail cannot keep Ann's photo, which counts against her room.
    sendVeskmail(bob_, ann_, {anns, bobs});
    // A request that is accepted goes without being handed out, and so do its photos.
    const std::string requested = uploadVeskPhoto(ann_);
    const Json request = {{"userObjId", bob_.id},
                          {"fromObjId", ann_.id},
                          {"message", "call"},
                          {"tmhandled", "-"},
                          {"time", 1},
                          {"veskmail", {{{"maction", "F"}, {"mlastmove", requested}}}}};
    cloud("POST", "/classes/RecentVesk", request, ann_);
    // The row goes without a fetch, so its photo gets no further week: it has gone at 61 minutes,
    // like an upload that no row names.
    run(bob_, "deleterecentrt", {{"fromObjId", ann_.id}});
    runtime_.advance(61min);
    EXPECT_EQ(fetched(anns), 404);
    EXPECT_EQ(fetched(requested), 404);
    EXPECT_EQ(fetched(bobs), 200);
}

TEST_F(Photos, WhatAUserStoresAtOnceIsBounded) {
    const std::string large((4 << 20) - 100, 'p');
    // Each photo has 4,194,204 bytes. Eight come to 33,553,632, just under 32 MiB; a ninth would
    // make 37,747,836 and is refused.
    for (int n = 0; n < 8; ++n) ASSERT_NE(uploadVeskPhoto(ann_, large), "") << n;
    EXPECT_EQ(send("POST", "/parse/1/files/pic1.jpg", large, cloudHeaders(ann_)).error(), "400/130");
    Headers header = cloudHeaders(ann_);
    // admissionOf gets the headers without a body, so the refusal has to rest on the declared
    // length.
    header["content-length"] = std::to_string(large.size());
    EXPECT_EQ(admissionOf("POST", "/parse/1/files/pic1.jpg", header)->refusal->status, 400)
        << "refused before it is read";
    EXPECT_NE(uploadVeskPhoto(bob_, large), "") << "Ann's photos take none of Bob's room";

    // Once her photos have gone, she has room again.
    runtime_.advance(61min);
    EXPECT_NE(uploadVeskPhoto(ann_, large), "");
}

TEST_F(Photos, AUserStoresAThousandPhotosAtOnce) {
    std::vector<std::string> names;
    // At 8 bytes a photo these take 8,000 bytes together, so it is their number that stops the
    // next one, not their size.
    for (int n = 0; n < 1000; ++n) names.push_back(uploadVeskPhoto(ann_));
    EXPECT_THAT(names, Each(Not(IsEmpty())));
    EXPECT_EQ(uploadVeskPhoto(ann_), "");
    // A photo deleted by its receiver makes room at once.
    run(bob_, "deletepic", {{"filename", names[0]}});
    EXPECT_NE(uploadVeskPhoto(ann_), "");
}

TEST_F(Photos, ALargePhotoIsReadInPiecesAndEndsShortWhenItGoesMeanwhile) {
    // A photo is filled with one letter, so that a single byte of another photo in an answer is
    // found by HasSubstr.
    const auto photo = [](char filling) { return "\xFF\xD8"s + std::string(3'000'000, filling); };
    const Json first = send("POST", "/parse/1/files/a.jpg", photo('a'), cloudHeaders(ann_)).json();
    EXPECT_EQ(get(first["url"]).body, photo('a'));

    // Deleted while it is read, and the next photo stored in its place.
    const Pending reading = start("GET", first["url"]);
    runtime_.finishJob();
    ASSERT_FALSE(reading.answered()) << "read in pieces";
    runtime_.finishJob();
    // Both requests are queued while the read still has pieces to go. What it sends must then end
    // short, without a byte of the new photo.
    start("POST", "/parse/1/functions/deletepic", Json{{"filename", first["name"]}}.dump(),
          cloudHeaders(bob_));
    const Pending next = start("POST", "/parse/1/files/b.jpg", photo('b'), cloudHeaders(bob_));
    runtime_.finishJobs();
    ASSERT_TRUE(next.answered());
    const Answer& cut = reading.answer->value();
    EXPECT_EQ(cut.status, 0);
    EXPECT_THAT(cut.body, AllOf(SizeIs(Lt(3'000'000)), Not(HasSubstr("b"))));

    // A profile photo that is replaced while it is read.
    const std::string annsName = ann_.id + ".jpg";
    EXPECT_EQ(rename(ann_, upload(ann_, photo('c')), annsName), 200);
    // Uploaded before the read starts, so that the rename alone falls between two pieces. The read
    // must not go over to the new photo halfway.
    const std::string newer = upload(ann_, photo('d'));
    const Pending profile = start("GET", "/files/" + annsName);
    runtime_.finishJob();
    ASSERT_FALSE(profile.answered());
    runtime_.finishJob();
    EXPECT_EQ(rename(ann_, newer, annsName), 200);
    EXPECT_THAT(profile.answer->value().body, Not(HasSubstr("d")));
    EXPECT_EQ(get("/files/" + annsName).body, photo('d'));
}

TEST_F(Photos, RenameGivesOnlyOnesOwnUploadOnlyOnesOwnName) {
    const std::string annsName = ann_.id + ".jpg", bobsName = bob_.id + ".jpg";
    EXPECT_EQ(rename(ann_, upload(ann_, "old"), annsName), 200);
    const std::string fresh = upload(ann_, jpeg_);
    // Bob may not name Ann's waiting upload, take her named photo, or put his own upload under her
    // name, and a source that does not exist is refused as well. After these four refusals Ann's
    // old photo is still served.
    EXPECT_EQ(rename(bob_, fresh, bobsName), 400);
    EXPECT_EQ(rename(bob_, "files/" + annsName, bobsName), 400);
    EXPECT_EQ(rename(bob_, upload(bob_, "rude"), annsName), 400);
    EXPECT_EQ(rename(ann_, "files/gone.jpg", annsName), 400);
    EXPECT_EQ(get("/files/" + annsName).body, "old");

    EXPECT_EQ(rename(ann_, fresh, annsName), 200);
    EXPECT_EQ(get("/files/" + annsName).body, jpeg_);
    EXPECT_EQ(get("/files/" + bobsName).status, 404);
    // The cloud's headers do not open the file server; with its own key but no session the refusal
    // is a different one.
    EXPECT_EQ(send("POST", "/upload/a.jpg", jpeg_, cloudHeaders(ann_)).status, 403);
    EXPECT_EQ(fileServer({}, "/upload/a.jpg", jpeg_).error(), "400/209");
}

TEST_F(Photos, AnUploadThatIsNotNamedWithinAnHourGoes) {
    const std::string annsName = ann_.id + ".jpg";
    const std::string named = upload(ann_, jpeg_), forgotten = upload(bob_, "forgotten");
    // Naming an upload takes it out of the hour's wait, while Bob's, stored at the same time,
    // stays in it.
    EXPECT_EQ(rename(ann_, named, annsName), 200);
    runtime_.advance(std::chrono::minutes(59));
    EXPECT_EQ(get("/" + forgotten).body, "forgotten");

    runtime_.advance(std::chrono::minutes(2));
    EXPECT_EQ(get("/" + forgotten).status, 404);
    EXPECT_EQ(rename(bob_, forgotten, bob_.id + ".jpg"), 400);
    EXPECT_EQ(get("/files/" + annsName).body, jpeg_) << "a named photo stays";
}

TEST_F(Photos, OnlyTheNewestUploadsOfAUserWaitForTheirName) {
    std::vector<std::string> uploads;
    for (int i = 0; i < 5; ++i) uploads.push_back(upload(ann_, "upload " + std::to_string(i)));
    const std::string bobs = upload(bob_, "bob's");
    // Of Ann's five uploads the first two are gone and the three newest wait. Bob's is counted
    // apart from hers.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get("/" + uploads[i]).status, i < 2 ? 404 : 200) << i;
    EXPECT_EQ(get("/" + bobs).status, 200);
    EXPECT_EQ(rename(ann_, uploads[4], ann_.id + ".jpg"), 200);
}

}  // namespace
}  // namespace quimbly::server
