// Pictures and downloads that strangers and services choose, on the real decoder and painter: the longest
// frame while each case shows, and the resident memory that it leaves, above where it was.
//
// The scans picture is a progressive JPEG of 1414 pixels square and 4 MB that repeats an empty scan some
// 340,000 times; its failing twin ends in a scan that cannot be decoded. Both are shown as the avatar of a
// stranger's row on the home screen and as a photo that a partner sends in a vesk. The headers say 30,000
// pixels square. A music search answers 13,000 results with covers of 200 KB, and a fetch names 20,000
// made-up senders whose pictures are 1 MB each.

#include <malloc.h>

#include <QCoreApplication>

#include "engine/util/json.h"
#include "live/protocol/message.h"
#include "platform/system/disk_files.h"
#include "platform/system/qt_workers.h"
#include "support/figures.h"
#include "support/hostile_pictures.h"
#include "support/missed_rows.h"
#include "support/offscreen.h"
#include "world/world.h"

namespace quimbly::bench {
namespace {

using namespace sim;

constexpr Uptime kFrame = 16667us;
constexpr int kScansSide = 1414;
constexpr size_t kScansBytes = 4'000'000;
constexpr int kResults = 13'000, kSenders = 20'000;
constexpr size_t kCoverBytes = 200 << 10, kSenderPictureBytes = 1 << 20;

struct Figures {
    double longestFrameMs = 0;
    double memoryAfterMb = 0;
};

/// A picture that decodes, padded with a comment to the size that a service sends.
std::string paddedJpeg(size_t bytes) {
    QBuffer buffer;
    hostile::colourful({300, 300}).save(&buffer, "jpeg");
    std::string jpeg = buffer.data().toStdString();
    std::string comment;
    while (jpeg.size() + comment.size() < bytes) {
        const size_t length = std::min<size_t>(bytes - jpeg.size() - comment.size(), 60'000);
        comment += "\xFF\xFE";
        comment += static_cast<char>((length + 2) >> 8);
        comment += static_cast<char>((length + 2) & 0xFF);
        comment += std::string(length, 'x');
    }
    return jpeg.insert(2, comment);
}

double residentAfterTrim() {
    malloc_trim(0);
    return residentMegabytes();
}

size_t storedBytes(Phone& phone) {
    size_t stored = 0;
    for (const auto& [file, bytes] : phone.hardware.files.contents) stored += bytes.size();
    return stored;
}

/// One phone of the case, painted on the real painter after every frame.
class Watched {
public:
    Watched(Offscreen& screen, Phone& phone) : screen_(screen), app_(phone.app()) {
        app_.engine.frameEnded.listen(lifetime_, [this] { screen_.paint(app_.engine.stage, painter_); });
    }

    /// The longest frame of the world in `span`, with the answers of the decoding threads taken each frame.
    static double longestFrame(World& world, Uptime span) {
        double longest = 0;
        for (Uptime run{}; run < span; run += kFrame) {
            longest = std::max(longest, millisecondsOf([&] {
                                   world.run(kFrame);
                                   QCoreApplication::processEvents();
                               }));
        }
        return longest;
    }

private:
    Offscreen& screen_;
    Context& app_;
    Painter painter_;
    Lifetime lifetime_;
};

/// A phone's own folders on the disk, and the real graphics that read them.
struct OnDisk {
    QTemporaryDir profile;
    DiskFiles files{QCoreApplication::applicationDirPath() + "/..", profile.path()};
    QtGraphics graphics{files, Offscreen::kPixelsPerUnit};

    PhoneOptions options() { return {.realGraphics = &graphics, .realFiles = &files}; }
};

void openHome(World& world, Phone& phone) {
    phone.app().gotoScene(scene::veskfbfriends, Effect::SlideLeft, 200ms);
    world.run(1s);
    phone.app().gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
}

/// A stranger's row on the home screen whose cached picture holds `bytes`. The phone keeps its files on the
/// disk, where the real graphics read them.
Figures asAvatar(Offscreen& screen, const std::string& bytes) {
    OnDisk disk;
    World world;
    Phone& ada = world.socialUser(kAda, disk.options());
    ada.link.keepsLog = false;
    const Person stranger{"stranger",        "stranger", "Stranger",
                          "Stranger Danger", "stranger", LoginType::Email};
    disk.files.write(FileHandling::pictureOf(stranger), bytes);
    Watched watched(screen, ada);
    world.run(1s);
    const double before = residentAfterTrim();

    // The home screen shows the row at once, and again at every visit.
    ada.app().recentLists.updateVeskes(RecentEntry::of(stranger, EntryType::Held, ada.state().serverTime));
    Figures figures{.longestFrameMs = Watched::longestFrame(world, 3s)};
    for (int visit = 0; visit < 2; ++visit) {
        openHome(world, ada);
        figures.longestFrameMs = std::max(figures.longestFrameMs, Watched::longestFrame(world, 3s));
        if (!ada.sees("Stranger Danger")) throw std::runtime_error("the stranger's row did not show");
    }
    ada.app().gotoScene(scene::veskfbfriends, Effect::SlideLeft, 200ms);
    world.run(2s);
    figures.memoryAfterMb = residentAfterTrim() - before;
    return figures;
}

/// A partner who sends a photo whose download holds `bytes`.
Figures asVeskPhoto(Offscreen& screen, const std::string& bytes) {
    OnDisk disk;
    World world;
    Phone& ada = world.socialUser(kAda);
    Phone& bram = world.socialUser(kBram, disk.options());
    world.liveVesk(ada, bram);
    bool sent = false;
    ada.link.server = [&sent, server = ada.link.server](HttpRequest request, HttpHandler reply) mutable {
        if (request.url.find("/publish/") != std::string::npos && !std::exchange(sent, true)) {
            live::OutgoingMessage message;
            std::ignore = message.append(
                {.id = "http://photos.test/p.jpg", .x = "1", .action = live::Action::Photo, .lastmove = "0"});
            request.body = writeJson(message.toJson(*wholeNumber(member(parseJson(request.body), "msgnr"))));
        }
        return server(request, std::move(reply));
    };
    bram.link.answer("photos.test", {200, bytes});
    Watched watched(screen, bram);
    world.run(1s);
    const double before = residentAfterTrim();

    // Pressed without the time that a person's tap takes, so that every frame that follows is timed.
    Input& input = ada.app().engine.stage.input();
    input.press(Press::Phase::Began, ada.app().dim.playArea().centre());
    input.press(Press::Phase::Ended, ada.app().dim.playArea().centre());
    Figures figures{.longestFrameMs = Watched::longestFrame(world, 10s)};
    if (!sent || bram.link.sentTo("photos.test").empty()) throw std::runtime_error("the photo was not sent");
    ada.leaveVesk();
    world.run(20s);
    figures.memoryAfterMb = residentAfterTrim() - before;
    return figures;
}

Figures manyResults(Offscreen& screen) {
    World world;
    Phone& ada = world.socialUser(kAda, {.realGraphics = &screen.graphics()});
    ada.link.keepsLog = false;
    std::string reply;
    {
        Json tracks = Json::array();
        for (int id = 1; id <= kResults; ++id) {
            tracks.push_back({{"id", id},
                              {"title", fmt::format("Song {}", id)},
                              {"artist", {{"name", fmt::format("Artist {}", id)}}},
                              {"preview", "http://music.test/a.mp3"},
                              {"album", {{"cover", fmt::format("http://music.test/cover{}.jpg", id)}}}});
        }
        reply = writeJson({{"data", std::move(tracks)}});
    }
    const std::string cover = paddedJpeg(kCoverBytes);
    ada.link.intercept = [&](const HttpRequest& request) {
        if (request.url.find("/search/track") != std::string::npos)
            return std::optional<HttpResponse>({200, reply});
        if (request.url.find("/cover") != std::string::npos) return std::optional<HttpResponse>({200, cover});
        return std::optional<HttpResponse>();
    };
    Watched watched(screen, ada);
    // The pictures are real ones here, which have no names to be tapped by.
    const Dim& dim = ada.app().dim;
    ada.app().gotoScene(scene::vesktbfavs, Effect::SlideLeft, 200ms);
    ada.waitFor(scene::vesktbfavs);
    ada.tap(text::tLTBYourFavTBs);
    ada.tap(Point{dim.xB / 2, 0.58 * dim.yB});
    world.run(1s);
    const double before = residentAfterTrim();

    ada.tap(Point{3 * dim.xB / 4, dim.yB - Dim::menuHeight / 2});
    ada.tap(text::tTBSInstruction);
    if (!ada.hardware.keyboard.focus()) ada.tap(text::tTBSInstruction);
    ada.type("song");
    // Without the moment that a person's key takes, so that every frame that follows is timed.
    ada.hardware.keyboard.submit();
    Figures figures{.longestFrameMs = Watched::longestFrame(world, 5s)};
    if (!ada.sees("Song 1")) throw std::runtime_error("the results did not show");
    ada.app().gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
    world.run(5s);
    figures.memoryAfterMb = residentAfterTrim() - before - static_cast<double>(storedBytes(ada)) / (1 << 20);
    return figures;
}

Figures manySenders(Offscreen& screen) {
    // The reply is read on a real thread, as the phone does.
    QtWorkers workers;
    World world;
    Phone& ada = world.socialUser(kAda, {.realGraphics = &screen.graphics(), .realWorkers = &workers});
    ada.link.keepsLog = false;
    std::string body;
    {
        Json rows = Json::array();
        for (int sender = 0; sender < kSenders; ++sender)
            rows.push_back(row(sender, EventLoop::kEpoch, veskmail(1)));
        body = writeJson({{"result", std::move(rows)}});
    }
    const std::string picture(kSenderPictureBytes, 'x');
    bool answered = false;
    ada.link.intercept = [&](const HttpRequest& request) {
        if (request.url.find("getveskesio") != std::string::npos && !std::exchange(answered, true))
            return std::optional<HttpResponse>({200, body});
        const bool senders = request.url.find("/files/s") != std::string::npos ||
                             request.url.find("/graph/s") != std::string::npos;
        return senders ? std::optional<HttpResponse>({200, picture}) : std::optional<HttpResponse>();
    };
    Watched watched(screen, ada);
    // With the answers of the threads, such as the reading of the fetch at the sign-in.
    Watched::longestFrame(world, 1s);
    const double before = residentAfterTrim();

    ada.state().recent.systemresumeviable = true;
    ada.app().missed.getRecentPush();
    Figures figures{.longestFrameMs = Watched::longestFrame(world, 15s)};
    openHome(world, ada);
    figures.longestFrameMs = std::max(figures.longestFrameMs, Watched::longestFrame(world, 3s));
    ada.app().gotoScene(scene::veskfbfriends, Effect::SlideLeft, 200ms);
    world.run(5s);
    figures.memoryAfterMb = residentAfterTrim() - before - static_cast<double>(storedBytes(ada)) / (1 << 20);
    return figures;
}

void report(std::string_view name, const Figures& figures) {
    bench::report(fmt::format("{}_longest_frame_ms", name), figures.longestFrameMs);
    bench::report(fmt::format("{}_memory_after_mb", name), figures.memoryAfterMb);
}

}  // namespace
}  // namespace quimbly::bench

/// Runs the cases whose names hold the argument, or all.
int main(int argc, char** argv) {
    using namespace quimbly;
    using namespace quimbly::bench;
    Offscreen screen;
    const std::string progressive = hostile::progressiveJpeg(kScansSide);
    const std::string scans = hostile::withEmptyScans(progressive, kScansSide, 0, kScansBytes);
    const std::string failing = hostile::withEmptyScans(progressive, kScansSide, 0, kScansBytes, true);
    const std::pair<const char*, std::function<Figures()>> cases[] = {
        {"avatar_scans", [&] { return asAvatar(screen, scans); }},
        {"avatar_scans_failing", [&] { return asAvatar(screen, failing); }},
        {"avatar_png_30000", [&] { return asAvatar(screen, hostile::hugeHeader("png")); }},
        {"avatar_jpeg_30000", [&] { return asAvatar(screen, hostile::hugeHeader("jpeg")); }},
        {"photo_scans", [&] { return asVeskPhoto(screen, scans); }},
        {"photo_scans_failing", [&] { return asVeskPhoto(screen, failing); }},
        {"search_13000_results", [&] { return manyResults(screen); }},
        {"fetch_20000_senders", [&] { return manySenders(screen); }},
    };
    for (const auto& [name, run] : cases) {
        if (argc < 2 || std::string_view(name).find(argv[1]) != std::string_view::npos) report(name, run());
    }
}
