#include "cli/HugePages.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A database of about fifteen thousand tasks; below this the second start would cost more
// than it saves.
constexpr off_t kLargeDatabase = 8 << 20;
constexpr char kTunable[] = "glibc.malloc.hugetlb=1";

bool IsLargeFile(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= kLargeDatabase;
}

}  // namespace

void RestartWithHugePagesForLargeDatabase(int argc, char** argv)
{
    // tarvo COMMAND FILE [CSV ...]: the database, or a file to import into it.
    bool large = false;
    for (int i = 2; i < argc && !large; ++i)
        large = argv[i][0] != '-' && IsLargeFile(argv[i]);
    if (!large)
        return;
    const char* current = std::getenv("GLIBC_TUNABLES");
    if (current && std::strstr(current, "glibc.malloc.hugetlb"))
        return;  // set already, by the user or by the first start
    const bool hadTunables = current != nullptr;
    const std::string previous = hadTunables ? current : "";
    const std::string value = previous.empty() ? std::string(kTunable) : previous + ':' + kTunable;
    if (setenv("GLIBC_TUNABLES", value.c_str(), 1) != 0)
        return;
    execv("/proc/self/exe", argv);
    // Could not start anew: go on with the ordinary heap and the old settings.
    if (hadTunables)
        setenv("GLIBC_TUNABLES", previous.c_str(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
}
