#pragma once

#include <QString>

#include <memory>

// One row of the contacts screen: a contact with a usable mobile number, and
// whether it is marked for an invitation of several.
class ContactModel
{
public:
    QString name;
    QString phone;
    bool isSelected = false;
};
using ContactModelPtr = std::shared_ptr<ContactModel>;
