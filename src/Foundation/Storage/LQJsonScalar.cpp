#include "LQJsonScalar.h"

#include <cmath>

using simdjson::dom::element_type;

bool LQJsonScalar::variantOf(const simdjson::dom::element &value, QVariant &out)
{
    switch (value.type()) {
    case element_type::STRING:
        out = QString::fromUtf8(value.get_string().value_unsafe());
        return true;
    case element_type::INT64:
        out = qlonglong(value.get_int64().value_unsafe());
        return true;
    case element_type::UINT64: // past a qint64: Qt reads the digits as a double
        out = double(value.get_uint64().value_unsafe());
        return true;
    case element_type::DOUBLE: {
        // Qt keeps a whole number that a qint64 holds as an integer.
        const double number = value.get_double().value_unsafe();
        if (number == 0)
            return false; // "0.0" and a number too small to hold read alike: Qt refuses the latter
        if (std::trunc(number) == number && number >= -0x1p63 && number < 0x1p63)
            out = qlonglong(number);
        else
            out = number;
        return true;
    }
    case element_type::BOOL:
        out = value.get_bool().value_unsafe();
        return true;
    case element_type::NULL_VALUE:
        out = QVariant::fromValue(nullptr);
        return true;
    case element_type::ARRAY:
    case element_type::OBJECT:
        break;
    }
    return false;
}
