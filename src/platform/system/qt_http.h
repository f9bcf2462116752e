#pragma once

#include <QNetworkAccessManager>
#include <map>

#include "engine/device/http.h"

namespace quimbly {

class QtHttp final : public Http {
public:
    Callback send(HttpRequest request, HttpHandler done) override;

private:
    /// A manager opens at most six connections to a host, and makes further requests wait.
    std::map<HttpRequest::Lane, QNetworkAccessManager> lanes_;
};

}  // namespace quimbly
