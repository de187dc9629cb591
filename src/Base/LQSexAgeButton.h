#pragma once

#include "Button.h"

// The sex-and-age badge alone: a boy or girl sign and the age on a blue or
// pink background. Placed and sized by its owner.
class LQSexAgeButton : public ui::Button
{
public:
    using ui::Button::Button;

    // Any sex but 0 shows the boy sign; an age of 0 shows no age.
    void setDataWithSex(qint64 sex, qint64 age);
    // The look shared with the badge pair: sign and background by sex, age title.
    static void applySexAndAge(ui::Button &button, bool male, qint64 age);
};
