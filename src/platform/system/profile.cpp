/*
 * Opens the directory that holds one phone's data, and finds or makes the push token in it. Later
 * runs read the same token back as long as its file stays intact. When a token can be neither read
 * nor saved, opening fails with an exception.
 */
#include "platform/system/profile.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <array>

#include "platform/command_line.h"

namespace quimbly {
namespace {

constexpr auto kPrivate = QFile::ReadOwner | QFile::WriteOwner;
using TokenBits = std::array<quint32, 8>;

/// Empty when a new one cannot be kept.
QByteArray pushTokenIn(const QString& path) {
    if (QFile kept(path); kept.open(QIODevice::ReadOnly)) {
        // fromHex skips what is not a hex digit, such as a final newline. Content that does not
        // come to 32 bytes, or 64 digits, is replaced by a new token.
        const QByteArray bits = QByteArray::fromHex(kept.readAll());
        if (bits.size() == sizeof(TokenBits)) return bits.toHex();
    }
    TokenBits bits;
    QRandomGenerator::system()->generate(bits.begin(), bits.end());
    const QByteArray token = QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof bits).toHex();
    QSaveFile file(path);
    // The permissions are narrowed before the token is written.
    const bool kept = file.open(QIODevice::WriteOnly) && file.setPermissions(kPrivate) &&
                      file.write(token) > 0 && file.commit();
    return kept ? token : QByteArray();
}

}  // namespace

Profile Profile::open(const std::string& directory) {
    const QDir folder(directory.empty()
                          ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quimbly"
                          : QString::fromStdString(directory));
    // A directory that exists already keeps its own permissions. The execute bit lets the owner
    // enter a new one.
    if (!folder.exists() && QDir().mkpath(folder.path()))
        QFile::setPermissions(folder.path(), kPrivate | QFile::ExeOwner);

    const QByteArray token = pushTokenIn(folder.filePath("push-token"));
    if (token.isEmpty()) throw UsageError("cannot write to the profile " + folder.path().toStdString());
    // canonicalPath is empty for a missing directory, so it is asked only once the directory is
    // known to hold the token.
    return {folder.canonicalPath(), token.toStdString()};
}

}  // namespace quimbly
