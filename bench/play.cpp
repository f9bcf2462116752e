// A frame of the real live screen at its busiest: as many flying items as there is room for, a theme fall,
// and a finger moving on either side. The time includes the partner's phone and the server, which run
// alongside.

#include "engine/util/json.h"
#include "live/protocol/message.h"
#include "support/figures.h"
#include "support/offscreen.h"
#include "support/wandering_finger.h"

namespace quimbly::bench {
namespace {

using namespace sim;
using live::Action;
using live::Element;

constexpr int kItems = 200, kSymbols = 10, kRounds = 5;
/// The part of a fall in which its waves come.
constexpr int kFramesPerRound = 4 * kFramesPerSecond;

std::vector<double> measureRound(Offscreen& screen, uint64_t seed) {
    World world(seed);
    Phone& ada = world.socialUser(kAda, {.realGraphics = &screen.graphics()});
    Phone& bram = world.socialUser(kBram);
    world.liveVesk(ada, bram);

    // Nobody taps two hundred items within the time that one flies, so they are sent in Bram's name: once his
    // phone has published a message, it is replaced on its way.
    live::OutgoingMessage crowd;
    Random random(seed);
    for (int item = 0; item < kItems; ++item) {
        const Point velocity{4 * random.fraction() - 2, 4 * random.fraction() - 2};
        const bool symbol = item % (kItems / kSymbols) == 0;
        std::ignore =
            crowd.append(symbol ? Element::at(Action::Symbol, velocity, "1", random.between(1, 9))
                                : Element::at(Action::Icon, velocity, "nil", random.between(1, 16)));
    }
    std::ignore = crowd.append({.x = "5", .action = Action::Shake});
    bram.link.server = [&crowd, server = bram.link.server, replaced = false](HttpRequest request,
                                                                             HttpHandler reply) mutable {
        if (request.url.find("/publish/") != std::string::npos && !std::exchange(replaced, true)) {
            request.body = writeJson(crowd.toJson(*wholeNumber(member(parseJson(request.body), "msgnr"))));
        }
        return server(request, std::move(reply));
    };

    Painter painter;
    const Stage& stage = ada.app().engine.stage;
    screen.paint(stage, painter);
    WanderingFinger fingers[] = {{ada, seed}, {bram, ~seed}};
    std::vector<double> frames;
    while (frames.size() < kFramesPerRound) {
        frames.push_back(millisecondsOf([&] {
            for (WanderingFinger& finger : fingers) finger.step();
            world.run(kFrame);
            screen.paint(stage, painter);
        }));
    }
    if (ada.everything().size() < kItems + 100) throw std::runtime_error("the screen is not busy");
    return frames;
}

}  // namespace
}  // namespace quimbly::bench

int main() {
    using namespace quimbly::bench;
    Offscreen screen;
    std::vector<double> frames;
    for (int round = 1; round <= kRounds; ++round) {
        std::ranges::copy(measureRound(screen, round), std::back_inserter(frames));
    }
    report("play_frame_ms_median", percentile(frames, 50));
    report("play_frame_ms_p99", percentile(frames, 99));
    // The one in which all the items arrive at once, and their pictures are read for the first time.
    report("play_frame_ms_max", percentile(frames, 100));
}
