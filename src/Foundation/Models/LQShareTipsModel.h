#pragma once

#include "LQBaseModel.h"

// A share-text template; stype "1" the broadcaster's, "2" a viewer's.
// "#nickname#" and "#uid#" stand for the anchor's name and uid.
class LQShareTipsModel : public LQBaseModel
{
public:
    LQ_FIELDS(title, content, stype, href, img)
};
