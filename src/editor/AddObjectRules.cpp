/*
 * Decides from constant tables what an add creates, which node receives it and under which link
 * type. The adding buttons go through a fixed sequence: the typed names are resolved, the
 * selection is classified, the matching rule is looked up, the object is made, and only then are
 * the target and link type applied. The shortcut buttons share the classification but skip the
 * rules. A reference-counting holder owns the new object on every path, so an early return frees
 * it. An empty result means that nothing was added and there is nothing to tell the user.
 */
#include "editor/AddObjectRules.h"

#include "editor/ClassChoice.h"
#include "fund/debug/Assert.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "fund/scalartypes/string/StringConversion.h"
#include "res/ResourceIds.h"
#include "scene/Material.h"
#include "scene/Transformation.h"
#include "scene/graphic/postprocess/PostProcess.h"
#include "scene/renderop/Clear.h"
#include "scene/renderop/FrameOperations.h"
#include "scene/renderop/RenderLoop.h"
#include "scene/renderop/RenderTargetOperations.h"

using S = AddSelection;
using T = AddTarget;
using L = AddLinkBy;

// Five buttons times four kinds of selection give the 20 rows, and each pair occurs once. Example:
// AddWithLink with a node selected finds {SelectedNode, ComboOrOwnClass}; with an empty link combo
// the link type stays null and the object is linked under its own class. A new button or kind of
// selection needs its rows here, since a pair without a row adds nothing.
const AddRule kAddRules[20] = {
    {AddButton::AddObject, S::Nothing, T::RefuseNothingSelected, L::OwnClass},
    {AddButton::AddObject, S::LinkEntry, T::LinkOwner, L::EntryType},
    {AddButton::AddObject, S::NodeEntry, T::SelectedNode, L::OwnClass},
    {AddButton::AddObject, S::OtherEntry, T::RefuseNoNode, L::OwnClass},
    {AddButton::AddWithLink, S::Nothing, T::RenderedRoot, L::ComboOrOwnClass},
    {AddButton::AddWithLink, S::LinkEntry, T::LinkOwner, L::EntryType},
    {AddButton::AddWithLink, S::NodeEntry, T::SelectedNode, L::ComboOrOwnClass},
    {AddButton::AddWithLink, S::OtherEntry, T::RefuseNoNode, L::ComboOrOwnClass},
    {AddButton::Draw, S::Nothing, T::RenderedRoot, L::ButtonType},
    {AddButton::Draw, S::LinkEntry, T::LinkOwner, L::ButtonType},
    {AddButton::Draw, S::NodeEntry, T::SelectedNode, L::ButtonType},
    {AddButton::Draw, S::OtherEntry, T::RefuseNoNode, L::ButtonType},
    {AddButton::Set, S::Nothing, T::RenderedRoot, L::ButtonType},
    {AddButton::Set, S::LinkEntry, T::LinkOwner, L::ButtonType},
    {AddButton::Set, S::NodeEntry, T::SelectedNode, L::ButtonType},
    {AddButton::Set, S::OtherEntry, T::RefuseNoNode, L::ButtonType},
    {AddButton::Child, S::Nothing, T::RenderedRoot, L::ButtonType},
    {AddButton::Child, S::LinkEntry, T::LinkOwner, L::ButtonType},
    {AddButton::Child, S::NodeEntry, T::SelectedNode, L::ButtonType},
    {AddButton::Child, S::OtherEntry, T::RefuseNoNode, L::ButtonType},
};

namespace {

// Gives each class a plain function whose address fits in the shortcut table. The object comes
// back unowned, so the caller has to put it into a `tz2::Ptr` at once.
template <class Class>
tz2::Object* construct()
{
    return new Class;
}

// The tables store the addresses of these functions, so a link record is fetched when an add runs
// and not while the tables are being initialised.
const tz2::Rtti& drawLink() { return tz2::tags::PropRenderingOperationDraw(); }
const tz2::Rtti& setLink() { return tz2::tags::PropRenderingOperationSet(); }

} // namespace

// The first two buttons have no link type of their own because none of their rules uses
// ButtonType. AddObject has no caption either, so with an empty type combo it does nothing at all.
const AddButtonInfo kAddButtons[5] = {
    {AddButton::AddObject, IDC_ADD_OBJECT, nullptr, nullptr, nullptr},
    {AddButton::AddWithLink, IDOK, nullptr, L"No link selected", L"Select a link first."},
    {AddButton::Draw, IDC_ADD_DRAW, &drawLink, L"No object type selected", L"Select an object type first."},
    {AddButton::Set, IDC_ADD_SET, &setLink, L"No object type selected", L"Select an object type first."},
    {AddButton::Child, IDC_ADD_CHILD, &tz2::links::Child, L"No object type selected", L"Select an object type first."},
};

// Both function pointers must be set in each row, as `addShortcutObject` calls them without a
// test.
const AddShortcut kAddShortcuts[12] = {
    {IDC_ADD_TRANSFORMATION, &construct<tz2::Transformation>, &setLink},
    {IDC_ADD_MATERIAL, &construct<tz2::Material>, &setLink},
    {IDC_ADD_NODE, &construct<tz2::Node>, &tz2::links::Child},
    {IDC_ADD_BEGIN, &construct<tz2::Begin>, &drawLink},
    {IDC_ADD_END, &construct<tz2::End>, &drawLink},
    {IDC_ADD_CLEAR, &construct<tz2::Clear>, &drawLink},
    {IDC_ADD_RENDERTOTEXTURE, &construct<tz2::RenderToTexture>, &setLink},
    {IDC_ADD_RENDERTOBACK, &construct<tz2::RenderToBack>, &drawLink},
    {IDC_ADD_POSTPROCESS, &construct<tz2::PostProcess>, &setLink},
    {IDC_ADD_PRESENT, &construct<tz2::Present>, &drawLink},
    {IDC_ADD_RENDERFOR, &construct<tz2::RenderFor>, &setLink},
    {IDC_ADD_RENDERFOREND, &construct<tz2::RenderForEnd>, &setLink},
};

const AddButtonInfo* findAddButton(int controlId)
{
    for (const AddButtonInfo& info : kAddButtons)
        if (info.controlId == controlId) return &info;
    return nullptr;
}

const AddShortcut* findAddShortcut(int controlId)
{
    for (const AddShortcut& shortcut : kAddShortcuts)
        if (shortcut.controlId == controlId) return &shortcut;
    return nullptr;
}

namespace {

const wchar_t kNoNodeCaption[] = L"Target is no node";
const wchar_t kNoNodeText[] = L"You cannot add an object to an object which is no node.";

// The kind of selection and the node it names (the link's owner or the
// selected node). False when the selected entry's object is gone.
bool classify(const ObjectTreePlace& selection, AddSelection& kind, tz2::Node*& node)
{
    // Stays null for Nothing and OtherEntry; when the function returns true for LinkEntry or
    // NodeEntry, it is a live node.
    node = nullptr;
    switch (selection.kind) {
    case ObjectTreePlace::Kind::None:
        kind = S::Nothing;
        return true;
    case ObjectTreePlace::Kind::Link:
        kind = S::LinkEntry;
        // Only the link's owner has to be alive, because the new object goes into the owner and
        // not into the linked object.
        node = liveNode(selection.ownerId);
        return node != nullptr;
    case ObjectTreePlace::Kind::Object: {
        tz2::Object* object = liveObject(selection.objectId);
        if (!object) return false;
        node = asNode(object);
        // A live object that is no node is still a valid selection: it becomes OtherEntry, whose
        // rows refuse it with a box. A vanished object returns false above and is dropped without
        // one.
        kind = node ? S::NodeEntry : S::OtherEntry;
        return true;
    }
    }
    return false;
}

const AddRule* findRule(AddButton button, AddSelection selection)
{
    for (const AddRule& rule : kAddRules)
        if (rule.button == button && rule.selection == selection) return &rule;
    return nullptr;
}

const AddButtonInfo& infoOf(AddButton button)
{
    for (const AddButtonInfo& info : kAddButtons)
        if (info.button == button) return info;
    return kAddButtons[0];
}

AddResult box(const wchar_t* caption, const std::wstring& text)
{
    AddResult result;
    result.boxCaption = caption;
    result.boxText = text;
    return result;
}

} // namespace

AddResult addObjectWithButton(AddButton button, const ObjectTreePlace& selection, const std::string& typeName,
                              const std::string& linkName, tz2::Node* renderedRoot)
{
    const AddButtonInfo& info = infoOf(button);
    // The names are checked before the selection, so their boxes come first: Draw with no type and
    // a non-node selected reports the missing type, not the target.
    if (typeName.empty())
        return info.missingTypeCaption ? box(info.missingTypeCaption, info.missingTypeText) : AddResult();
    const tz2::Rtti* type = findClassRecord(typeName);
    // A record that exists but has no factory gets the same answer as an unknown name, since
    // neither can be created.
    if (!type || !type->hasFactory())
        return box(L"Unknown object type", L"There is no object type \"" + tz2::toWide(typeName) + L"\" to create.");
    const tz2::Rtti* comboLink = nullptr;
    // The link text is read for AddWithLink alone. It is checked before the rule is known, so an
    // unknown name is refused even with a link entry selected, where the rule would take the
    // entry's type and ignore the combo.
    if (button == AddButton::AddWithLink && !linkName.empty()) {
        comboLink = findClassRecord(linkName);
        if (!comboLink) return box(L"Unknown link type", L"There is no link type \"" + tz2::toWide(linkName) + L"\".");
    }

    AddSelection kind;
    tz2::Node* selected = nullptr;
    if (!classify(selection, kind, selected)) return AddResult();
    const AddRule* rule = findRule(button, kind);
    if (!rule) return AddResult();

    // Made before the target is checked, as the user's click asks; a refused
    // object goes with this holder.
    tz2::Ptr made(type->create());
    if (!made) {
        TZ2_FAIL("ObjectFactory. Could not create the object!");
        return AddResult();
    }

    AddResult result;
    switch (rule->target) {
    case T::RefuseNothingSelected:
        return box(L"No object selected", L"Select an object before you want to add an object.");
    case T::RefuseNoNode:
        return box(kNoNodeCaption, kNoNodeText);
    case T::LinkOwner:
    case T::SelectedNode:
        // Not null here: the rules choose these two targets only for LinkEntry and NodeEntry, and
        // `classify` has supplied a node for both.
        result.target = selected;
        break;
    case T::RenderedRoot:
        result.target = renderedRoot;
        break;
    }
    // Reached with null when there is no rendered root; the new object is then freed with its
    // holder.
    if (!result.target) return AddResult();

    switch (rule->link) {
    case L::EntryType:
        result.linkType = selection.linkType;
        break;
    case L::OwnClass:
        result.linkType = nullptr;
        break;
    case L::ComboOrOwnClass:
        result.linkType = comboLink;
        break;
    case L::ButtonType:
        result.linkType = info.linkType ? &info.linkType() : nullptr;
        break;
    }
    // A null type selects the overload without a type, which links under the object's own class
    // record. The null also stays in the result, so the tree is given the same meaning.
    if (result.linkType)
        result.target->addLink(made.get(), *result.linkType);
    else
        result.target->addLink(made.get());
    // The id is returned and not a pointer, because the holder gives up its reference when this
    // function ends.
    result.objectId = made->getId();
    return result;
}

AddResult addShortcutObject(int controlId, const ObjectTreePlace& selection, tz2::Node* renderedRoot)
{
    const AddShortcut* shortcut = findAddShortcut(controlId);
    if (!shortcut) return AddResult();
    AddSelection kind;
    tz2::Node* selected = nullptr;
    if (!classify(selection, kind, selected)) return AddResult();
    AddResult result;
    // Unlike the rule table, anything but a selected node falls back to the rendered root. With a
    // link entry selected, the Draw button adds to the link's owner, while the Clear shortcut adds
    // to the root. A selection whose object or owner is gone has already returned above.
    result.target = kind == S::NodeEntry ? selected : renderedRoot;
    // The target is settled before anything is constructed, so a missing root leaves nothing to
    // free.
    if (!result.target) return AddResult();
    tz2::Ptr made(shortcut->construct());
    result.linkType = &shortcut->linkType();
    result.target->addLink(made.get(), *result.linkType);
    result.objectId = made->getId();
    return result;
}
