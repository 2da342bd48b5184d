// The computer's clock, with names in the user's language.
#include "system_clock.h"

#include <QDateTime>
#include <QLocale>

namespace ui {
namespace {

// The whole program speaks Russian; a system without a language of its own gets Russian names.
QLocale userLocale() {
    QLocale locale = QLocale::system();
    if (locale.language() == QLocale::C) return QLocale(QLocale::Russian, QLocale::Russia);
    return locale;
}

}  // namespace

std::string SystemClock::timeText() const {
    QString format = userLocale().timeFormat(QLocale::LongFormat);
    // The long format may carry a time zone; the clock shows the time alone.
    format.remove(QLatin1Char('t'));
    return QTime::currentTime().toString(format.trimmed()).toStdString();
}

std::string SystemClock::weekdayName() const {
    return userLocale().dayName(QDate::currentDate().dayOfWeek()).toStdString();
}

long long SystemClock::dayNumber() const {
    return QDate::currentDate().toJulianDay();
}

double SystemClock::secondsOfDay() const {
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

}  // namespace ui
