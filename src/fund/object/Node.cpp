/*
 * Keeps a node's links as a list of pairs, each a link-type record and its ordered references,
 * searched from the front. Adding appends a missing type to the table, while queries and moves
 * leave the set of types alone. The remove methods first move the references into a local, then
 * call onLinksChanged, and release the objects only when that local goes out of scope, so a
 * destructor run by the release meets a consistent table.
 */
#include "fund/object/Node.h"

#include "fund/object/ClassBuilder.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

namespace tz2 {
namespace links {
namespace {

// Used as keys: a link type is recognised by the address of its record, so each must exist exactly
// once.
struct LinkTypes {
    Rtti parent{"Parent", nullptr};
    Rtti child{"Child", nullptr};
    Rtti childTransparent{"ChildTransparent", nullptr};
};

// Built on first call, so static initialisers elsewhere may ask for a link type in any order.
LinkTypes& linkTypes()
{
    static LinkTypes types;
    return types;
}

} // namespace

const Rtti& Parent() { return linkTypes().parent; }
const Rtti& Child() { return linkTypes().child; }
const Rtti& ChildTransparent() { return linkTypes().childTransparent; }

} // namespace links

TZ2_DEFINE_CLASS(Node, "Node", Object)

void Node::describeClass(ClassBuilder<Node>& c)
{
    // Asking for one record builds all three, since they share one struct.
    links::Parent();
    c.setFactory();
}

Node* Node::create() { return new Node; }

Node::Node() = default;

Node::~Node()
{
    // Release the links while this is still a whole node, in case a linked
    // object's destructor looks back at it.
    LinkTable links;
    // Swapped out before clearing, so an object that looks back finds an empty table, not one
    // being torn down.
    links.swap(m_Links);
    links.clear();
}

namespace {

// Compares addresses, not names. As a template it yields a const or a mutable iterator to match
// the table.
template <class Table>
auto findEntry(Table& table, const Rtti& linkType)
{
    return std::find_if(table.begin(), table.end(),
                        [&linkType](const auto& entry) { return entry.first == &linkType; });
}

} // namespace

Node::LinkList* Node::findList(const Rtti& linkType)
{
    auto it = findEntry(m_Links, linkType);
    return it == m_Links.end() ? nullptr : &it->second;
}

const Node::LinkList* Node::findList(const Rtti& linkType) const
{
    auto it = findEntry(m_Links, linkType);
    return it == m_Links.end() ? nullptr : &it->second;
}

// The reference survives later additions of other types because the table is a std::list, whose
// elements never move.
Node::LinkList& Node::listOf(const Rtti& linkType)
{
    if (LinkList* list = findList(linkType)) return *list;
    m_Links.emplace_back(&linkType, LinkList());
    return m_Links.back().second;
}

void Node::addLink(Object* object, const Rtti& linkType)
{
    if (!object) return;
    // Duplicates are not checked: adding an object twice makes two entries, and one removeLink
    // takes both.
    listOf(linkType).emplace_back(object);
    onLinksChanged();
}

void Node::addLink(Object* object)
{
    if (!object) return;
    // Goes through the virtual overload, so a subclass that overrides that one sees these links
    // too.
    addLink(object, *object->getRtti());
}

namespace {

Node::LinkList::iterator findFirst(Node::LinkList& list, const Object* object)
{
    return std::find_if(list.begin(), list.end(), [object](const Ptr& p) { return p.get() == object; });
}

} // namespace

// Like the other moves, this changes the order without calling onLinksChanged.
void Node::moveLinkUp(Object* object, const Rtti& linkType)
{
    LinkList* list = findList(linkType);
    if (!list) return;
    auto it = findFirst(*list, object);
    if (it == list->end() || it == list->begin()) return;
    std::iter_swap(it, it - 1);
}

void Node::moveLinkDown(Object* object, const Rtti& linkType)
{
    LinkList* list = findList(linkType);
    if (!list) return;
    auto it = findFirst(*list, object);
    if (it == list->end() || it + 1 == list->end()) return;
    std::iter_swap(it, it + 1);
}

void Node::moveLinkToFront(Object* object, const Rtti& linkType)
{
    LinkList* list = findList(linkType);
    if (!list) return;
    auto it = findFirst(*list, object);
    if (it == list->end()) return;
    // Rotating keeps the order of the others: moving C in A B C D gives C A B D, where a swap
    // would give C B A D.
    std::rotate(list->begin(), it, it + 1);
}

void Node::moveLinkToBack(Object* object, const Rtti& linkType)
{
    LinkList* list = findList(linkType);
    if (!list) return;
    auto it = findFirst(*list, object);
    if (it == list->end()) return;
    // The mirror case: moving B in A B C D gives A C D B.
    std::rotate(it, it + 1, list->end());
}

namespace {

// Moves the links that match out of `list` (order of the rest kept) and
// answers them, so that they are released only after the list is consistent.
template <class Match>
Node::LinkList takeLinks(Node::LinkList& list, Match match)
{
    Node::LinkList taken;
    Node::LinkList kept;
    for (Ptr& link : list) (match(link.get()) ? taken : kept).push_back(std::move(link));
    list.swap(kept);
    return taken;
}

} // namespace

void Node::removeLinksOfClass(const Rtti& linkType, const Rtti& classRecord)
{
    LinkList taken;
    if (LinkList* list = findList(linkType))
        taken = takeLinks(*list, [&classRecord](Object* o) { return o->isExactly(classRecord); });
    // Called even when nothing matched, so an override must not take the call as proof of a
    // change.
    onLinksChanged();
}

void Node::removeLinks(const Rtti& linkType)
{
    LinkList taken;
    auto it = findEntry(m_Links, linkType);
    if (it != m_Links.end()) {
        taken.swap(it->second);
        // The list is already empty here, so erasing releases no object. Adding the type again
        // puts it at the table's end.
        m_Links.erase(it);
    }
    onLinksChanged();
}

void Node::removeLink(Object* object, const Rtti& linkType)
{
    if (!object) return;
    LinkList taken;
    if (LinkList* list = findList(linkType)) taken = takeLinks(*list, [object](Object* o) { return o == object; });
    onLinksChanged();
}

void Node::removeLink(Object* object)
{
    if (!object) return;
    // Searches only under the object's own class record; its links under other types stay.
    removeLink(object, *object->getRtti());
}

void Node::removeAllLinks()
{
    LinkTable taken;
    taken.swap(m_Links);
    onLinksChanged();
}

void Node::onLinksChanged() {}

Node::LinkTable::const_iterator Node::linksBegin() const { return m_Links.begin(); }

Node::LinkTable::const_iterator Node::linksEnd() const { return m_Links.end(); }

Object* Node::getFirstLink(const Rtti& linkType) const
{
    const LinkList* list = findList(linkType);
    return list && !list->empty() ? list->front().get() : nullptr;
}

Object* Node::getLastLink(const Rtti& linkType) const
{
    const LinkList* list = findList(linkType);
    return list && !list->empty() ? list->back().get() : nullptr;
}

// The raw pointers hold no reference, so they are good only while something else, such as these
// links, keeps the objects alive.
void Node::getLinks(const Rtti& linkType, std::list<Object*>& out) const
{
    for (const Ptr& link : getLinkList(linkType)) out.push_back(link.get());
}

void Node::getLinks(const Rtti& linkType, std::vector<Object*>& out) const
{
    for (const Ptr& link : getLinkList(linkType)) out.push_back(link.get());
}

void Node::getLinks(const Rtti& linkType, std::list<Ptr>& out) const
{
    for (const Ptr& link : getLinkList(linkType)) out.push_back(link);
}

const Node::LinkList& Node::getLinkList(const Rtti& linkType) const
{
    // Lets an unknown type be answered by reference without entering it in the table, which would
    // alter what is saved.
    static const LinkList s_empty;
    const LinkList* list = findList(linkType);
    return list ? *list : s_empty;
}

void Node::getLinks(const Rtti& linkType, std::vector<Ptr>& out) const
{
    for (const Ptr& link : getLinkList(linkType)) out.push_back(link);
}

bool Node::hasLink(const Rtti& linkType, const Object* object) const
{
    const LinkList& list = getLinkList(linkType);
    return std::any_of(list.begin(), list.end(), [object](const Ptr& p) { return p.get() == object; });
}

bool Node::canReach(const Object* object) const
{
    // Breadth first; each node is expanded once, so cycles end.
    std::deque<const Object*> queue{this};
    std::unordered_set<const Node*> expanded;
    while (!queue.empty()) {
        const Object* next = queue.front();
        queue.pop_front();
        // Tested before expanding, so the node reaches itself, and objects that are not nodes can
        // still be found.
        if (next == object) return true;
        const Node* node = dynamic_cast<const Node*>(next);
        // With A and B linked to each other and C sought, A queues B, B queues A, the second A is
        // skipped and the queue runs empty: false.
        if (!node || !expanded.insert(node).second) continue;
        for (const auto& entry : node->m_Links)
            for (const Ptr& link : entry.second) queue.push_back(link.get());
    }
    return false;
}

} // namespace tz2
