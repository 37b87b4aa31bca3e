// The root of the application object: the command line, the product
// identity, the configuration (config.ini), the language texts, the frame
// timer and the life-cycle flags.
//
// `init` brings up the engine's services in a fixed order: the named
// folders, config.ini (with a per-user copy), logger.log and the language
// file named by [graphics] language. Each failing step shows its own error
// box through `tz2::messageBoxFunction` and ends init with false.
//
// A per-user config.ini that would fail the start (it lacks what the start
// reads, or is too large to be one) is damaged: it is set aside as
// config.ini.damaged, and the installed file takes its place, so that one
// damaged file never locks the user out of every later start.
//
// The program entry owns the one application object and drives it through
// init, run, exit and the deleting destructor. The constructor stores `this`
// as the base application (`getBaseApplication`). Main thread only.
#pragma once

#include "fund/io/file/ini/Ini.h"
#include "fund/io/file/lang/Lang.h"
#include "fund/time/FrameTimer.h"
#include "fund/version/CommandLine.h"
#include "fund/version/Product.h"

#include <string>

namespace tz2 {

class Application {
public:
    // With `perUser` set, the log, profiler and user configuration folders
    // lie under the user's application-data folder (company/product), else
    // under the program's "data" folder.
    Application(const CommandLine& commandLine, const Product& product, bool perUser);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual bool init();
    // Returns true at once; the window application runs its main loop here.
    virtual bool run();
    // Ends the main loop after the current turn.
    virtual void quit();
    virtual bool exit();
    // Ends the main loop and remembers that a restart was asked for (nothing
    // acts on it afterwards).
    virtual void restart();

    Ini& getConfig() { return m_Config; }
    Lang& getLang() { return m_Lang; }
    // The [graphics] language whose file init loaded: the language this run
    // shows (empty before).
    const std::wstring& getLanguageName() const { return m_LanguageName; }
    FrameTimer& getFrameTimer() { return m_FrameTimer; }
    const CommandLine& getCommandLine() const { return m_CommandLine; }
    const Product& getProduct() const { return m_Product; }
    bool isPerUser() const { return m_bPerUser; }
    bool isInitialized() const { return m_bInitialized; }
    bool isRunning() const { return m_bRunning; }
    bool isRestartRequested() const { return m_bRestartRequested; }
    // Whether this start set a damaged per-user config.ini aside (the
    // installed one is in use), for the program to tell the user.
    bool isUserConfigSetAside() const { return m_bUserConfigSetAside; }
    // The per-user folder ("appdata") in place of the user's application
    // data, before init (a test's own, `--user-folder`).
    void setUserFolder(const std::wstring& folder) { m_UserFolder = folder; }

protected:
    // Registers "data", "lang", "textures", "meshes", "configdata", "appdata",
    // "logger", "profiler" and "configappdata" in the directory manager;
    // true at once when the manager is initialized already.
    bool initDirectories();
    // config.ini: the user's copy in "configappdata"; when that is missing
    // or holds no text, or is damaged (then set aside), the installed one
    // in "configdata", which is then saved as the user's copy. Without the
    // per-user flag only "configdata".
    bool readConfig();
    // Whether a loaded config.ini holds what the start reads of it before
    // a user's copy can be brought up to date: here [graphics] "language",
    // naming a language file that exists. Each layer that reads settings at
    // its start adds its own and asks its base.
    virtual bool holdsStartSettings(const Ini& config) const;
    // logger.log in "logger" (true at once while the logger is disabled).
    bool initLogger();
    // The table file lang/<[graphics] language>.txt.
    bool initLanguage();

    CommandLine m_CommandLine;
    Product m_Product;
    bool m_bPerUser;
    Ini m_Config;
    Lang m_Lang;
    std::wstring m_LanguageName;
    FrameTimer m_FrameTimer;
    bool m_bInitialized = false;
    bool m_bRunning = false;
    bool m_bRestartRequested = false;
    std::wstring m_UserFolder;

private:
    // The per-user config.ini loaded when it holds what the start reads;
    // false otherwise, with `damage` saying why when the file is damaged
    // (empty for a file that is missing, unreadable or holds no text).
    bool loadUserConfig(const Filename& file, std::string& damage);
    // Moves the damaged file aside and remembers what to log.
    void setUserConfigAside(const Filename& file, const std::string& damage);

    bool m_bUserConfigSetAside = false;
    // The line the log gets once it is open (readConfig runs before it).
    std::string m_ConfigNotice;
};

// The application object constructed last, or null.
Application* getBaseApplication();

// "Error!": the caption of the start-up errors that are not the entry's own.
const std::wstring& errorCaption();

// "Initialization failed!": the caption of the start-up failure boxes.
const std::wstring& initFailedCaption();

} // namespace tz2
