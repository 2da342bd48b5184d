// The computer's clock, with names in the user's language.
#pragma once

#include "services.h"

namespace ui {

class SystemClock : public Clock {
public:
    std::string timeText() const override;
    std::string weekdayName() const override;
    long long dayNumber() const override;
    double secondsOfDay() const override;
};

}  // namespace ui
