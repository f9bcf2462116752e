#pragma once

#include "clients/request_queue.h"
#include "clients/settings.h"
#include "engine/util/json_fwd.h"

namespace quimbly {

struct PushTagRequest {
    std::string tag;
    std::string token;
};

/// The push service's REST interface. Changes to a device are made in the order they were asked for.
class PushClient {
public:
    /// May be empty; failures are logged either way.
    using Handler = std::function<void(bool accepted)>;

    PushClient(Network& network, const Settings& settings)
        : network_(network), settings_(settings), changes_(network) {}

    void registerDevice(const std::string& token, Handler done = {});
    void addTag(const PushTagRequest& request, Handler done = {});
    void removeTag(const PushTagRequest& request, Handler done = {});
    void resetBadge(const std::string& token);

    void send(const Json& pushRequest, HttpHandler done);

private:
    HttpRequest prepare(std::string method, const std::string& path, const Json& body) const;
    void change(const std::string& path, Json body, Handler done);

    Network& network_;
    const Settings& settings_;
    RequestQueue changes_;
};

}  // namespace quimbly
