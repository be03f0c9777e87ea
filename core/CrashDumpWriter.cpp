/*
 * Turns a crash signal into a numbered dump file. The constructor fills process-wide C strings
 * with defaults and then installs the handler; the setters replace single strings afterwards. On a
 * signal, handleException chooses a folder, tries the names built by dumpPath until a file can be
 * created, and gives its descriptor to the platform's record writer. Constructing another writer
 * puts the defaults back, so the setters belong after the constructor.
 */
#include "core/CrashDumpWriter.h"

#include "platform/CrashSignals.h"

#include <QString>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Owned UTF-8 copies, read by the handler without allocating.
char* g_application = nullptr;
char* g_dumpName = nullptr;
char* g_suffix = nullptr;
char* g_folder = nullptr;
char* g_tempFolder = nullptr;

char* copyOf(const QString& text)
{
    return strdup(text.toUtf8().constData());
}

void replace(char** slot, char* value)
{
    // The slot owns its string, and free accepts null, so a first assignment needs no special
    // case.
    free(*slot);
    *slot = value;
}

bool writeAll(int fd, const char* text)
{
    std::size_t size = std::strlen(text);
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        // An interrupted call wrote nothing, so the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may accept only part of the text; the next round sends the rest.
        text += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The executable's folder with its final '/', or false.
bool executableFolder(char* out, std::size_t capacity)
{
    // readlink adds no terminator, so one byte is held back for it.
    const ssize_t n = readlink("/proc/self/exe", out, capacity - 1);
    if (n <= 0)
        return false;
    out[n] = '\0';
    char* slash = std::strrchr(out, '/');
    if (!slash)
        return false;
    // Cuts just after the last slash: "/opt/app/run" becomes "/opt/app/".
    slash[1] = '\0';
    return true;
}
} // namespace

CrashDumpWriter::CrashDumpWriter()
{
    replace(&g_application, copyOf(QStringLiteral("Pendrel")));
    replace(&g_dumpName, copyOf(QStringLiteral("CrashDump")));
    replace(&g_suffix, copyOf(QStringLiteral("0000")));
    replace(&g_folder, nullptr);
    // Read now: the environment is no place to look inside a signal handler.
    const QString temp = qEnvironmentVariable("TMPDIR");
    // The folder is joined to the file name without a separator, so "/var/tmp" is kept as
    // "/var/tmp/".
    replace(&g_tempFolder, temp.isEmpty() ? nullptr : copyOf(temp.endsWith('/') ? temp : temp + '/'));
    // Installed last, so the handler finds the defaults in place.
    platform::installCrashSignalHandler(
        [](int signo, siginfo_t* info, void* context) { return handleException(signo, info, context) == 1; });
}

void CrashDumpWriter::setDumpName(const wchar_t* name)
{
    if (name)
        replace(&g_dumpName, copyOf(QString::fromWCharArray(name)));
}

void CrashDumpWriter::setDumpSuffix(const wchar_t* suffix)
{
    if (suffix)
        replace(&g_suffix, copyOf(QString::fromWCharArray(suffix)));
}

void CrashDumpWriter::setDumpFolder(const wchar_t* folder)
{
    replace(&g_folder, folder ? copyOf(QString::fromWCharArray(folder)) : nullptr);
}

bool CrashDumpWriter::dumpPath(char* out, std::size_t capacity, const char* folder, const char* application,
                               const char* dumpName, const char* suffix, int n)
{
    if (capacity == 0)
        return false;
    out[0] = '\0';
    if (n < 1 || n > kLastNumber)
        return false;
    std::size_t length = 0;
    // Folder "/tmp/", application "A", dump name "D", suffix "S" and n = 7 give
    // "/tmp/A_D_S_0007.dmp". The chain stops at the first piece that does not fit.
    const bool fits = platform::appendText(out, capacity, &length, folder)
                      && platform::appendText(out, capacity, &length, application)
                      && platform::appendText(out, capacity, &length, "_")
                      && platform::appendText(out, capacity, &length, dumpName)
                      && platform::appendText(out, capacity, &length, "_")
                      && platform::appendText(out, capacity, &length, suffix)
                      && platform::appendText(out, capacity, &length, "_")
                      && platform::appendDecimal(out, capacity, &length, static_cast<unsigned long>(n), 4)
                      && platform::appendText(out, capacity, &length, ".dmp");
    if (!fits)
        out[0] = '\0';
    return fits;
}

long CrashDumpWriter::handleException(int signo, siginfo_t* info, void*)
{
    if (!g_application || !g_dumpName || !g_suffix)
        return 0;
    char folder[PATH_MAX];
    folder[0] = '\0';
    // A folder that was set is the only one tried; the temporary folder serves only when the
    // executable's own path cannot be read.
    if (g_folder) {
        std::size_t length = 0;
        if (!platform::appendText(folder, sizeof folder, &length, g_folder))
            return 0;
    } else if (!executableFolder(folder, sizeof folder)) {
        std::size_t length = 0;
        if (!platform::appendText(folder, sizeof folder, &length, g_tempFolder ? g_tempFolder : "/tmp/"))
            return 0;
    }

    // Numbered files created exclusively: an earlier dump is never reused.
    char path[PATH_MAX];
    int fd = -1;
    for (int n = 1; n <= kLastNumber && fd < 0; ++n) {
        // A name that does not fit is refused rather than cut.
        if (!dumpPath(path, sizeof path, folder, g_application, g_dumpName, g_suffix, n))
            return 0;
        fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Only a name already taken is worth another number; other errors end the attempt.
        if (fd < 0 && errno != EEXIST)
            return 0;
    }
    // With every number taken, path still holds the last name, and that file is emptied and
    // rewritten. O_NOFOLLOW refuses a symbolic link there.
    if (fd < 0)
        fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return 0;
    const bool written = platform::writeCrashRecord(fd, signo, info ? info->si_addr : nullptr);
    close(fd);
    writeAll(STDERR_FILENO, "Dump Crash file ...\n");
    return written ? 1 : 0;
}
