#pragma once

#include "LQFriendInfosTableModel.h"

#include <QList>

// One friend group with its members, built from the friend tables.
class LQFriendSetModel : public LQBaseModel
{
public:
    LQ_FIELDS(setId, setName)

    QList<std::shared_ptr<LQFriendInfosTableModel>> friends;
};
