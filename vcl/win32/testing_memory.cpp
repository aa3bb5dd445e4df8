// The program's memory as a soak reads it (vcl/testing.h): the process's private bytes, and
// what the program's own code holds of them.
//
// Under Wine the process's figure is Wine's too: its anonymous resident memory, its own
// libraries' heap use and the Unix libraries beneath them. Wine keeps some of that growing where
// Windows does not: a bare loop of MessageBoxW with the common controls' version 6 grows by about
// 50 bytes a box under Wine 10 and 25 under Wine 8, and the same soak of the same program, whose
// own heap use grows by 31 KiB between its checkpoints under either, grows by 880 KiB in Wine
// 10's heaps and 35 KiB in Wine 8's. Under a Wine after 8 (10 measured, 9 taken to be like it)
// the program is held to what its own code takes from the heap: every operator new of the
// program and its tests goes through this file's, which counts what is given and not yet taken
// back. Under Wine 8 and on Windows the whole process's figure still holds, so a leak of what is
// not C++ heap (a window, a brush, a COM object) fails there. (Linked into the programs that read
// the memory, and only those.)
#include "vcl/testing.h"

#include "newer_windows.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> ownBytes{0};

// Each block carries its size in front, at the alignment operator new promises.
constexpr size_t kHeader = alignof(std::max_align_t);

// A Wine whose own heaps keep growing beside a flat program: any after Wine 8.
bool UnderAGrowingWine()
{
    static const bool growing = [] {
        using Version = const char*(CDECL*)();
        const auto version = SystemFunction<Version>(L"ntdll.dll", "wine_get_version");
        return version != nullptr && std::atoi(version()) > 8; // "8.0.1", "10.0"
    }();
    return growing;
}

} // namespace

void* operator new(size_t size)
{
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) throw std::bad_alloc();
    *reinterpret_cast<size_t*>(block) = size;
    ownBytes += size;
    return block + kHeader;
}

void operator delete(void* memory) noexcept
{
    if (memory == nullptr) return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    ownBytes -= *reinterpret_cast<size_t*>(block);
    std::free(block);
}

void operator delete(void* memory, size_t) noexcept
{
    operator delete(memory);
}

namespace vcltest {

uint64_t MemoryKiB()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof(counters);
    if (!K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                 sizeof(counters)))
        return 0;
    // Wine leaves PrivateUsage empty; the commit charge it does fill is the same figure on
    // Windows.
    return (counters.PrivateUsage != 0 ? counters.PrivateUsage : counters.PagefileUsage) / 1024;
}

uint64_t OwnMemoryKiB()
{
    return UnderAGrowingWine() ? ownBytes / 1024 : MemoryKiB();
}

} // namespace vcltest
