#include "NetworkAccess.h"

#include <QNetworkAccessManager>

namespace platform {

QNetworkAccessManager &NetworkAccess::manager()
{
    static QNetworkAccessManager *manager = [] {
        auto *m = new QNetworkAccessManager();
        // Replies are judged by the caller; redirects are not followed silently.
        m->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        return m;
    }();
    return *manager;
}

} // namespace platform
