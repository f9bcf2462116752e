/*
 * Builds the JSON replies, with a `code` and an `error`, that turn a request to the cloud database
 * down. Two of the functions throw the reply as a Refusal, while `cloudRefusal` returns it.
 */
#include "server/cloud/cloud_error.h"

#include "server/base/exchange.h"
#include "server/base/json.h"

namespace quimbly::server {

void refuse(CloudError error, std::string_view text) {
    const int status = error == CloudError::NotFound ? 404 : error == CloudError::TooManyRequests ? 429 : 400;
    throw Refusal{jsonResponse({{"code", static_cast<int>(error)}, {"error", text}}, status)};
}

Response cloudRefusal(int status, std::string_view text) {
    // A 503 thus carries code 100 just as a 429 does, and a status without a case here, such as
    // 400, becomes BadJson.
    const CloudError error = status == 413                    ? CloudError::ObjectTooLarge
                             : status == 429 || status == 503 ? CloudError::TooManyRequests
                             : status == 507                  ? CloudError::DiskFull
                                                              : CloudError::BadJson;
    return jsonResponse({{"code", static_cast<int>(error)}, {"error", text}}, status);
}

void refuseAsBusy() {
    const int code = static_cast<int>(CloudError::TooManyRequests);
    throw Refusal{jsonResponse({{"code", code}, {"error", "The server is busy. Try again later."}}, 503)};
}

}  // namespace quimbly::server
