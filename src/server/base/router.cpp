/*
 * Takes a request to its handler in stages. destinationOf decodes the target and picks the route,
 * admit judges the header while the body is unread, and handle takes the whole request and runs
 * the handler. The keys are checked in both admit and handle, the user only in admit. Both wrap
 * the request in an Exchange, whose attempt turns a thrown refusal into the reply.
 */
#include "server/base/router.h"

#include <optional>

#include "server/base/sender.h"
#include "server/base/text.h"
#include "server/base/url.h"

namespace quimbly::server {
namespace {

// Compares segment by segment and collects the named ones: users/:id against users/42 gives id =
// 42. Gives none where the two do not match.
std::optional<Fields> fit(const std::vector<std::string>& pattern, const std::vector<std::string>& segments) {
    Fields path;
    for (size_t i = 0; i < pattern.size(); ++i) {
        // Comes before the length check, so that a closing star also fits when no segments are
        // left.
        if (pattern[i] == "*") return path;
        if (i == segments.size()) return std::nullopt;
        if (pattern[i].starts_with(':')) {
            path.emplace(pattern[i].substr(1), segments[i]);
        } else if (pattern[i] != segments[i]) {
            return std::nullopt;
        }
    }
    if (segments.size() > pattern.size()) return std::nullopt;
    return path;
}

Cancel refuse(const Reply& reply, int status, std::string_view text) {
    reply(errorResponse(status, text));
    return {};
}

}  // namespace

void Router::add(std::string_view method, std::string_view pattern, Handler handler, size_t bodyLimit,
                 Guard guard) {
    routes_.push_back(
        {std::string(method), split(pattern, "/"), std::move(handler), bodyLimit, std::move(guard)});
}

Router::Destination Router::destinationOf(std::string_view method, std::string_view target) const {
    auto parts = parseTarget(target);
    if (!parts) return {.malformed = true};
    // The first fit wins, so a specific route must be added before a broader one. The pointer
    // given out leads into routes_, whose elements a later add could move.
    for (const Route& route : routes_) {
        if (route.method != method) continue;
        if (auto path = fit(route.pattern, parts->segments)) {
            return {.route = &route, .path = std::move(*path), .query = std::move(parts->query)};
        }
    }
    return {};
}

Cancel Router::handle(Request request, Destination destination, Reply reply) const {
    if (destination.malformed) return refuse(reply, 400, "malformed address");
    const Route* route = destination.route;
    if (!route) return refuse(reply, 404, "not found");
    // A body of exactly the limit passes.
    if (request.body.size() > route->bodyLimit) {
        reply(refusal(destination, 413, "request too large"));
        return {};
    }

    const auto call = std::make_shared<Exchange>(std::move(request), std::move(destination.path),
                                                 std::move(destination.query), runtime_.now(),
                                                 std::move(reply), route->guard.refusal);
    call->attempt([&] {
        if (route->guard.keys) route->guard.keys(*call);
        route->handler(call);
    });
    if (!call->awaited()) return {};
    // Holds the call weakly, so that an unused Cancel does not keep it in memory; once the call is
    // gone, this does nothing.
    return [weak = std::weak_ptr(call)] {
        if (const auto pending = weak.lock()) pending->hangUp();
    };
}

size_t Router::bodyLimit(const Destination& destination) const {
    return destination.route ? destination.route->bodyLimit : kSmallBody;
}

Response Router::refusal(const Destination& destination, int status, std::string_view text) const {
    const auto word = destination.route ? destination.route->guard.refusal : nullptr;
    return word ? word(status, text) : errorResponse(status, text);
}

void Router::admit(Request head, Destination destination, std::function<void(Admission)> done) const {
    const auto refuseWith = [done](Response refusal) { done({.refusal = std::move(refusal)}); };
    if (destination.malformed) return refuseWith(errorResponse(400, "malformed address"));
    if (!destination.route) return refuseWith(errorResponse(404, "not found"));

    const Guard& guard = destination.route->guard;
    // Its reply is refuseWith, so a refusal by the guard reaches done as an Admission.
    const auto call =
        std::make_shared<Exchange>(std::move(head), std::move(destination.path), std::move(destination.query),
                                   runtime_.now(), refuseWith, guard.refusal);
    call->attempt([&] {
        if (guard.keys) guard.keys(*call);
        if (!guard.user) return done({.address = senderOf(*call)});
        guard.user(call, [call, done](std::string user) {
            // The user may be found only after the call has been settled, and done must not run a
            // second time.
            if (!call->awaited()) return;
            // Settled, so that nothing can refuse it after all.
            call->hangUp();
            done({.user = std::move(user), .address = senderOf(*call)});
        });
    });
}

}  // namespace quimbly::server
