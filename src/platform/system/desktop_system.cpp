/*
 * Answers an app's requests to its device with what a desktop offers: the window's motion and
 * title, the handlers for links, the network interfaces and a TCP connection. Links go through one
 * helper, which logs a warning when the desktop opens none. The probe returns at once and answers
 * later, so it needs a running event loop.
 */
#include "platform/system/desktop_system.h"

#include <QDesktopServices>
#include <QNetworkInterface>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <spdlog/spdlog.h>

#include "engine/util/url.h"
#include "platform/window/phone_window.h"

namespace quimbly {
namespace {

void openWithHandler(const QUrl& url) {
    if (!QDesktopServices::openUrl(url))
        spdlog::warn("Nothing here opens {} links", url.scheme().toStdString());
}

}  // namespace

DesktopSystem::DesktopSystem(PhoneWindow& window) : window_(window) {
    setBadge(0);
}

void DesktopSystem::vibrate() {
    window_.tremble();
}

void DesktopSystem::setBadge(int count) {
    badge_ = count;
    window_.setWindowTitle(count > 0 ? QString("Quimbly (%1)").arg(count) : "Quimbly");
}

void DesktopSystem::openUrl(const std::string& url) {
    // Links come from services and partners, and the desktop's handler for a file may well run it.
    const QUrl address(QString::fromStdString(url));
    // An address without a scheme and one for a local file are both dropped here, without a log
    // line.
    if (!address.isRelative() && !address.isLocalFile()) openWithHandler(address);
}

void DesktopSystem::composeSms(const std::string& body) {
    openWithHandler(QUrl(QString::fromStdString("sms:?body=" + percentEncode(body))));
}

bool DesktopSystem::hasNetwork() const {
    // Loopback counts: the services may well be on this machine.
    return std::ranges::any_of(QNetworkInterface::allInterfaces(), [](const auto& link) {
        return link.flags().testFlag(QNetworkInterface::IsUp);
    });
}

void DesktopSystem::probe(const std::string& host, Millis timeout, std::function<void(bool)> done) {
    auto* socket = new QTcpSocket(&probes_);
    const auto pending = std::make_shared<std::function<void(bool)>>(std::move(done));
    // Three events can report and the first one wins: the exchange empties the shared handler, so
    // an error that follows the timeout finds nothing to call.
    const auto report = [socket, pending](bool reached) {
        return [=] {
            socket->deleteLater();
            if (const auto handler = std::exchange(*pending, nullptr)) handler(reached);
        };
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, report(true), Qt::QueuedConnection);
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, report(false), Qt::QueuedConnection);
    // With the socket as its context, the timeout is dropped once the socket is deleted.
    QTimer::singleShot(timeout, socket, report(false));

    // The slashes make QUrl read the text as host and port: "host:8080" gives port 8080, and a
    // bare "host" gets 80.
    const QUrl address("//" + QString::fromStdString(host));
    socket->connectToHost(address.host(), static_cast<quint16>(address.port(80)));
}

}  // namespace quimbly
