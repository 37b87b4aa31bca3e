// The gesture menus and the question made with their tables, given their sprites and their ticks.
#include "desktop/interaction/GestureState.h"

#include "desktop/base/SceneElements.h"
#include "scene/graphic/Sprite.h"

// Binds each menu to its static table and everything to the one host; nothing can open until
// `attach` has run.
GestureState::GestureState(GestureHost& host)
    : m_NavigationGestureMenu(navigationGestureMenu(), host), m_SelectGroupGestureMenu(selectGroupGestureMenu(), host),
      m_SelectionGestureMenu(selectionGestureMenu(), host), m_YesNoQuestion(host)
{}

void GestureState::attach(const SceneElements& scene)
{
    // Borrows `scene`, so the lookup is good only during this call.
    const auto find = [&scene](const wchar_t* name) { return scene.findSprite(name); };
    // The result is not checked: a menu lacking sprites does not keep the next ones from getting
    // theirs.
    m_NavigationGestureMenu.attach(find);
    m_SelectGroupGestureMenu.attach(find);
    m_SelectionGestureMenu.attach(find);
    m_YesNoQuestion.attach(find);
}

void GestureState::setTickSource(tz2::TickSource ticks, double frequency)
{
    // Ticks and frequency belong together, as the frequency turns tick counts into time.
    m_NavigationGestureMenu.setTickSource(ticks, frequency);
    m_SelectGroupGestureMenu.setTickSource(ticks, frequency);
    m_SelectionGestureMenu.setTickSource(ticks, frequency);
    m_YesNoQuestion.setTickSource(ticks, frequency);
}
