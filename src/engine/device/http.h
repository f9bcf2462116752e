#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/util/lifetime.h"
#include "engine/util/time.h"

namespace quimbly {

using HttpHeaders = std::map<std::string, std::string>;

struct HttpRequest {
    /// Each lane has connections of its own, so that a crowd in one cannot delay another.
    enum class Lane { Calls, Downloads, Realtime };

    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    /// For the whole exchange, so that an answer that trickles cannot hold a connection for long.
    Millis timeout = 30s;
    /// Instead, given up only once nothing has come for `timeout`: for an answer that may be large on a slow
    /// link, which then takes as long as it needs.
    bool untilSilent = false;
    /// A successful answer that breaks off hands over what came of its body, for a reader that can use a
    /// part.
    bool keepsPart = false;
    /// Called now and then while a successful answer comes, with what has come of its body so far; the view
    /// is valid during the call only. Never after the answer has been handed over.
    std::function<void(std::string_view soFar)> onPart;
    /// Each client sets what its service can legitimately send, so that no answer fills the phone's memory.
    /// The cloud database's calls keep this, the largest: the servers hand out waiting rows in replies of no
    /// more than this.
    size_t maxReplyBytes = 64 << 20;
    Lane lane = Lane::Calls;
};

struct HttpResponse {
    /// 0 when no whole answer came: no connection, a time-out, or a reply that is too large.
    int status = 0;
    std::string body;
    std::string location;  ///< of a redirect
    /// Of a request that `keepsPart`: a successful answer broke off, and `body` is what came of it.
    bool cutShort = false;

    bool arrived() const { return status != 0; }
    bool ok() const { return status >= 200 && status < 300; }
};

using HttpHandler = std::function<void(HttpResponse)>;

/// Single exchanges; redirects are not followed. The app goes through `Network`.
class Http {
public:
    virtual ~Http() = default;

    /// Calls `done` exactly once, later, unless the result is called first to hang up.
    virtual Callback send(HttpRequest request, HttpHandler done) = 0;
};

}  // namespace quimbly
