// What a partner can say to a running live screen, while its owner goes on using it.
//
//     say FIELDS      a message with these elements
//     raw JSON        any message at all

#include "engine/util/json.h"
#include "fuzz/script.h"
#include "world/world.h"

namespace quimbly::fuzz {
namespace {

/// Signing in takes far longer than a vesk, so all inputs share the phone. Each has a visit of its own.
class Listener {
public:
    Listener() {
        phone_.link.keepsLog = false;
        // Keeps the poll from the server, to be answered with whatever the input says.
        phone_.link.server = [this, server = phone_.link.server](const HttpRequest& request,
                                                                 HttpHandler reply) {
            if (request.url.find("/publish/") != std::string::npos) {
                reply({200, R"([1,"Sent","1"])"});
            } else if (request.url.find("/subscribe/") != std::string::npos) {
                poll_ = std::move(reply);
            } else {
                return server(request, std::move(reply));
            }
            return Callback();
        };
    }

    void vesk(const std::vector<Command>& commands) {
        join();
        for (const Command& command : commands) {
            if (command.verb == "raw") {
                deliver(command.rest);
            } else if (!handle(phone_, command)) {
                say(command.rest);
            }
            // The person may have left, and the other screens are not what this is about.
            if (!phone_.shows(scene::veskactive)) break;
            requirePaintable(phone_);
        }
        phone_.wait(100ms);
        requirePaintable(phone_);
        forget();
    }

private:
    void join() {
        phone_.app().handoffs.acceptIncoming({"partner", "1002", "Bram", sim::kBram}, kNoId);
        phone_.app().handoffs.joinIncoming();
        phone_.wait(20ms);
        phone_.waitFor(scene::veskactive);
        msgnr_ = 0;
        say("25,0,0,H,0");
        require(phone_.state().handoff.veskactive, "the vesk does not start");
    }

    void say(const std::string& fields) {
        deliver(writeJson(
            {{"msgtype", "L"}, {"nrleds", 1000}, {"ledsarray", "{" + fields + "}"}, {"msgnr", ++msgnr_}}));
    }

    void deliver(const std::string& message) {
        if (const HttpHandler reply = std::exchange(poll_, nullptr))
            reply({200, R"({"t":{"t":"1","r":1},"m":[{"d":)" + message + "}]}"});
        phone_.wait(20ms);
    }

    void forget() {
        phone_.hardware.dialogs.queue.clear();
        phone_.hardware.camera.waiting = nullptr;
        phone_.hardware.audio.played.clear();
        phone_.hardware.files.contents = files_;
    }

    sim::World world_;
    sim::Phone& phone_ = world_.socialUser(sim::kAda);
    const std::map<File, std::string> files_ = phone_.hardware.files.contents;
    HttpHandler poll_;
    int msgnr_ = 0;
};

}  // namespace
}  // namespace quimbly::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quimbly::fuzz::Listener listener;
    listener.vesk(quimbly::fuzz::commandsIn(data, size, 24));
    return 0;
}
