/*
 * Pure data: an applicant's profile fields beside those of the application itself.
 */
#pragma once

#include "LQBaseModel.h"

// One friend application received.
class LQFriendApplyModel : public LQBaseModel
{
public:
    LQ_FIELDS(
        uid, nickname, face, sex, age, constellation, level, lev, reason, from, state, expirestime)
};
