// The type list of the standard file dialogs: each name and pattern closed by
// a zero and the list by one more, as GetOpenFileNameW reads it (a list
// without its last zero runs on into whatever follows).
#include "app/FileDialog.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileDialog, FiltersAreZeroSeparatedAndEndWithTwoZeros)
{
    using namespace std::string_literals;
    EXPECT_EQ(tz2::fileDialogFilter({{L"Obj", L"*.obj"}, {L"Qv", L"*.qv"}}), L"Obj\0*.obj\0Qv\0*.qv\0\0"s);
    EXPECT_EQ(tz2::fileDialogFilter({{L"Program", L"*.exe"}}), L"Program\0*.exe\0\0"s);
    EXPECT_EQ(tz2::fileDialogFilter({}), L"") << "no list at all: every file shows";
}

} // namespace
