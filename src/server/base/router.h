#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

/// What a route asks of a request's header: checked before its body is read, so that nobody without the
/// keys or a token can make the server take in a body.
struct Guard {
    /// Throws a `Refusal` unless the keys in the header or the path are right. Sees no body.
    std::function<void(const Exchange&)> keys;
    /// For routes of signed-in users: finds the user whose token came with the header and hands their id on,
    /// or refuses the call.
    std::function<void(const Call&, std::function<void(std::string user)>)> user;
    /// Words the refusals that come before the handler, such as of a body past the route's bound, where its
    /// service has a form of its own for them.
    Wording refusal = nullptr;
};

/// Whether a request's body is to be read, and whose it is.
struct Admission {
    std::optional<Response> refusal;
    std::string user;     ///< empty where the route has no users
    std::string address;  ///< whom the limits per address count it against
};

/// Hands each request to the first route that fits its method and path.
class Router {
    struct Route;

public:
    using Handler = std::function<void(const Call&)>;

    static constexpr size_t kSmallBody = 256 << 10;

    /// The route that a method and target lead to, with the target's decoded parts.
    struct Destination {
        const Route* route = nullptr;  ///< none when the target is malformed or no route takes it
        bool malformed = false;
        Fields path;
        Fields query;
    };

    explicit Router(Runtime& runtime) : runtime_(runtime) {}

    /// In the pattern, `:name` stands for any one segment and a closing `*` for all the rest. The guard's
    /// keys are checked before the handler runs. Every route is added before the first request comes.
    void add(std::string_view method, std::string_view pattern, Handler handler,
             size_t bodyLimit = kSmallBody, Guard guard = {});

    /// Reads nothing that changes once the routes are in, so any thread may call it, and the router's own
    /// thread is spared the decoding of every target.
    Destination destinationOf(std::string_view method, std::string_view target) const;

    /// Takes the destination that `destinationOf` found for this request's method and target. Gives nothing
    /// to call off where the call is answered already.
    Cancel handle(Request request, Destination destination, Reply reply) const;
    size_t bodyLimit(const Destination& destination) const;
    /// A refusal of a request to this destination, in the form of its service.
    Response refusal(const Destination& destination, int status, std::string_view text) const;
    /// Decides from the method, the target and the header alone, before the body is read. Calls `done` once,
    /// on the router's thread.
    void admit(Request head, Destination destination, std::function<void(Admission)> done) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Handler handler;
        size_t bodyLimit;
        Guard guard;
    };
    Runtime& runtime_;
    std::vector<Route> routes_;
};

}  // namespace quimbly::server
