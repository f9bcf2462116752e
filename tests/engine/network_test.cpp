/*
 * Checks downloads, redirects, hanging up and the rules for file names, against a scripted server
 * and the device's files in memory. Network sends each hop through CannedHttp, which records the
 * address and answers on a timer, so nothing is reported until run() lets time pass. The list of
 * asked addresses shows how far a request went, even when its answer is a failure.
 */
#include "engine/engine_test.h"

namespace quimbly {
namespace {

/// Answers after 10 ms with what the test has put at an address, and with a 404 elsewhere.
struct CannedHttp : Http {
    explicit CannedHttp(Timers& timers) : timers(timers) {}

    Callback send(HttpRequest request, HttpHandler done) override {
        asked.push_back(request.url);
        // Looks before indexing, because the map's operator would add an empty page for an unknown
        // address.
        HttpResponse response =
            pages.contains(request.url) ? pages[request.url] : HttpResponse{404, "not here"};
        // A body over the request's limit turns into an empty response, so the caller sees a
        // failure and not a shortened file.
        if (response.body.size() > request.maxReplyBytes) response = {};
        // The timer holds its own copy of the response. The returned callback hangs up by
        // cancelling that timer.
        return [timer = timers.systemAfter(10ms, [=] { done(response); })]() mutable { timer.cancel(); };
    }

    Timers& timers;
    std::map<std::string, HttpResponse> pages;
    std::vector<std::string> asked;
};

class Fetching : public EngineTest {
protected:
    std::optional<bool> download(std::string url, const File& file) {
        // Stays empty until the result comes, which tells a reported failure from no report at
        // all. The handler refers to this local, so the report has to come within the second
        // below, time for about a hundred hops of 10 ms.
        std::optional<bool> stored;
        network_.download(std::move(url), file, kLimit, [&](bool result) { stored = result; });
        EXPECT_FALSE(stored) << "reported before it returned";
        run(1s);
        return stored;
    }

    static constexpr size_t kLimit = 1 << 10;
    Files& files_ = engine_.device.files;
    CannedHttp http_{engine_.timers};
    // Built from the two members above, so it has to be declared after them.
    Network network_{http_, files_, engine_.timers};
    const File photo_{Folder::Caches, "photo.jpg"};
};

TEST_F(Fetching, ADownloadFollowsRedirects) {
    // The relative address is resolved against the page that sent it: ../2 seen from /x/1 is /2.
    // The last hop changes host and scheme.
    http_.pages = {{"http://a/x/1", {302, "", "../2"}},
                   {"http://a/2", {301, "", "https://b/3"}},
                   {"https://b/3", {200, "bytes"}}};
    EXPECT_EQ(download("http://a/x/1", photo_), true);
    EXPECT_EQ(files_.read(photo_), "bytes");
}

TEST_F(Fetching, AFailedDownloadLeavesNoFileAndNeverLeavesTheWeb) {
    http_.pages = {{"http://a/loop", {302, "", "/loop"}},
                   {"http://a/local", {302, "", "file://localhost/etc/passwd"}},
                   {"http://a/huge", {200, std::string(kLimit + 1, 'x')}}};
    // The first four are asked for and fail by 404, endless redirect, foreign scheme and a body
    // one byte over the limit. The last three are refused before anything is sent.
    for (const char* url : {"http://a/missing", "http://a/loop", "http://a/local", "http://a/huge",
                            "file:///etc/passwd", "ftp://a/b", "-"}) {
        EXPECT_EQ(download(url, photo_), false) << url;
        EXPECT_FALSE(files_.exists(photo_)) << url;
    }
    EXPECT_THAT(http_.asked, testing::Each(testing::StartsWith("http://a/")));
}

TEST_F(Fetching, KeysAndBodiesFollowNoRedirect) {
    http_.pages = {{"http://a/", {307, "", "http://thief/"}}};
    network_.request({.url = "http://a/", .headers = {{"X-Key", "secret"}}}, {});
    network_.request({.method = "POST", .url = "http://a/", .body = "secret"}, {});
    run(1s);
    // One entry for each request: neither the one with a header of its own nor the one with a body
    // went on to the second host.
    EXPECT_THAT(http_.asked, ElementsAre("http://a/", "http://a/"));
}

TEST_F(Fetching, HangingUpAlsoEndsARedirectedRequest) {
    http_.pages = {{"http://a/1", {302, "", "/2"}}, {"http://a/2", {302, "", "/3"}}};
    const Callback hangUp =
        network_.request({.url = "http://a/1"}, [this](HttpResponse) { note("answer")(); });
    // The first answer came at 10 ms and the second is due at 20 ms, so the callback has to end a
    // later hop than the one it was returned for.
    run(15ms);
    hangUp();
    run(1s);
    EXPECT_THAT(http_.asked, ElementsAre("http://a/1", "http://a/2"));
    EXPECT_THAT(happened(), IsEmpty());
}

using FileNames = EngineTest;

TEST_F(FileNames, NoneLeavesItsFolder) {
    using namespace std::string_literals;
    Files& files = engine_.device.files;
    for (const std::string& name :
         {""s, ".."s, "../a"s, "a/b"s, "/a"s, "a\\b"s, ".a"s, "a\0b"s, std::string(300, 'a')}) {
        EXPECT_FALSE(files.write({Folder::Documents, name}, "x")) << name;
    }
    for (const char* name : {"images/../../a", "/images/a.png", "images//a.png"})
        EXPECT_FALSE(File(name).isSafe()) << name;
    EXPECT_TRUE(File("images/icons/1@2x.png").isSafe());
    // A well-formed path that names no folder can still not be written.
    EXPECT_FALSE(files.write("images/logo.png", "x"));
}

TEST_F(FileNames, AMoveFromNowhereOrOntoItselfLosesNothing) {
    Files& files = engine_.device.files;
    const File kept{Folder::Documents, "kept"};
    files.write(kept, "x");
    // The target must survive a move whose source is missing, so it may not be cleared beforehand.
    EXPECT_FALSE(files.move({Folder::Temporary, "missing"}, kept));
    EXPECT_TRUE(files.move(kept, kept));
    EXPECT_EQ(files.read(kept), "x");
}

}  // namespace
}  // namespace quimbly
