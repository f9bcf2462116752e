/*
 * Checks that Mailbox passes what one handler of services posts on to network as a single handler,
 * in order, that an exception in one action leaves the others running, and that an action posted
 * from network waits for the next run of services.
 */
#include <stdexcept>
#include <vector>

#include <gmock/gmock.h>
#include <boost/asio/post.hpp>

#include "server/net/mailbox.h"

namespace quimbly::server {
namespace {

namespace asio = boost::asio;
using testing::ElementsAre;

TEST(Mailbox, WakesItsThreadOnceForAllThatTheServicesHandOverInOneGo) {
    asio::io_context network(1), services(1);
    Mailbox& mailbox = asio::use_service<Mailbox>(network);
    std::vector<int> done;
    asio::post(services, [&] {
        for (int i = 0; i < 5; ++i) {
            mailbox.post(services, [&, i] {
                if (i == 1) throw std::runtime_error("one connection's fault");
                done.push_back(i);
                if (i == 4) mailbox.post(services, [&] { done.push_back(5); });
            });
        }
    });
    services.run();
    EXPECT_EQ(network.run(), 1);
    EXPECT_THAT(done, ElementsAre(0, 2, 3, 4));

    // A context that ran out of work stays stopped, and run() would return at once without this.
    services.restart();
    network.restart();
    services.run();
    EXPECT_EQ(network.run(), 1);
    EXPECT_THAT(done, ElementsAre(0, 2, 3, 4, 5));
}

}  // namespace
}  // namespace quimbly::server
