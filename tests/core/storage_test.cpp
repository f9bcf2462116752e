/*
 * Feeds damaged, outdated and odd files to the loading code and checks that it falls back to
 * defaults or keeps the rows it can still read. Most tests put raw bytes straight into the phone's
 * Documents folder, load them through LoadSave and compare the result. Where saving matters, the
 * written file is read back as bytes or JSON.
 */
#include <gmock/gmock.h>

#include "engine/util/json.h"
#include "world/world.h"

namespace quimbly::sim {
namespace {

using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::Not;

struct Storage : ::testing::Test {
    World world;
    // Members are initialised in the order of declaration, so world must come first, then phone,
    // then loadsave, which refers into it.
    Phone& phone = world.addPhone();
    LoadSave& loadsave = phone.app().loadsave;

    void put(const std::string& name, const std::string& bytes) {
        phone.hardware.files.write({Folder::Documents, name}, bytes);
    }
    std::string get(const std::string& name) {
        return phone.hardware.files.read({Folder::Documents, name}).value();
    }
};

TEST_F(Storage, WhatIsNoListGivesTheDefaultRowsAndTheWelcomeVeskmail) {
    // The last entry nests 100,000 arrays, which a parser that recurses without a limit would not
    // survive.
    for (const std::string& bytes :
         std::vector<std::string>{"", "nonsense", "{\"a\":1}", "7", "[{\"userid\":", "\xFF\xFE",
                                  std::string(100'000, '[') + std::string(100'000, ']')}) {
        put("myVeskes15d.json", bytes);
        // The welcome mail has its own rule: an empty list gives its built-in steps here, while
        // another mail file with "[]" gives no steps.
        put("QBTMv130001", "[]");
        EXPECT_THAT(loadsave.loadVeskes(),
                    ElementsAre(Field(&RecentEntry::userid, "0"), Field(&RecentEntry::userid, "1")));
        const auto welcome = loadsave.loadVeskmail("QBTMv130001");
        EXPECT_EQ(welcome.at(0).maction, "B");
        EXPECT_EQ(welcome.back().maction, "E");
    }
}

TEST_F(Storage, AVeskmailFileGivesTheStepsThatCanBeReadOrElseItsDefault) {
    const std::string down =
        R"({"mid":"1","mx":"5","my":"6","maction":"B","mlastmove":"0","mtime":0,"x":[[1]]})";
    const struct {
        std::string bytes;
        std::vector<std::string> actions;
    } cases[] = {
        {"", {"-"}},
        {R"({"mid":"1"})", {"-"}},
        {"[]", {}},
        {" [" + down + R"(,7,{"maction":"E","mtime":90}])", {"B", "E"}},
        {"[" + down + R"(,{"maction":)", {"B"}},
        {"[" + down + "," + std::string(10'000, '[') + std::string(10'000, ']') + "]", {"B"}},
    };
    for (const auto& [bytes, actions] : cases) {
        put("mail.json", bytes);
        std::vector<std::string> read;
        for (const MailEvent& step : loadsave.loadVeskmail("mail.json")) read.push_back(step.maction);
        EXPECT_EQ(read, actions) << bytes.substr(0, 80);
    }
}

TEST_F(Storage, AListSurvivesItsOwnNameOddFieldsAndBrokenBytes) {
    put("myVeskes15d.json",
        "[{\"userid\":\"x\",\"fullname\":\"myVeskes15d.json\",\"firstname\":\"a\xFF\",\"veskseconds\":\"soon\","
        "\"tmhandled\":[],\"ltype\":\"?\"}, 5]");
    // Fields of the wrong type, such as "soon" for veskseconds, take their defaults, the broken
    // byte becomes U+FFFD and the 5 is skipped. The row itself stays.
    EXPECT_THAT(
        loadsave.loadVeskes(),
        ElementsAre(RecentEntry{.userid = "x", .firstname = "a\uFFFD", .fullname = "myVeskes15d.json"}));
}

TEST_F(Storage, AMissingFirstRowReadsAsItsDefault) {
    for (const char* name : {"login15d.json", "mySettings15d.json", "myContacts15d.json"}) put(name, "[]");
    put("tbfavorites003.json", R"([{"id":42,"title":"No header"}])");
    EXPECT_EQ(loadsave.loadLogin().lType, LoginType::SignedOut);
    EXPECT_EQ(loadsave.loadSettings().myId, "A");
    EXPECT_EQ(loadsave.loadContacts().size(), 2);
    // The first row is normally a header. This one is an entry, so it must be kept, with its
    // number 42 read as text.
    EXPECT_THAT(loadsave.loadFavourites().entries, ElementsAre(Field(&TbFavEntry::id, "42")));
}

TEST_F(Storage, APasswordLeftInTheLoginMovesToTheCredentialStoreAndOneInTheSettingsIsDropped) {
    put("login15d.json", R"([{"lType":"E","lUsername":"noor","lPassword":"left behind"}])");
    EXPECT_EQ(loadsave.loadLogin().lPassword, "left behind");
    // Takes no argument and writes what the load before it left in the state, so the order of
    // these calls matters. The file then lacks the password, yet the next load still finds it.
    loadsave.saveLogin();
    EXPECT_THAT(get("login15d.json"), Not(HasSubstr("left behind")));
    EXPECT_EQ(loadsave.loadLogin().lPassword, "left behind");

    put("mySettings15d.json", R"([{"myId":"n1","myPwd":"left behind","myTZ":2}])");
    const UserSettings settings = loadsave.loadSettings();
    EXPECT_EQ(settings.myId, "n1");
    EXPECT_EQ(settings.myPwd, "-");
    // The file says 2, but this field is not taken from it.
    EXPECT_EQ(settings.myTZ, 0);
}

TEST_F(Storage, AFavouriteAddedAgainMovesUpWhetherItsIdWasANumberOrAText) {
    put("tbfavorites003.json", R"([{"id":0,"uTbSrc":2},{"id":"a"},{"id":42}])");
    // The stored id is the number 42 and the new one a text. They must match, or there would be
    // four rows. The header keeps its place, and the renewed entry goes directly below it.
    loadsave.updateTBFavs({.id = "42", .title = "Again"});
    const Json rows = parseJson(get("tbfavorites003.json"));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["uTbSrc"], 2);
    EXPECT_EQ(rows[1]["title"], "Again");
    EXPECT_EQ(rows[1]["timeCreated"], phone.state().serverTime);
    // A field without a value is left out of the file.
    EXPECT_FALSE(rows[1].contains("c1id"));
    EXPECT_EQ(rows[2]["id"], "a");
}

TEST_F(Storage, ClearingSnippetsSparesPicturesAndFavourites) {
    Files& files = phone.hardware.files;
    // Both sets belong to the same snippet, so clearing has to tell them apart by file and not by
    // id.
    const auto downloaded = SnippetFiles::downloaded("1"), kept = SnippetFiles::kept("1");
    const File portrait{Folder::Caches, "fb1.jpg"};
    for (const File& file : {downloaded.audio, downloaded.cover, kept.audio, kept.cover, portrait})
        files.write(file, "x");
    phone.app().filehandling.clearTBFiles();
    EXPECT_FALSE(files.exists(downloaded.audio) || files.exists(downloaded.cover));
    EXPECT_TRUE(files.exists(kept.audio) && files.exists(kept.cover) && files.exists(portrait));
}

}  // namespace
}  // namespace quimbly::sim
