#include "platform/system/qt_http.h"

#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <optional>

namespace quimbly {
namespace {

QNetworkRequest toQt(const HttpRequest& request) {
    QNetworkRequest result(QUrl::fromEncoded(QByteArray::fromStdString(request.url)));
    // Uncompressed, a whole body is as long as its header says, which tells it from one that a closed
    // connection cut short: Qt may finish that one without an error.
    result.setRawHeader("Accept-Encoding", "identity");
    for (const auto& [name, value] : request.headers) {
        result.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
    }
    result.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    // Over HTTP/2 hanging up would leave the connection open, and one stalled connection would stall a lane.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return result;
}

/// Qt reports an error status as an error too, but that is an answer.
bool brokeOff(QNetworkReply::NetworkError error) {
    return (error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
           error == QNetworkReply::ProtocolFailure;
}

/// Collects one reply, and is deleted with it.
class Exchange : public QObject {
public:
    Exchange(QNetworkReply* reply, const HttpRequest& request, HttpHandler done)
        : QObject(reply),
          reply_(*reply),
          room_(request.maxReplyBytes),
          keepsPart_(request.keepsPart),
          onPart_(request.onPart),
          done_(std::move(done)) {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            const size_t declared = declaredLength().value_or(0);
            if (declared > room_) return finish({});
            // Grown piece by piece, a large body would take up to twice its size.
            body_.reserve(declared);
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            if (!collect()) return finish({});
            if (onPart_ && succeeded()) onPart_(body_);
        });
        connect(reply, &QNetworkReply::finished, this,
                [this] { finish(collect() ? response() : HttpResponse{}); });
        patience_.setSingleShot(true);
        patience_.setTimerType(Qt::PreciseTimer);
        patience_.setInterval(request.timeout);
        connect(&patience_, &QTimer::timeout, this, [this] { finish(part()); });
        if (request.untilSilent) {
            const auto moved = [this] { patience_.start(); };
            connect(reply, &QNetworkReply::downloadProgress, this, moved);
            connect(reply, &QNetworkReply::uploadProgress, this, moved);
        }
        patience_.start();
    }

    void hangUp() {
        done_ = nullptr;
        reply_.disconnect(this);
        reply_.abort();
        reply_.deleteLater();
    }

private:
    std::optional<size_t> declaredLength() const {
        const QVariant length = reply_.header(QNetworkRequest::ContentLengthHeader);
        if (!length.isValid()) return std::nullopt;
        return length.toULongLong();
    }

    /// Returns whether the body still fits. Reads in pieces, since a body without a declared length can be of
    /// any size.
    bool collect() {
        constexpr qint64 kPiece = 64 << 10;
        while (body_.size() <= room_ && reply_.isOpen()) {
            const QByteArray piece = reply_.read(kPiece);
            if (piece.isEmpty()) break;
            body_.append(piece.constData(), piece.size());
        }
        return body_.size() <= room_;
    }

    HttpResponse response() {
        if (brokeOff(reply_.error())) return part();
        // A chunked body has no length to check, and Qt does not tell whether its last chunk came.
        if (const auto declared = declaredLength(); declared && body_.size() != *declared) return part();
        return {reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), std::move(body_),
                reply_.rawHeader("Location").toStdString()};
    }

    bool succeeded() const {
        const int status = reply_.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return status >= 200 && status < 300;
    }

    /// What came of a successful answer that broke off, for a request that keeps it.
    HttpResponse part() {
        if (!keepsPart_ || !succeeded() || !collect()) return {};
        return {.body = std::move(body_), .cutShort = true};
    }

    void finish(HttpResponse response) {
        const HttpHandler done = std::exchange(done_, nullptr);
        hangUp();
        if (done) done(std::move(response));
    }

    QNetworkReply& reply_;
    const size_t room_;
    const bool keepsPart_;
    const std::function<void(std::string_view)> onPart_;
    QTimer patience_;
    HttpHandler done_;
    std::string body_;
};

}  // namespace

Callback QtHttp::send(HttpRequest request, HttpHandler done) {
    QNetworkAccessManager& lane = lanes_[request.lane];
    QNetworkReply* const reply =
        request.method == "GET"
            ? lane.get(toQt(request))
            : lane.sendCustomRequest(toQt(request), QByteArray::fromStdString(request.method),
                                     QByteArray::fromStdString(request.body));
    return [exchange = QPointer(new Exchange(reply, request, std::move(done)))] {
        if (exchange) exchange->hangUp();
    };
}

}  // namespace quimbly
