#pragma once

#include "clients/advert_client.h"
#include "clients/cloud_client.h"
#include "clients/file_server_client.h"
#include "clients/push_inbox.h"
#include "clients/realtime_client.h"
#include "clients/social_client.h"
#include "core/alerts.h"
#include "core/cache_budget.h"
#include "core/fbhandling/contacts.h"
#include "core/fbhandling/groups.h"
#include "core/fbhandling/incoming.h"
#include "core/fbhandling/missed.h"
#include "core/fbhandling/push_sender.h"
#include "core/fbhandling/push_tags.h"
#include "core/fbhandling/recent_lists.h"
#include "core/fbhandling/sign_in.h"
#include "core/filehandling.h"
#include "core/handoffs.h"
#include "core/help.h"
#include "core/loadsave.h"
#include "core/music/music_service.h"
#include "core/music/snippets.h"
#include "core/names.h"
#include "core/picture_downloads.h"
#include "core/scene_names.h"
#include "core/state.h"
#include "core/status.h"
#include "core/testnetwork.h"
#include "core/text.h"

namespace quimbly {

/// The channel of the button sound and other quiet cues.
inline constexpr int kButtonChannel = 30;
inline constexpr const char* buttonSound = "sounds/button.mp3";
inline constexpr const char* recordEndSound = "sounds/recordend.mp3";

/// All that one phone's screens have to work with.
struct Context {
    Context(Engine& engine, Settings settings);

    /// The names put in are isolated, so that none can turn the app's own words around.
    std::string tr(const Phrase& phrase, std::string_view first = {}, std::string_view second = {}) const {
        return phrase.in(state.langnr, first.empty() ? "" : isolated(first),
                         second.empty() ? "" : isolated(second));
    }
    void playButtonSound() const { device.audio.play(buttonSound, kButtonChannel); }
    void gotoScene(std::string_view name, Effect effect, Millis time) {
        engine.scenes.gotoScene(name, effect, time);
    }
    /// Refreshes `serverTime`; a request that fails leaves it as it was.
    void getServerTime(std::function<void(bool gotTime)> done = {});

    Engine& engine;
    Device& device;
    const Settings settings;
    const Dim dim;
    State state;
    /// For what is meant for the user who is signed in, on whatever screen. A logout drops it all.
    Scope user{engine.timers};

    CloudClient cloud{engine.network, settings.cloudUrl};
    RealtimeClient connection{engine, settings};
    PushClient push{engine.network, settings};
    PushInbox inbox{engine, settings, push};
    FileServerClient fileServer{engine.network, settings, cloud};
    SocialClient social{engine, settings};
    AdvertClient adverts;

    Alerts alerts{device.dialogs, state.langnr};
    LoadSave loadsave{*this};
    PictureDownloads pictureDownloads{engine};
    CacheBudget cacheBudget{device.files};
    FileHandling filehandling{*this};
    Help help{*this};
    Status status{*this};
    TestNetwork testnetwork{*this};
    Handoffs handoffs{*this};

    SignIn signIn{*this};
    PushTags pushTags{*this};
    PushSender pushSender{*this};
    Contacts contacts{*this};
    Groups groups{*this};
    RecentLists recentLists{*this};
    Missed missed{*this};
    Incoming incoming{*this};
    MusicService music{*this};
    Snippets snippets{*this};
};

}  // namespace quimbly
