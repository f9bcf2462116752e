#include "core/status.h"

#include "core/context.h"

namespace quimbly {
namespace {

struct StatusMessage {
    StatusCode code;
    Phrase message;
};

/// Nothing follows a search that found nothing, so its message goes by itself.
constexpr Millis kTimeToRead = 3s;

using enum StatusCode;
constexpr StatusMessage kMessages[] = {
    {CHKT, {"CHECKING MISSED VESKES", "CONTROLEREN GEMISTE VESKES", "COMPROBANDO VESK PERDIDOS"}},
    {GETT, {"GETTING MISSED VESKES", "OPHALEN GEMISTE VESKES", "DESCARGANDO VESK PERDIDOS"}},
    {GTCL, {"GETTING CONTACTS", "OPHALEN CONTACTEN", "DESCARGANDO CONTACTOS"}},
    {SRCC, {"SEARCHING", "ZOEKEN", "BÚSQUEDA"}},
    {TBDT, {"GETTING VIDAVEDOZ", "OPHALEN VIDAVEDOZ", "DESCARGANDO VIDAVEDOZ"}},
    {NORS,
     {"NO RESULTS, TRY AGAIN", "GEEN RESULTATEN, PROBEER OPNIEUW", "NINGÚN RESULTADO, INTENTE DE NUEVO"}},
    {TGNW, {"CREATING NEW ZEZAVEZOD", "CREËREN NIEUWE VESKGROEP", "CREAR NUEVO GRUPO"}},
    {TGGP, {"GETTING PARTICIPANTS", "OPHALEN DEELNEMERS", "DESCARGANDO PARTICIPANTES"}},
    {TGCA, {"CHECKING ACTIVITY", "ACTIVITEIT CONTROLEREN", "COMPROBANDO ACTIVIDAD"}},
    {TBDS, {"GETTING RAVARUVE", "OPHALEN RAVARUVE", "DESCARGANDO RAVARUVE"}},
};

}  // namespace

void Status::show(StatusCode code) {
    if (code == DEL) return remove();
    if (!strip_) {
        const Dim& dim = app_.dim;
        const double y =
            app_.state.currentscene == scene::veskactive ? dim.playArea().height() / 32 : dim.mY + 10;
        strip_ = app_.engine.overlay.addGroup({dim.xB / 2, y});
        strip_.addRect(Box::around({}, {dim.xB, Dim::baseHeight / 4}), {.fill = kWhite, .alpha = 0.8});
        message_ = strip_.addText("...", {}, {.size = dim.xB / 30, .colour = kGreen});
    }
    message_.setText(app_.tr(std::ranges::find(kMessages, code, &StatusMessage::code)->message));

    expiry_.cancel();
    if (code == NORS) expiry_ = app_.engine.timers.after(kTimeToRead, [this] { remove(); });
}

void Status::showPending() {
    showPending(app_.state.progress.doStatus);
}

void Status::showPending(PendingStatus& pending) {
    if (const auto code = std::exchange(pending, std::nullopt)) show(*code);
}

}  // namespace quimbly
