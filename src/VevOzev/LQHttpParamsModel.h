#pragma once

#include <QString>

// The rooms home's paging state. One list is current at a time: the one
// whose type this holds. Types: 1 latest, 2 hot, 3 followed, 4 welfare,
// 5 nearby. Main thread only; lives for the run.
class LQHttpParamsModel
{
public:
    enum Type { Latest = 1, Hot = 2, Followed = 3, Welfare = 4, Nearby = 5 };

    static LQHttpParamsModel &shareHttpParams()
    {
        static LQHttpParamsModel shared;
        return shared;
    }
    // Tests start from the state of a fresh run.
    void reset() { *this = LQHttpParamsModel(); }

    int area = 0;
    int page = 1;
    int type = Hot;
    QString dataKey;
};
