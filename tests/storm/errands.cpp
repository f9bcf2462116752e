/*
 * Plans errands as queues of steps. Calling a function here makes no gesture: the dice are rolled
 * and names, ids and button labels are read at once, while the steps act later, in the actor's
 * turns. `anyErrand` draws one purpose by weight and calls its planner, and several planners end
 * in `perform`, which waits for the partner, types a watermark and then plays. Whatever must be
 * decided at the time of acting therefore belongs inside a step's function, as in `logOut`.
 */
#include "storm/errands.h"

#include "storm/steps.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using namespace step;
using namespace text;
using live::Tool;

// Serves both to name new groups and to find them again, since rows are matched by the start of
// their text.
constexpr const char* kGroupName = "Club ";

// The left side is taken by value, so a prefix such as `inside` or `chosen` can be const and start
// several alternatives.
Errand operator+(Errand first, const Errand& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

// Draws again until the account differs from the one in use now. The comparison is by address, so
// the actor's roles must point into the same cast. The actor's own second account can be drawn.
const Role& somebodyElse(Actor& actor) {
    const Role& role = actor.random.oneOf(actor.cast);
    return &role == &actor.role() ? somebodyElse(actor) : role;
}

// Copies one step up to `most` times. That suits a whim, which keeps no state; copies of a
// `linger` would share a single end time.
Errand whims(Actor& actor, int most) {
    return Errand(actor.random.between(1, most), whim());
}

// Ends with `arriveAt`, so that the steps appended by the caller do not begin on the old screen.
Errand open(const char* button, std::string_view scene) {
    return {goHome(), tap(button), arriveAt(scene)};
}

Errand openContacts() {
    return open("images/contacts.png", scene::veskfbfriends);
}

Errand openProfile() {
    return open("images/profile.png", scene::veskprofile);
}

Errand checkForNews() {
    return {goHome(), pullToRefresh(), linger(600ms)};
}

// `chosen` is the common start: no tool is used before its icon has been found. Names such as
// "images/draw/" are prefixes, so any picture below them will do.
Errand useATool(Actor& actor) {
    const Tool tool = static_cast<Tool>(actor.random.between(1, 8));
    const Errand chosen{chooseTool(tool)};
    switch (tool) {
        case Tool::Text: return chosen + Errand{enter("hi, é😀")};
        case Tool::Draw:
            return chosen + Errand{tap("images/draw/"), stroke(), stroke(), tap("images/iconeraser")};
        case Tool::Photo: return chosen + Errand{tap("images/masks/"), linger(3s)};
        case Tool::Games:
            return chosen + Errand{tap("images/icons/games/"), linger(300ms), tap("images/icons/17")};
        case Tool::Music:
            return chosen +
                   Errand{tap(actor.phone.tr(tBTBGo)), linger(500ms), tap("Mystery Song"), linger(1s)};
        default: return chosen + Errand{whim(), stroke(), shake()};
    }
}

// The closing `goHome` leaves the live screen, so the next errand does not start in the middle of
// this one.
Errand play(Actor& actor) {
    Errand errand{stroke()};
    for (int tools = actor.random.between(0, 3); tools > 0; --tools) errand = errand + useATool(actor);
    return errand + whims(actor, 4) + Errand{goHome()};
}

/// The watermark comes first, while it is still certain whom the screen was opened for.
Errand perform(Actor& actor, Intent intent) {
    // The text is fetched from the witness during planning, but typed only after the partner has
    // come and the text tool is chosen.
    return Errand{awaitPartner(), chooseTool(Tool::Text), enter(actor.witness.watermark(std::move(intent)))} +
           play(actor);
}

Errand search(const Role& role) {
    return {tap("images/searchbar.png"), enter(role.first)};
}

// `secret` is drawn once and used twice, for the tap on the icon and for the intent told to the
// witness; two draws could contradict each other. Asking for the first name in the alert keeps the
// answer from going to another alert, such as a call from a third person.
Errand veskSomebody(Actor& actor) {
    const Role& role = somebodyElse(actor);
    const bool secret = actor.chance(0.35);
    Errand errand = openContacts();
    if (secret) errand = errand + Errand{tap("images/iconsecret.png"), answer(actor.phone.tr(tBOk))};
    const std::string choice = actor.phone.tr(actor.chance(0.6) ? tBVesk : tBVeskMail);
    return errand + Errand{tapRow(role.name()), answer(choice, role.first)} +
           perform(actor, {.people = {role.objectId}, .secret = secret});
}

Errand answerFromHome(Actor& actor) {
    const Role& role = somebodyElse(actor);
    return Errand{goHome(), swipeRow(role.name(), 120)} + perform(actor, {.people = {role.objectId}});
}

Errand select(const Role& one, const Role& other) {
    return openContacts() +
           Errand{linger(500ms), tap("images/icontmg.png"), tapRow(one.name()), tapRow(other.name())};
}

// The two draws are independent and may give the same person, whose row is then tapped twice and
// whose id stands twice in the intent.
Errand mailSeveral(Actor& actor) {
    const Role &one = somebodyElse(actor), &other = somebodyElse(actor);
    return select(one, other) + Errand{tapRow(actor.phone.tr(tLTMGClickToStart))} +
           perform(actor, {.people = {one.objectId, other.objectId}});
}

// Numbers of equal length keep one group name from being the start of a different one: a row "Club
// 123" would also match a search for "Club 12".
Errand createGroup(Actor& actor) {
    const Role &one = somebodyElse(actor), &other = somebodyElse(actor);
    const std::string name = kGroupName + std::to_string(actor.random.between(100, 999));
    return select(one, other) + Errand{tap(actor.phone.tr(tLTGClickToAdd)), answer(actor.phone.tr(tBOk)),
                                       enter(name), tap(actor.phone.tr(tBOk))};
}

// Considers only the groups whose names are on the screen while the errand is planned, and plans a
// new group if there are none. Cases 5 and 6 both fall to the default, which makes a veskmail or
// call to the group twice as likely as each other case.
Errand useAGroup(Actor& actor) {
    std::vector<std::string> names = actor.phone.texts();
    std::erase_if(names, [](const std::string& name) { return !name.starts_with(kGroupName); });
    if (names.empty()) return createGroup(actor);
    const std::string name = actor.random.oneOf(names), ok = actor.phone.tr(tBOk);
    const Errand inside{goHome(), tapRow(name), arriveAt(scene::veskgroups)};
    switch (actor.random.between(1, 6)) {
        case 1: return inside + Errand{tap("images/icontmnew"), linger(4s)};
        case 2: return inside + Errand{tap("images/icontgwho")} + whims(actor, 8);
        case 3:
            return inside + Errand{tap("images/icontgaddc"), tapRow(somebodyElse(actor).name()),
                                   tapAt({0.5, 0.05}), answer(ok)};
        case 4: return {goHome(), tapRow(name), answer(ok)};
        default: return Errand{goHome(), swipeRow(name, 120)} + perform(actor, {.group = name});
    }
}

/// Plays, joins, confirms or calls back, as the row has it.
Errand openARow(Actor& actor) {
    // A picture listed twice is drawn twice as often, here 2 times in 5.
    const std::string rows[] = {"images/icontmnew", "images/icontmnew", "images/userst", "images/indcr",
                                kGroupName};
    // Succeeds with or without an alert, so a row that asks nothing does not hold up the errand.
    // An alert without a play button gets its button 1 pressed.
    const auto accept = [](Actor& asked) {
        if (asked.phone.hasAlert() && !asked.answer(asked.phone.tr(tBTMPlay))) asked.answer(1);
        return true;
    };
    // Draws anew at each attempt, so a kind of row that is not in sight gives way to another on a
    // later turn. The array is captured by copy because the step outlives this function.
    const auto tapAny = [rows](Actor& looking) { return looking.tap(looking.random.oneOf(rows)); };
    return checkForNews() + Errand{{"tap news", tapAny}, {"accept", accept, 1s, true}, linger(3s)} +
           whims(actor, 4);
}

Errand removeARow(Actor& actor) {
    return {goHome(), swipeRow(actor.chance(0.3) ? kGroupName : somebodyElse(actor).name(), -120), whim()};
}

Errand befriend(Actor& actor) {
    const Role& role = somebodyElse(actor);
    return openContacts() + search(role) + Errand{tapRow(role.name()), answer(actor.phone.tr(tBOk))};
}

Errand keepMusic(Actor& actor) {
    return open("images/icontbfavs.png", scene::vesktbfavs) +
           Errand{tap("images/icontbsearch.png"),
                  tap(actor.phone.tr(tTBSInstruction)),
                  enter("a"),
                  linger(500ms),
                  tapAt({0.94, 0.32}),
                  answer(actor.phone.tr(tBOk))} +
           whims(actor, 8);
}

Errand editProfile(Actor& actor) {
    return openProfile() + Errand{tapAt({0.5, actor.chance(0.5) ? 0.15 : actor.random.fraction()})} +
           whims(actor, 8);
}

Errand report(Actor& actor) {
    return openProfile() + Errand{tap("images/iconreport.png")} + whims(actor, 20);
}

Errand logOut(Actor& actor) {
    // The change of account has to be a step: made during planning, it would have `headHome` and
    // `role` refer to the new account while the phone is still signed in to the old one. The final
    // `goHome` then signs in to whichever account is at the front.
    const Step becomeAnother{"chooses an account", [](Actor& leaving) {
                                 if (leaving.chance(0.6)) leaving.changeRole();
                                 return true;
                             }};
    Errand errand =
        openProfile() + Errand{tap("images/iconlor.png"), answer(actor.phone.tr(tBOk)), becomeAnother};
    if (actor.chance(0.4)) errand = errand + Errand{arriveAt(scene::vesklogreg)} + whims(actor, 30);
    return errand + Errand{goHome()};
}

Errand fidget(Actor& actor) {
    return whims(actor, 25);
}

struct Purpose {
    int weight;
    Errand (*plan)(Actor&);
};

// The weights are out of 10 and need not add up to anything. A weight above 10 would have no more
// effect than 10.
constexpr Purpose kPurposes[] = {
    {10, veskSomebody}, {2, answerFromHome}, {2, mailSeveral}, {1, createGroup}, {7, useAGroup},
    {7, openARow},      {1, removeARow},     {2, befriend},    {2, keepMusic},   {2, editProfile},
    {1, report},        {2, logOut},         {6, fidget},
};

}  // namespace

// Picks a purpose evenly and keeps it with a chance of weight in ten, or else draws again. The
// weights add up to 45, so `veskSomebody` comes up in 10 of 45 errands and `report` in 1 of 45.
// Planners that are turned down are not called, so they ask the witness for no watermark.
Errand anyErrand(Actor& actor) {
    for (;;) {
        const Purpose& purpose = actor.random.oneOf(kPurposes);
        if (actor.random.between(1, 10) <= purpose.weight) return purpose.plan(actor);
    }
}

// Differs from `perform` in that no watermark is requested or typed.
Errand takePart(Actor& actor) {
    return Errand{linger(500ms), awaitPartner()} + useATool(actor) + play(actor);
}

}  // namespace quimbly::sim
