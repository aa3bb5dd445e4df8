// Kvotla: reduces a common fraction while it is typed.
#include "ui/startup.h"
#include "vcl/application.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const kUsage =
    "Usage: kvotla [--help | --version]\n"
    "Opens a window that reduces a common fraction while it is typed: a numerator and a\n"
    "denominator on the left, the fraction in lowest terms (or a whole number) on the right.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Any other argument is ignored. See kvotla(1).\n";

// --help and --version answer on the terminal and open no window; the first one wins.
// (C's stdio, not iostreams: they would add their locale machinery to every start, and half
// the size of the program in a browser.)
bool AnsweredOnTheTerminal(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs("kvotla " KVOTLA_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (AnsweredOnTheTerminal(argc, argv)) return 0;
    if (const std::string reason = MissingDisplayReason(); !reason.empty()) {
        std::fprintf(stderr, "kvotla: cannot start: %s.\n", reason.c_str());
        return 1;
    }
    StartKvotla();
    Application->Run();
    return 0;
}
