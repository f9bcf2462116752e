#pragma once

#include <QTemporaryDir>
#include <functional>

#include <gmock/gmock.h>

#include "engine/util/time.h"
#include "platform/system/disk_files.h"

namespace quimbly {

/// Runs Qt's event loop until `done` holds, and says whether it came to that.
bool runUntil(const std::function<bool()>& done, Millis limit = 20s);

/// Qt without a display, a sound card or a keyring, and a phone's folders in a directory of their own.
class DesktopTest : public testing::Test {
protected:
    static void SetUpTestSuite();

    QTemporaryDir directory_;
    DiskFiles files_{directory_.path(), directory_.filePath("profile")};
};

}  // namespace quimbly
