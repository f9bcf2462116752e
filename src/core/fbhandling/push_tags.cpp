#include "core/fbhandling/push_tags.h"

#include "core/context.h"

namespace quimbly {

void PushTags::registerIfDue() {
    Identity& me = app_.state.me;
    const std::string& token = app_.state.device_token;
    if (!me.do_install_update || me.updateTagRequested || !me.logged_in || !isId(token)) return;
    me.updateTagRequested = true;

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
    const std::string& token = app_.state.device_token;
    if (!isId(token)) return;
    app_.push.removeTag({userId, token});
    if (isId(fbId) && fbId != userId) app_.push.removeTag({fbId, token});
}

}  // namespace quimbly
