// Layout of the pieces of a temperature screen (value and unit sign): the same operations as a
// timing screen's, 5 pixels apart. The temperature matrix calls TimingMaker itself, so nothing in
// the program includes this header; only the makers' test does.
#pragma once

#include "render/makers/TimingMaker.h"

class TempretureMaker : public TimingMaker
{
public:
    TempretureMaker() = delete;
};
