/*
 * Answers the switch request through a raw handler that reads the chosen API number and the fail
 * flag when each request arrives, so either can change after install.
 */
#include "StandinApiSwitch.h"

#include "StandinApi.h"

void StandinApiSwitch::install(StandinApi &api)
{
    api.addRawHandler(
        QStringLiteral("lq/apiswitch.json"),
        [this](const StandinHttpRequest &) {
            if (m_failNext) {
                m_failNext = false;
                return StandinHttpResponse::error(500);
            }
            StandinHttpResponse response;
            response.contentType = "application/json";
            response.body = m_context.encoder.encode({ { "code", 1 }, { "api", m_api } });
            return response;
        },
        StandinApi::Access::Open);
}
