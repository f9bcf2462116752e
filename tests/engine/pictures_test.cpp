/*
 * Checks how the picture store decodes files from outside the app: when it starts, how often, in
 * what order and what it refuses. Images made by show() log their file's name once their picture
 * is there, while decodes() counts the attempts. Writing a file wakes the images that wait for it,
 * and decoding takes simulated time, so results follow only after run().
 */
#include <fmt/format.h>

#include "engine_test.h"

namespace quimbly {
namespace {

// The space after the last escape matters: without it the letter a would be read as another hex
// digit.
constexpr std::string_view kJpeg = "\xFF\xD8\xFF a picture";

class OutsidePictures : public EngineTest {
protected:
    static File cached(int number) { return {Folder::Caches, fmt::format("p{}.jpg", number)}; }

    Image show(const File& file) { return root_.addImage(file, {50, 50}, square(40), note(file.name)); }
    int decodes() { return engine_.stage.pictures().decodesStarted(); }

    sim::MemoryFiles& files_ = phone_.files;
};

TEST_F(OutsidePictures, AFileThatHoldsNoPictureIsDecodedOnceUntilItIsWrittenAnew) {
    files_.write(cached(1), "a stranger's 340,000 scans");
    show(cached(1));
    run(1s);
    // The failure is remembered for the file, so these three wait with the first image and start
    // no decode. One decode after the new write then serves all four.
    for (int visit = 0; visit < 3; ++visit) show(cached(1));
    run(1s);
    EXPECT_EQ(decodes(), 1);
    EXPECT_THAT(happened(), IsEmpty());

    files_.write(cached(1), kJpeg);
    run(1s);
    EXPECT_EQ(decodes(), 2);
    EXPECT_EQ(happened(), std::vector<std::string>(4, "p1.jpg")) << "every image that still waits";
}

TEST_F(OutsidePictures, APictureIsShownWhenItsFileArrivesAndIsKeptForTheNextScreen) {
    const Image waiting = show(cached(1));
    const Image gone = show(cached(1));
    // Removed before the file exists, so only the other image reports below.
    gone.remove();
    run(1s);
    EXPECT_EQ(decodes(), 0) << "there is nothing to decode yet";

    files_.write(cached(1), kJpeg);
    EXPECT_THAT(happened(), IsEmpty()) << "decoded away from the frame";
    run(sim::HeadlessGraphics::kDecodingTime);
    EXPECT_THAT(happened(), ElementsAre("p1.jpg"));
    show(cached(1));
    EXPECT_THAT(happened(), ElementsAre("p1.jpg")) << "at once";
    EXPECT_EQ(decodes(), 1);
}

TEST_F(OutsidePictures, AFewAreDecodedAtATimeTheNewestFirstAndThoseNoLongerInViewNot) {
    std::vector<Image> rows;
    for (int number = 1; number <= 10; ++number) {
        files_.write(cached(number), kJpeg);
        rows.push_back(show(cached(number)));
    }
    EXPECT_EQ(decodes(), PictureStore::kDecodingAtOnce);
    // The list scrolls on: the rows it drew first have gone.
    for (int row = 0; row < 5; ++row) rows[row].remove();
    run(1s);
    EXPECT_THAT(happened(), ElementsAre("p10.jpg", "p9.jpg", "p8.jpg", "p7.jpg", "p6.jpg"));
    // Rows 1 and 2 were already being decoded when they were removed; with the five that remain
    // this makes 7. Rows 3 to 5 were dropped while they waited.
    EXPECT_EQ(decodes(), 7);
}

TEST_F(OutsidePictures, AFileTooLargeOrWithAnUnsafeNameIsNeverRead) {
    files_.write(cached(1), std::string(PictureStore::kLargestFile + 1, '\xFF'));
    // An empty optional means no answer yet, one that holds a null picture means an answer without
    // a picture. The checks below want the second.
    std::optional<PictureRef> large, unsafe;
    engine_.stage.pictures().decode(cached(1), [&](PictureRef picture) { large = picture; });
    engine_.stage.pictures().decode({Folder::Caches, "../p1.jpg"},
                                    [&](PictureRef picture) { unsafe = picture; });
    run(1s);
    EXPECT_EQ(large, std::optional<PictureRef>(nullptr));
    EXPECT_EQ(unsafe, std::optional<PictureRef>(nullptr));
    EXPECT_EQ(decodes(), 0);
}

}  // namespace
}  // namespace quimbly
