#pragma once

#include "LQBaseModel.h"

// One row of any ranking: a user (uid to times, level, lev) or a family
// (comrank to mname, level and lev of its head).
class LQBoardModel : public LQBaseModel
{
public:
    LQ_FIELDS(uid, age, constellation, face, nickname, rankId, sex, score, times, level, lev,
        comrank, fname, rank, logo, fid, mname)

    // Eight of the user fields, one "label:value" a line, for logs.
    QString description() const
    {
        return QStringLiteral("UID:%1\nage:%2\nconstellation:%3\nface:%4\nnickname:%5\nrankId:%6\n"
                              "sex:%7\nscore:%8\n")
            .arg(uid, age, constellation, face, nickname, rankId, sex, score);
    }
};
