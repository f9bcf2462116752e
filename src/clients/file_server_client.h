#pragma once

#include "clients/cloud_client.h"
#include "clients/settings.h"

namespace quimbly {

/// The app's own file server, which keeps the profile photos. It knows the caller by the cloud's token.
class FileServerClient {
public:
    FileServerClient(Network& network, const Settings& settings, const CloudClient& cloud)
        : network_(network), settings_(settings), cloud_(cloud) {}

    std::string fileUrl(const std::string& name) const;

    /// Reports the path under which the file was stored, or nothing.
    void uploadJpeg(const std::string& name, std::string bytes,
                    std::function<void(std::optional<std::string>)> done);
    /// Makes the upload at `filepath` available as `fileUrl(newpath)`.
    void rename(const std::string& filepath, const std::string& newpath, HttpHandler done = {});

private:
    std::string origin() const;
    HttpRequest prepare(const std::string& path, std::string contentType, std::string body) const;

    Network& network_;
    const Settings& settings_;
    const CloudClient& cloud_;
};

}  // namespace quimbly
