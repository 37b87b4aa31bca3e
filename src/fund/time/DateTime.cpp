/*
 * Keeps date fields within their ranges and copies them to and from the Windows time structures.
 * Values coming from Windows pass through DateTime::set and so through the same clamping as any
 * other, with file times going by way of SYSTEMTIME first. The current time as text takes a
 * separate path through the C run-time and does not use DateTime.
 */
#include "fund/time/DateTime.h"

#include <windows.h>

#include <algorithm>
#include <ctime>

namespace tz2 {

// Each field is limited by itself, without regard to the others: day 31 stays 31 in month 2, and
// the day of week is not derived from the date.
void DateTime::set(int year, int month, int dayOfWeek, int day, int hour, int minute, int second, int millisecond)
{
    setYear(year);
    setMonth(month);
    setDayOfWeek(dayOfWeek);
    setDay(day);
    setHour(hour);
    setMinute(minute);
    setSecond(second);
    setMillisecond(millisecond);
}

// These are the years a SYSTEMTIME can express; file times count from the start of 1601.
void DateTime::setYear(int year) { m_iYear = std::clamp(year, 1601, 30827); }
void DateTime::setDay(int day) { m_iDay = std::clamp(day, 1, 31); }
void DateTime::setHour(int hour) { m_iHour = std::clamp(hour, 0, 23); }
void DateTime::setMinute(int minute) { m_iMinute = std::clamp(minute, 0, 59); }
void DateTime::setSecond(int second) { m_iSecond = std::clamp(second, 0, 59); }
void DateTime::setMillisecond(int millisecond) { m_iMillisecond = std::clamp(millisecond, 0, 999); }

bool DateTime::operator==(const DateTime& other) const
{
    // The day of week takes part, so two values with the same date but a different day of week are
    // unequal.
    return m_iYear == other.m_iYear && m_iMonth == other.m_iMonth && m_iDayOfWeek == other.m_iDayOfWeek &&
           m_iDay == other.m_iDay && m_iHour == other.m_iHour && m_iMinute == other.m_iMinute &&
           m_iSecond == other.m_iSecond && m_iMillisecond == other.m_iMillisecond;
}

void systemTimeToDateTime(DateTime& out, const SYSTEMTIME& time)
{
    out.set(time.wYear, time.wMonth, time.wDayOfWeek, time.wDay, time.wHour, time.wMinute, time.wSecond,
            time.wMilliseconds);
}

void dateTimeToSystemTime(SYSTEMTIME& out, const DateTime& value)
{
    // The clamped fields fit a 16-bit WORD. Month and day of week are stored as given, so their
    // setters' callers must keep them in range.
    out.wYear = static_cast<WORD>(value.getYear());
    out.wMonth = static_cast<WORD>(value.getMonth());
    out.wDayOfWeek = static_cast<WORD>(value.getDayOfWeek());
    out.wDay = static_cast<WORD>(value.getDay());
    out.wHour = static_cast<WORD>(value.getHour());
    out.wMinute = static_cast<WORD>(value.getMinute());
    out.wSecond = static_cast<WORD>(value.getSecond());
    out.wMilliseconds = static_cast<WORD>(value.getMillisecond());
}

bool fileTimeToDateTime(DateTime& out, const FILETIME& time)
{
    // Converted into a local first, so that a failure leaves out untouched.
    SYSTEMTIME system = {};
    if (!FileTimeToSystemTime(&time, &system)) return false;
    systemTimeToDateTime(out, system);
    return true;
}

void currentAscTime(std::wstring& out)
{
    std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    const char* text = local ? std::asctime(local) : nullptr;
    // Emptied before the check, so a failed conversion gives empty text rather than the caller's
    // old content.
    out.clear();
    if (!text) return;
    for (const char* p = text; *p; ++p) out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
}

} // namespace tz2
