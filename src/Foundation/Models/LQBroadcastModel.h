#pragma once

#include "LQBaseModel.h"

// One line of the cycle broadcast ("sync/radio.html"). "inter" is the seconds
// between two posts; "tips" marks runs of "content" (the bar's own format).
class LQBroadcastModel : public LQBaseModel
{
public:
    LQ_TYPED_FIELDS((QString, rid), (QString, radio), (QString, priority), (QString, fortype),
        (QString, content), (QString, switched), (QString, isactive), (QString, inter),
        (QVariant, tips))
};
