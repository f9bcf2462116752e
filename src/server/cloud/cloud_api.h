#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "server/base/context.h"
#include "server/cloud/cloud_error.h"
#include "server/cloud/users.h"

namespace quimbly::server {

inline const std::string kCloudPath = "/parse/1";
/// What a phone takes in one reply (its `HttpRequest::maxReplyBytes`).
constexpr size_t kLargestReply = 64 << 20;

/// A signed-in user's request, inside its transaction on the disk worker.
struct UserRequest {
    Database& db;
    const Context& context;
    const Exchange& call;
    User caller;
    /// The body as JSON, once it has been read; a large one is read before the transaction.
    std::shared_ptr<Json> parsed = nullptr;

    /// The JSON object in the body; refuses the request when there is none.
    Json& body();
    /// The `objectId` and `createdAt` of a row that this request makes.
    Json newRow() const;
};

/// The JSON object in the body; refuses the request when there is none.
Json cloudBodyOf(const Exchange& call);

/// How a route's body is read.
enum class CloudBody {
    Bytes,      ///< as it came, or as JSON in the transaction when it is small
    LargeJson,  ///< as JSON, on a worker of its own before the transaction when it is large
};

/// What can be told of a large JSON body from some members at its top, which a pass that builds nothing
/// finds, before the body is parsed: refuses it by throwing, in a transaction of its own. So a body that is
/// refused for what those members say costs neither the parse nor its memory.
struct EarlyCheck {
    std::span<const std::string_view> texts;
    std::string_view measured;  ///< a member whose least length the check is given
    void (*check)(Database& db, const User& caller, const TopLevel& found) = nullptr;
};

struct BodyReading {
    CloudBody body = CloudBody::Bytes;
    EarlyCheck early = {};  ///< for `LargeJson` of a large body
};

class ReadAhead;

/// Adds routes under the cloud database's path and behind its keys.
class CloudApi {
public:
    using UserHandler = std::function<Response(UserRequest&)>;
    /// What can be told of a signed-in caller's request from its header alone, before its body is read:
    /// refuses it by throwing, in the transaction that finds the caller.
    using HeaderCheck = void (*)(Database& db, const Exchange& call, const std::string& caller);

    explicit CloudApi(Context& context);

    Context& context() const { return context_; }

    /// Open to every phone.
    void open(std::string_view method, const std::string& path, Router::Handler handler,
              size_t bodyLimit = Router::kSmallBody);
    using Body = CloudBody;

    /// For signed-in users only.
    void signedIn(std::string_view method, const std::string& path, UserHandler handler,
                  size_t bodyLimit = Router::kSmallBody, HeaderCheck admit = nullptr, BodyReading body = {});
    /// A cloud function, which gives its `result`. Also for signed-in users only.
    void function(const std::string& name, Json (*run)(UserRequest&, const Json& parameters));

    /// Makes a route's handler that finds the caller by their token and runs `handler` in one transaction.
    Router::Handler asUser(UserHandler handler, BodyReading body = {}) const;
    /// The guard's part that looks for this database's keys in the header.
    std::function<void(const Exchange&)> keysCheck() const;
    /// The guard's part that finds the signed-in caller by the token in the header.
    std::function<void(const Call&, std::function<void(std::string)>)> userCheck(
        HeaderCheck admit = nullptr) const;

    /// Refuses whatever the routes added so far do not offer, such as listing a class.
    void refuseTheRest();

private:
    Context& context_;
    std::shared_ptr<ReadAhead> readAhead_;
};

}  // namespace quimbly::server
