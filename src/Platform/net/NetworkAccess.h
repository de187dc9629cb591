#pragma once

class QNetworkAccessManager;

namespace platform {

// The process-wide HTTP client of the main thread. Every transfer is started
// here so that its completion arrives on the main thread.
class NetworkAccess {
public:
    static QNetworkAccessManager &manager();
};

} // namespace platform
