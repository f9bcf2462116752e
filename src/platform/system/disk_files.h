#pragma once

#include <QString>

#include "engine/device/files.h"

namespace quimbly {

/// The resources in one directory, and the three writable folders in a profile's.
class DiskFiles final : public Files {
public:
    /// Makes the folders that are missing.
    DiskFiles(QString resources, QString profile);

    std::vector<std::string> list(Folder folder) const override;
    /// Waits for the disk on a thread of its own, and answers on the main one.
    void settle(std::function<void(bool)> done) override;

private:
    bool holds(const File& file) const override;
    std::optional<std::string> load(const File& file) const override;
    bool store(const File& file, std::string_view bytes) override;
    bool storeSoon(const File& file, std::string_view bytes) override;
    void erase(const File& file) override;
    std::optional<size_t> lengthOf(const File& file) const override;

    QString pathOf(Folder folder) const;
    QString pathOf(const File& file) const;

    QString resources_;
    QString profile_;
};

}  // namespace quimbly
