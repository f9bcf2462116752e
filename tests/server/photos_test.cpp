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

    std::string upload(const Account& caller, const std::string& bytes) {
        return fileServer(caller, "/upload/" + ann_.id + ".jpg", bytes).json()["result"]["file"];
    }

    int rename(const Account& caller, const std::string& from, const std::string& to) {
        return fileServer(caller, "/functions/rename", Json{{"filepath", from}, {"newpath", to}}.dump())
            .status;
    }

    const std::string jpeg_ = "\xFF\xD8\0photo"s;
    const Account ann_ = signUp("ann"), bob_ = signUp("bob");
};

TEST_F(Photos, AVeskPhotoIsThereUntilItsReceiverDeletesIt) {
    EXPECT_EQ(send("POST", "/parse/1/files/pic1.jpg", jpeg_, cloudHeaders()).error(), "400/209");
    EXPECT_EQ(send("POST", "/parse/1/files/..%2Fpic", jpeg_, cloudHeaders(ann_)).error(), "400/122");

    const Json stored = send("POST", "/parse/1/files/pic1.jpg", jpeg_, cloudHeaders(ann_)).json();
    EXPECT_THAT(stored["name"].get<std::string>(), MatchesRegex("[0-9a-f]{32}_pic1.jpg"));
    EXPECT_EQ(get(stored["url"]).body, jpeg_);
    run(bob_, "deletepic", {{"filename", stored["name"]}});
    EXPECT_EQ(get(stored["url"]).status, 404);
}

TEST_F(Photos, RenameGivesOnlyOnesOwnUploadOnlyOnesOwnName) {
    const std::string annsName = ann_.id + ".jpg", bobsName = bob_.id + ".jpg";
    EXPECT_EQ(rename(ann_, upload(ann_, "old"), annsName), 200);
    const std::string fresh = upload(ann_, jpeg_);
    EXPECT_EQ(rename(bob_, fresh, bobsName), 400);
    EXPECT_EQ(rename(bob_, "files/" + annsName, bobsName), 400);
    EXPECT_EQ(rename(bob_, upload(bob_, "rude"), annsName), 400);
    EXPECT_EQ(rename(ann_, "files/gone.jpg", annsName), 400);
    EXPECT_EQ(get("/files/" + annsName).body, "old");

    EXPECT_EQ(rename(ann_, fresh, annsName), 200);
    EXPECT_EQ(get("/files/" + annsName).body, jpeg_);
    EXPECT_EQ(get("/files/" + bobsName).status, 404);
    EXPECT_EQ(send("POST", "/upload/a.jpg", jpeg_, cloudHeaders(ann_)).status, 403);
    EXPECT_EQ(fileServer({}, "/upload/a.jpg", jpeg_).error(), "400/209");
}

TEST_F(Photos, AnUploadThatIsNotNamedWithinAnHourGoes) {
    const std::string annsName = ann_.id + ".jpg";
    const std::string named = upload(ann_, jpeg_), forgotten = upload(bob_, "forgotten");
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
    for (int i = 0; i < 5; ++i) EXPECT_EQ(get("/" + uploads[i]).status, i < 2 ? 404 : 200) << i;
    EXPECT_EQ(get("/" + bobs).status, 200);
    EXPECT_EQ(rename(ann_, uploads[4], ann_.id + ".jpg"), 200);
}

}  // namespace
}  // namespace quimbly::server
