/*
 * Turns what a person does on these screens into taps, drags and waits. Steps that change the
 * screen wait for the new scene and then for its list, so a test can look at once; the last two
 * functions read the screen.
 */
#include "social/steps.h"

namespace quimbly::sim {
namespace {

constexpr Millis kLoad = 600ms;

}  // namespace

void openContacts(Phone& phone) {
    phone.tap("images/contacts.png");
    phone.waitFor(scene::veskfbfriends);
    phone.wait(kLoad);
}

void openGroup(Phone& phone, const std::string& name) {
    phone.tap(name);
    phone.waitFor(scene::veskgroups);
    phone.wait(kLoad);
}

void search(Phone& phone, const std::string& query) {
    phone.tap("images/searchbar.png");
    phone.type(query);
    phone.pressReturn();
    phone.wait(kLoad);
}

void goHome(Phone& phone) {
    phone.tap("images/back.png");
    phone.waitFor(scene::veskopen);
    phone.wait(kLoad);
}

// The distance is that of the list: 90 takes a drag of 150, from 200 to 350.
void pullToRefresh(Phone& phone, double distance) {
    // Beyond its top, the list follows the finger by three fifths.
    phone.drag({160, 200}, {160, 200 + distance / 0.6});
    phone.wait(kLoad);
}

// Height 500 is free of rows only while the list is short. A positive distance goes right.
void swipeBelowRows(Phone& phone, double distance) {
    phone.drag({160, 500}, {160 + distance, 500});
}

void choose(Phone& phone, Names people) {
    phone.tap("images/icontmg.png");
    for (const char* name : people) phone.tap(name);
}

void switchToSecret(Phone& phone) {
    phone.tap("images/iconsecret.png");
    phone.answer(tBOk);
}

void createGroup(Phone& owner, const std::string& name, Names invited) {
    openContacts(owner);
    choose(owner, invited);
    owner.tap(tLTGClickToAdd);
    owner.answer(tBOk);
    owner.type(name);
    owner.tap(tBOk);
    owner.waitFor(scene::veskopen);
    owner.wait(kLoad);
}

// The pull comes first because it brings the invitation whose row is then tapped.
void joinGroup(Phone& phone, const std::string& name) {
    pullToRefresh(phone);
    phone.tap(name);
    phone.answer(tBOk);
    phone.wait(kLoad);
}

// Accepts centres from just above the title's to 21 below: with a title at 100, those between 99
// and 121.
std::vector<std::string> picturesBeside(Phone& phone, std::string_view title) {
    const double y = phone.find(title).box.centre().y;
    std::vector<std::string> pictures;
    for (const Seen& thing : phone.everything()) {
        const double below = thing.box.centre().y - y;
        if (thing.as<ImageShape>() && below > -1 && below < 21) pictures.push_back(thing.name);
    }
    return pictures;
}

Colour colourOf(Phone& phone, std::string_view text) {
    return phone.find(text).as<TextShape>()->colour;
}

}  // namespace quimbly::sim
