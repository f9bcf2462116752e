/*
 * Builds the music menu and carries a choice from it to the player. Go starts the search, whose
 * results come back to the results row; a press there reaches choose(), which fetches the audio if
 * need be, closes the menus and starts the snippet. The search belongs to this object and not to
 * the rows, which is why the selection survives closing the menu.
 */
#include "live/music/music_menu.h"

namespace quimbly::live {
namespace {

using namespace text;

constexpr Category cats[] = {
    {1, tTBCatTheme, tTBCatThemeV, &Selection::theme},
    {2, tTBCatPeriod, tTBCatPeriodV, &Selection::period},
    {3, tTBCatGenre, tTBCatGenreV, &Selection::genre},
};

}  // namespace

MusicMenu::MusicMenu(Vesk& vesk, Menus& menus, SnippetPlayer& player)
    : vesk_(vesk),
      menus_(menus),
      player_(player),
      search_(vesk.app, vesk.visit, vesk.status, [this](const auto& found) {
          // A search can finish after the menu has been closed. There is no row then, and its
          // results are dropped.
          if (results_) results_->showResults(found);
      }) {
    vesk.app.music.checkSpotifyToken();
    // The status strip lies right over the caption, and is not opaque.
    vesk.app.engine.frameEnding.listen(vesk.visit,
                                       [this] { caption_.setVisible(!vesk_.app.status.statusOnScreen()); });
    menus.plugIn(Tool::Music, {.indicator = Indicator::Music,
                               .build = [this](const Group& contents) { doVidavedoz(contents); },
                               .clear =
                                   [this] {
                                       // The rows are members, so they do not go with the
                                       // contents. Left in the list, they would be joined by three
                                       // more at the next build.
                                       categories_.clear();
                                       results_.reset();
                                   }});
}

void MusicMenu::doVidavedoz(const Group& contents) {
    Context& app = vesk_.app;
    const double width = vesk_.dim.xB, s = musicMenuUnit(vesk_.dim);

    caption_ = contents.addText(app.tr(tLTBCatSelect), {width / 2, 0.5 * s},
                                {.size = 12, .colour = Colour::grey(0.2), .fit = width});
    // The rows' handlers hold the address of their row, and a list does not move its elements as
    // it grows. Each row also keeps a reference to its entry in cats, which must therefore be
    // static.
    for (const Category& category : cats) categories_.emplace_back(app, contents, category, search_);

    // The third category's band ends at 10 units. Go takes 10 to 11.5, and the results 11.5 to
    // 15.5.
    contents.addRect({0, 10 * s, width, 16 * s}, {.fill = Colour::grey(0.8), .alpha = 0.9});
    const Box go = Box::around({width / 2, 10.75 * s}, {width / 5, 1.5 * s});
    contents.addRect(go, {.fill = kGreen}).onPressBegan([this](Point) {
        vesk_.app.playButtonSound();
        search_.go();
    });
    contents.addText(app.tr(tBTBGo), go.centre(),
                     {.size = 20, .colour = kWhite, .font = Font::Medium, .fit = go.width() - 4});

    results_.emplace(
        app, contents, Box{0, 11.5 * s, width, 15.5 * s},
        [this](const TbFavEntry& snippet, SnippetPlayer::Origin origin) { choose(snippet, origin); });
    contents.addText(app.tr(tLTBSrcScroll, app.music.source().name), {4, 15.5 * s},
                     {.size = 9, .align = Align::Left});
    contents.addText(app.tr(tLTBFavScroll), {width - 4, 15.5 * s}, {.size = 9, .align = Align::Right});
}

void MusicMenu::choose(const TbFavEntry& snippet, SnippetPlayer::Origin origin) {
    vesk_.app.playButtonSound();
    // This ends the guard of the choice before, so if A is still downloading when B is pressed,
    // A's completion does nothing.
    choice_.renew();
    auto play = choice_.guard([this, snippet, origin](bool available) {
        if (!available) return;
        menus_.closeMenus();
        vesk_.indicate(Indicator::MenuClosed);
        player_.newveskbeat(snippet, origin);
    });
    // A favourite's files are already on the disk, so it plays without a download.
    if (origin == SnippetPlayer::Origin::Favourite) return play(true);
    // The screen's end hangs up what is under way.
    vesk_.app.snippets.downloadAudio(snippet, play);
}

}  // namespace quimbly::live
