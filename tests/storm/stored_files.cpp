/*
 * Walks through all files on a phone and checks that the lists parse and that their entries lead
 * to recordings. Whose list it is comes from the signed-in user or from the file name, and the
 * witness is asked whether a recording was sent to that user.
 */
#include "storm/stored_files.h"

#include <gtest/gtest.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

constexpr std::string_view kGroupList = "myGroupVeskes100.json";

// A file that is absent or malformed gives a discarded value instead of an exception, so the
// callers' `is_array` checks report it.
Json listIn(const Phone& phone, const std::string& name) {
    return Json::parse(phone.hardware.files.read({Folder::Documents, name}).value_or(""), nullptr, false);
}

/// `owner` is empty while nobody is signed in.
void expectVeskmails(const Phone& phone, const Json& list, const std::string& owner, const Witness& witness) {
    for (const Json& entry : list) {
        const std::string file = entry.at("tmname");
        // A group's row on the home screen only leads to the group.
        if (file == "-" || entry.at("ltype") == "G") continue;
        const Json recording = listIn(phone, file);
        ASSERT_TRUE(recording.is_array() && !recording.empty()) << "no recording for " << entry;
        // Without an owner, or for an entry of type "L", it is enough that the recording exists.
        if (owner.empty() || entry.at("entrytype") == "L") continue;
        EXPECT_TRUE(witness.wasSent(recording, owner)) << owner << " lists somebody else's " << entry;
    }
}

}  // namespace

void expectSoundFiles(Phone& phone, const Witness& witness) {
    // The state is consulted only while the app is running.
    const bool signedIn = phone.isRunning() && phone.state().me.logged_in;
    for (const auto& [file, bytes] : phone.hardware.files.contents) {
        SCOPED_TRACE(file.name);
        EXPECT_EQ(bytes.find(World::kPassword), std::string::npos);
        if (!file.name.ends_with(".json")) continue;

        const Json list = listIn(phone, file.name);
        ASSERT_TRUE(list.is_array()) << bytes;
        if (file.name.starts_with("help")) continue;
        ASSERT_TRUE(std::ranges::all_of(list, &Json::is_object)) << bytes;
        if (file.name == "myVeskes15d.json") {
            expectVeskmails(phone, list, signedIn ? phone.state().me.user_id : "", witness);
        } else if (file.name.ends_with(kGroupList)) {
            // The owner's id is what precedes the suffix: "abcmyGroupVeskes100.json" belongs to
            // "abc".
            expectVeskmails(phone, list, file.name.substr(0, file.name.size() - kGroupList.size()), witness);
        }
    }
}

}  // namespace quimbly::sim
