#include "server/cloud/cloud_api.h"

#include "server/base/secrets.h"
#include "server/base/text.h"
#include "server/cloud/tokens.h"

namespace quimbly::server {

namespace {

/// Past this, reading a body would hold up the store for everybody, so it is read on a worker of its own
/// before the transaction begins.
constexpr size_t kReadAhead = 64 << 10;

}  // namespace

Json& UserRequest::body() {
    if (!parsed) parsed = std::make_shared<Json>(cloudBodyOf(call));
    return *parsed;
}

Json UserRequest::newRow() const {
    return {{"objectId", newObjectId(context.runtime)}, {"createdAt", isoTime(call.arrival())}};
}

Json cloudBodyOf(const Exchange& call) {
    auto body = parseObject(call.body().empty() ? std::string_view("{}") : call.body());
    if (!body) refuse(CloudError::BadJson, "The body is no JSON object.");
    if (holdsNullCharacter(*body)) refuse(CloudError::BadJson, "No text may hold a null character.");
    return std::move(*body);
}

void CloudApi::open(std::string_view method, const std::string& path, Router::Handler handler,
                    size_t bodyLimit) {
    context_.router.add(method, kCloudPath + path, std::move(handler), bodyLimit,
                        {.keys = keysCheck(), .refusal = cloudRefusal});
}

void CloudApi::signedIn(std::string_view method, const std::string& path, UserHandler handler,
                        size_t bodyLimit, HeaderCheck admit, Body body) {
    context_.router.add(method, kCloudPath + path, asUser(std::move(handler), body), bodyLimit,
                        {.keys = keysCheck(), .user = userCheck(admit), .refusal = cloudRefusal});
}

std::function<void(const Exchange&)> CloudApi::keysCheck() const {
    return [&keys = context_.keys](const Exchange& call) {
        if (!sameSecret(call.header("x-parse-application-id"), keys.psAppId) ||
            !sameSecret(call.header("x-parse-rest-api-key"), keys.psApiKey)) {
            throw Refusal{errorResponse(403, "unauthorized")};
        }
    };
}

std::function<void(const Call&, std::function<void(std::string)>)> CloudApi::userCheck(
    HeaderCheck admit) const {
    return [&store = context_.store, admit](const Call& call, std::function<void(std::string)> found) {
        store.transact(
            call,
            [call, admit](Database& db) {
                std::string caller = callerOf(db, *call).id;
                if (admit) admit(db, *call, caller);
                return caller;
            },
            std::move(found));
    };
}

Router::Handler CloudApi::asUser(UserHandler handler, Body body) const {
    return [&context = context_, handler = std::move(handler), body](const Call& call) {
        const auto transact = [&context, handler, call](std::shared_ptr<Json> parsed) {
            context.store.answer(call, [&context, handler, call, parsed](Database& db) {
                UserRequest request{db, context, *call, callerOf(db, *call), parsed};
                return handler(request);
            });
        };
        if (body != Body::LargeJson || call->body().size() <= kReadAhead) return transact(nullptr);
        offload(
            context.runtime, Runtime::Worker::Parsing, call,
            [call] { return std::make_shared<Json>(cloudBodyOf(*call)); }, transact);
    };
}

void CloudApi::function(const std::string& name, Json (*run)(UserRequest&, const Json&)) {
    signedIn("POST", "/functions/" + name, [run](UserRequest& request) {
        return jsonResponse({{"result", run(request, request.body())}});
    });
}

void CloudApi::refuseTheRest() {
    open("POST", "/functions/*",
         [](const Call&) { refuse(CloudError::FunctionFailed, "Invalid function."); });
    for (const std::string_view method : {"GET", "POST", "PUT", "DELETE"}) {
        open(method, "/*", [](const Call&) { refuse(CloudError::Forbidden, "Permission denied."); });
    }
}

}  // namespace quimbly::server
