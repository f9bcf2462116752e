/*
 * Maps the engine's files to paths, and reads, writes and deletes them there. There are two ways
 * to write: store commits through QSaveFile, while storeSoon renames a finished side file into
 * place and leaves the wait for the disk to a later settle. Either way the old content stays until
 * the new is complete. A failed write is logged and comes back as false, a failed read as an empty
 * optional.
 */
#include "platform/system/disk_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>

#include <spdlog/spdlog.h>

namespace quimbly {

DiskFiles::DiskFiles(QString resources, QString profile)
    : resources_(std::move(resources)), profile_(std::move(profile)) {
    // Resources are left out, so that directory has to be there already.
    for (const Folder folder : {Folder::Documents, Folder::Caches, Folder::Temporary})
        QDir().mkpath(pathOf(folder));
}

std::vector<std::string> DiskFiles::list(Folder folder) const {
    std::vector<std::string> names;
    for (const QString& name : QDir(pathOf(folder)).entryList(QDir::Files, QDir::Name)) {
        names.push_back(name.toStdString());
    }
    return names;
}

bool DiskFiles::holds(const File& file) const {
    return QFileInfo(pathOf(file)).isFile();
}

std::optional<std::string> DiskFiles::load(const File& file) const {
    QFile source(pathOf(file));
    if (!source.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = source.readAll();
    // readAll returns what it got even when the disk fails midway, so the error decides whether
    // the bytes are the whole file.
    if (source.error() != QFile::NoError) return std::nullopt;
    return bytes.toStdString();
}

std::optional<size_t> DiskFiles::lengthOf(const File& file) const {
    const QFileInfo info(pathOf(file));
    return info.isFile() ? std::optional(static_cast<size_t>(info.size())) : std::nullopt;
}

bool DiskFiles::store(const File& file, std::string_view bytes) {
    QSaveFile target(pathOf(file));
    // The steps stop at the first failure. A QSaveFile destroyed without a commit discards its
    // temporary file and leaves the old one as it was.
    const bool stored = target.open(QIODevice::WriteOnly) &&
                        target.write(bytes.data(), std::ssize(bytes)) == std::ssize(bytes) &&
                        target.flush() && target.commit();
    if (!stored) spdlog::warn("Cannot save {}", target.fileName().toStdString());
    return stored;
}

bool DiskFiles::storeSoon(const File& file, std::string_view bytes) {
    // As a save does, but without waiting for the disk: written aside, then put in place whole.
    const QString path = pathOf(file), aside = path + ".part";
    QFile target(aside);
    bool stored = target.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                  target.write(bytes.data(), std::ssize(bytes)) == std::ssize(bytes) && target.flush();
    target.close();
    // This rename replaces an existing file in one step, which QFile::rename refuses to do. It
    // works within one file system, hence a side file next to its target.
    stored =
        stored && std::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()) == 0;
    if (!stored) {
        spdlog::warn("Cannot save {}", path.toStdString());
        QFile::remove(aside);
    }
    return stored;
}

void DiskFiles::settle(std::function<void(bool)> done) {
    // syncfs accepts any descriptor on the file system that it is to flush, so the directory
    // itself serves. When it cannot be opened, the answer comes at once, before this call returns.
    const int profile = ::open(QFile::encodeName(profile_).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (profile < 0) return done(false);
    // The thread takes over the descriptor and the callback but no pointer to this object, which
    // may be gone before the disk is done.
    std::thread([profile, done = std::move(done)] {
        const bool settled = ::syncfs(profile) == 0;
        ::close(profile);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done, settled] { done(settled); }, Qt::QueuedConnection);
    }).detach();
}

void DiskFiles::erase(const File& file) {
    QFile::remove(pathOf(file));
}

QString DiskFiles::pathOf(Folder folder) const {
    switch (folder) {
        case Folder::Documents: return profile_ + "/documents";
        case Folder::Caches: return profile_ + "/caches";
        case Folder::Temporary: return profile_ + "/temporary";
        case Folder::Resources: break;
    }
    return resources_;
}

QString DiskFiles::pathOf(const File& file) const {
    return pathOf(file.folder) + '/' + QString::fromStdString(file.name);
}

}  // namespace quimbly
