#include "social/favourites/full_song.h"

#include "engine/util/url.h"

namespace quimbly::social {

using namespace text;

void askForFullSong(Context& app, const TbFavEntry& favourite) {
    if (favourite.purchased) return;
    app.playButtonSound();
    const TbSource* source = tbSource(favourite.src);
    if (!source) return app.alerts.tell(tTTBFull, tMTBUnknownSource);

    // The link may have come from a partner, so nothing but a web page or the service's app is opened.
    const std::array<std::string, 2> addresses{
        isWebAddress(favourite.fullSongRef) ? favourite.fullSongRef : "", source->appUrl(favourite)};
    app.alerts.ask(tTTBFull, app.tr(tMTBFull, favourite.artist, favourite.title),
                   {tBTBFullWeb, app.tr(tBTBFullApp, source->name), tBCancel},
                   [&app, addresses](size_t button) {
                       if (button > addresses.size()) return;
                       const std::string& address = addresses[button - 1];
                       address.empty() ? app.alerts.tell(tTTBFull, tMTBUnknownSource)
                                       : app.device.system.openUrl(address);
                   });
}

}  // namespace quimbly::social
