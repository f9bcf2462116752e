/*
 * Builds a form about another user, whose chosen kind of abuse is shown but cannot be edited here,
 * and files it as a UserReport object. send() checks the texts and asks for confirmation,
 * createReport() stores them, and answered() either refuses or thanks the user and returns to the
 * profile.
 */
#include "account/report_screen.h"

#include "core/names.h"
#include "engine/util/json.h"

namespace quimbly::account {
namespace {

using namespace text;

// Follows the order of the addEditedField calls in the constructor; value() and setValue() rely on
// it.
enum : size_t { OwnEmail, FullName, Username, Reason };

/// The address that the settings hold in place of one the user never gave reaches nobody, so the user is to
/// type a real one.
std::string ownEmail(const Context& app) {
    const std::string& email = app.state.uSet.myEmail;
    const std::string& placeholder = app.settings.placeholderEmail;
    // Every text ends with the empty string, so without the first test an unset placeholder would
    // discard each user's address.
    return !placeholder.empty() && email.ends_with(placeholder) ? kNone : email;
}

}  // namespace

ReportScreen::ReportScreen(Context& app, Group view)
    : EditorForm(app, std::move(view), tMReportAbuse, 3, scene::veskprofile) {
    addEditedField({tLYourEmail, Field::Kind::Email}, 4.5);
    addEditedField({tLAboutFullName}, 12.5);
    addEditedField({tLUsername, Field::Kind::Username}, 16.5);
    addEditedField({tLAboutReason, Field::Kind::Text, 300}, 21.5, 4);
    setValue(OwnEmail, ownEmail(app_));

    view_.addRect(Box::around({dim_.xB / 2, 6.5 * u_}, {dim_.xB, 1}), {.fill = Colour::grey(0.85)});
    addLabel(view_, dim_, app_.tr(tLAboutType), 7.7 * u_);
    view_.addText(state_.abuseType, {dim_.xB / 2, 8.7 * u_}, {.size = dim_.xB / 24, .fit = 0.9 * dim_.xB});
}

void ReportScreen::send() {
    // Username is not asked for here: it may stay empty, and the report then carries an empty
    // aboutUsername.
    if (value(OwnEmail).empty() || value(FullName).empty() || value(Reason).empty()) {
        return refuse(tTReport, tLReportCheck);
    }
    if (!isValidEmail(value(OwnEmail))) return refuse(tTReport, tLEmailCheck);
    app_.alerts.ask(tTReport, tMReportSure, {tBOk, tBCancel},
                    visit_.guard([this](int button) { button == 1 ? createReport() : lowerVeil(); }));
}

void ReportScreen::createReport() {
    // The reporter's id and names come from the settings, not from the form, and reasonShort takes
    // abuseTypeEN rather than the abuseType shown on the screen.
    app_.cloud.createObject("UserReport",
                            {{"fromUserId", state_.uSet.myId},
                             {"fromEmail", value(OwnEmail)},
                             {"fromFirst", state_.uSet.myFirstName},
                             {"fromFull", state_.uSet.myFullName},
                             {"aboutUsername", value(Username)},
                             {"aboutFull", value(FullName)},
                             {"reasonShort", state_.abuseTypeEN},
                             {"reasonLong", value(Reason)}},
                            visit_.guard([this](const CloudReply& reply) { answered(reply.error); }));
}

void ReportScreen::answered(CloudError error) {
    if (error != CloudError::None) return refuse(tTReport, Alerts::failureOf(error));
    app_.alerts.tell(tTReport, tMReportSent,
                     visit_.guard([this] { app_.gotoScene(scene::veskprofile, Effect::SlideRight, 100ms); }));
}

}  // namespace quimbly::account
