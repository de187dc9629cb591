#pragma once

#include "LQBaseModel.h"

// One official message (msgtype other than "1") or notification (msgtype "1").
// items is kept in its table as the JSON of {"items": [...]}.
class LQOfficialMessageModel : public LQBaseModel {
public:
    LQ_TYPED_FIELDS((QString, msgtype), (QString, msgid), (QString, content), (QString, img),
                    (QVariantList, items), (QString, pushid), (QString, time), (QString, title),
                    (QString, type), (QString, url), (QString, pushtime))
};
