// The scene tool: a description written to a temporary folder becomes an
// object file that the engine loads back as the graph it describes; faulty
// descriptions are refused with the file and line of the fault, and the
// older output is removed.
#include "tools/ToolRun.h"

#include "fund/io/file/Filename.h"
#include "fund/object/Node.h"
#include "fund/object/PropertyTags.h"
#include "scene/texture/Texture.h"
#include "support/RecordingRenderer.h"
#include "support/RecordingSceneHost.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <list>

using tooltest::fileExists;
using tooltest::narrow;
using tooltest::ToolRun;

namespace {

// Each test works in the folder SetUp asks for. build() and scenePath() form the description and
// scene paths from one name, so a test can place or inspect a scene without repeating how its path
// is made.
class SceneTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here leaves SetUp before the host is made, and GoogleTest then skips the
        // test body. TearDown still runs, where resetting an empty pointer does nothing.
        ASSERT_FALSE(tooltest::folderFromEnvironment("ORVIDE_BUILD_DIR").empty()) << "ORVIDE_BUILD_DIR is not set";
        m_Folder = tz2test::makeTempFolder(L"scenegen");
        // Loading makes the saved textures as textures of the host's kind.
        m_pHost = std::make_unique<tz2test::RecordingSceneHost>();
        // The cast gives the lambda the return type Texture pointer; without it the type would be
        // deduced as a RecordingTexture pointer.
        m_pHost->setTextureMaker([] { return static_cast<tz2::Texture*>(new tz2test::RecordingTexture(nullptr)); });
    }
    void TearDown() override { m_pHost.reset(); }

    // Writes <name>.scn and runs the tool on it; the scene is <name>.qv.
    ToolRun build(const std::wstring& name, const std::string& description)
    {
        const std::wstring path = m_Folder + L"/" + name + L".scn";
        // EXPECT rather than ASSERT, because the ASSERT macros leave with a bare return and this
        // function has to return a ToolRun.
        EXPECT_TRUE(tooltest::writeText(path, description));
        // Both paths are quoted so that a temporary folder with blanks in its name still reaches
        // the tool as one argument each.
        return tooltest::runTool(L"scenegen", L"\"" + path + L"\" \"" + scenePath(name) + L"\"");
    }
    std::wstring scenePath(const std::wstring& name) const { return m_Folder + L"/" + name + L".qv"; }

    std::wstring m_Folder;
    std::unique_ptr<tz2test::RecordingSceneHost> m_pHost;
};

// The kind is checked before the cast, so a null object or one that is no node gives null and
// results can be passed on unchecked. The type may be a link type, as with links::Child(), or the
// class of the linked object, as with Texture::classRtti().
tz2::Object* firstLink(tz2::Object* node, const tz2::Rtti& type)
{
    return node && node->isKindOf(tz2::Node::classRtti()) ? static_cast<tz2::Node*>(node)->getFirstLink(type) : nullptr;
}

std::wstring propertyText(tz2::Object* object, const std::string& name)
{
    return object ? object->getRtti()->getPropertyAsString(name, object) : L"<none>";
}

// The property of that name on the object's record or its bases, as text.
std::wstring anyPropertyText(tz2::Object* object, const std::string& name)
{
    // A null object starts the walk with a null record, so the loop is skipped. The nearest record
    // that knows the name answers, which lets a derived class win over its base.
    for (const tz2::Rtti* record = object ? object->getRtti() : nullptr; record; record = record->getBase())
        if (record->findProperty(name)) return record->getPropertyAsString(name, object);
    return L"<none>";
}

// Checks the result through the engine's own loader instead of reading the scene file, so tool and
// loader have to agree on names, link order, property values and shared textures.
TEST_F(SceneTool, DescriptionBecomesTheGraphTheEngineLoads)
{
    // An object line gives class, name, parent and link type, and the root has no parent. The
    // indented lines after it set properties of that object, so both Visible and Color here belong
    // to "picture". Blanks and a tab are both used as indentation.
    const ToolRun run = build(L"good", "# a root, a layer and what it draws\n"
                                       "Node root\n"
                                       "Begin - root Set\n"
                                       "Node layer root Child\n"
                                       "Sprite picture layer Draw\n"
                                       "    Texture = data/textures/colors/white.dds\n"
                                       "    Color = 10 20 30 40\n"
                                       "    Visible = 0\n"
                                       "Sprite second layer Draw\n"
                                       "    Texture = data/textures/colors/white.dds\n"
                                       "Text words layer Draw\n"
                                       "    Text =   Hello  world  \n"
                                       "PostProcess effect layer Set\n"
                                       "    Filename = pprect.fx\n"
                                       "    InputTextures = 1 2\n"
                                       "    OutputTexture = 3\n"
                                       "    Param0 = 0.25 0.5 0.75 1.0\n"
                                       "Clear clearing root Set\n"
                                       "\tColor = 1 0.5 0 1\n");
    // Without a scene there is nothing to load, so the test stops here and shows what the tool
    // printed.
    ASSERT_EQ(run.exitCode, 0u) << run.errors;

    // The raw pointers taken from the graph below are used only while this pointer is in scope.
    tz2::Ptr root(tz2::Object::loadFromFile(tz2::Filename(scenePath(L"good").c_str())));
    // Without a device the effect cannot load; everything else does.
    EXPECT_TRUE(tz2test::tookAssertionContaining("Could not load post process!"));
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), L"root");
    std::list<tz2::Object*> set, draw;
    static_cast<tz2::Node*>(root.get())->getLinks(tz2::tags::PropRenderingOperationSet(), set);
    // The size has to be certain before front() and back() are used, since both are undefined on
    // an empty list. The two entries are "Begin" and "clearing", in the order they were written.
    ASSERT_EQ(set.size(), 2u);
    EXPECT_EQ(set.front()->getRtti()->getName(), "Begin");
    // A "-" in the name column stands for an object without a name, so the loaded name is empty.
    EXPECT_EQ(set.front()->getName(), L"");
    EXPECT_EQ(anyPropertyText(set.back(), "Color"), L"1 0.5 0 1");

    tz2::Object* layer = firstLink(root.get(), tz2::links::Child());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getName(), L"layer");
    static_cast<tz2::Node*>(layer)->getLinks(tz2::tags::PropRenderingOperationDraw(), draw);
    // Three entries are needed before std::next and back() can be used: "picture", "second" and
    // "words".
    ASSERT_EQ(draw.size(), 3u);
    tz2::Object* picture = draw.front();
    tz2::Object* second = *std::next(draw.begin());
    EXPECT_EQ(picture->getName(), L"picture");
    EXPECT_EQ(propertyText(picture, "Color"), L"10 20 30 40");
    EXPECT_EQ(propertyText(picture, "Visible"), L"0");
    auto* texture = static_cast<tz2::Texture*>(firstLink(picture, tz2::Texture::classRtti()));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getFilename().getFullPath(), L"data/textures/colors/white.dds");
    // Compares addresses, not file names: both sprites name white.dds and must be linked to the
    // very same texture object.
    EXPECT_EQ(firstLink(second, tz2::Texture::classRtti()), texture) << "one texture per picture file";
    EXPECT_EQ(propertyText(draw.back(), "Text"), L"Hello  world") << "the value as written, blanks around it dropped";

    // "effect" hangs on the layer, so it must appear in this list and not among the two operations
    // of the root.
    std::list<tz2::Object*> layerSet;
    static_cast<tz2::Node*>(layer)->getLinks(tz2::tags::PropRenderingOperationSet(), layerSet);
    ASSERT_EQ(layerSet.size(), 1u);
    tz2::Object* effect = layerSet.front();
    EXPECT_EQ(propertyText(effect, "Filename"), L"pprect.fx");
    // Written as "1 2", the list comes back with a blank after its last number; that blank is part
    // of this property's text form.
    EXPECT_EQ(propertyText(effect, "InputTextures"), L"1 2 ");
    EXPECT_EQ(propertyText(effect, "OutputTexture"), L"3");
    // The numbers are formatted anew when read back, so the 1.0 of the description returns as 1.
    EXPECT_EQ(propertyText(effect, "Param0"), L"0.25 0.5 0.75 1");
}

// One faulty description and the report expected for it. The name only labels the row in the trace
// of a failed check.
struct FaultCase {
    const char* name;
    const char* description;
    int line;
    // Must follow directly after the "file:line: " part of the report; more text may come after
    // it.
    const char* message;
};

const FaultCase faultCases[] = {
    {"unknown class", "Node root\nNod layer root Child\n", 2, "unknown class \"Nod\""},
    {"class made only by its program", "Node root\nWindowApplication app root Child\n", 2,
     "class \"WindowApplication\" cannot be created by name"},
    {"root with a parent", "Node root root Child\n", 1, "the first object is the root and has no parent"},
    {"object without parent", "Node root\nNode layer\n", 2, "\"Node\" needs a parent and a link type"},
    {"parent not above", "Node root\nNode layer later Child\nNode later root Child\n", 2,
     "no object \"later\" above this line"},
    {"parent that is no node", "Node root\nClear clearing root Set\nNode layer clearing Child\n", 3,
     "\"clearing\" is no node"},
    {"unknown link type", "Node root\nNode layer root Children\n", 2, "unknown link type \"Children\""},
    {"name taken twice", "Node root\nNode layer root Child\nNode layer root Child\n", 3,
     "the name \"layer\" is taken already"},
    {"object line of three words", "Node root\nNode layer root\n", 2,
     "expected \"<class> <name> <parent> <link type>\""},
    {"property before any object", "  Visible = 0\nNode root\n", 1, "a property line before the first object"},
    {"property line without '='", "Node root\nSprite s root Draw\n    Visible 0\n", 3,
     "expected \"<property> = <value>\""},
    {"unknown property", "Node root\nSprite s root Draw\n    Colour = 1 2 3 4\n", 3,
     "\"Sprite\" has no property \"Colour\""},
    {"read-only property", "Node root\nSprite s root Draw\n    Id = 7\n", 3,
     "property \"Id\" of \"Sprite\" cannot be set"},
    {"value of another type", "Node root\nSprite s root Draw\n    Visible = yes\n", 3,
     "\"yes\" is no value of \"Visible\""},
    {"too few numbers", "Node root\nSprite s root Draw\n    Color = 1 2 3\n", 3, "\"1 2 3\" is no value of \"Color\""},
    {"texture on a node", "Node root\nNode layer root Child\n    Texture = data/textures/colors/white.dds\n", 3,
     "only sprites take a \"Texture\""},
    {"texture outside the program's pictures", "Node root\nSprite s root Draw\n    Texture = C:\\white.dds\n", 3,
     "a texture is a picture file under data/textures/"},
    {"empty description", "# nothing\n", 1, "no object"},
};

TEST_F(SceneTool, FaultyDescriptionsAreRefusedWithFileAndLine)
{
    for (const FaultCase& row : faultCases) {
        SCOPED_TRACE(row.name);
        // Planted anew for each row, because the run before should have deleted it. Without this
        // file the last check of the loop would pass even if the tool never removed anything.
        ASSERT_TRUE(tooltest::writeText(scenePath(L"faulty"), "stale"));
        const ToolRun run = build(L"faulty", row.description);
        EXPECT_EQ(run.exitCode, 1u);
        const std::string where = narrow(m_Folder) + "/faulty.scn:" + std::to_string(row.line) + ": ";
        // A mismatch does not end the loop, so one run of the test shows all rows that differ.
        EXPECT_NE(run.errors.find(where + row.message), std::string::npos) << run.errors;
        EXPECT_FALSE(fileExists(scenePath(L"faulty"))) << "the older scene is removed";
    }
}

TEST_F(SceneTool, EveryFaultOfADescriptionIsReported)
{
    const ToolRun run = build(L"faults", "Node root\nNod a root Child\nSprite b root Draw\n    Visible = yes\n");
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_NE(run.errors.find("faults.scn:2: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("faults.scn:4: "), std::string::npos) << run.errors;
}

} // namespace
