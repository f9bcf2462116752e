/*
 * Offers a finished veskmail to the user and sends it copy by copy. The path can loop: askToSend()
 * puts the question, sendTM() starts a push for each copy, and conclude(), run by the last result
 * to come in, offers the failed copies again. The callbacks hold their own veskmail or share a
 * Delivery, so none of this depends on the screen that made the recording.
 */
#include "live/mail/veskmail.h"

#include "core/names.h"

namespace quimbly::live {
namespace {

constexpr Phrase kTitle{"Leave a Vesk", "Stuur een Vesk", "Dejar un Vesk"};
constexpr Phrase kSendToOne{"Do you want to send the veskmail?", "Wil je de veskmail versturen?",
                            "Quieres enviar el veskmail?"};
constexpr Phrase kSendToSeveral{"Do you want to send the veskmail to the contacts below?\n",
                                "Wil je de veskmail versturen naar onderstaande contacten?\n",
                                "Quieres enviar el veskmail a los contactos abajo?\n"};
constexpr size_t kNamesListed = 10;

std::string question(const Context& app, const Veskmail& mail) {
    if (!mail.forSeveral) return app.tr(kSendToOne);
    std::string words = app.tr(kSendToSeveral);
    for (size_t i = 0; i < std::min(mail.copies.size(), kNamesListed); ++i) {
        words += "\n" + shownName(mail.copies[i].to.full);
    }
    // Ten copies are all named; eleven give ten names and the dots.
    return mail.copies.size() > kNamesListed ? words + "\n..." : words;
}

std::string notification(const Context& app, const Veskmail& mail) {
    // Returns before the sender's name or the group can get into the text.
    if (mail.anonymous) return app.tr(text::tTSecretVeskMail);
    const Identity& me = app.state.me;
    const std::string& sender = me.ltype == LoginType::Email ? me.username : me.fb_full_name;
    return app.tr(text::tMTM) + " " + sender + (mail.group ? " (" + mail.group->name + ")" : "");
}

/// The copies of one veskmail while they are under way.
struct Delivery {
    Veskmail mail;
    // This and `pending` are initialised from `mail`, which must therefore stay declared before
    // them.
    std::vector<bool> reached = std::vector<bool>(mail.copies.size());
    size_t pending = mail.copies.size();
};

/// Sends, or asks again, while the sender is signed in, and keeps the veskmail until they are back if their
/// session has ended. Another user never gets it.
void whileSignedIn(Context& app, const Veskmail& mail, const std::function<void(const Veskmail&)>& action) {
    const Identity& me = app.state.me;
    if (me.logged_in && me.user_id == mail.sender) return action(mail);
    // When someone else is signed in, neither test holds and the action is dropped. The callback
    // keeps its own copy of the veskmail, as it may run much later.
    if (!me.logged_in) app.signIn.whenBack(mail.sender, [&app, mail, action] { action(mail); });
}

void conclude(Context& app, Delivery& delivery) {
    Veskmail& mail = delivery.mail;
    // The list is emptied and then refilled with the failures, while the index still matches
    // `reached`. With results true, false, true, only the second copy is offered again.
    std::vector<Veskmail::Copy> copies = std::exchange(mail.copies, {});
    for (size_t i = 0; i < copies.size(); ++i) {
        if (!delivery.reached[i]) mail.copies.push_back(std::move(copies[i]));
    }
    if (mail.copies.empty()) return app.device.audio.play("sounds/whoosh.mp3");
    app.alerts.tellError([&app, mail] {
        whileSignedIn(app, mail, [&app](const Veskmail& unsent) { askToSend(app, unsent); });
    });
}

void sendTM(Context& app, const Veskmail& mail) {
    // Shared by the callbacks, so it lives until the last of them is gone. `pending` holds the
    // full number before the first push, so an early result cannot conclude the delivery while
    // others are still to be sent.
    const auto delivery = std::make_shared<Delivery>(Delivery{mail});
    for (size_t i = 0; i < mail.copies.size(); ++i) {
        app.pushSender.sendPN({.type = mail.anonymous ? PushType::SecretMail : PushType::Mail,
                               .to = mail.copies[i].to,
                               .text = notification(app, mail),
                               .moves = mail.copies[i].moves,
                               .group = mail.group,
                               .stChannel = mail.stChannel},
                              [&app, delivery, i](bool accepted) {
                                  delivery->reached[i] = accepted;
                                  if (--delivery->pending == 0) conclude(app, *delivery);
                              });
    }
}

}  // namespace

void askToSend(Context& app, Veskmail mail, std::function<void(bool)> answered) {
    // Set on the first offer only; a later offer of failed copies keeps the original sender.
    if (mail.sender.empty()) mail.sender = app.state.me.user_id;
    // Has to be made before the call below, which moves `mail` into the callback.
    const std::string message = question(app, mail);
    app.alerts.ask(kTitle, message, {text::tBOk, text::tBCancel},
                   [&app, mail = std::move(mail), answered = std::move(answered)](int button) {
                       if (button == 1)
                           whileSignedIn(app, mail, [&app](const Veskmail& sent) { sendTM(app, sent); });
                       if (answered) answered(button == 1);
                   });
}

}  // namespace quimbly::live
