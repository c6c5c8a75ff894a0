// The one containment check of the program: whole path parts, case counting.
#include "platform/sys/PathInfo.h"

#include <gtest/gtest.h>

TEST(PathInfo, InsideAFolderComparesWholePartsWithCase)
{
    struct Case {
        const char* path;
        const char* folder;
        bool inside;
        bool insideOrSame;
    };
    const Case cases[] = {
        {"/home/anna/Alben/Reise.kvb", "/home/anna/Alben", true, true},
        // Another case is another folder.
        {"/HOME/anna/alben/x.kvb", "/home/anna/Alben/", false, false},
        {"/home/anna/alben", "/home/anna/Alben", false, false},
        // ".." leads out of the folder.
        {"/home/anna/Alben/../Geheim/x", "/home/anna/Alben", false, false},
        {"/home/anna/Alben/x/../y.kvb", "/home/anna/Alben", true, true},
        {"/home/anna/Alben/..", "/home/anna/Alben", false, false},
        {"/home/anna/Alben", "/home/anna/Alben/Reise/..", false, true},
        // A prefix that is no parent.
        {"/a/bc", "/a/b", false, false},
        {"/home/anna/Alben2/Reise.kvb", "/home/anna/Alben", false, false},
        // Trailing and doubled separators.
        {"/home/anna/Alben", "/home/anna/Alben//", false, true},
        {"/home/anna/Alben/", "/home/anna/Alben", false, true},
        {"/home//anna/Alben/x", "/home/anna/", true, true},
        // A backslash is part of a name.
        {"/home/anna/Alben\\Reise.kvb", "/home/anna/Alben", false, false},
        {"D:\\Alben\\Reise.kvb", "D:/Alben", false, false},
        {"/home/anna", "/home/anna/Alben", false, false},
        {"/x/a.kvb", "", false, false},
        {"", "/", false, false},
        {"/a.kvb", "/", true, true},
        {"/", "/", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
        EXPECT_EQ(sys::IsInsideFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.folder)), c.inside);
        EXPECT_EQ(sys::IsInsideFolder(QString::fromUtf8(c.path), QString::fromUtf8(c.folder), true),
                  c.insideOrSame);
    }
}
