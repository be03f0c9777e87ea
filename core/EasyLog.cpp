/*
 * Opens, appends to and closes the log on each call, so no handle is kept between calls.
 */
#include "core/EasyLog.h"

#include <cstdio>
#include <ctime>
#include <locale.h>

void EasyLog::write(std::string text)
{
    // The stamp must not follow the user's locale (%X differs between locales).
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char stamp[64] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a local time or locale the stamp stays empty.
    if (localtime_r(&now, &local) && cLocale)
        strftime_l(stamp, sizeof stamp, "[%Y-%m-%d %X]", &local, cLocale);

    std::FILE* file = std::fopen("PipeLog.log", "a");
    if (!file)
        return;
    std::fputs(stamp, file);
    std::fputs(" - ", file);
    // Written by length, so null bytes inside the text survive.
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}
