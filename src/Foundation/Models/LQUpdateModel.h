#pragma once

#include "LQBaseModel.h"

// The version-update notice; enforce "1" makes the update mandatory.
class LQUpdateModel : public LQBaseModel
{
public:
    LQ_FIELDS(version, versionName, downurl, title, text, enforce)
};
