#pragma once

#include "LQBaseModel.h"

// What a share task shares, as the service hands it out: the platform
// number pid (1 to 5), title, text and link.
class LQShareTaskModel : public LQBaseModel
{
public:
    LQ_FIELDS(tid, pid, title, content, url)
};
