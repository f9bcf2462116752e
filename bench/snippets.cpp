// What a partner who sends a new snippet every second, each with the largest preview and cover that the
// phone fetches, leaves on its disk: the bytes written to the temporary and caches folders in 30 s, and the
// most that they held at once.

#include "engine/util/json.h"
#include "live/protocol/message.h"
#include "live/protocol/tb_meta.h"
#include "support/figures.h"
#include "world/world.h"

namespace quimbly::bench {
namespace {

using namespace sim;
using live::Element;

constexpr int kSnippets = 30;
constexpr size_t kFileBytes = 4 << 20;
constexpr double kMiB = 1 << 20;

/// The sizes of the snippets' files.
std::vector<size_t> snippetFiles(Phone& phone) {
    std::vector<size_t> files;
    for (const auto& [file, bytes] : phone.hardware.files.contents) {
        const bool downloaded = file.folder == Folder::Temporary || file.folder == Folder::Caches;
        if (downloaded && file.name.starts_with("tb")) files.push_back(bytes.size());
    }
    return files;
}

}  // namespace
}  // namespace quimbly::bench

int main() {
    using namespace quimbly;
    using namespace quimbly::bench;
    World world(1);
    auto [ada, bram] = world.liveVesk();

    // Each of Ada's taps is published as one snippet, as a partner's phone of ill will would send it.
    int sent = 0;
    ada.link.server = [&sent, server = ada.link.server](HttpRequest request, HttpHandler reply) mutable {
        if (request.url.find("/publish/") != std::string::npos && sent < kSnippets) {
            const std::string id = fmt::format("flood{}", ++sent);
            live::OutgoingMessage message;
            std::ignore = message.append(live::encodeStr({.id = id,
                                                          .snipAudio = "http://music.test/" + id + ".mp3",
                                                          .snipPic = "http://music.test/" + id + ".jpg",
                                                          .duration = 30000}));
            request.body = writeJson(message.toJson(*wholeNumber(member(parseJson(request.body), "msgnr"))));
        }
        return server(request, std::move(reply));
    };
    bram.link.answer("music.test", {200, "\xff\xfb\x90" + std::string(kFileBytes - 3, 'x')});

    double held = 0;
    const auto sample = [&] {
        double now = 0;
        for (const size_t bytes : snippetFiles(bram)) now += static_cast<double>(bytes);
        held = std::max(held, now);
        return now;
    };
    // Every preview or cover that arrives whole is written to its file.
    const auto written = [&bram] {
        return static_cast<double>(std::ranges::count_if(bram.link.received,
                                                         [](const HttpResponse& response) {
                                                             return response.status == 200 &&
                                                                    response.body.size() == kFileBytes;
                                                         })) *
               kFileBytes;
    };
    for (int second = 0; second < kSnippets; ++second) {
        ada.tap(ada.app().dim.playArea().centre());
        for (int tenth = 0; tenth < 10; ++tenth) {
            world.run(100ms);
            sample();
        }
    }
    if (sent < kSnippets) throw std::runtime_error("fewer snippets were sent than meant");
    report("snippets_written_mib_30s", written() / kMiB);
    report("snippets_held_mib_max", held / kMiB);
    world.run(20s);
    report("snippets_held_mib_after_playing", sample() / kMiB);
    ada.leaveVesk();
    world.run(2s);
    report("snippets_held_mib_after_vesk", sample() / kMiB);
}
