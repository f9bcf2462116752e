// How quickly a finger reaches the partner, what a slow link does to a drawing, and whether a long vesk
// grows.

#include <QCoreApplication>

#include "support/figures.h"
#include "support/server_process.h"
#include "support/wandering_finger.h"
#include "support/wired_device.h"

namespace quimbly::bench {
namespace {

using namespace sim;
using Phase = Press::Phase;

template <class Visitor>
void forEachShape(Context& app, Visitor visit) {
    forEachVisible(app.engine.stage.tree(), {}, [&](const Node& node, const Placement&) { visit(node); });
}

/// The app on the real clock and the real network, without a window.
class NetworkedPhone {
public:
    NetworkedPhone(const Settings& settings, uint64_t seed, std::string_view person)
        : wired_({"Headless", "en", {640, 1136}, fmt::format("{:032x}", seed), seed}),
          app_(wired_.device, settings) {
        for (auto& flag : app().help.state) flag.second = false;
        waitFor(scene::vesklogreg);
        app().signIn.doFacebookLogin();
        answer(person);
        waitUntil([this] { return app().state.me.logged_in; });
        app().gotoScene(scene::veskopen, Effect::Fade, 100ms);
        waitFor(scene::veskopen);
    }

    Context& app() { return app_.context(); }

    void waitUntil(const std::function<bool()>& condition) {
        const Clock& clock = wired_.device.clock;
        for (const Uptime deadline = clock.uptime() + 10s; !condition();) {
            if (clock.uptime() > deadline) throw std::runtime_error("the phones are stuck");
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }

    void wait(Uptime time) {
        const auto over = std::make_shared<bool>();
        app().engine.timers.systemAfter(time, [over] { *over = true; });
        waitUntil([over] { return *over; });
    }

    void answer(std::string_view label) {
        auto& alerts = wired_.headless.dialogs.queue;
        waitUntil([&] { return !alerts.empty(); });
        const auto [alert, answered] = alerts.front();
        alerts.pop_front();
        answered(static_cast<int>(std::ranges::find(alert.buttons, label) - alert.buttons.begin()) + 1);
    }

    bool seesPartnerFinger() {
        bool seen = false;
        forEachShape(app(), [&](const Node& node) {
            const auto* image = std::get_if<ImageShape>(&node.shape);
            seen |= image && static_cast<const NamedPicture&>(*image->picture).name == "images/finger2.png";
        });
        return seen;
    }

private:
    void waitFor(std::string_view name) {
        waitUntil([&] { return app().engine.scenes.current() == name && app().engine.scenes.settled(); });
    }

    test::WiredDevice wired_;
    App app_;
};

void measurePresses() {
    const test::ServerProcess server;
    const Settings settings = test::readSettings(server.settingsFile());
    NetworkedPhone ada(settings, 1, kAda), bram(settings, 2, kBram);
    bram.wait(500ms);
    ada.app().handoffs.requestLive(bram.app().state.me.person());
    bram.answer("Vesk!");
    bram.wait(2s);

    Random random(1);
    Input& input = ada.app().engine.stage.input();
    std::vector<double> delays;
    while (delays.size() < 300) {
        // At any moment of the 40 ms between two batches.
        ada.wait(Uptime(random.between(0, 40'000)));
        delays.push_back(millisecondsOf([&] {
            input.press(Phase::Began, {100, 100});
            bram.waitUntil([&] { return bram.seesPartnerFinger(); });
        }));
        input.press(Phase::Ended, {100, 100});
        bram.waitUntil([&] { return !bram.seesPartnerFinger(); });
    }
    report("vesk_press_ms_median", percentile(delays, 50));
    report("vesk_press_ms_p99", percentile(delays, 99));
}

/// Follows the lines of one colour from the moment their finger lifts to their arrival on the other phone.
struct LineWatch {
    WanderingFinger finger;
    Phone& receiver;
    Colour colour;
    std::vector<Uptime> lifted, arrived;

    void look(Uptime now) {
        size_t count = 0;
        forEachShape(receiver.app(), [&](const Node& sketch) {
            for (const auto& line : sketch.children)
                count += std::get<LineShape>(line->shape).colour == colour;
        });
        arrived.resize(count, now);
    }

    /// Of the lines that were finished in the ten seconds from `start`.
    double meanLag(Uptime start) const {
        std::chrono::duration<double, std::milli> sum{};
        int count = 0;
        for (size_t line = 0; line < arrived.size(); ++line) {
            if (lifted[line] < start || lifted[line] >= start + 10s) continue;
            sum += arrived[line] - lifted[line];
            ++count;
        }
        return sum.count() / count;
    }

    /// How the lag moves over the minute from `start`, in ms a minute: the least-squares slope through the
    /// mean lags of its six windows of ten seconds. The link's jitter moves each window's mean by tens of
    /// milliseconds, so that the difference of any two of them shows no trend.
    double lagTrend(Uptime start) const {
        constexpr int kWindows = 6;
        double sumX = 0, sumY = 0, sumXX = 0, sumXY = 0;
        for (int window = 0; window < kWindows; ++window) {
            const double minutes = window / 6.0;
            const double lag = meanLag(start + window * 10s);
            sumX += minutes;
            sumY += lag;
            sumXX += minutes * minutes;
            sumXY += minutes * lag;
        }
        return (kWindows * sumXY - sumX * sumY) / (kWindows * sumXX - sumX * sumX);
    }
};

void measureSlowLink() {
    World world;
    const auto [ada, bram] = world.liveVesk();
    ada.chooseColour(1);
    bram.chooseColour(8);
    for (Phone* phone : {&ada, &bram}) {
        phone->link.latency = 75ms;
        phone->link.jitter = 50ms;
    }
    LineWatch watches[] = {{{ada, 1}, bram, Colour::hex(0xFF2600)}, {{bram, 2}, ada, kBlack}};

    const Uptime start = world.loop.now();
    for (int frame = 0; frame < 65 * kFramesPerSecond; ++frame) {
        for (LineWatch& watch : watches) {
            if (frame < 60 * kFramesPerSecond && watch.finger.step())
                watch.lifted.push_back(world.loop.now());
            watch.look(world.loop.now());
        }
        world.run(kFrame);
    }

    double lost = 0, lag = 0, growth = -1e9;
    for (const LineWatch& watch : watches) {
        lost += static_cast<double>(watch.lifted.size() - watch.arrived.size());
        lag = std::max(lag, watch.meanLag(start + 50s));
        growth = std::max(growth, watch.lagTrend(start));
    }
    report("vesk_slow_lines_lost", lost);
    report("vesk_slow_lag_ms", lag);
    report("vesk_slow_lag_growth_ms_per_minute", growth);
}

void measureLongVesk() {
    World world;
    const auto [ada, bram] = world.liveVesk();
    ada.link.keepsLog = bram.link.keepsLog = false;
    WanderingFinger fingers[] = {{ada, 1}, {bram, 2}};
    const double before = residentMegabytes();
    for (Uptime passed{}; passed < 30min; passed += kFrame) {
        for (WanderingFinger& finger : fingers) finger.step();
        world.run(kFrame);
    }
    report("vesk_long_rss_growth_mb", residentMegabytes() - before);
}

}  // namespace
}  // namespace quimbly::bench

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    // First, while there is no freed memory to grow into unnoticed.
    quimbly::bench::measureLongVesk();
    quimbly::bench::measureSlowLink();
    quimbly::bench::measurePresses();
}
