// Two real phones draw at each other through a proxy that holds up every piece by 75 ms each way and up to
// 50 ms more, and the lag of each line is read off the other phone's screen. Prints the mean lag of every ten
// seconds either way, then the figures of the whole run.
//
// Usage: vesk_over_proxy [MINUTES]

#include <fstream>
#include <optional>
#include <random>
#include <thread>

#include "slow_link/delay_proxy.h"
#include "support/figures.h"
#include "support/line_lag.h"
#include "support/phone_process.h"

using namespace quimbly;
using namespace quimbly::test;

namespace {

using Clock = std::chrono::steady_clock;

constexpr Millis kDelay = 75ms;
constexpr Millis kJitter = 50ms;
constexpr Millis kWindow = 10s;
/// A line that has not come by then is counted as lost.
constexpr Millis kGiveUp = 10s;
constexpr Point kUndo{40, 543};

/// One phone draws a line at a time on its own row, waits until it shows on the other phone, takes it back
/// with the undo and waits until it has gone there, and so on. Both phones take their turns at once.
class LineCourier {
public:
    struct Line {
        Clock::time_point lifted;
        std::optional<Clock::time_point> arrived;
    };

    LineCourier(VirtualDesktop& desktop, PhoneProcess& receiver, Colour colour, double row, unsigned seed)
        : desktop_(desktop), receiver_(receiver), colour_(colour), row_(row), random_(seed) {}

    /// Starts no new line unless `drawing`.
    void step(Clock::time_point now, bool drawing) {
        switch (stage_) {
            case Stage::Resting:
                if (drawing && now >= next_) stage_ = Stage::Drawing, move_ = 0, next_ = now;
                return;
            case Stage::Drawing: return draw(now);
            case Stage::Arriving:
                if (receiver_.shows(probe(), colour_)) lines.back().arrived = now;
                if (lines.back().arrived || now - lines.back().lifted > kGiveUp) undo(now);
                return;
            case Stage::Leaving:
                if (!receiver_.shows(probe(), colour_) || now - next_ > kGiveUp) {
                    stage_ = Stage::Resting;
                    // Not in step with the batches.
                    next_ = now + Millis(std::uniform_int_distribution(50, 250)(random_));
                }
                return;
        }
    }

    std::vector<Line> lines;

private:
    enum class Stage { Resting, Drawing, Arriving, Leaving };
    static constexpr int kMoves = 12;
    static constexpr Point kFrom{60, 0}, kTo{260, 0};

    /// Within the line, but beyond the reach of the partner's trail dots on its path.
    Point probe() const { return {160, row_ + 15}; }
    Point onDesktop(Point at) const { return at * 2; }

    void draw(Clock::time_point now) {
        if (now < next_) return;
        const Point from = kFrom + Point{0, row_}, to = kTo + Point{0, row_};
        desktop_.moveMouse(onDesktop(from + (to - from) * move_ / kMoves));
        if (move_ == 0) desktop_.setButton(true);
        if (move_++ < kMoves) {
            next_ = now + 16ms;
            return;
        }
        desktop_.setButton(false);
        lines.push_back({Clock::now()});
        stage_ = Stage::Arriving;
    }

    void undo(Clock::time_point now) {
        desktop_.moveMouse(onDesktop(kUndo));
        desktop_.setButton(true);
        desktop_.setButton(false);
        stage_ = Stage::Leaving;
        next_ = now;
    }

    VirtualDesktop& desktop_;
    PhoneProcess& receiver_;
    Colour colour_;
    double row_;
    std::mt19937 random_;
    Stage stage_ = Stage::Resting;
    Clock::time_point next_{};
    int move_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const auto drawing = std::chrono::minutes(argc > 1 ? std::stoi(argv[1]) : 10);
    const ServerProcess server;
    const DelayProxy proxy(server, kDelay, kJitter);
    const std::filesystem::path settings = proxy.settingsFor(server);
    // A desktop each, so that both mice can draw at once.
    VirtualDesktop adasDesktop(PhoneProcess::kPixels), bramsDesktop(PhoneProcess::kPixels);
    PhoneProcess ada(adasDesktop, settings, 0), bram(bramsDesktop, settings, 0);
    ada.signIn(1);
    bram.signIn(2);
    ada.openContacts();
    ada.call(bram);
    ada.chooseStroke(4);
    bram.chooseStroke(4);
    LineCourier couriers[] = {{adasDesktop, bram, ada.chooseColour(1), 100, 1},
                              {bramsDesktop, ada, bram.chooseColour(8), 340, 2}};

    const Clock::time_point start = Clock::now();
    for (Clock::time_point now = start; now < start + drawing + kGiveUp; now = Clock::now()) {
        for (LineCourier& courier : couriers) courier.step(now, now < start + drawing);
        std::this_thread::sleep_for(1ms);
    }

    fmt::print("window ada_to_bram_ms bram_to_ada_ms\n");
    double worst = 0, lost = 0, count = 0;
    for (Clock::time_point window = start; window < start + drawing; window += kWindow) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(window - start).count();
        const double there = bench::meanLag(couriers[0].lines, window, kWindow);
        const double back = bench::meanLag(couriers[1].lines, window, kWindow);
        fmt::print("{}:{:02} {:.0f} {:.0f}\n", seconds / 60, seconds % 60, there, back);
        worst = std::max({worst, there, back});
    }
    double firstMinute = 0;
    for (const LineCourier& courier : couriers) {
        firstMinute = std::max(firstMinute, bench::meanLag(courier.lines, start, 1min));
        count += static_cast<double>(courier.lines.size());
        lost += static_cast<double>(
            std::ranges::count_if(courier.lines, [](const auto& line) { return !line.arrived; }));
    }
    bench::report("proxy_vesk_minutes", static_cast<double>(drawing.count()));
    bench::report("proxy_vesk_lines", count);
    bench::report("proxy_vesk_lines_lost", lost);
    bench::report("proxy_vesk_lag_first_minute_ms", firstMinute);
    bench::report("proxy_vesk_lag_worst_ms", worst);
    return 0;
}
