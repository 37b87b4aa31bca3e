#include "platform/UniqueHandle.h"

#include <winsock.h>
#include <windows.h>

namespace tz2::handles {

void closeKernelObject(void* handle) { CloseHandle(handle); }

void closeFindSearch(void* handle) { FindClose(handle); }

void closeChangeNotification(void* handle) { FindCloseChangeNotification(handle); }

void deleteGdiObject(void* object) { DeleteObject(static_cast<HGDIOBJ>(object)); }

void destroyIcon(void* icon) { DestroyIcon(static_cast<HICON>(icon)); }

void releaseScreenDc(void* dc) { ReleaseDC(nullptr, static_cast<HDC>(dc)); }
void deleteDc(void* dc) { DeleteDC(static_cast<HDC>(dc)); }

void closeSocket(std::uintptr_t socket) { closesocket(static_cast<SOCKET>(socket)); }

void freeGlobalMemory(void* block) { GlobalFree(static_cast<HGLOBAL>(block)); }

} // namespace tz2::handles
