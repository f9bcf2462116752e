// The real program in a real window: how fast it starts, how much memory a vesk takes, and what idling costs.

#include <unistd.h>

#include <ctime>
#include <thread>

#include "support/figures.h"
#include "support/phone_process.h"

using namespace quimbly;
using namespace quimbly::test;

namespace {

double millisecondsToFirstFrame(VirtualDesktop& desktop, const ServerProcess& server) {
    // Black here means that the window of the run before is gone; its white would otherwise pass
    // for the new first frame.
    eventually([&] { return desktop.colourAt({10, 10}) == kBlack; });
    // Declared outside the timed call, so that taking the phone down again is not counted in the
    // start.
    std::optional<PhoneProcess> phone;
    return bench::millisecondsOf([&] {
        phone.emplace(desktop, server, 0);
        phone->await("the first frame", [&] { return phone->shows({5, 5}, kWhite); });
    });
}

// Processor time that all threads of `process` have used since it began, in seconds.
double processorSeconds(pid_t process) {
    clockid_t clock{};
    timespec used{};
    clock_getcpuclockid(process, &clock);
    clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// Percent of one core: 0.5 s used within the 10 s gives 5, and several busy threads could pass
// 100.
double idleProcessorPercent(pid_t process) {
    constexpr int kSeconds = 10;
    // Lets the work of what came just before die down ahead of the first reading.
    std::this_thread::sleep_for(2s);
    const double before = processorSeconds(process);
    std::this_thread::sleep_for(kSeconds * 1s);
    return 100 * (processorSeconds(process) - before) / kSeconds;
}

}  // namespace

int main() {
    const ServerProcess server;
    VirtualDesktop desktop({2 * PhoneProcess::kPixels.width, PhoneProcess::kPixels.height});

    std::vector<double> starts;
    for (int run = 0; run < 5; ++run) starts.push_back(millisecondsToFirstFrame(desktop, server));
    // The median of the five, so that one slow start does not move the figure.
    bench::report("app_start_ms", bench::percentile(starts, 50));

    PhoneProcess ada(desktop, server, 0), bram(desktop, server, 1);
    ada.signIn(1);
    bram.signIn(2);
    ada.openContacts();
    bench::report("app_idle_cpu_percent", idleProcessorPercent(ada.pid()));

    ada.call(bram);
    ada.chooseColour(1);
    // Ten drags on each phone, at y from 40 to 400, before the memory is read.
    for (double y = 40; y < 440; y += 40) {
        ada.drag({20, y}, {300, y});
        bram.drag({300, y}, {20, y + 20});
    }
    bench::report("app_rss_mb", bench::residentMegabytes(std::to_string(ada.pid())));
}
