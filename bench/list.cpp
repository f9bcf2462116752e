// The home screen with a long recent list, on the real painter: opening it, and a frame while it scrolls.

#include "support/figures.h"
#include "support/offscreen.h"
#include "world/world.h"

namespace quimbly::bench {
namespace {

constexpr int kEntries = 5000;
constexpr int kOpenings = 9;
constexpr int kFlicks = 40;
constexpr int kFramesOfAFlick = 60;
constexpr Uptime kFrame = 16667us;

class LongList {
public:
    LongList() {
        phone_.link.keepsLog = false;
        app_.engine.frameEnded.listen(lifetime_, [this] { screen_.paint(app_.engine.stage, painter_); });

        // Every name differs, so that no row is painted from what an earlier one left in a cache.
        constexpr MailState kStates[] = {MailState::None, MailState::New, MailState::Played};
        const std::string portrait = *screen_.files().read("images/appavatar.png");
        for (int index = 0; index < kEntries; ++index) {
            const std::string id = fmt::format("user{}", index), first = fmt::format("Person{}", index);
            const Person person{id, id, first, first + " Example", id, LoginType::Email};
            if (index % 2 == 0) screen_.files().write(FileHandling::pictureOf(person), portrait);
            app_.state.recent.myVeskes.push_back(RecentEntry::of(
                person, EntryType::Missed, app_.state.serverTime - 100 * index, kStates[index % 3]));
        }
        app_.loadsave.saveVeskes();
    }

    /// All the work from asking for the screen until its rows have been painted, the slide included.
    double open() {
        app_.gotoScene(scene::veskfbfriends, Effect::SlideLeft, 200ms);
        world_.run(1s);
        return millisecondsOf([this] {
            app_.gotoScene(scene::veskopen, Effect::SlideRight, 200ms);
            if (!world_.runUntil([this] { return phone_.sees("Person0 Example"); }))
                throw std::runtime_error("the list did not open");
        });
    }

    /// Throws the list upwards at its greatest speed, and times every frame.
    void flick(std::vector<double>& frames) {
        Input& input = app_.engine.stage.input();
        for (int frame = 0; frame < kFramesOfAFlick; ++frame) {
            const Point finger{160, 500.0 - 50 * frame};
            if (frame <= 8) input.press(frame == 0 ? Press::Phase::Began : Press::Phase::Moved, finger);
            if (frame == 9) input.press(Press::Phase::Ended, finger);
            frames.push_back(millisecondsOf([this] { world_.run(kFrame); }));
        }
        if (phone_.sees("Person1 Example")) throw std::runtime_error("the list did not scroll");
    }

    void rest() { world_.run(1s); }

private:
    Offscreen screen_;
    Painter painter_;
    sim::World world_;
    sim::Phone& phone_ = world_.socialUser(sim::kAda, {.realGraphics = &screen_.graphics()});
    Context& app_ = phone_.app();
    Lifetime lifetime_;
};

}  // namespace
}  // namespace quimbly::bench

int main() {
    using namespace quimbly::bench;
    LongList list;
    std::vector<double> openings, frames;
    for (int opening = 0; opening < kOpenings; ++opening) openings.push_back(list.open());
    list.rest();
    for (int flick = 0; flick < kFlicks; ++flick) list.flick(frames);

    report("list_open_ms", percentile(openings, 50));
    report("list_scroll_ms_median", percentile(frames, 50));
    report("list_scroll_ms_p99", percentile(frames, 99));
}
