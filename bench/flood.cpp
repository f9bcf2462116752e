// The real program in a real window, filing a flood of fetched rows that an earlier run kept but did not
// file: the time from the pull that fetches until all of them are filed.

#include <fstream>
#include <thread>

#include "support/figures.h"
#include "support/missed_rows.h"
#include "support/phone_process.h"
#include "support/profile_files.h"

using namespace quimbly;
using namespace quimbly::test;

namespace {

constexpr int kRows = 5000, kSenders = 30;

}  // namespace

int main() {
    const ServerProcess server;
    VirtualDesktop desktop({PhoneProcess::kPixels.width, PhoneProcess::kPixels.height});
    PhoneProcess ada(desktop, server, 0);
    ada.signIn(1);

    const std::filesystem::path documents = ada.profile() / "documents";
    const std::filesystem::path kept =
        documents / (bench::signedInUser(documents) + "fetched1800000000_1.reply");
    {
        Json rows = Json::array();
        for (int index = 0; index < kRows; ++index)
            rows.push_back(bench::row(index % kSenders, 1'800'000'000, bench::veskmail(3)));
        std::ofstream(kept) << writeJson({{"result", std::move(rows)}});
    }
    std::this_thread::sleep_for(1s);

    double filed = 0;
    for (int pull = 0; std::filesystem::exists(kept); ++pull) {
        if (pull == 5) throw std::runtime_error("the kept rows were not filed");
        filed = bench::millisecondsOf([&] {
            ada.drag({160, 120}, {160, 330});
            eventually([&] { return !std::filesystem::exists(kept); }, 5s);
        });
    }
    bench::report("app_kept_5000_rows_filed_ms", filed);
    return ada.close();
}
