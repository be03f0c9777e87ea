#pragma once
#include <QByteArray>

namespace platform {

// The programs that ship inside the executable ("IDR_EXE" 106..108,
// "IDR_DLL" 110). On Linux they are Qt resources under ":/<type>/<id>".
// found is false when no such resource exists.
QByteArray exeResource(const char* type, int id, bool* found = nullptr);

} // namespace platform
