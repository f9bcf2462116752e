/*
 * Plays one snippet at a time and looks after the downloaded files behind it. The user's own
 * choice goes to the partner and plays at once; a received one first passes through the audio and
 * cover downloads. The ids in playing_ and fetched_ mark the files that must stay, and forget()
 * deletes a download's files only if neither names them. So both are updated before forget() is
 * called.
 */
#include "live/music/snippet_player.h"

#include "core/names.h"
#include "live/protocol/tb_meta.h"
#include "live/screen/time_bar.h"

namespace quimbly::live {
namespace {

constexpr double kPopupHeight = kBarsHeight;
constexpr size_t kLongestName = 26;
constexpr Colour kGrey = Colour::grey(0.8);

}  // namespace

SnippetPlayer::~SnippetPlayer() {
    vesk_.app.device.audio.stop(tbPlayChannel);
    stopFetching();
    vesk_.app.snippets.clearDownloads();
}

// The files must be in place already, as play() downloads nothing.
void SnippetPlayer::newveskbeat(const TbFavEntry& snippet, Origin origin) {
    if (vesk_.hasAudience()) vesk_.sendNow(encodeStr(snippet));
    play(snippet, origin);
}

void SnippetPlayer::newremoteveskbeat(const Element& element) {
    const TbFavEntry snippet = decodeStr(element);
    // This must come before the new guards are made, since it renews the lifetime they depend on.
    stopFetching();
    fetched_ = snippet.id;
    auto coverDone = download_.guard([this, snippet](bool stored) {
        hangUp_ = {};
        // With its id still here, forget() would spare the files of a download that has failed.
        fetched_.clear();
        stored ? play(snippet, Origin::Download) : forget(snippet.id);
    });
    Snippets& snippets = vesk_.app.snippets;
    hangUp_ = snippets.downloadAudio(
        snippet, download_.guard([this, &snippets, snippet, coverDone](bool stored) mutable {
            // What cannot be heard is not shown as playing, and so cannot be kept either.
            const auto audio = vesk_.app.device.files.read(SnippetFiles::downloaded(snippet.id).audio);
            stored = stored && audio && looksLikeMp3(*audio);
            if (!stored || snippet.snipPic == kNone) return coverDone(stored);
            // From here on the cover is what stopFetching() has to hang up, no longer the audio.
            hangUp_ = snippets.downloadCover(snippet, coverDone);
        }));
}

void SnippetPlayer::stopFetching() {
    // The guards end first, so that nothing the hanging up sets off can reach play(). Both members
    // are emptied by the exchange before their old values are used; the abandoned id would
    // otherwise protect its own files.
    download_.renew();
    if (const Callback hangUp = std::exchange(hangUp_, {})) hangUp();
    forget(std::exchange(fetched_, {}));
}

void SnippetPlayer::forget(const std::string& id) {
    // The same snippet may be on its way again, into the same files.
    if (!id.empty() && id != playing_ && id != fetched_) vesk_.app.snippets.forget(id);
}

void SnippetPlayer::play(const TbFavEntry& snippet, Origin origin) {
    const SnippetFiles files =
        (origin == Origin::Favourite ? SnippetFiles::kept : SnippetFiles::downloaded)(snippet.id);
    // The one that played before is done with, unless it is the same download again.
    const auto before =
        std::exchange(playing_, origin == Origin::Download ? std::optional(snippet.id) : std::nullopt);
    // If download A is chosen again while it plays, playing_ is A once more and the files stay. If
    // A now plays as a favourite, playing_ is empty and the downloaded files go, while the kept
    // ones play.
    if (before) forget(*before);
    vesk_.status = StatusCode::DEL;
    vesk_.app.device.audio.play(files.audio, tbPlayChannel);
    flying_.launch(vesk_.layers.play.addSprite("images/tb/tbsheet.png", vesk_.playArea.centre(),
                                               square(2 * Palettes::iconsize), 600ms),
                   {flying_.drawVelocity(), playingTime(snippet)});
    tbPopup(snippet, files.cover, origin);

    // The timer of the snippet before would otherwise clear the new popup and stop the new sound
    // partway.
    end_.cancel();
    end_ = vesk_.visit.after(playingTime(snippet), [this] {
        vesk_.layers.musicPopup.clear();
        vesk_.app.device.audio.stop(tbPlayChannel);
        // This is empty for a favourite, whose files are therefore left alone.
        if (const auto done = std::exchange(playing_, std::nullopt)) forget(*done);
    });
}

void SnippetPlayer::tbPopup(const TbFavEntry& snippet, const File& cover, Origin origin) {
    const Context& app = vesk_.app;
    const Group& popup = vesk_.layers.musicPopup;
    const double width = vesk_.dim.xB, q = kPopupHeight / 4;
    const Box box{0, 0, width, kPopupHeight};
    // The cover ends at 0.95 of the height, and x is the middle of what remains. With a height of
    // 80 and a width of 320, x is 198 and the text has 232 to fit in.
    const double x = (0.95 * kPopupHeight + width) / 2, room = width - kPopupHeight - 8;

    popup.clear();
    popup.addRect(box, {.fill = kWhite, .alpha = 0.9, .outline = {kGreen, 1}});
    addCover(popup, cover, {kPopupHeight / 2, kPopupHeight / 2}, 0.9 * kPopupHeight);
    popup.addText(trimText(snippet.title, kLongestName), {x, 1.5 * q}, {.size = 14, .fit = room});
    popup.addText(trimText(snippet.artist, kLongestName), {x, 2.5 * q},
                  {.size = 14, .font = Font::Medium, .fit = room});
    popup.addText(app.tr(text::tLTBNowPlaying), {x, 3.5 * q}, {.size = 10, .colour = kGreen});
    addTimeBar(popup, {width / 2, kPopupHeight}, width, kPurple, playingTime(snippet));

    const bool isFav = origin == Origin::Favourite;
    const Text label =
        popup.addText(app.tr(isFav ? text::tLTBFavTB : text::tLTBAddFavs), {0.975 * width, 0.5 * q},
                      {.size = 10, .colour = isFav ? kGrey : kGreen, .align = Align::Right});
    // The whole popup takes the press, not just the label. A favourite gets no hit area, as it is
    // already kept.
    if (!isFav) offerToKeep(snippet, popup.addHitArea(box), label);
}

void SnippetPlayer::offerToKeep(const TbFavEntry& snippet, const DisplayObject& button, const Text& label) {
    button.onPressBegan([&app = vesk_.app, snippet, button, label](Point) {
        // The hit area goes before the storing starts, so a second press cannot add the snippet
        // twice.
        button.remove();
        app.playButtonSound();
        app.snippets.addFavourite(snippet, [&app, label](bool stored) {
            if (!stored) return;
            label.setText(app.tr(text::tLTBFavAdded));
            label.setColour(kGrey);
        });
    });
}

}  // namespace quimbly::live
