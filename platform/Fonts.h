#pragma once

namespace platform {

// Forms and style sheets name the Windows font ("微软雅黑", "Microsoft YaHei");
// map both to the installed WenQuanYi Micro Hei. Call once after QApplication exists.
void installFontSubstitutions();

} // namespace platform
