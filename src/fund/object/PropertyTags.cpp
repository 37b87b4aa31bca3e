/*
 * Holds the property tags in two tables of class records, each built whole the first time it is
 * asked for. The accessors go through the table functions and never touch a global directly, so
 * static initialisers in other source files can use a tag whatever order they run in.
 */
#include "fund/object/PropertyTags.h"

#include "fund/object/Rtti.h"

namespace tz2 {
namespace tags {
namespace {

// Members are constructed in declaration order, which is the list's order.
struct GeneralTags {
// PropEnabled becomes the member Rtti PropEnabled{"PropEnabled", nullptr}; the null makes it a
// record without a base.
#define TZ2_TAG_MEMBER(accessor, name) Rtti accessor{name, nullptr};
    TZ2_PROPERTY_TAGS(TZ2_TAG_MEMBER)
#undef TZ2_TAG_MEMBER
};

struct ObjectTags {
    Rtti name{"PropName", nullptr};
    Rtti id{"PropId", nullptr};
    Rtti nrRef{"PropNrRef", nullptr};
    Rtti diskSpace{"PropDiskSpace", nullptr};
    Rtti hasControllers{"PropHasControllers", nullptr};
};

GeneralTags& generalTags()
{
    static GeneralTags table;
    return table;
}

ObjectTags& objectTags()
{
    static ObjectTags table;
    return table;
}

} // namespace

// The accessor function and the table member share one name, so a single list entry yields both.
#define TZ2_DEFINE_TAG(accessor, name) \
    const Rtti& accessor() { return generalTags().accessor; }
TZ2_PROPERTY_TAGS(TZ2_DEFINE_TAG)
#undef TZ2_DEFINE_TAG

const Rtti& PropName() { return objectTags().name; }
const Rtti& PropId() { return objectTags().id; }
const Rtti& PropNrRef() { return objectTags().nrRef; }
const Rtti& PropDiskSpace() { return objectTags().diskSpace; }
const Rtti& PropHasControllers() { return objectTags().hasControllers; }

// The call is made for its effect alone: the first one constructs the five records, later ones
// change nothing.
void createObjectTags() { objectTags(); }

void createAll()
{
    objectTags();
    generalTags();
}

// Builds the general tags during static initialisation.
static const bool s_bTagsCreated = (generalTags(), true);

} // namespace tags
} // namespace tz2
