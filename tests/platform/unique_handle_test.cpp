/*
 * Checks the owning wrappers for Windows handles: one owner at a time, closed when that owner
 * goes, and the right "nothing held" value for each kind. The raw handle is kept beside its
 * wrapper, so that Windows itself can be asked whether it is still open.
 */
#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <utility>

namespace {

// The query fails for a closed handle. Windows may reuse a closed value, so ask before another
// handle is created.
bool isOpen(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != 0;
}

TEST(UniqueHandle, ClosesWhatItHoldsOnceAndHandsItOnWhenMoved)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(event, nullptr);
    {
        tz2::KernelHandle first(event);
        EXPECT_TRUE(first.isValid());
        tz2::KernelHandle second(std::move(first));
        // The source has to be emptied by the move, or both destructors would close the same
        // event.
        EXPECT_FALSE(first.isValid());
        EXPECT_EQ(second.get(), event);
        EXPECT_TRUE(isOpen(event));
    }
    EXPECT_FALSE(isOpen(event)) << "closed when the last holder went";

    HANDLE other = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    tz2::KernelHandle held(other);
    // The address is meant for a call that writes a new handle there, which would otherwise
    // overwrite the old one and leak it.
    HANDLE* out = held.outParam();
    EXPECT_FALSE(isOpen(other)) << "an out-parameter closes what was held first";
    EXPECT_EQ(*out, nullptr);

    HANDLE kept = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    {
        tz2::KernelHandle owner(kept);
        EXPECT_EQ(owner.release(), kept);
    }
    EXPECT_TRUE(isOpen(kept)) << "a released handle is the caller's";
    CloseHandle(kept);
}

TEST(UniqueHandle, FilesAndSearchesKnowTheirInvalidValue)
{
    tz2::FileHandle missing(CreateFileW(L"Z:\\no\\such\\folder\\file.bin", GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so a wrapper that tested
    // only for null would take this for an open file.
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(missing);
    EXPECT_EQ(tz2::FileHandle().get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(tz2::FindHandle().get(), INVALID_HANDLE_VALUE);
    tz2::ChangeNotificationHandle unwatchable(
        FindFirstChangeNotificationW(L"Z:\\no\\such\\folder", FALSE, FILE_NOTIFY_CHANGE_FILE_NAME));
    EXPECT_FALSE(unwatchable) << "a folder that cannot be watched gives the invalid value";
    EXPECT_EQ(tz2::KernelHandle().get(), nullptr);
    EXPECT_FALSE(tz2::SocketHandle().isValid());
}

} // namespace
