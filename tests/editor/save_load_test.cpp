// The editor's file commands: the selected object saved with the graph it
// reaches and linked back from the file; failures told with the path, the
// file already there left as it was.
#include "editor/EditorTestSupport.h"

#include "fund/io/file/Filename.h"
#include "fund/object/PropertyTags.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using tz2::Node;
using tz2::Object;

// The graph below the object by names and classes (ids differ in a copy).
std::wstring shapeOf(Object* object, std::set<Object*>& seen)
{
    std::wstring out = object->getName() + L":" + editortest::narrowToWide(object->getRtti()->getName());
    Node* node = asNode(object);
    if (!node || !seen.insert(object).second) return out;
    out += L"{";
    for (auto it = node->linksBegin(); it != node->linksEnd(); ++it) {
        out += editortest::narrowToWide(it->first->getName()) + L"[";
        for (const tz2::Ptr& link : it->second) out += shapeOf(link.get(), seen) + L" ";
        out += L"]";
    }
    return out + L"}";
}

std::wstring shapeOf(Object* object)
{
    std::set<Object*> seen;
    return shapeOf(object, seen);
}

class SaveLoadTest : public editortest::EditorFixture {};

TEST_F(SaveLoadTest, ASavedSubgraphLinksBackTheSameUnderTheSelectedNode)
{
    const std::wstring folder = tz2test::makeTempFolder(L"editorsave");
    select(itemOf(a));
    m_Host->chosenPath = folder + L"/subgraph"; // no extension: ".qv" is added
    ASSERT_TRUE(m_Editor->saveSelectedObject());
    const std::wstring file = folder + L"/subgraph.qv";
    ASSERT_NE(tz2test::readFileBytes(file), "<unreadable>");

    select(itemOf(c));
    m_Host->chosenPath = file;
    const int marked = m_Host->invalidations();
    ASSERT_TRUE(m_Editor->loadObjectFile());
    const tz2::Node::LinkList& children = c->getLinkList(tz2::links::Child());
    ASSERT_EQ(children.size(), 1u);
    EXPECT_NE(children.front().get(), a);
    EXPECT_EQ(shapeOf(children.front().get()), shapeOf(a));
    EXPECT_GT(m_Host->invalidations(), marked);
    EXPECT_EQ(selected().objectId, children.front()->getId()) << "the tree shows the linked object";
    EXPECT_EQ(editortest::dumpTree(tree()), fresh());

    // With a link entry selected, the rendered root takes it.
    select(editortest::nextItem(tree(), itemOf(a), TVGN_CHILD));
    ASSERT_TRUE(m_Editor->linkObjectFile(file));
    EXPECT_EQ(shapeOf(rendered()->getLastLink(tz2::links::Child())), shapeOf(a));
}

TEST_F(SaveLoadTest, FailuresAreToldWithThePathAndKeepTheFileThere)
{
    const std::wstring folder = tz2test::makeTempFolder(L"editorsavefail");
    select(itemOf(a));

    m_Host->chosenPath = folder + L"/missing/x.qv";
    EXPECT_FALSE(m_Editor->saveSelectedObject());
    auto boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Saving failed");
    EXPECT_NE(boxes[0].text.find(folder + L"/missing/x.qv"), std::wstring::npos) << "the box names the path";

    // A save that cannot be completed leaves the file there whole.
    const std::wstring kept = folder + L"/kept.qv";
    {
        HANDLE file = CreateFileW(kept.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "old", 3, &written, nullptr);
        CloseHandle(file);
    }
    ASSERT_TRUE(CreateDirectoryW((kept + L".tmp").c_str(), nullptr)); // where the new file would be written
    m_Host->chosenPath = kept;
    EXPECT_FALSE(m_Editor->saveSelectedObject());
    boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(tz2test::readFileBytes(kept), "old");

    // Cancel, or no object entry selected: nothing, no box.
    m_Host->chosenPath.clear();
    EXPECT_FALSE(m_Editor->saveSelectedObject());
    select(editortest::nextItem(tree(), itemOf(a), TVGN_CHILD));
    m_Host->chosenPath = folder + L"/link.qv";
    const int asked = m_Host->saveChoices;
    EXPECT_FALSE(m_Editor->saveSelectedObject());
    EXPECT_EQ(m_Host->saveChoices, asked) << "a link entry is no object to save";

    // A damaged file is refused with a box and links nothing.
    const std::wstring damaged = folder + L"/damaged.qv";
    {
        HANDLE file = CreateFileW(damaged.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, "\x05\x00\x00\x00Node", 8, &written, nullptr);
        CloseHandle(file);
    }
    const std::wstring before = graph();
    EXPECT_FALSE(m_Editor->linkObjectFile(damaged));
    tz2test::takeAssertions();
    boxes = tz2test::takeMessageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, L"Loading failed");
    EXPECT_EQ(graph(), before);

    // Only ".qv" files are loaded; another one chosen is told, and links
    // nothing.
    m_Host->chosenPath = folder + L"/kept.obj";
    EXPECT_FALSE(m_Editor->loadObjectFile());
    boxes = tz2test::takeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Loading failed");
    EXPECT_NE(boxes[0].text.find(folder + L"/kept.obj"), std::wstring::npos) << "the box names the path";
    EXPECT_NE(boxes[0].text.find(L".qv"), std::wstring::npos) << "and the kind it takes";
    EXPECT_EQ(graph(), before);
}

} // namespace
