#pragma once

#include <QObject>
#include <QThreadPool>

#include "engine/device/workers.h"

namespace quimbly {

/// Work runs on threads of its own and answers through the event loop of the thread that made this.
class QtWorkers final : public Workers {
public:
    QtWorkers();
    /// Waits for the work under way; what it would have answered is dropped.
    ~QtWorkers() override;

    void run(std::function<void()> work, Callback done) override;

private:
    /// Where the answers are handed over.
    QObject receiver_;
    QThreadPool threads_;
};

}  // namespace quimbly
