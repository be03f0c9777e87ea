#pragma once
#include <QString>
#include <string>

// Copies the update tools that ship inside the executable into files, byte
// for byte. Each writer returns true only when the file afterwards holds
// exactly the resource's bytes.
class ResourceWriter
{
public:
    bool writeResourceExe106(const std::string& path);
    bool writeResourceExe107(const std::string& path);
    bool writeResourceExe108(const std::string& path);
    bool writeResourceDll110(const std::string& path);

    // Wide text to the local 8-bit code page.
    static std::string wideToNarrow(const wchar_t* text);

    // A scratch installation folder ("testFolder" in the temporary folder)
    // with its subfolders "styles", "platforms" and "imageformats".
    static QString testFolderPath();
    bool makeTestFolders();
    bool makeStylesFolder();
    // Starts package.exe from the folder; non-zero when it was started.
    int runPackage();
    // 1 once every expected file in the folder can be read, 0 when timeoutMs
    // passes first. Rounds are paused so the wait does not spin.
    int waitForPackageFiles(int timeoutMs = kDefaultWaitMs);
    int waitForAppFiles(int timeoutMs = kDefaultWaitMs);
    bool removeTestFolder();

    static constexpr int kDefaultWaitMs = 120000;
    static constexpr int kWaitRoundPauseMs = 100;

private:
    bool writeResource(const char* type, int id, const std::string& path);

    std::string unusedText;
};

// Helpers of removeTestFolder. Paths are local 8-bit byte strings.
constexpr int kPathBufferSize = 260;
bool removeTree(const char* path);
void printRemoveError(const char* name);
// Copies the listing pattern ("<folder>/*") into out, drops its last
// character and appends name; false (out untouched) when it does not fit.
bool joinPath(const char* pattern, const char* name, char* out);
bool isDotEntry(const char* name);
