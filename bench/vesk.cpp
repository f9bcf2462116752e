// How quickly a finger reaches the partner, what a slow link does to a drawing, and whether a long vesk
// grows.

#include <QCoreApplication>

#include "support/figures.h"
#include "support/line_lag.h"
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
            // A picture from outside, such as an avatar, has none until it is decoded.
            seen |= image && image->picture &&
                    static_cast<const NamedPicture&>(*image->picture).name == "images/finger2.png";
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

std::vector<const LineShape*> linesOf(Phone& phone, Colour colour) {
    std::vector<const LineShape*> lines;
    forEachShape(phone.app(), [&](const Node& sketch) {
        for (const auto& child : sketch.children) {
            const auto* line = std::get_if<LineShape>(&child->shape);
            if (line && line->colour == colour) lines.push_back(line);
        }
    });
    return lines;
}

/// Follows the lines of one colour from the moment their finger lifts to their arrival on the other phone.
/// Each is known by its points, so that a line that never comes shifts no other line's lag.
class LineWatch {
public:
    LineWatch(Phone& sender, uint64_t seed, Phone& receiver, Colour colour)
        : finger_(sender, seed), sender_(sender), receiver_(receiver), colour_(colour) {}

    void step(Uptime now, bool drawing) {
        if (drawing && finger_.step()) {
            const std::vector<const LineShape*> own = linesOf(sender_, colour_);
            if (own.size() != lines_.size() + 1) throw std::logic_error("a stroke drew no line");
            lines_.push_back({own.back()->points, now});
        }
        const std::vector<const LineShape*> arrived = linesOf(receiver_, colour_);
        for (; seen_ < arrived.size(); ++seen_) {
            const auto line = std::ranges::find_if(lines_, [&](const Line& candidate) {
                return !candidate.arrived && candidate.points == arrived[seen_]->points;
            });
            if (line != lines_.end()) line->arrived = now;
        }
    }

    double lost() const {
        return static_cast<double>(
            std::ranges::count_if(lines_, [](const Line& line) { return !line.arrived; }));
    }

    double meanLag(Uptime start, Uptime length = 10s) const { return bench::meanLag(lines_, start, length); }

private:
    struct Line {
        std::vector<Point> points;
        Uptime lifted;
        std::optional<Uptime> arrived;
    };

    WanderingFinger finger_;
    Phone &sender_, &receiver_;
    Colour colour_;
    std::vector<Line> lines_;
    /// Of the receiver's lines of this colour.
    size_t seen_ = 0;
};

/// Both draw over a link of 75 ms each way and up to 50 ms more, for long enough to show whether the lag
/// holds steady.
void measureSlowLink() {
    constexpr auto kDrawing = 20min;
    World world;
    const auto [ada, bram] = world.liveVesk();
    ada.chooseColour(1);
    bram.chooseColour(8);
    for (Phone* phone : {&ada, &bram}) {
        phone->link.latency = 75ms;
        phone->link.jitter = 50ms;
        phone->link.keepsLog = false;
    }
    LineWatch watches[] = {{ada, 1, bram, Colour::hex(0xFF2600)}, {bram, 2, ada, kBlack}};

    const Uptime start = world.loop.now();
    // Some seconds more, for the last lines to arrive.
    while (world.loop.now() < start + kDrawing + 5s) {
        for (LineWatch& watch : watches) watch.step(world.loop.now(), world.loop.now() < start + kDrawing);
        world.run(kFrame);
    }

    double lost = 0, firstMinute = 0, worst = 0;
    for (const LineWatch& watch : watches) {
        lost += watch.lost();
        firstMinute = std::max(firstMinute, watch.meanLag(start, 1min));
        for (Uptime window = start; window < start + kDrawing; window += 10s)
            worst = std::max(worst, watch.meanLag(window));
    }
    report("vesk_slow_minutes", std::chrono::duration<double, std::ratio<60>>(kDrawing).count());
    report("vesk_slow_lag_first_minute_ms", firstMinute);
    report("vesk_slow_lag_worst_ms", worst);
    report("vesk_slow_lines_lost", lost);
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
