#pragma once

#include <QString>

namespace platform {

// The Linux form of a per-session named mutex: the lock file "<name>.lock" in
// the user's runtime folder, taken without waiting and held until the process
// ends. The runtime folder belongs to one user's session, so another user is
// never blocked. The lock is the system's lock on that file, which only a
// live process holds: a file that no live process holds is taken over,
// whatever it holds (nothing, garbage, the owner line of a dead process or
// of another host).
// True when this process holds the lock now (also when it held it already),
// false when a live process holds it. A lock file that cannot be made at all
// counts as held by nobody: the program starts rather than refusing to.
bool claimInstanceLock(const QString& name);

// Where claimInstanceLock keeps the lock of that name.
QString instanceLockPath(const QString& name);

} // namespace platform
