#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/util/signal.h"

namespace quimbly {

enum class Folder { Resources, Documents, Caches, Temporary };

/// A file of the app. A bare path, such as "images/back.png", names one of its resources.
struct File {
    Folder folder = Folder::Resources;
    std::string name;

    File() = default;
    File(const char* resource) : name(resource) {}
    File(std::string resource) : name(std::move(resource)) {}
    File(Folder in, std::string named) : folder(in), name(std::move(named)) {}

    /// Whether the name stays inside its folder. Names are made from ids that strangers send.
    bool isSafe() const;

    friend auto operator<=>(const File&, const File&) = default;
};

/// Whether `name` is made of letters, digits, ".", "-" and "_" only, and is neither hidden nor overlong.
bool isPlainName(std::string_view name);

/// The app's folders. An unsafe name is a file that does not exist and cannot be made.
class Files {
public:
    virtual ~Files() = default;

    bool exists(const File& file) const { return file.isSafe() && holds(file); }
    std::optional<std::string> read(const File& file) const;
    /// When a write is sure to outlast a loss of power.
    enum class Durable { Now, WhenSettled };

    /// Replaces the file at once or not at all. A write that is durable only when settled is much quicker,
    /// for many files written together while a durable copy of what they hold lies elsewhere.
    bool write(const File& file, std::string_view bytes, Durable durable = Durable::Now) {
        if (!isWritable(file)) return false;
        const bool written = durable == Durable::Now ? store(file, bytes) : storeSoon(file, bytes);
        if (written) changed.raise(file);
        return written;
    }
    /// Makes every write so far durable, and then tells whether it could. That may take a while, during which
    /// the app goes on; `done` may also run at once.
    virtual void settle(std::function<void(bool settled)> done) { done(true); }
    void remove(const File& file);
    /// Both leave `to` as it was when `from` cannot be read.
    bool copy(const File& from, const File& to);
    bool move(const File& from, const File& to);

    virtual std::vector<std::string> list(Folder folder) const = 0;
    /// In bytes; none for a file that does not exist.
    std::optional<size_t> sizeOf(const File& file) const {
        return file.isSafe() ? lengthOf(file) : std::nullopt;
    }

    /// A file has been written or removed, so that what was read from it may no longer hold.
    Signal<const File&> changed;

private:
    static bool isWritable(const File& file) { return file.folder != Folder::Resources && file.isSafe(); }

    virtual bool holds(const File& file) const = 0;
    virtual std::optional<std::string> load(const File& file) const = 0;
    virtual bool store(const File& file, std::string_view bytes) = 0;
    virtual bool storeSoon(const File& file, std::string_view bytes) { return store(file, bytes); }
    virtual void erase(const File& file) = 0;

protected:
    virtual std::optional<size_t> lengthOf(const File& file) const {
        const auto bytes = load(file);
        return bytes ? std::optional(bytes->size()) : std::nullopt;
    }
};

}  // namespace quimbly
