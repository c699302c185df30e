#pragma once

// A leg line of a plan reduced to its ids, interval and distance.
class LineInSolution {
public:
    int lid = 0;
    int on_id = 0;
    int off_id = 0;
    int interval = 0;
    double dis = 0.0;
};
