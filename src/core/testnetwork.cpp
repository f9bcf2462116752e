#include "core/testnetwork.h"

#include "core/context.h"

namespace quimbly {
namespace {

constexpr Phrase kTitle{"Network Problem", "Netwerk Probleem", "Problema de red"};
constexpr Phrase kMessage{"Network appears unavailable, but is required",
                          "Netwerk lijkt niet beschikbaar, maar is wel noodzakelijk",
                          "Red no disponible pero requerido"};
constexpr Phrase kButton{"Ok", "Ok", "Ok"};

}  // namespace

void TestNetwork::testNetwork() {
    System& system = app_.device.system;
    if (!system.hasNetwork()) return reportProblem();
    const std::string& host = app_.settings.probeHost;
    system.probe(host.empty() ? app_.settings.mcAppId : host, 1s, [this](bool reached) {
        if (!reached) reportProblem();
    });
}

void TestNetwork::reportProblem() {
    if (std::exchange(alertOpen_, true)) return;
    app_.alerts.ask(kTitle, kMessage, {kButton}, [this](int) { alertOpen_ = false; });
}

}  // namespace quimbly
