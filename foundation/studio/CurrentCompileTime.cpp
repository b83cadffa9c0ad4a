/*
 * Rewrites the preprocessor's date and time in numbers, once, during static initialisation; they
 * tell when this file was compiled.
 */
#include "foundation/studio/CurrentCompileTime.h"

#include <cstdio>
#include <cstring>

namespace {
// __DATE__ is "Mmm dd yyyy" and __TIME__ "hh:mm:ss".
std::string Stamp() {
    static const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    const char* date = __DATE__;
    char month[4] = {date[0], date[1], date[2], 0};
    const char* at = std::strstr(kMonths, month);
    // "Mar" is found at offset 6, and 6 / 3 + 1 gives 3.
    int m = at ? static_cast<int>(at - kMonths) / 3 + 1 : 1;
    int day = (date[4] == ' ' ? 0 : date[4] - '0') * 10 + (date[5] - '0');
    char out[32];
    std::snprintf(out, sizeof out, "%02d/%02d/%.4s %s", m, day, date + 7, __TIME__);
    return out;
}
}  // namespace

const std::string CurrentCompileTime::Time = Stamp();
