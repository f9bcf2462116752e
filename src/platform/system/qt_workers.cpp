#include "platform/system/qt_workers.h"

#include <QMetaObject>

namespace quimbly {

QtWorkers::QtWorkers() {
    // Those who hand work over bound it themselves; two threads keep one long piece from holding up another.
    threads_.setMaxThreadCount(2);
}

QtWorkers::~QtWorkers() {
    threads_.waitForDone();
}

void QtWorkers::run(std::function<void()> work, Callback done) {
    threads_.start([this, work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Moved, so that what the answer holds ends on the app's thread.
        QMetaObject::invokeMethod(&receiver_, std::move(done), Qt::QueuedConnection);
    });
}

}  // namespace quimbly
