#pragma once

#include <string>

// Appends lines to "PipeLog.log" in the current directory:
// "[YYYY-MM-DD HH:MM:SS] - text". No levels, no rotation. Callers never pass a
// secret. A failed write loses that line and nothing else.
class EasyLog
{
public:
    static void write(std::string text);
};
