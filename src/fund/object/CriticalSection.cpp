/*
 * Runs a Windows critical section inside its owner's opaque buffer: construction creates it there,
 * and the other members reach it through one cast helper.
 */
#include "fund/object/CriticalSection.h"

#include <windows.h>

#include <new>

namespace tz2 {

// Stops the build where the platform's record would overrun the buffer.
static_assert(sizeof(CRITICAL_SECTION) <= 48, "CriticalSection storage too small");
static_assert(alignof(CRITICAL_SECTION) <= alignof(void*), "CriticalSection storage misaligned");

namespace {
CRITICAL_SECTION* section(unsigned char* storage) { return std::launder(reinterpret_cast<CRITICAL_SECTION*>(storage)); }
} // namespace

CriticalSection::CriticalSection() { InitializeCriticalSection(new (m_Storage) CRITICAL_SECTION); }

CriticalSection::~CriticalSection() { DeleteCriticalSection(section(m_Storage)); }

void CriticalSection::lock() { EnterCriticalSection(section(m_Storage)); }

void CriticalSection::unlock() { LeaveCriticalSection(section(m_Storage)); }

} // namespace tz2
