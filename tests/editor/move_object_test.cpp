// The Move Object dialog (template 114) run by drops in the object tree:
// what Copy, Move, "Move to Set" and "Move to Draw" link and unlink, the
// refusals that keep the graph acyclic and free of repeated links, and the
// description and preselected link type the dialog opens with.
#include "editor/EditorTestSupport.h"

#include "editor/MoveObject.h"
#include "fund/object/PropertyTags.h"
#include "res/ResourceIds.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using editortest::dumpTree;
using editortest::findItem;
using tz2::Node;
using tz2::Object;

// The helpers are public because the case tables' lambdas receive a MoveObjectTest&, and the test
// class gtest derives from this one could not reach protected members through that type.
class MoveObjectTest : public editortest::EditorFixture {
public:
    // Drags `from` onto `onto` and presses the button (with the link combo
    // set to `linkType`, when given).
    void dragAndPress(HTREEITEM from, HTREEITEM onto, int button, const std::wstring& linkType = L"")
    {
        ASSERT_NE(from, nullptr);
        ASSERT_NE(onto, nullptr);
        // Set before the drag, since the drop runs the dialog through it. It captures by value
        // because the host keeps it after this call has returned.
        m_Host->moveRunner = [button, linkType](MoveObjectDialog& dialog, HWND owner) {
            editortest::runMoveDialogPressing(dialog, owner, button, linkType);
        };
        beginDrag(from);
        releaseOver(onto);
    }
    // The owner's first link entry of the type.
    HTREEITEM linkItemOf(Object* owner, const wchar_t* type)
    {
        // Looks only at the entries directly below the owner's, where a link entry's label is the
        // type name between double angle brackets. Gives null when the owner has no such list,
        // which dragAndPress reports.
        const std::wstring label = L"<<" + std::wstring(type) + L">>";
        for (HTREEITEM item = editortest::nextItem(tree(), itemOf(owner), TVGN_CHILD); item;
             item = editortest::nextItem(tree(), item, TVGN_NEXT))
            if (editortest::itemText(tree(), item) == label) return item;
        return nullptr;
    }
};

// Each case drops one entry on another and presses a button. A check looks at the links that
// changed; without one the graph's text must equal the text taken before. Either way the tree must
// match a fresh build.
TEST_F(MoveObjectTest, ActionsLinkAndUnlinkAsAskedAndRefuseCyclesAndRepeats)
{
    const tz2::Rtti& child = tz2::links::Child();
    const tz2::Rtti& set = tz2::tags::PropRenderingOperationSet();
    const tz2::Rtti& draw = tz2::tags::PropRenderingOperationDraw();
    struct Case {
        const char* name;
        std::function<void(MoveObjectTest&)> act;
        std::function<void(MoveObjectTest&)> check; // null: the graph is unchanged
    } cases[] = {
        {"onto itself",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.a), s.itemOf(s.a), IDC_MOVE_MOVE, L"Child"); }, nullptr},
        {"into its own subtree",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.a), s.itemOf(s.b), IDC_MOVE_COPY, L"Child"); }, nullptr},
        {"already linked there: nothing linked, and Move keeps the old link",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.b), s.itemOf(s.a), IDC_MOVE_MOVE, L"Child"); }, nullptr},
        {"cancelled", [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.b), s.itemOf(s.c), IDC_MOVE_CANCEL); },
         nullptr},
        {"Copy keeps the old link",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.b), s.itemOf(s.c), IDC_MOVE_COPY, L"Child"); },
         [&](MoveObjectTest& s) {
             EXPECT_TRUE(s.c->hasLink(child, s.b));
             EXPECT_TRUE(s.a->hasLink(child, s.b));
         }},
        {"Move takes it out of its list",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.b), s.itemOf(s.c), IDC_MOVE_MOVE, L"Child"); },
         [&](MoveObjectTest& s) {
             EXPECT_TRUE(s.c->hasLink(child, s.b));
             EXPECT_FALSE(s.a->hasLink(child, s.b));
         }},
        {"a list partly moved: the object that would close a cycle stays",
         [](MoveObjectTest& s) {
             s.dragAndPress(s.linkItemOf(s.rendered(), L"Child"), s.itemOf(s.b), IDC_MOVE_MOVE, L"Child");
         },
         [&](MoveObjectTest& s) {
             // The dragged list holds a and c, and each is judged by itself. Linking a below b
             // would close the loop a, b, a, so a stays where it was, while c moves.
             EXPECT_TRUE(s.b->hasLink(child, s.c));
             EXPECT_FALSE(s.b->hasLink(child, s.a)) << "a reaches b";
             EXPECT_TRUE(s.rendered()->hasLink(child, s.a));
             EXPECT_FALSE(s.rendered()->hasLink(child, s.c));
         }},
        {"a root-level object: Move acts as Copy",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.notRendered()), s.itemOf(s.c), IDC_MOVE_MOVE, L"Child"); },
         [&](MoveObjectTest& s) {
             EXPECT_TRUE(s.c->hasLink(child, s.notRendered()));
             // With no parent list to leave, Move can only add. The first root entry must still
             // carry this object's label, beside the new link below c.
             EXPECT_EQ(findItem(s.tree(), L"NotRenderedNode, " + std::to_wstring(s.notRendered()->getId()) + L", Node"),
                       editortest::nextItem(s.tree(), nullptr, TVGN_ROOT))
                 << "still at the root";
         }},
        {"Move to Set ignores the combo",
         [](MoveObjectTest& s) { s.dragAndPress(s.itemOf(s.c), s.itemOf(s.a), IDC_MOVE_TOSET, L"Child"); },
         [&](MoveObjectTest& s) {
             // The button fixes the link type: the combo says Child, yet c is linked as the set
             // operation and leaves its old Child list.
             EXPECT_TRUE(s.a->hasLink(set, s.c));
             EXPECT_FALSE(s.a->hasLink(child, s.c));
             EXPECT_FALSE(s.rendered()->hasLink(child, s.c));
         }},
        {"Move to Draw onto a link entry: into its owner",
         [](MoveObjectTest& s) {
             // The link entry only names the owner here: its own type is Set, but the button makes
             // the new link a Draw one.
             s.dragAndPress(s.itemOf(s.b), s.linkItemOf(s.a, L"PropRenderingOperationSet"), IDC_MOVE_TODRAW);
         },
         [&](MoveObjectTest& s) {
             EXPECT_TRUE(s.a->hasLink(draw, s.b));
             EXPECT_FALSE(s.a->hasLink(child, s.b));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand so that no case sees the links left by the one before; the first pass throws
        // away gtest's own set-up. The lambdas therefore look up objects and entries through s
        // when they run.
        TearDown();
        SetUp();
        const std::wstring before = graph();
        const int marked = m_Host->invalidations();
        c.act(*this);
        // Refused and cancelled cases open the dialog too, so these refusals come from the button
        // press and not from the drop.
        EXPECT_EQ(m_Host->moveDialogs, 1);
        if (c.check) {
            c.check(*this);
            EXPECT_GT(m_Host->invalidations(), marked);
        } else {
            EXPECT_EQ(graph(), before);
        }
        EXPECT_EQ(dumpTree(tree()), fresh());
    }
}

TEST_F(MoveObjectTest, OpensWithTheDescriptionAndTheLinkTypePreselectedInOrder)
{
    struct Case {
        const char* name;
        std::function<HTREEITEM(MoveObjectTest&)> from, onto;
        std::wstring description;
        const wchar_t* preselected;
    } cases[] = {
        {"the target list's type first", [](MoveObjectTest& s) { return s.linkItemOf(s.a, L"Child"); },
         [](MoveObjectTest& s) { return s.linkItemOf(s.a, L"PropRenderingOperationSet"); }, L"",
         L"PropRenderingOperationSet"},
        {"else the source list's type", [](MoveObjectTest& s) { return s.linkItemOf(s.a, L"Child"); },
         [](MoveObjectTest& s) { return s.itemOf(s.c); }, L"Link: Child from a, {a}, Node> to <c, {c}, Node>",
         L"Child"},
        {"else the source's class", [](MoveObjectTest& s) { return s.itemOf(s.t); },
         [](MoveObjectTest& s) { return s.itemOf(s.c); }, L"t, {t}, Transformation> to <c, {c}, Node>",
         L"Transformation"},
    };
    // Cancel ends each dialog, so the graph stays as set up and the cases can share it.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::wstring description, preselected;
        m_Host->moveRunner = [&](MoveObjectDialog& dialog, HWND owner) {
            // The callback reads the controls while the dialog's window exists and copies the
            // texts out, since they cannot be read after Cancel has closed it.
            editortest::runMoveDialogPressing(dialog, owner, IDC_MOVE_CANCEL, L"", [&](HWND window) {
                description = editortest::controlText(window, IDC_MOVE_DESCRIPTION);
                preselected = editortest::controlText(window, IDC_MOVE_LINK);
            });
        };
        beginDrag(test.from(*this));
        releaseOver(test.onto(*this));
        EXPECT_EQ(preselected, test.preselected);
        if (!test.description.empty()) {
            std::wstring expected = L"Attach <" + test.description;
            const std::pair<const wchar_t*, Object*> marks[] = {{L"{a}", a}, {L"{c}", c}, {L"{t}", t}};
            for (const auto& mark : marks) {
                // Each mark is three characters long and occurs at most once in a description, so
                // one replacement is enough. With id 9 for c and 12 for t, the third case becomes:
                // Attach <t, 12, Transformation> to <c, 9, Node>.
                const size_t at = expected.find(mark.first);
                if (at != std::wstring::npos) expected.replace(at, 3, std::to_wstring(mark.second->getId()));
            }
            EXPECT_EQ(description, expected);
        }
    }
}

TEST(MoveObjectAttach, WithoutSourceOrTargetDoesNothingAndANonNodeTargetIsAFault)
{
    tz2::PtrOf<Node> node = tz2::makePtr<Node>();
    tz2::Ptr plain(new Object);
    std::vector<tz2::Ptr> attached;
    // The second argument is the target and the fourth the source. With either one null, the list
    // of attached objects must stay empty.
    moveObjectAttach(attached, nullptr, tz2::links::Child(), node.get(), nullptr);
    moveObjectAttach(attached, node.get(), tz2::links::Child(), nullptr, nullptr);
    EXPECT_TRUE(attached.empty());
    moveObjectAttach(attached, plain.get(), tz2::links::Child(), node.get(), nullptr);
    // The test support hands over the assertion's text instead of letting it end the run, so the
    // test can go on to see that nothing was attached.
    EXPECT_TRUE(tz2test::tookAssertionContaining("target is no node"));
    EXPECT_TRUE(attached.empty());
    // A root-level source has no parent to leave.
    moveObjectDetach(attached, nullptr, &tz2::links::Child());
}

} // namespace
