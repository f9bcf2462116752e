// The real programs on a real X server, with nothing but mouse, keys and pixels.

#include <gtest/gtest.h>

#include "support/phone_process.h"

namespace quimbly::test {
namespace {

constexpr Point kLeaveButton{280, 543};
constexpr Point kFirstRow{160, 90};

TEST(Journey, TwoPeopleVeskAndOneLeavesAVeskmail) {
    const ServerProcess server;
    VirtualDesktop desktop({2 * PhoneProcess::kPixels.width, PhoneProcess::kPixels.height});
    PhoneProcess ada(desktop, server, 0), bram(desktop, server, 1);
    ada.signIn(1);
    bram.signIn(2);
    ada.openContacts();
    ada.call(bram);

    const Colour red = ada.chooseColour(1);
    EXPECT_FALSE(bram.shows({160, 60}, red));
    ada.drag({60, 60}, {260, 60});
    bram.await("Ada's line", [&] { return bram.shows({160, 60}, red); });

    ada.click(kLeaveButton);
    ada.answer(1);
    bram.answer(1);
    ada.await("both to be home", [&] { return ada.isAtHome() && bram.isAtHome(); });

    ada.repeat(
        "the recorder",
        [&] {
            ada.drag(kFirstRow, kFirstRow + Point{120, 0});
        },
        [&] { return !ada.isAtHome(); });
    const Colour blue = ada.chooseColour(6);
    ada.drag({60, 380}, {260, 420});
    ada.click(kLeaveButton);
    ada.answer(1);

    // The new row pushes the welcome row, and its marker, down to the third place.
    bram.repeat(
        "the veskmail's row",
        [&] {
            bram.drag({160, 300}, {160, 500});
        },
        [&] {
            return !bram.shows({276, 250}, kWhite);
        });
    bram.repeat(
        "the play question", [&] { bram.click(kFirstRow); }, [&] { return bram.hasAlert(); });
    bram.answer(3);
    bram.await("the recorded line", [&] { return bram.shows({160, 400}, blue); });

    EXPECT_EQ(ada.close(), 0);
    EXPECT_EQ(bram.close(), 0);
}

}  // namespace
}  // namespace quimbly::test
