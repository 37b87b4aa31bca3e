// The Add Object dialog (template 111) with the object tree's selection:
// where each button links what it makes, the refusals and their boxes, the
// shortcuts' classes and link types, and the combo boxes' offers.
#include "editor/EditorTestSupport.h"

#include "editor/ClassChoice.h"
#include "fund/object/Rtti.h"
#include "res/ResourceIds.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using editortest::dumpTree;
using editortest::liveCount;
using tz2::Node;
using tz2::Object;

// Drives the Add Object dialog by real button messages over the fixture's small graph, then judges
// the outcome by the link lists, the tree's text, the message boxes and the count of live objects.
// The inherited set-up builds the graph and opens the tree, since the tree's selection decides
// where a button adds. A test picks an item, sets the combo texts where they matter and clicks. It
// then looks for the new object at the end of the expected list, told from older ones by its id.
class AddObjectTest : public editortest::EditorFixture {
protected:
    void SetUp() override
    {
        // The base must run first: it makes m_Editor, which the next line uses, and the tree whose
        // selection the dialog's buttons go by.
        EditorFixture::SetUp();
        m_Editor->openAddObjectDialog();
        add = m_Editor->addObject().getWindow();
        ASSERT_NE(add, nullptr);
    }
    // SendMessageW returns after the dialog has handled the click, so a test can check graph, tree
    // and boxes on the next line without pumping messages.
    void click(int id) { SendMessageW(add, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    std::vector<std::wstring> comboEntries(int id)
    {
        HWND combo = GetDlgItem(add, id);
        std::vector<std::wstring> out;
        // A wrong id gives a null combo, for which the count is not positive; the loop then does
        // not run and the result is empty. Callers that loop over the entries need to check for
        // that first.
        const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // CB_GETLBTEXT takes no buffer size, so an entry must fit in 255 characters and its
            // terminator.
            wchar_t text[256] = {};
            SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            out.push_back(text);
        }
        return out;
    }
    // The object linked last in the list, when it is new.
    Object* newestIn(Node* node, const std::string& linkType, unsigned firstNewId)
    {
        const tz2::Rtti* type = findClassRecord(linkType);
        if (!node || !type) return nullptr;
        const Node::LinkList& list = node->getLinkList(*type);
        // An older object at the end of the list means the click added nothing here. With
        // firstNewId 40, a last id of 39 gives null and 40 or more gives the object. The returned
        // pointer is borrowed; the list's link keeps the object alive.
        if (list.empty() || list.back()->getId() < firstNewId) return nullptr;
        return list.back().get();
    }

    HWND add = nullptr;
};

TEST_F(AddObjectTest, EachButtonLinksIntoItsTargetByItsTypeOrRefuses)
{
    // The values index the items array in the loop below, so both must keep the same order.
    enum Sel { Nothing, LinkOfA, NodeA, NonNode };
    const wchar_t* const noNode = L"Target is no node";
    struct Case {
        Sel selection;
        int button;
        const char* target; // "a", "root"; null: refused
        const char* linkType;
        const wchar_t* box;
    } cases[] = {
        {Nothing, IDC_ADD_OBJECT, nullptr, nullptr, L"No object selected"},
        {Nothing, IDOK, "root", "PropRenderingOperationDraw", nullptr}, // the link combo's type
        {Nothing, IDC_ADD_DRAW, "root", "PropRenderingOperationDraw", nullptr},
        {Nothing, IDC_ADD_SET, "root", "PropRenderingOperationSet", nullptr},
        {Nothing, IDC_ADD_CHILD, "root", "Child", nullptr},
        {Nothing, IDC_ADD_NODE, "root", "Child", nullptr},
        {LinkOfA, IDC_ADD_OBJECT, "a", "Child", nullptr},
        {LinkOfA, IDOK, "a", "Child", nullptr}, // the entry's type, not the combo's
        {LinkOfA, IDC_ADD_DRAW, "a", "PropRenderingOperationDraw", nullptr},
        {LinkOfA, IDC_ADD_SET, "a", "PropRenderingOperationSet", nullptr},
        {LinkOfA, IDC_ADD_CHILD, "a", "Child", nullptr},
        {LinkOfA, IDC_ADD_NODE, "root", "Child", nullptr},
        {NodeA, IDC_ADD_OBJECT, "a", "Node", nullptr}, // its own class record
        {NodeA, IDOK, "a", "PropRenderingOperationDraw", nullptr},
        {NodeA, IDC_ADD_DRAW, "a", "PropRenderingOperationDraw", nullptr},
        {NodeA, IDC_ADD_SET, "a", "PropRenderingOperationSet", nullptr},
        {NodeA, IDC_ADD_CHILD, "a", "Child", nullptr},
        {NodeA, IDC_ADD_NODE, "a", "Child", nullptr},
        {NonNode, IDC_ADD_OBJECT, nullptr, nullptr, noNode},
        {NonNode, IDOK, nullptr, nullptr, noNode},
        {NonNode, IDC_ADD_DRAW, nullptr, nullptr, noNode},
        {NonNode, IDC_ADD_SET, nullptr, nullptr, noNode},
        {NonNode, IDC_ADD_CHILD, nullptr, nullptr, noNode},
        {NonNode, IDC_ADD_NODE, "root", "Child", nullptr},
    };
    // Both texts are set once and hold for the whole table. The draw type differs from Child on
    // purpose of the IDOK rows: with a link entry selected the expected list is Child, otherwise
    // it is the combo's.
    SetDlgItemTextW(add, IDC_ADD_TYPE, L"Node");
    SetDlgItemTextW(add, IDC_ADD_LINK, L"PropRenderingOperationDraw");
    for (const Case& c : cases) {
        SCOPED_TRACE("selection " + std::to_string(c.selection) + ", button " + std::to_string(c.button));
        press(IDC_TREE_UPDATE);
        // Items are looked up again in each pass, after the update button, because handles from an
        // earlier pass may no longer be valid. The first child of a's item is its link entry, not
        // an object.
        const HTREEITEM items[] = {nullptr, editortest::nextItem(tree(), itemOf(a), TVGN_CHILD), itemOf(a), itemOf(t)};
        select(items[c.selection]);
        // Checks that the selection took effect; otherwise a row could pass or fail for the wrong
        // target.
        ASSERT_EQ(selected().kind == ObjectTreePlace::Kind::None, c.selection == Nothing);
        const std::wstring before = graph();
        const int live = liveCount();
        const int marked = m_Host->invalidations();
        // The temporary node is freed at the end of this statement, so it leaves the live count as
        // it was, and its id marks the border between old and new objects. The graph grows from
        // row to row: the IDC_ADD_DRAW row for the root finds the object of the IDOK row already
        // in the same list, and only the id tells them apart.
        const unsigned firstNewId = tz2::makePtr<Node>()->getId() + 1;
        click(c.button);
        const auto boxes = tz2test::takeMessageBoxes();
        if (!c.target) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, c.box);
            // A refusal must leave no trace: the same links as before and, below, no object left
            // over.
            EXPECT_EQ(graph(), before);
            EXPECT_EQ(liveCount(), live) << "the refused object is freed";
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        Node* target = std::string(c.target) == "a" ? a : rendered();
        Object* made = newestIn(target, c.linkType, firstNewId);
        ASSERT_NE(made, nullptr) << "a new object in " << c.target << "'s " << c.linkType << " list";
        EXPECT_EQ(made->getRtti()->getName(), "Node");
        // Exactly one more object lives, so nothing made on the way is left behind.
        EXPECT_EQ(liveCount(), live + 1);
        EXPECT_GT(m_Host->invalidations(), marked);
        EXPECT_EQ(selected().objectId, made->getId()) << "the tree shows and selects the new object";
        // The tree on show must read the same as one built from the roots now, which catches an
        // item missing, doubled or out of place after the add.
        EXPECT_EQ(dumpTree(tree()), fresh());
    }
}

TEST_F(AddObjectTest, AMissingOrUnknownTypeIsToldAndAddsNothing)
{
    const std::wstring before = graph();
    // With an empty type the answer depends on the button: none for IDC_ADD_OBJECT, a request for
    // a link for IDOK, a request for a type for the others. "Child" is a known class but has no
    // factory, so it is refused in the same words as an unknown name.
    struct Case {
        const wchar_t* type;
        int button;
        const wchar_t* caption; // null: no box
        const wchar_t* text;
    } cases[] = {
        {L"", IDC_ADD_OBJECT, nullptr, nullptr},
        {L"", IDOK, L"No link selected", L"Select a link first."},
        {L"", IDC_ADD_DRAW, L"No object type selected", L"Select an object type first."},
        {L"", IDC_ADD_CHILD, L"No object type selected", L"Select an object type first."},
        {L"NoSuchClass", IDOK, L"Unknown object type", L"There is no object type \"NoSuchClass\" to create."},
        {L"Child", IDC_ADD_SET, L"Unknown object type", L"There is no object type \"Child\" to create."},
    };
    // A node is a valid target, so the refusals below come from the type text and not from the
    // selection.
    select(itemOf(a));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type, c.type + wcslen(c.type)) + " " + std::to_string(c.button));
        SetDlgItemTextW(add, IDC_ADD_TYPE, c.type);
        click(c.button);
        const auto boxes = tz2test::takeMessageBoxes();
        if (!c.caption) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].caption, c.caption);
            EXPECT_EQ(boxes[0].text, c.text);
        }
    }
    // One comparison after the loop covers all the rows, since an object linked by one of them
    // would still be in the graph.
    EXPECT_EQ(graph(), before);
    EXPECT_TRUE(tz2test::takeAssertions().empty()) << "the user's typing is no fault of the program";
}

TEST_F(AddObjectTest, ShortcutsMakeTheirClassesUnderTheirLinkTypes)
{
    struct Case {
        int button;
        const char* className;
        const char* linkType;
    } cases[] = {
        {IDC_ADD_TRANSFORMATION, "Transformation", "PropRenderingOperationSet"},
        {IDC_ADD_MATERIAL, "Material", "PropRenderingOperationSet"},
        {IDC_ADD_NODE, "Node", "Child"},
        {IDC_ADD_BEGIN, "Begin", "PropRenderingOperationDraw"},
        {IDC_ADD_END, "End", "PropRenderingOperationDraw"},
        {IDC_ADD_CLEAR, "Clear", "PropRenderingOperationDraw"},
        {IDC_ADD_RENDERTOTEXTURE, "RenderToTexture", "PropRenderingOperationSet"},
        {IDC_ADD_RENDERTOBACK, "RenderToBack", "PropRenderingOperationDraw"},
        {IDC_ADD_POSTPROCESS, "PostProcess", "PropRenderingOperationSet"},
        {IDC_ADD_PRESENT, "Present", "PropRenderingOperationDraw"},
        {IDC_ADD_RENDERFOR, "RenderFor", "PropRenderingOperationSet"},
        {IDC_ADD_RENDERFOREND, "RenderForEnd", "PropRenderingOperationSet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // With a node selected, that node would be the target: after the IDC_ADD_NODE row, the
        // Begin object would go into the new node and not into the root's list searched below.
        select(nullptr); // the last add selected its object
        const unsigned firstNewId = tz2::makePtr<Node>()->getId() + 1;
        click(c.button);
        Object* made = newestIn(rendered(), c.linkType, firstNewId);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->getRtti()->getName(), c.className);
    }
    // Taken after the shortcuts have added their objects, so that only the clicks below can make a
    // difference.
    const std::wstring before = graph();
    for (int inert : {IDC_ADD_SURFACE, IDC_ADD_SKYDOME, IDC_ADD_EFFECT, IDC_ADD_EMITTER, IDC_ADD_ANIMATION, 1119, 1100})
        click(inert);
    EXPECT_EQ(graph(), before) << "the other shortcut buttons do nothing";
}

TEST_F(AddObjectTest, CombosOfferFactoryClassesAndEveryLinkTypeButParent)
{
    const std::vector<std::wstring> types = comboEntries(IDC_ADD_TYPE);
    const std::vector<std::wstring> links = comboEntries(IDC_ADD_LINK);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(types.empty());
    for (const std::wstring& name : types) {
        const tz2::Rtti* record = findClassRecord(std::string(name.begin(), name.end()));
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->hasFactory()) << std::string(name.begin(), name.end());
    }
    auto has = [](const std::vector<std::wstring>& list, const wchar_t* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    EXPECT_TRUE(has(types, L"Node"));
    EXPECT_TRUE(has(types, L"Transformation"));
    EXPECT_FALSE(has(types, L"Child")) << "a link type has no factory";
    EXPECT_TRUE(has(links, L"Child"));
    EXPECT_TRUE(has(links, L"PropRenderingOperationDraw"));
    EXPECT_FALSE(has(links, L"Parent"));
    // The equal count catches link types left out of the combo or entered twice, which the single
    // lookups above would miss.
    EXPECT_EQ(links.size(), linkTypeNames().size());
    // The order ignores case, and the comparison is a strict "less", as is_sorted requires; equal
    // neighbours would pass.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), [](const std::wstring& x, const std::wstring& y) {
        return _wcsicmp(x.c_str(), y.c_str()) < 0;
    })) << "sorted";
}

TEST_F(AddObjectTest, OpensOnceAndKeepsTheLoopRunning)
{
    EXPECT_TRUE(m_Slots.addOpen);
    EXPECT_EQ(m_Slots.addHandle, add);
    EXPECT_EQ(m_Host->addOpenings, 1);
    // Opening again while the dialog is open must keep the same window and not tell the host a
    // second time.
    m_Editor->openAddObjectDialog();
    EXPECT_EQ(m_Editor->addObject().getWindow(), add);
    EXPECT_EQ(m_Host->addOpenings, 1);
    SendMessageW(add, WM_CLOSE, 0, 0);
    EXPECT_FALSE(m_Slots.addOpen);
    // Closing clears the open flag but leaves the handle's value in the slot, so the flag, not a
    // null handle, tells whether the dialog is open.
    EXPECT_EQ(m_Slots.addHandle, add) << "the handle stays";
    EXPECT_FALSE(m_Editor->addObject().isOpen());
}

} // namespace
