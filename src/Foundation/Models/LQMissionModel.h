#pragma once

#include "LQBaseModel.h"

// One task of the mission hall. An id below 100 marks a share task; currency
// "3" pays diamonds, any other coins; state decides whether it is claimable
// (its meaning differs between the daily kind and the others).
class LQMissionModel : public LQBaseModel
{
public:
    LQ_FIELDS(tid, taskName, award, pid, currency, icon, state, awardUrl)
};
