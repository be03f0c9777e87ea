// Stand-in for the cloud-desktop client: records how it was started, one line
// per start ("<working folder>\t<argument 1>\t...") appended to the file named
// by LUMORA_CLOUDCLIENT_RECORD, and ends.
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* recordFile = std::getenv("LUMORA_CLOUDCLIENT_RECORD");
    if (!recordFile || !*recordFile)
        return 2;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        return 3;
    std::string line = cwd;
    for (int i = 1; i < argc; ++i)
        line += std::string("\t") + argv[i];
    line += "\n";
    // One write per line: starts that overlap never mix their lines.
    const int fd = open(recordFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return 4;
    const bool whole = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    return whole ? 0 : 5;
}
