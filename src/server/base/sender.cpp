#include "server/base/sender.h"

#include <optional>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/network_v6.hpp>

#include "server/base/text.h"

namespace quimbly::server {
namespace {

namespace ip = boost::asio::ip;

/// Gives the address as IPv4 where it is one, mapped into IPv6 or not; none when it is no address.
std::optional<ip::address> addressIn(std::string_view text) {
    boost::system::error_code malformed;
    const ip::address address = ip::make_address(text, malformed);
    if (malformed) return std::nullopt;
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return ip::make_address_v4(ip::v4_mapped, address.to_v6());
    }
    return address;
}

/// The last one in the list, which the nearest proxy added.
std::string lastForwarded(std::string_view forwarded) {
    const std::vector<std::string> addresses = split(forwarded, ", ");
    return addresses.empty() ? std::string() : addresses.back();
}

constexpr unsigned short kSubscriberPrefix = 56;

std::string keyOf(const ip::address& address) {
    if (address.is_v4()) return address.to_string();
    return ip::make_network_v6(address.to_v6(), kSubscriberPrefix).canonical().to_string();
}

}  // namespace

std::string senderOf(const Exchange& call) {
    const std::optional<ip::address> peer = addressIn(call.peer());
    if (peer && peer->is_loopback() && !call.header("x-forwarded-for").empty()) {
        const std::optional<ip::address> forwarded = addressIn(lastForwarded(call.header("x-forwarded-for")));
        return forwarded ? keyOf(*forwarded) : call.peer();
    }
    return peer ? keyOf(*peer) : call.peer();
}

std::string senderAt(std::string_view address) {
    const std::optional<ip::address> peer = addressIn(address);
    return peer ? keyOf(*peer) : std::string(address);
}

}  // namespace quimbly::server
