#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "server/base/exchange.h"
#include "server/runtime.h"

namespace quimbly::server {

/// Hands each request to the first route that fits its method and path.
class Router {
public:
    using Handler = std::function<void(const Call&)>;

    static constexpr size_t kSmallBody = 256 << 10;

    explicit Router(Runtime& runtime) : runtime_(runtime) {}

    /// In the pattern, `:name` stands for any one segment and a closing `*` for all the rest.
    void add(std::string_view method, std::string_view pattern, Handler handler,
             size_t bodyLimit = kSmallBody);

    Cancel handle(Request request, Reply reply) const;
    size_t bodyLimit(const Request& request) const;

private:
    struct Route {
        std::string method;
        std::vector<std::string> pattern;
        Handler handler;
        size_t bodyLimit;
    };
    struct Match {
        const Route* route = nullptr;
        Fields path;
    };

    Match find(std::string_view method, const std::vector<std::string>& segments) const;

    Runtime& runtime_;
    std::vector<Route> routes_;
};

}  // namespace quimbly::server
