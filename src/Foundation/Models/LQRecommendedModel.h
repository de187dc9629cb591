#pragma once

#include "LQBaseModel.h"

#include <QList>

#include <memory>

// One recommended anchor, from "room/recommend.html" or a 5000 push: uid is
// the key of following; sex "1" is a man; age "0" means not given.
class LQRecommendedModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, nickname, face, addr, level, lev, sex, age)
};

using LQRecommendedPtr = std::shared_ptr<LQRecommendedModel>;
using LQRecommendedList = QList<LQRecommendedPtr>;
