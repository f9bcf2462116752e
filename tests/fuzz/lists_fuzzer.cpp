// A phone starts up on damaged files, is told lies by the services, and is used all the same.
//
//     file NAME TEXT      a file of the documents folder
//     reply PART TEXT     the answer to every request that has PART in its address
//     open SCENE          goes straight to a screen
//
// $ME stands for the user's object id.

#include "engine/util/strings.h"
#include "fuzz/script.h"
#include "world/world.h"

namespace quimbly::fuzz {
namespace {

constexpr std::string_view kScenes[] = {scene::veskopen, scene::veskfbfriends, scene::vesktbfavs,
                                        scene::veskprofile};

/// All inputs share the account; each starts the app anew on the files that it had after its first sign-in.
class Victim {
public:
    Victim() { phone_.link.keepsLog = false; }

    void live(const std::vector<Command>& commands) {
        reset();
        for (const Command& command : commands) prepare(command);
        phone_.launch();
        phone_.wait(800ms);
        for (const Command& command : commands) {
            const auto* const scene = std::ranges::find(kScenes, command.rest);
            if (command.verb == "open" && scene != std::end(kScenes) && phone_.shows(scene::veskopen)) {
                phone_.app().gotoScene(*scene, Effect::Fade, 1ms);
                phone_.wait(200ms);
            } else if (!handle(phone_, command)) {
                continue;
            }
            requirePaintable(phone_);
        }
        phone_.quit();
    }

private:
    void reset() {
        phone_.quit();
        phone_.hardware.files.contents = files_;
        phone_.hardware.credentials = credentials_;
        phone_.hardware.audio.played.clear();
        replies_.clear();
        phone_.link.intercept = [this](const HttpRequest& request) -> std::optional<HttpResponse> {
            for (const auto& [part, text] : replies_) {
                if (request.url.find(part) != std::string::npos) return HttpResponse{200, text};
            }
            return std::nullopt;
        };
        // A poll that is answered at once is made again at once.
        phone_.link.holdUp = [](const HttpRequest& request) { return request.timeout > 60s ? 700ms : 0ms; };
    }

    void prepare(const Command& command) {
        const auto [name, text] = Command::of(replaceAll(command.rest, "$ME", userId_));
        if (command.verb == "file") {
            phone_.hardware.files.write({Folder::Documents, name}, text);
        } else if (command.verb == "reply" && !name.empty()) {
            replies_.emplace_back(name, text);
        }
    }

    sim::World world_;
    sim::Phone& phone_ = world_.emailUser("Erin", "Walsh");
    const std::string userId_ = phone_.state().me.user_id;
    const std::map<File, std::string> files_ = phone_.hardware.files.contents;
    const sim::MemoryCredentials credentials_ = phone_.hardware.credentials;
    std::vector<std::pair<std::string, std::string>> replies_;
};

}  // namespace
}  // namespace quimbly::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quimbly::fuzz::Victim victim;
    victim.live(quimbly::fuzz::commandsIn(data, size, 24));
    return 0;
}
