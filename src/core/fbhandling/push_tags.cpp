/*
 * Ties the signed-in user's two tags to this device and unties those of users who have left.
 * Removals go through a stored list: a tag stays on it until the service accepts its removal or
 * the tag is registered anew, and a refusal sets a timer that goes through the list again.
 */
#include "core/fbhandling/push_tags.h"

#include "core/context.h"

namespace quimbly {
namespace {

constexpr Millis kRetryDelay = 10s;

}  // namespace

void PushTags::registerIfDue() {
    Identity& me = app_.state.me;
    const std::string& token = app_.state.device_token;
    if (!me.do_install_update || me.updateTagRequested || !me.logged_in || !isId(token)) return;
    me.updateTagRequested = true;
    // Taken off the stale list before they are added, or a pending retry would remove the tags
    // again.
    forgetStale(me.user_id);
    forgetStale(me.fb_user_id);

    // The answers come in order, and the job is done only when both tags are in place.
    const auto firstAccepted = std::make_shared<bool>(false);
    app_.push.addTag({me.user_id, token}, [firstAccepted](bool accepted) { *firstAccepted = accepted; });
    app_.push.addTag({me.fb_user_id, token}, app_.user.guard([this, firstAccepted](bool accepted) {
        if (!accepted || !*firstAccepted) return;
        app_.state.me.do_install_update = false;
        app_.loadsave.saveToken(app_.state.device_token);
    }));
}

void PushTags::remove(const std::string& userId, const std::string& fbId) {
    if (!isId(app_.state.device_token)) return;
    std::set<std::string> tags = app_.loadsave.loadStaleTags();
    tags.insert(userId);
    if (isId(fbId)) tags.insert(fbId);
    // Stored before the service is asked, so a run that ends before the answers come leaves the
    // removals for removeStale.
    app_.loadsave.saveStaleTags(tags);
    for (const std::string& tag : tags) askToRemove(tag);
}

void PushTags::removeStale() {
    if (!isId(app_.state.device_token)) return;
    for (const std::string& tag : app_.loadsave.loadStaleTags()) askToRemove(tag);
}

void PushTags::askToRemove(const std::string& tag) {
    app_.push.removeTag({tag, app_.state.device_token}, [this, tag](bool accepted) {
        if (accepted) return forgetStale(tag);
        // Several refusals share one timer, as each cancels the one before.
        retry_.cancel();
        retry_ = app_.engine.timers.systemAfter(kRetryDelay, [this] { removeStale(); });
    });
}

void PushTags::forgetStale(const std::string& tag) {
    std::set<std::string> tags = app_.loadsave.loadStaleTags();
    if (tags.erase(tag)) app_.loadsave.saveStaleTags(tags);
}

}  // namespace quimbly
