// The application base: its start-up (named folders, config.ini with the per-user copy, logger, language) and life cycle.
#include "app/Application.h"

#include "app/DirectoryManager.h"
#include "fund/io/file/File.h"
#include "fund/io/file/Filename.h"
#include "fund/io/file/logger/Logger.h"
#include "fund/io/file/logger/MessageBoxFunction.h"
#include "fund/object/ObjectManager.h"

#include <cstdint>
#include <string>

namespace tz2 {
namespace {

// Set by the constructor of the latest Application and null again once that one is destroyed; it
// does not own the object.
Application* g_pBaseApplication = nullptr;

const int kErrorBoxType = 16; // MB_ICONERROR with an OK button

// Returns false in every case, so a failing step of init can show its text and leave in one
// statement. It uses a message box directly because these steps fail before the logger is ready.
bool fail(const wchar_t* text)
{
    messageBoxFunction(initFailedCaption(), text, kErrorBoxType);
    return false;
}

Filename configFile(const std::wstring& folder) { return Filename(folder, L"config", L"ini"); }

// The largest per-user config.ini read: the installed one holds a few
// kilobytes, so anything near this size is no settings file, and reading
// it would hold up every start.
constexpr uint64_t kMaxConfigBytes = 1024 * 1024;

} // namespace

Application* getBaseApplication() { return g_pBaseApplication; }

// The string is built on the first call, so the reference can be used even while other globals are
// still being initialized.
const std::wstring& errorCaption()
{
    static const std::wstring caption = L"Error!";
    return caption;
}

const std::wstring& initFailedCaption()
{
    static const std::wstring caption = L"Initialization failed!";
    return caption;
}

Application::Application(const CommandLine& commandLine, const Product& product, bool perUser)
    : m_CommandLine(commandLine), m_Product(product), m_bPerUser(perUser)
{
    g_pBaseApplication = this;
}

Application::~Application()
{
    // The check keeps the destruction of an older instance from clearing the pointer to a newer
    // one.
    if (g_pBaseApplication == this) g_pBaseApplication = nullptr;
}

// The order matters: the later steps look up their folders by the names registered first, and the
// language step reads its setting from the config. m_bInitialized becomes true only when every
// step has succeeded.
bool Application::init()
{
    if (!initDirectories()) return fail(L"Could not initialize directory manager!");
    ObjectManager::instance().reset();
    if (!readConfig()) return fail(L"Could not read config file!");
    if (!initLogger()) return fail(L"Could not initialize logger!");

    Logger& log = getLogger();
    // readConfig runs before the logger is open, so what it has to report waits in m_ConfigNotice
    // until here.
    if (!m_ConfigNotice.empty()) log.write(m_ConfigNotice).endLine();
    log.write("Init application.").endLine();
    log.indent();
    log.write("Init language module.").endLine();
    if (!initLanguage()) {
        log.beginMessageBox(errorCaption())
            .write("Initialization failed! Could not initialize language module.")
            .endLine();
        return false;
    }
    log.unindent();
    m_bInitialized = true;
    return true;
}

bool Application::run() { return true; }

void Application::quit() { m_bRunning = false; }

bool Application::exit() { return true; }

// Nothing is relaunched here: the call clears the running flag as quit does and leaves a request
// for the code that ends the application to act on.
void Application::restart()
{
    m_bRunning = false;
    m_bRestartRequested = true;
}

// Registers each folder under a name that the rest of the start-up asks for. Once this has
// succeeded, later calls return at once.
bool Application::initDirectories()
{
    DirectoryManager& dirs = getDirectoryManager();
    if (dirs.isInitialized()) return true;
    // Decides where written files go: with m_bPerUser the logger, profiler and configappdata
    // folders lie below "appdata", otherwise below "data" beside the installed files.
    const std::string userBase = m_bPerUser ? "appdata" : "data";
    // A parent has to be registered before the subdirectories that name it, and the first failure
    // skips the rest. A non-empty m_UserFolder takes the place of the company and product folder
    // as "appdata".
    const bool registered =
        dirs.addSpecialFolder("data", SpecialFolderProgram, L"data") && dirs.addSubdirectory("lang", "data", L"lang") &&
        dirs.addSubdirectory("textures", "data", L"textures") && dirs.addSubdirectory("meshes", "data", L"meshes") &&
        dirs.addSubdirectory("configdata", "data", L"config") &&
        (m_UserFolder.empty() ? dirs.addSpecialFolder("appdata", SpecialFolderAppData,
                                                      m_Product.getCompanyName() + L"/" + m_Product.getProductName())
                              : dirs.addDirectory("appdata", m_UserFolder)) &&
        dirs.addSubdirectory("logger", userBase, L"logger") &&
        dirs.addSubdirectory("profiler", userBase, L"profiler") &&
        dirs.addSubdirectory("configappdata", userBase, L"config");
    if (!registered) return false;
    dirs.setInitialized(true);
    return true;
}

// Without m_bPerUser only the installed config.ini is read. With it the user's copy comes first,
// and the installed file is the fallback, which is then saved as the new user copy.
bool Application::readConfig()
{
    DirectoryManager& dirs = getDirectoryManager();
    std::wstring folder;
    if (!m_bPerUser) {
        if (!dirs.getPath(folder, "configdata", false)) return false;
        return m_Config.load(configFile(folder));
    }
    if (!dirs.getPath(folder, "configappdata", false)) return false;
    std::string damage;
    if (loadUserConfig(configFile(folder), damage)) return true;
    // An empty damage text means the file could not be loaded at all, as on a first start when
    // there is none yet; then there is nothing to set aside.
    if (!damage.empty()) setUserConfigAside(configFile(folder), damage);
    // A rejected user file may already have been loaded into m_Config, and its entries must not
    // mix with the installed ones.
    m_Config.clear();

    std::wstring installed;
    if (!dirs.getPath(installed, "configdata", false)) return false;
    if (!m_Config.load(configFile(installed))) return false;
    if (!dirs.getPath(folder, "configappdata", true)) return false;
    // A failed copy is not an error: the settings are in memory, and the next
    // start reads the installed file again.
    m_Config.save(configFile(folder));
    return true;
}

// On false, damage tells the cases apart: it is filled when the file is too large or lacks start
// settings, and stays as passed in when loading fails.
bool Application::loadUserConfig(const Filename& file, std::string& damage)
{
    FileInformation information;
    // The size is checked before loading so that a huge file is never read: 1,048,576 bytes still
    // pass, 1,048,577 do not. If the file information cannot be had, the load below decides.
    if (getFileInformation(file.getFullPath(), information) && information.size > kMaxConfigBytes) {
        damage = "is " + std::to_string(information.size) + " bytes long, more than a settings file holds";
        return false;
    }
    if (!m_Config.load(file)) return false;
    if (holdsStartSettings(m_Config)) return true;
    damage = "lacks settings the start needs";
    return false;
}

// The damage text is a predicate that completes the sentence "The user's config.ini ...", so new
// reasons must be worded that way.
void Application::setUserConfigAside(const Filename& file, const std::string& damage)
{
    const std::wstring aside = file.getFullPath() + L".damaged";
    // Clears the name for the move, so only the latest damaged file is kept.
    deleteFile(aside);
    const bool moved = moveFile(file.getFullPath(), aside);
    m_bUserConfigSetAside = true;
    m_ConfigNotice = "The user's config.ini " + damage + "; " +
                     (moved ? "it is set aside as config.ini.damaged" : "setting it aside failed, so it is replaced") +
                     ", and the installed config.ini takes its place.";
}

// Tests what initLanguage will need later, while another config can still be chosen: a language
// entry in the graphics group and a text file of that name in the lang folder. The value
// "english", for example, needs english.txt.
bool Application::holdsStartSettings(const Ini& config) const
{
    const IniGroup* graphics = config.findGroup(L"graphics");
    const IniEntry* language = graphics ? graphics->findEntry(L"language") : nullptr;
    if (!language) return false;
    // Without a "lang" folder no copy would do; the language step says so.
    std::wstring folder;
    if (!getDirectoryManager().getPath(folder, "lang", false)) return true;
    return fileExists(Filename(folder, language->getValue(), L"txt").getFullPath());
}

bool Application::initLogger()
{
    Logger& log = getLogger();
    // A disabled logger counts as success, and no folder is looked up for it.
    if (!log.isEnabled()) return true;
    std::wstring folder;
    if (!getDirectoryManager().getPath(folder, "logger", true)) return false;
    return log.init(Filename(folder, L"logger", L"log"));
}

bool Application::initLanguage()
{
    std::wstring language;
    m_Config.selectGroup(L"graphics");
    if (!m_Config.getString(language, L"language")) return false;
    std::wstring folder;
    if (!getDirectoryManager().getPath(folder, "lang", true)) return false;
    if (!m_Lang.Load(Filename(folder, language, L"txt"))) return false;
    // Set only after the file has loaded, so the name never refers to a language that failed to
    // load.
    m_LanguageName = language;
    return true;
}

} // namespace tz2
