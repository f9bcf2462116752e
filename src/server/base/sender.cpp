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

}  // namespace

std::string senderOf(const Exchange& call) {
    std::optional<ip::address> address = addressIn(call.peer());
    if (address && address->is_loopback() && !call.header("x-forwarded-for").empty()) {
        address = addressIn(lastForwarded(call.header("x-forwarded-for")));
    }
    if (!address) return std::string(call.peer());
    if (address->is_v4()) return address->to_string();
    return ip::make_network_v6(address->to_v6(), 64).canonical().to_string();
}

}  // namespace quimbly::server
