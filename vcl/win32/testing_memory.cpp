// The program's memory as a soak reads it (vcl/testing.h): the process's private bytes, and
// what the program's own code holds of them.
//
// Under Wine the process's figure is Wine's too: its anonymous resident memory, its own
// libraries' heap use and the Unix libraries beneath them. Wine keeps some of that growing where
// Windows does not: a bare loop of MessageBoxW with the common controls' version 6 grows by about
// 50 bytes a box under Wine 10 and 25 under Wine 8, and the same soak of the same program, whose
// own heap use grows by 31 KiB between its checkpoints under either, grows by 880 KiB in Wine
// 10's heaps and 35 KiB in Wine 8's. There the program is held to what its own code takes from
// the heap: every operator new of the program and its tests goes through this file's, which
// counts what is given and not yet taken back. (Linked into the programs that read the
// memory, and only those.)
#include "vcl/testing.h"

#include <windows.h>
#include <psapi.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> ownBytes{0};

// Each block carries its size in front, at the alignment operator new promises.
constexpr size_t kHeader = alignof(std::max_align_t);

bool UnderWine()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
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
    return UnderWine() ? ownBytes / 1024 : MemoryKiB();
}

} // namespace vcltest
