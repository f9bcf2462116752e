// Filing what a fetch of the missed rows brings: a flood of small rows, timed frame by frame, and a reply at
// the largest size the phone takes, as the resident memory it costs and its longest frame. The phone reads
// replies on real threads, whose answers are taken between frames, and frames come at their real pace.

#include <malloc.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <thread>

#include "engine/util/json.h"
#include "platform/system/disk_files.h"
#include "platform/system/qt_workers.h"
#include "support/figures.h"
#include "support/missed_rows.h"
#include "world/world.h"

namespace quimbly::bench {
namespace {

using namespace sim;

constexpr int kRows = 5000, kSenders = 30;
constexpr Uptime kFrame = 16667us;

/// Answers the next fetch of the phone with `body`, once.
void answerOnce(Phone& phone, std::string body) {
    phone.link.intercept = [body = std::optional(std::move(body))](const HttpRequest& request) mutable {
        if (!body || request.url.find("getveskesio") == std::string::npos)
            return std::optional<HttpResponse>();
        HttpResponse response{.status = 200, .body = std::move(*body)};
        body.reset();
        return std::optional(std::move(response));
    };
}

void fetch(Phone& phone) {
    phone.state().recent.systemresumeviable = true;
    phone.app().missed.getRecentPush();
}

/// Ada at home, with nobody keeping a log of her requests; her files in memory, or on the disk.
struct AtHome {
    explicit AtHome(bool onDisk = false)
        : ada(world.socialUser(kAda, {.realFiles = onDisk ? &disk : nullptr, .realWorkers = &workers})) {
        ada.link.keepsLog = false;
    }

    /// One frame of the world, with what the threads have answered meanwhile, timed; then a wait for the
    /// next frame's time.
    double frame() {
        const auto start = std::chrono::steady_clock::now();
        const double took = millisecondsOf([&] {
            world.run(kFrame);
            QCoreApplication::processEvents();
        });
        std::this_thread::sleep_until(start + kFrame);
        return took;
    }
    void run(Uptime span) {
        for (Uptime run{}; run < span; run += kFrame) frame();
    }

    QTemporaryDir profile;
    DiskFiles disk{QString::fromStdString(buildDir().string()), profile.path()};
    QtWorkers workers;
    World world;
    Phone& ada;
};

size_t listed(Phone& phone) {
    return phone.app().loadsave.loadVeskes().size();
}

struct Flood {
    double filedMs = 0, longestFrameMs = 0;
};

Flood fileAFlood(bool onDisk) {
    AtHome home(onDisk);
    Phone& ada = home.ada;
    Json rows = Json::array();
    for (int index = 0; index < kRows; ++index) {
        rows.push_back(row(index % kSenders, EventLoop::kEpoch - kRows + index, veskmail(3)));
    }
    home.run(1s);
    const size_t before = listed(ada);
    answerOnce(ada, writeJson({{"result", std::move(rows)}}));
    fetch(ada);

    Flood flood;
    const auto start = std::chrono::steady_clock::now();
    while (listed(ada) < before + kRows) {
        flood.longestFrameMs = std::max(flood.longestFrameMs, home.frame());
        if (std::chrono::steady_clock::now() - start > 10min)
            throw std::runtime_error("the rows were not filed");
    }
    flood.filedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return flood;
}

struct Memory {
    double peakMb = 0, afterMb = 0;
    /// Above what the filed fetch left, for reading one of its veskmails to play it.
    double playPeakMb = 0;
    double longestFrameMs = 0;
};

/// Four veskmails that together nearly fill the largest reply. The phone keeps its files in memory here, so
/// what they hold is taken off the figure after filing.
Memory fileAHugeFetch() {
    AtHome home;
    Phone& ada = home.ada;
    constexpr size_t kMailBytes = 15.9 * (1 << 20);
    // Steps grow longer as their times do, so the count is found from a mail of about the right size.
    constexpr int kGuess = 220'000;
    const int events = static_cast<int>(kMailBytes * kGuess / writeJson(veskmail(kGuess)).size());
    std::string body;
    {
        Json rows = Json::array();
        for (int sender = 0; sender < 4; ++sender)
            rows.push_back(row(sender, EventLoop::kEpoch, veskmail(events)));
        body = writeJson({{"result", std::move(rows)}});
    }
    if (body.size() > 64 << 20) throw std::runtime_error("the reply is larger than a phone takes");
    home.run(1s);
    malloc_trim(0);
    const size_t before = listed(ada);
    const double start = residentMegabytes();
    peakResidentMegabytes();

    answerOnce(ada, std::move(body));
    fetch(ada);
    Memory memory;
    for (int frame = 0; listed(ada) < before + 4; ++frame) {
        if (frame == 60 * kFramesPerSecond) throw std::runtime_error("the veskmails were not filed");
        memory.longestFrameMs = std::max(memory.longestFrameMs, home.frame());
    }
    home.run(1s);

    size_t stored = 0;
    for (const auto& [file, bytes] : ada.hardware.files.contents) stored += bytes.size();
    const double peak = peakResidentMegabytes();
    const double after = residentMegabytes();

    // What is free but still held would hide what the reading takes.
    malloc_trim(0);
    const double filed = residentMegabytes();
    peakResidentMegabytes();
    // The list is newest first by the rows' times, which the welcome may share.
    const std::vector<RecentEntry>& list = ada.app().loadsave.loadVeskes();
    const auto fetched = std::ranges::find_if(list, [](const RecentEntry& entry) {
        return entry.tmhandled == MailState::New && !entry.person().isApp();
    });
    if (fetched == list.end()) throw std::runtime_error("no veskmail is listed");
    const std::string& mail = fetched->tmname;
    if (ada.app().loadsave.loadVeskmail(mail).size() != static_cast<size_t>(events))
        throw std::runtime_error("the veskmail is not whole");
    memory.peakMb = peak - start;
    memory.afterMb = after - start - static_cast<double>(stored) / (1 << 20);
    memory.playPeakMb = peakResidentMegabytes() - filed;
    return memory;
}

}  // namespace
}  // namespace quimbly::bench

int main(int argc, char** argv) {
    using namespace quimbly::bench;
    const QCoreApplication application(argc, argv);
    const Memory memory = fileAHugeFetch();
    report("fetch_64mib_peak_mb", memory.peakMb);
    report("fetch_64mib_after_mb", memory.afterMb);
    report("fetch_64mib_longest_frame_ms", memory.longestFrameMs);
    report("veskmail_16mib_play_peak_mb", memory.playPeakMb);
    const Flood flood = fileAFlood(false);
    report("fetch_5000_rows_filed_ms", flood.filedMs);
    report("fetch_5000_rows_longest_frame_ms", flood.longestFrameMs);
    const Flood onDisk = fileAFlood(true);
    report("fetch_5000_rows_on_disk_filed_ms", onDisk.filedMs);
    report("fetch_5000_rows_on_disk_longest_frame_ms", onDisk.longestFrameMs);
}
